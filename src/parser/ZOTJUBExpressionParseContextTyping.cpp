// Typing shared by the actions: the two types of a term, the common type of two types, the type
// named in a text, the attachment of a sub-term with the check against writing into a constant,
// and the pieces of a call resolution (candidate signatures, the dictionary's best method).
#include "ZOTJUBExpressionParseContext.h"

#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubExpr.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubMethodFactory.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubSignatureFromExprTree.h"
#include "ZOTJubValueServices.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {
const char* const kSource = "ZOTJUBExpressionParseContext";
}

// ---- the types of a term -----------------------------------------------------------------------

void ZOTJUBExpressionParseContext::TypeOfTerm(ZOTJubMajordome* majordome, const Term& term, Type& declared,
                                              Type& variable) {
  declared = nullptr;
  variable = nullptr;
  if (!term || !majordome) return;
  // A call's output variable is not made for its type: it is that of the returned argument.
  auto* expr = ZOTDynamicCast<ZOTJubExpr>(term->GetImpl(1));
  if (const ZOTIJubType_var* pending = expr ? expr->PendingOutputType() : nullptr) {
    declared = *pending;
  } else {
    ZOTIJubArg_var arg = term->ReturnedArg();
    if (!arg) ZOTFatalError("arg != NULL_var", kSource, __LINE__);
    declared = arg->Type();
  }
  variable = declared;
  if (declared && declared->Isa(ZOTJubContext::UndeterminedType.get())) {
    ZOTIJubFvar_var fvar(term);
    if (fvar) variable = majordome->VariableType(fvar);
  }
}

int ZOTJUBExpressionParseContext::GetCommonType(const Type& t1, const Type& t2, Type& common) {
  if (!t1 || !t2) ZOTFatalError("NULL", kSource, __LINE__);
  common = nullptr;
  const bool undefined1 = t1->Isa(ZOTJubContext::UndefinedType.get());
  const bool undefined2 = t2->Isa(ZOTJubContext::UndefinedType.get());
  if (t1->IsaKindOf(t2)) {
    common = t2;
  } else if (t2->IsaKindOf(t1)) {
    common = t1;
  } else if (undefined1 != undefined2) {
    common = undefined1 ? t2 : t1;
  } else {
    Type super1 = t1->SuperType();
    if (super1 && !t1->Isa(super1)) GetCommonType(super1, t2, common);
    if (!common) {
      Type super2 = t2->SuperType();
      if (super2 && !t2->Isa(super2)) GetCommonType(t1, super2, common);
    }
  }
  return common ? 0 : 1;
}

// ---- types named by the grammar ----------------------------------------------------------------

ZOTJubParseActions::Type ZOTJUBExpressionParseContext::MakeExprType(ZOTJubCppParseType::Types kind) {
  switch (kind) {
    case ZOTJubCppParseType::Void: return ZOTParmDictionary::VoidType;
    case ZOTJubCppParseType::Boolean: return ZOTParmDictionary::BooleanType;
    case ZOTJubCppParseType::Integer: return ZOTParmDictionary::IntegerType;
    case ZOTJubCppParseType::Real: return ZOTParmDictionary::RealType;
    case ZOTJubCppParseType::String: return ZOTParmDictionary::StringType;
  }
  ZOTJubRaiseExc::Locate(kSource, __LINE__);
  ZOTJubRaiseExc::RaiseAssertFailed();
}

namespace {
// A type of the type dictionary, then of the language's dictionary; null when neither has it.
ZOTIJubType_var FindNamedType(const ZOTUnicodeString& name) {
  ZOTIType_var found;
  if (ZOTGlobalFunctions::GetTypeDictionary()->FindType(name, found) >= 0 && found) {
    ZOTIJubType_var type;
    type = found;
    if (type) return type;
  }
  return ZOTJubEquationContext::GetDictionary()->FindType(name, ZOTUnicodeString(), 1);
}
}  // namespace

ZOTJubParseActions::Type ZOTJUBExpressionParseContext::MakeExprType(const Text& name) {
  if (Type type = FindNamedType(name)) return type;
  if (Type type = FindPrivatePLMType(name)) return type;
  Type unknown = ZOTParmDictionary::GetParmDictionary()->FindType(Text("Unknown"));
  if (!unknown) {
    unknown = ZOTJubVolatileType::Create(Text("Unknown"), nullptr, Text(), ZOTJub::True);
    if (!unknown) ZOTFatalError("!!type2", kSource, __LINE__);
    unknown = ZOTParmDictionary::GetParmDictionary()->AddType(unknown);
  }
  if (majordome_) majordome_->SetInvalid();
  return unknown;
}

ZOTJubParseActions::Type ZOTJUBExpressionParseContext::MakeExprType(ZOTJubParseTool* name) {
  Text decoded;
  DecodeParameterName(name, decoded);
  return MakeExprType(decoded);
}

// ---- sub-terms ---------------------------------------------------------------------------------

ZOTJubParseException* ZOTJUBExpressionParseContext::AddSubExpr(const Term& call, const Term& sub, int rank, int kind,
                                                               const Text& name) {
  int modified = 0;
  {
    ZOTGoxErrorScope recording(ZOTGoxErrorManager::CloseForward);
    try {
      call->AddSubExpr(sub);
    } catch (const ZOTErrorException& e) {
      // The call term refuses a constant in a written position by raising the error itself.
      if (!e.Error() || std::strcmp(e.Error()->ErrorClassName(), "ZOTJubConstantModified") != 0) throw;
      ++modified;
    }
    if (ZOTGoxErrorManager* manager = recording.Manager()) {
      std::vector<ZOTWIBError_var> kept;
      modified += manager->GetKeptErrors(kept, "ZOTJubConstantModified");
    }
  }
  if (modified != 1) return nullptr;
  return new ZOTJubConstantModified(ZOTGoxEvaluationError::TypeSignature(kind), name,
                                    kind == MethodKind ? rank - 1 : rank, Lineno(1));
}

void ZOTJUBExpressionParseContext::AttachStrict(const Term& call, const Term& sub, int rank, int kind,
                                                const Text& name, const Signature& looked) {
  if (ZOTJubParseException* error = AddSubExpr(call, sub, rank, kind, name)) {
    const Text text = Tracing() && looked ? looked->Show() : Text();
    ParseFailedWithTrace(error, text, ZOTJub::True);
  }
}

int ZOTJUBExpressionParseContext::OperandLine(const Term& left, const Term& right) {
  if (left && left->GetLineno() > 0) return left->GetLineno();
  if (right && right->GetLineno() > 0) return right->GetLineno();
  return Lineno(1);
}

// ---- candidate signatures ----------------------------------------------------------------------
//
// The method factory's shapes: the same signatures serve as lookup candidates and, for the
// comparisons, assignments and casts made here, as the signatures of the terms built.

namespace {
ZOTJubMethodFactory& Methods() { return ZOTJubMethodFactory::Instance(); }

// Look-up candidates kept by shape: kind, name and the types they are built over. A look-up
// candidate is only read (the method dictionary ranks the registered signatures against it; the
// traces show it), so one candidate serves every look-up of the same name over the same types.
// An entry holds its types, so that a type's address names one type while the entry lives. The
// store is never destroyed (its handles may outlive the type dictionary at exit) and is emptied
// when full.
struct KeptCandidates {
  struct Entry {
    int kind;
    ZOTUnicodeString name;
    std::vector<ZOTIJubType_var> types;
    ZOTIJubSignature_var candidate;
  };
  static constexpr std::size_t kLimit = 128;
  std::vector<Entry> entries;
};

KeptCandidates& Kept() {
  static KeptCandidates* kept = new KeptCandidates;
  return *kept;
}

bool SameTypes(const std::vector<ZOTIJubType_var>& kept, const ZOTIJubType_var* types, std::size_t count) {
  if (kept.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (kept[i].get() != types[i].get()) return false;
  return true;
}
}  // namespace

ZOTIJubSignature_var ZOTJUBExpressionParseContext::KeptCandidate(int kind, const Text& name, const Type* types,
                                                                std::size_t count,
                                                                const std::function<Signature()>& make) {
  KeptCandidates& kept = Kept();
  for (const KeptCandidates::Entry& entry : kept.entries)
    if (entry.kind == kind && SameTypes(entry.types, types, count) && entry.name == name) return entry.candidate;
  Signature candidate = make();
  if (!candidate) return candidate;
  if (kept.entries.size() >= KeptCandidates::kLimit) kept.entries.clear();
  kept.entries.push_back({kind, name, std::vector<ZOTIJubType_var>(types, types + count), candidate});
  return candidate;
}

void ZOTJUBExpressionParseContext::ForgetKeptCandidates() { Kept().entries.clear(); }

ZOTIJubSignature_var ZOTJUBExpressionParseContext::CandidateOperator(const Text& name, const Type& result,
                                                                    const Type& t1, const Type& t2) {
  // The factory's own types are part of the shape: they change when the type dictionary does.
  const Type types[] = {ZOTJubContext::OperatorType, result, t1, t2};
  // Two references: the maker is held inside the std::function, with no allocation.
  return KeptCandidate(OperatorKind, name, types, 4,
                       [&name, &types] { return Methods().CreateOperator(name, types[1], types[2], types[3]); });
}

ZOTIJubSignature_var ZOTJUBExpressionParseContext::CandidateComparator(const Text& name, const Type& t1,
                                                                      const Type& t2) {
  const Type types[] = {ZOTJubContext::OperatorType, ZOTParmDictionary::BooleanType, t1, t2};
  return KeptCandidate(ComparisonKind, name, types, 4,
                       [&name, &types] { return Methods().CreateComparator(name, types[2], types[3]); });
}

ZOTIJubSignature_var ZOTJUBExpressionParseContext::CandidateComparison(const Type& t1, const Type& t2,
                                                                      ZOTJub::Boolean equal) {
  return Methods().CreateComparison(t1, t2, equal);
}

ZOTIJubSignature_var ZOTJUBExpressionParseContext::CandidateAffectation(const Type& t1, const Type& t2, int kind) {
  return Methods().CreateAffectation(t1, t2, kind);
}

ZOTIJubSignature_var ZOTJUBExpressionParseContext::CandidateCast(const Type& type) {
  return Methods().CreateCast(type);
}

ZOTIJubSignature_var ZOTJUBExpressionParseContext::NewExpressionSignature(const Text& name) {
  return Methods().CreateExpressionSignature(name);
}

ZOTIJubSignature_var ZOTJUBExpressionParseContext::FindBest(const Signature& primary,
                                                           ZOTJubSignatureFromExprTree& actuals) {
  if (!primary) return nullptr;
  return methodDictionary_->FindBestMethod(primary, ZOTJub::False, &actuals, nullptr);
}
