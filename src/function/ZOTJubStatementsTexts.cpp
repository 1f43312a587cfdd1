// The statement renderers: the text form of the control statements, written into a stream.
//
// A sub-term's text is what its Gen writes (no parameter publisher). Every part of a statement
// that stands on its own lines is indented by 2 and followed by a line end.
#include "ZOTJubStatements.h"

namespace {

void Sub(const ZOTIJubTerm_var& term, int index, ZOTJubStream& stream) {
  ZOTIJubTerm_var sub = term->GetSubExpr(index);
  if (sub) sub->Gen(stream, nullptr);
}

// margin +2, sub-term, line end, margin -2
void Indented(const ZOTIJubTerm_var& term, int index, ZOTJubStream& stream) {
  stream.AddMargin(2);
  Sub(term, index, stream);
  stream << myendl;
  stream.AddMargin(-2);
}

// A heading line, then the listed sub-terms on their own indented lines.
ZOTJubStream& Headed(const ZOTIJubTerm_var& term, ZOTJubStream& stream, const char* heading, int count) {
  if (!term) return stream;
  stream << heading << myendl;
  for (int i = 0; i < count; ++i) Indented(term, i, stream);
  return stream;
}

// "for ", sub-term a, separator, sub-term b, line end, then the body indented.
ZOTJubStream& Loop(const ZOTIJubTerm_var& term, ZOTJubStream& stream, int a, const char* separator, int b, int body) {
  if (!term) return stream;
  stream << "for ";
  Sub(term, a, stream);
  stream << separator;
  Sub(term, b, stream);
  stream << myendl;
  Indented(term, body, stream);
  return stream;
}

}  // namespace

ZOTJubStream& _show_block_(const ZOTIJubSignature_var&, const ZOTIJubTerm_var& term, ZOTJubStream& stream) {
  if (!term) return stream;
  ZOTListValZOTIJubTerm_var* statements = term->SubExpressions();
  const int n = statements ? statements->Size() : 0;
  if (n > 1) {
    stream << "{" << myendl;
    stream.AddMargin(2);
  }
  for (int i = 0; i < n; ++i) {
    Sub(term, i, stream);
    stream << myendl;
  }
  if (n > 1) {
    stream.AddMargin(-2);
    stream << "}" << myendl;
  }
  return stream;
}

ZOTJubStream& _show_if_then_(const ZOTIJubSignature_var&, const ZOTIJubTerm_var& term, ZOTJubStream& stream) {
  return Headed(term, stream, "if", 2);
}

ZOTJubStream& _show_if_then_d_(const ZOTIJubSignature_var&, const ZOTIJubTerm_var& term, ZOTJubStream& stream) {
  if (!term) return stream;
  stream << "if" << myendl;
  Indented(term, 0, stream);
  stream << "then" << myendl;
  Indented(term, 1, stream);
  return stream;
}

ZOTJubStream& _show_ifthenelse_(const ZOTIJubSignature_var&, const ZOTIJubTerm_var& term, ZOTJubStream& stream) {
  return Headed(term, stream, "if", 3);
}

ZOTJubStream& _show_elseif_(const ZOTIJubSignature_var&, const ZOTIJubTerm_var& term, ZOTJubStream& stream) {
  return Headed(term, stream, "else if", 2);
}

ZOTJubStream& _show_elseifelse_(const ZOTIJubSignature_var&, const ZOTIJubTerm_var& term, ZOTJubStream& stream) {
  return Headed(term, stream, "else if", 3);
}

ZOTJubStream& _show_else_(const ZOTIJubSignature_var&, const ZOTIJubTerm_var& term, ZOTJubStream& stream) {
  return Headed(term, stream, "else", 1);
}

ZOTJubStream& _show_for_(const ZOTIJubSignature_var&, const ZOTIJubTerm_var& term, ZOTJubStream& stream) {
  return Loop(term, stream, 0, " in ", 1, 2);
}

ZOTJubStream& _show_forwhile_(const ZOTIJubSignature_var&, const ZOTIJubTerm_var& term, ZOTJubStream& stream) {
  return Loop(term, stream, 0, " while ", 1, 2);
}

// The loop variable (sub-term 0) is not written: the initialisation names it.
ZOTJubStream& _show_forwhilewithinit_(const ZOTIJubSignature_var&, const ZOTIJubTerm_var& term, ZOTJubStream& stream) {
  return Loop(term, stream, 1, " while ", 2, 3);
}

ZOTJubStream& _show_single_line_if_else_(const ZOTIJubSignature_var&, const ZOTIJubTerm_var& term,
                                         ZOTJubStream& stream) {
  if (!term) return stream;
  Sub(term, 0, stream);
  stream << " ? ";
  Sub(term, 1, stream);
  stream << " ; ";
  Sub(term, 2, stream);
  stream << myendl;
  return stream;
}
