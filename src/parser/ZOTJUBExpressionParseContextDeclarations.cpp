// What the grammar accumulates before a term is built: the frames of argument and statement
// terms and of index terms, the arguments of the text's own signature, the local variables of
// blocks, the references to variables, and the block terms.
//
// parameters_ is one stack cut into frames by parameterMarks_ (each open list pushes the size of
// the stack); argument lists of calls and statement lists of blocks share it, so frames nest as
// the grammar nests them. indexTerms_ and indexMarks_ form a second stack of the same kind.
#include "ZOTJUBExpressionParseContext.h"

#include "ZOTFatalError.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubFvar.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubMethodFactory.h"
#include "ZOTJubParm.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubTermFactory.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTMsgCatalog.h"

namespace {
const char* const kSource = "ZOTJUBExpressionParseContext";

// The frame opened at the last mark: its elements in order; the stack keeps what lies below.
template <class List, class Out>
void TakeFrame(List& stack, std::vector<int>& marks, Out& out) {
  const int mark = marks.empty() ? 0 : marks.back();
  if (!marks.empty()) marks.pop_back();
  for (int i = mark + 1; i <= static_cast<int>(stack.size()); ++i) out.push_back(stack[static_cast<std::size_t>(i - 1)]);
  if (mark < static_cast<int>(stack.size())) stack.resize(static_cast<std::size_t>(mark));
}
}  // namespace

// ---- argument and statement lists --------------------------------------------------------------

void ZOTJUBExpressionParseContext::OpenParameterList() { parameterMarks_.push_back(parameters_.Size()); }

void ZOTJUBExpressionParseContext::AddParameter(const Term& term, int selector) {
  if (!term) ZOTFatalError("!!expr", kSource, __LINE__);
  const int line = Lineno(1);
  term->SetLineno(line, line);
  if (selector) secondaryParameters_.Append(term);
  else parameters_.Append(term);
}

ZOTJUBExpressionParseContext::TermList ZOTJUBExpressionParseContext::GetParameters() {
  // The frame opened at the last mark, taken off the end of the list in place: what lies below
  // it stays for the enclosing list.
  const int mark = parameterMarks_.empty() ? 0 : parameterMarks_.back();
  if (!parameterMarks_.empty()) parameterMarks_.pop_back();
  const int size = parameters_.Size();
  TermList list(size - mark);
  for (int i = mark + 1; i <= size; ++i) list.Append(parameters_[i]);
  while (parameters_.Size() > mark) parameters_.RemovePosition(parameters_.Size());
  return list;
}

void ZOTJUBExpressionParseContext::ClearParameters() {
  parameters_.RemoveAll();
  secondaryParameters_.RemoveAll();
  parameterMarks_.clear();
}

void ZOTJUBExpressionParseContext::OpenIndexList() { indexMarks_.push_back(static_cast<int>(indexTerms_.size())); }

void ZOTJUBExpressionParseContext::AddIndexTerm(const Term& index) { indexTerms_.push_back(index); }

std::vector<ZOTJubParseActions::Term> ZOTJUBExpressionParseContext::GetIndexTerms() {
  std::vector<Term> frame;
  TakeFrame(indexTerms_, indexMarks_, frame);
  return frame;
}

void ZOTJUBExpressionParseContext::ClearIndexList() {
  indexTerms_.clear();
  indexMarks_.clear();
}

// ---- the text's own signature ------------------------------------------------------------------

void ZOTJUBExpressionParseContext::ClearParamExs() {
  if (proxyName_.IsEmpty()) {
    itf_ = NewExpressionSignature(Text());
  } else {
    itf_ = ZOTJubMethodFactory::Instance().CreateExpressionSignatureProxy(proxyName_, includesProvider_);
  }
  proxyName_ = Text();
  if (!itf_) ZOTFatalError("itf_!=NULL_var", kSource, __LINE__);
}

void ZOTJUBExpressionParseContext::AddParamEx(ZOTJubParseTool* name, int mode, const Type& type) {
  Text decoded;
  DecodeParameterName(name, decoded);
  if (!type) ZOTFatalError("!!typein", kSource, __LINE__);
  if (!itf_) ZOTFatalError("itf_!=NULL_var", kSource, __LINE__);
  itf_->AddArgument(ZOTJubExprFactory::Current().CreateArg(type, decoded, static_cast<ZOTIJubArg::Mode>(mode)));
}

// ---- local variables ---------------------------------------------------------------------------

void ZOTJUBExpressionParseContext::StartVariableDeclaration() {
  inVariableDeclaration_ = 1;
  integersAllowed_ = 0;
}

void ZOTJUBExpressionParseContext::IntegerDetected() {
  if (!inVariableDeclaration_ || integersAllowed_) return;
  Fail(ZOTJubNewFromCatalog<ZOTJubUnprotectedInteger>("ZOTWibParseErrors", "UnprotectedInteger", {}, Lineno(1)));
}

namespace {
// Types a local cannot have (the bad-type message).
bool IsForbiddenLocalType(const ZOTIJubType_var& type) {
  const ZOTUnicodeString name = type->Name();
  if (name == "DictionnaryType" || name == "ObjectType" || name == "Magnitude") return true;
  for (const ZOTJubTypeConstant* c : {&ZOTJubContext::UndefinedType, &ZOTParmDictionary::VoidType,
                                      &ZOTJubContext::ObjectType, &ZOTJubContext::UndeterminedType,
                                      &ZOTJubContext::AtomType})
    if (type->Isa(c->get())) return true;
  return type->IsaKindOf(ZOTJubContext::DictionnaryType.get()) != ZOTJub::False;
}

// The zero a new numeric local starts with, of the variable's own kind of value.
ZOTIJubInst_var ZeroOf(const ZOTIJubType_var& type) {
  ZOTJubUsrFactory* factory = ZOTJubUsrFactory::Current();
  if (type->IsaKindOf(ZOTParmDictionary::IntegerType.get())) return factory->Bind(0);
  if (type->IsaKindOf(ZOTParmDictionary::DimensionType.get())) return factory->Bind(type, 0.0);
  return factory->Bind(0.0);
}
}  // namespace

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::AddParamLocal(const Text& name, ZOTJubParseTool* typeName) {
  const int line = Lineno(1);
  Text typeText;
  DecodeParameterName(typeName, typeText);
  if (majordome_->FindLocalParameter(name, 0, 0)) Fail(new ZOTJubDoublyDefinedVariable(name, line));
  declaredNames_.push_back(name.ToLower());
  Type type = MakeExprType(typeText);
  if (type->Name() == "Unknown") Fail(new ZOTJubNonExistingType(typeText, line, 0));
  if (IsForbiddenLocalType(type)) Fail(new ZOTJubNonExistingType(typeText, line, 1));

  ZOTIJubFvar_var variable = ZOTJubExprFactory::Current().CreateFormalVar(type, name, ZOTJub::False);
  const Term variableTerm(variable);
  if (!type->IsaKindOf(Text("Literal"))) {
    // An object local starts as the constant "NULL".
    EnsureNullConstant();
    ZOTJubParseTool nullName(Text("NULL"), 0);
    const Term null = MakeExprVariable(&nullName);
    if (!null) {
      ZOTJubRaiseExc::Locate(kSource, __LINE__);
      ZOTJubRaiseExc::RaiseAssertFailed();
    }
    Term set = MakeExprSet(variableTerm, null, 2);
    set->SetLineno(line, line);
    majordome_->AddLocalParam(variable, set);
    return set;
  }
  if (type->IsaKindOf(ZOTParmDictionary::RealType.get())) {
    if (ZOTIJubParm_var value = variableTerm->Result()) value->Valuate(ZeroOf(type));
  }
  majordome_->AddLocalParam(variable, nullptr);
  return variableTerm;
}

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::AddParamLocal(const Text& name, const Term& initialValue) {
  const int line = Lineno(1);
  if (majordome_->FindLocalParameter(name, 0, 0)) Fail(new ZOTJubDoublyDefinedVariable(name, line));
  declaredNames_.push_back(name.ToLower());
  ZOTIJubArg_var returned = initialValue ? initialValue->ReturnedArg() : nullptr;
  if (!returned) return nullptr;
  ZOTIJubFvar_var variable = ZOTJubExprFactory::Current().CreateFormalVar(returned->Type(), name, ZOTJub::False);
  Term assignment = MakeExprAffectation(Term(variable), initialValue, 2);
  majordome_->AddLocalParam(variable, assignment);
  assignment->SetLineno(line, line);
  return assignment;
}

void ZOTJUBExpressionParseContext::EnsureNullConstant() {
  ZOTJubMethodDictionary* dictionary = ZOTJubMethodDictionary::GetMethodDictionary();
  if (dictionary->FindConstant(Text("NULL"))) return;
  // A ParmSpec parameter of type Undefined holding a null object.
  ZOTVar<ZOTJubParmSpec> spec = ZOTMakeNew<ZOTJubParmSpec>(ZOTJubContext::UndefinedType, Text("NULL"), ZOTJub::False,
                                                           ZOTJub::True);
  ZOTIJubParm_var null(spec.get());
  if (!null) {
    ZOTJubRaiseExc::Locate(kSource, __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  null->Valuate(ZOTJubUsrFactory::Current()->Bind(ZOTBaseUnknown_var()));
  dictionary->AddConstant(null);
}

// ---- variables ---------------------------------------------------------------------------------

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprVariable(ZOTJubParseTool* name) {
  const int line = Lineno(1);
  if (!name) Fail(new ZOTJubNotParsable(Text(), line));
  if (ZOTIJubFvar_var variable = FindParameter(name)) {
    // A variable is its own term: its handle needs no interface query.
    ZOTJubFvar* impl = ZOTJubFvarImpl(variable.get());
    Term term = impl ? Term(static_cast<ZOTIJubTerm*>(impl)) : Term(variable);
    term->SetLineno(line, line);
    return term;
  }
  Fail(new ZOTJubNonExistingVariable(majordome_->GetRealName(name->name_, name->position_), line));
}

// ---- blocks ------------------------------------------------------------------------------------

void ZOTJUBExpressionParseContext::StartBlock() {
  if (majordome_) majordome_->StartBlock();
}

void ZOTJUBExpressionParseContext::EndBlock() {
  if (majordome_) majordome_->EndBlock();
}

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeBloc(int topLevel, int withLocals) {
  const int line = Lineno(1);
  TermList statements = GetParameters();
  Term block = termFactory_->Bloc(ruleBlock_);
  ruleBlock_ = 0;
  if (!block) ZOTFatalError("expr!=NULL_var", kSource, __LINE__);
  int pairs = 0;
  if (withLocals) {
    ZOTListValZOTBaseUnknown_var variables, terms;
    majordome_->LocalParams(variables, terms);
    block->SetLocalVars(variables);
    pairs = terms.Size();
    for (int i = 1; i <= pairs; ++i) {
      Term init(terms[i]);
      if (init) {
        if (ZOTJubParseException* error = AddSubExpr(block, init, i, OperatorKind, Text())) error->Release();
      }
    }
  } else if (majordome_) {
    // «if a { }» closed a block without taking its (empty) locals: left set, the closing mark
    // would make the program's statement list answer no locals and drop its declarations.
    majordome_->ForgetClosedBlock();
  }
  for (int j = 1; j <= statements.Size(); ++j) {
    if (ZOTJubParseException* error = AddSubExpr(block, statements[j], pairs + j, OperatorKind, Text()))
      error->Release();
  }
  if (topLevel) firstLineOfInstruction_ = 1;
  block->SetLineno(firstLineOfInstruction_, line);
  return block;
}
