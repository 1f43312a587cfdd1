// Overload resolution: which registered signature serves a call best.
//
// The call is described as a signature m: the called name, the notation, a returned argument of
// the expected result type and one argument per actual argument carrying the actual's type.
// A candidate c serves the call when it has the same name and notation, a result type that is a
// kind of the expected one, and arguments that the actuals fit (fixed, optional and variable
// argument counts). Among those that serve, the rank of the first argument decides (the type
// distance, smaller is better; the earlier registered wins a tie). The best-ranked candidate
// that failed on its arguments is kept as the nearest one, for the parser's error message.
//
// Type tests. The platform's FulfillArgumentType takes (declared type, value type) and answers
// whether a value of the second may be passed where the first is declared. An input argument
// fits when the actual's type may be passed for the declared one; an output argument fits when
// the declared type may be written into the actual.
#include "ZOTJubMethodDictionary.h"

#include "ZOTFatalError.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubMethodDictionaryIndex.h"
#include "ZOTJubSignatureFromExprTree.h"
#include "ZOTJubStream.h"
#include "ZOTJubTraceSwitches.h"

#include <utility>
#include <vector>

// Undetermined variables whose type the argument checks of one candidate would fix.
struct ZOTJubMethodDictionary::Recorded {
  std::vector<std::pair<ZOTIJubFvar_var, ZOTIJubType_var>> pairs;
};

namespace {

ZOTIJubArg_var ArgOf(const ZOTIJubSignature_var& s, int k) {
  ZOTListValZOTBaseUnknown_var* prototype = s->Prototype();
  if (!prototype || k < 1 || k > prototype->Size()) return nullptr;
  return ZOTIJubArg_var((*prototype)[k]);
}

ZOTIJubType_var TypeOf(const ZOTIJubArg_var& arg) { return arg.IsNull() ? ZOTIJubType_var() : arg->Type(); }

ZOTIJubType_var ResultTypeOf(const ZOTIJubSignature_var& s) { return TypeOf(s->ReturnedArg()); }

bool IsA(const ZOTIJubType_var& type, const ZOTJubTypeConstant& constant) {
  return !type.IsNull() && type.get() == constant.get();
}

// A value of type actual may be passed where declared is expected.
bool ActualFits(const ZOTIJubType_var& actual, const ZOTIJubType_var& declared) {
  return ZOTJubExprServices::FulfillArgumentType(declared, actual) != ZOTJub::False;
}

// A value of type declared may be written into an actual of type actual.
bool ActualReceives(const ZOTIJubType_var& actual, const ZOTIJubType_var& declared) {
  return ZOTJubExprServices::FulfillArgumentType(actual, declared) != ZOTJub::False;
}

// The platform switch of the enhanced parser, which types variables itself: off on this platform.
constexpr int kEnhancedParser = 0;

}  // namespace

int ZOTJubMethodDictionary::ComputeTypeDistance(const ZOTIJubType_var& a, const ZOTIJubType_var& b, bool realRule) {
  if (a.get() == b.get()) return 0;
  if (a.IsNull() || b.IsNull()) return -1;
  if (ZOTJubExprServices::AreCompatibleTypes(a->Name(), b->Name())) return 0;
  if (realRule && a->IsaKindOf(ZOTUnicodeString("Real")) && b->IsaKindOf(ZOTUnicodeString("Real"))) return 1;
  ZOTIJubType_var super = a->SuperType();
  if (super.IsNull()) return -1;
  const int d = ComputeTypeDistance(super, b, false);
  if (d >= 0) return d + 1;
  if (realRule && (IsA(a, ZOTJubContext::UndefinedType) || IsA(a, ZOTJubContext::UndeterminedType))) return 5;
  return -1;
}

bool ZOTJubMethodDictionary::FullFillArgumentType(int mode, const ZOTIJubType_var& t, const ZOTIJubType_var& u,
                                                  int i, ZOTJubSignatureFromExprTree* actuals, Recorded& recorded,
                                                  int variableTail) {
  flags_ &= ~1u;
  const bool undetermined = IsA(t, ZOTJubContext::UndeterminedType) && kEnhancedParser == 0 && actuals;
  const ZOTIJubType_var listType = ZOTParmDictionary::ListType;
  if (mode != ZOTIJubArg::In && (ZOTJubExprServices::LanguageVersion > 1 || i == 5)) {
    // The actual receives a value.
    if (!undetermined) return ActualReceives(t, u);
    const bool r = actuals->CanBeValuatedBy(i, u) != ZOTJub::False;
    if (r) recorded.pairs.emplace_back(actuals->GetFvar(i), ZOTIJubType_var(ZOTJubContext::UndeterminedType));
    return r;
  }
  // The actual is read.
  if (undetermined) {
    ZOTIJubType_var typeToRecord = u;
    bool r = actuals->IsSupporting(i, u) != ZOTJub::False;
    if (!r && variableTail) {
      r = actuals->IsSupporting(i, listType) != ZOTJub::False;
      if (r) {
        typeToRecord = listType;
        flags_ |= 1u;
      }
    }
    if (r) recorded.pairs.emplace_back(actuals->GetFvar(i), typeToRecord);
    return r;
  }
  if (ActualFits(t, u)) return true;
  if (variableTail && ActualFits(t, listType)) {
    flags_ |= 1u;
    return true;
  }
  return !t.IsNull() && !u.IsNull() && ZOTJubExprServices::AreCompatibleTypes(t->Name(), u->Name());
}

void ZOTJubMethodDictionary::NoteNearest(const ZOTIJubSignature_var& c, double ranking) {
  if (!nearest_.IsNull() && ranking <= nearestRanking_) return;   // equal rankings keep the earlier one
  const bool trace = ZOTJubParseTraceOn();
  if (trace && !nearest_.IsNull())
    ZOTJubOStream::out << " Parse information: previous closest signature " << nearest_->Show() << " ranking "
                       << nearestRanking_ << myendl;
  nearest_ = c;
  nearestRanking_ = ranking;
  if (trace) ZOTJubOStream::out << " Parse information: new closest signature " << c->Show() << " ranking " << ranking << myendl;
}

bool ZOTJubMethodDictionary::FirstCanBeUsedForSecond(const ZOTIJubSignature_var& c, const ZOTIJubSignature_var& m,
                                                     ZOTJubSignatureFromExprTree* actuals) {
  if (c.IsNull() || m.IsNull()) return false;
  const ZOTIJubType_var cResult = ResultTypeOf(c), mResult = ResultTypeOf(m);
  if (cResult.IsNull() || mResult.IsNull() || c->Notation() != m->Notation() || c->Name() != m->Name() ||
      !cResult->IsaKindOf(mResult))
    return false;

  const int nA = c->PrototypeSize(), nB = m->PrototypeSize();
  const bool var = c->HasVariableArgNb() != ZOTJub::False;
  int opt = c->RankOfOptionalArguments();
  if (opt == 0 && var) opt = nA;
  double r = 0.0;
  bool ok = false;
  Recorded recorded;
  auto check = [&](int i, const ZOTIJubArg_var& declared, int mode, int tail) {
    return FullFillArgumentType(mode, TypeOf(ArgOf(m, i)), TypeOf(declared), i, actuals, recorded, tail);
  };

  const bool fixedWalk = (!var && ((opt == 0 && nB == nA) || (opt > 0 && opt - 1 <= nB && nB <= nA))) ||
                         (var && opt > 0 && opt - 1 <= nB && nB < nA);
  // A variable count needs a declared argument for the tail: one that declares none serves nothing.
  const bool variableWalk = var && nA > 0 && nB >= nA && opt - 1 <= nB;
  if (fixedWalk) {
    r = 0.5;
    ok = true;
    for (int i = 1; i <= nB && ok; ++i) {
      ZOTIJubArg_var declared = ArgOf(c, i);
      if (declared.IsNull() || ArgOf(m, i).IsNull()) continue;
      int mode = declared->GetMode();
      if (i == 1 && mode == ZOTIJubArg::Out && m->Notation() == ZOTIJubSignature::MethodMode) mode = ZOTIJubArg::In;
      ok = check(i, declared, mode, 0);
      if (ok) r = i;
    }
  } else if (variableWalk) {
    ok = true;
    for (int i = 1; i <= nA - 1 && ok; ++i) {
      ZOTIJubArg_var declared = ArgOf(c, i);
      if (declared.IsNull() || ArgOf(m, i).IsNull()) continue;
      ok = check(i, declared, declared->GetMode(), 0);
      if (ok) r = i;
    }
    ZOTIJubArg_var last = ArgOf(c, nA);
    for (int j = nA; j <= nB && ok; ++j) {
      ok = !last.IsNull() && check(j, last, last->GetMode(), 1);
      if (ok) r = nA;
    }
  }

  if (!ok) {
    NoteNearest(c, r);
    return false;
  }
  if (actuals)
    for (const auto& [variable, type] : recorded.pairs) actuals->SetExpectedType(variable, type);
  return true;
}

int ZOTJubMethodDictionary::testFitMethod(const ZOTIJubSignature_var& m, int count,
                                          ZOTJubSignatureFromExprTree* actuals, const ZOTIJubSignature_var& c,
                                          ZOTIJubSignature_var& best) {
  if (c.IsNull() || !IsRunnable(c)) return -1;
  if (!FirstCanBeUsedForSecond(c, m, actuals)) return -1;
  if (count == 0) {
    best = c;
    return 0;
  }
  if (m->PrototypeSize() == 0 || c->PrototypeSize() == 0) return -1;
  const ZOTIJubType_var actual = TypeOf(ArgOf(m, 1));
  const int d = ComputeTypeDistance(actual, TypeOf(ArgOf(c, 1)), true);
  if (d >= 0) {
    best = c;
    return d;
  }
  if (IsA(actual, ZOTParmDictionary::ListType) && c->HasVariableArgNb() != ZOTJub::False && c->PrototypeSize() == 1) {
    best = c;
    return 2;
  }
  if (best.IsNull()) best = c;
  return -1;
}

void ZOTJubMethodDictionary::RankCandidates(const ZOTListValZOTBaseUnknown_var& candidates,
                                            const ZOTIJubSignature_var& m, ZOTJubSignatureFromExprTree* actuals,
                                            ZOTIJubSignature_var& kept, int& keptRank,
                                            std::vector<bool>* walked) {
  const ZOTUnicodeString name = m->Name();
  const int count = m->PrototypeSize();
  // The walk may register signatures (a look-up that fills the dictionary): walk a copy.
  const std::vector<ZOTBaseUnknown_var> items = candidates.Values();
  for (const ZOTBaseUnknown_var& item : items) {
    ZOTIJubSignature_var c(item);
    if (walked) walked->push_back(IsRunnable(c));
    if (c.IsNull() || c->Name() != name) continue;
    ZOTIJubSignature_var best;
    const int rank = testFitMethod(m, count, actuals, c, best);
    if (rank >= 0 && (kept.IsNull() || rank < keptRank)) {
      kept = c;
      keptRank = rank;
    }
    if (!kept.IsNull() && keptRank == 0) break;
  }
}

ZOTIJubSignature_var ZOTJubMethodDictionary::FindBestMethod(const ZOTIJubSignature_var& m, ZOTJub::Boolean,
                                                            ZOTJubSignatureFromExprTree* actuals,
                                                            ZOTUnicodeString* text) {
  flags_ &= ~1u;
  if (m.IsNull()) ZOTFatalError("m!=NULL_var", __FILE__, __LINE__);
  InitMethods();
  nearest_ = nullptr;
  nearestRanking_ = 0.0;
  // An attribute that the owner's type describes needs no registered signature.
  if (ZOTIJubSignature_var attribute = FindAttribute(m, actuals, text)) return attribute;
  ZOTIJubSignature_var kept;
  int keptRank = -1;
  ZOTListValZOTBaseUnknown_var* own = ListOfName(m->Name());
  // A traced walk is walked again, so that its trace is written each time.
  // The shape is worked out in a text the dictionary keeps for it (no allocation once it has
  // grown); a walk may resolve other calls, so the shape kept after it is worked out again.
  const bool remembered = own && !ZOTJubParseTraceOn() && ResolutionShape(m, shapeScratch_, nullptr);
  if (remembered && RecallResolution(shapeScratch_, own, kept)) return kept;
  const std::uint64_t epoch = resolutionEpoch_;
  std::vector<bool> walked;
  RankCandidates(own ? *own : *all_, m, actuals, kept, keptRank, remembered ? &walked : nullptr);
  std::string shape;
  std::vector<ZOTIJubType_var> types;
  if (remembered && !kept.IsNull() && epoch == resolutionEpoch_ && ResolutionShape(m, shape, &types))
    KeepResolution(std::move(shape), std::move(types), own, std::move(walked), kept);
  // Nothing registered serves: the index may declare signatures of the name, loaded on demand.
  if (kept.IsNull()) {
    ZOTListValZOTBaseUnknown_var loaded;
    if (SUCCEEDED(ZOTJubLoadSignaturesFromIndex(m->Name(), loaded))) RankCandidates(loaded, m, actuals, kept, keptRank);
  }
  if (kept.IsNull()) ReportNotLoadable();
  return kept;
}

ZOTIJubSignature_var ZOTJubMethodDictionary::FindBestMethodInLib(const ZOTUnicodeString& library,
                                                                 const ZOTIJubSignature_var& m,
                                                                 ZOTJubSignatureFromExprTree* actuals) {
  flags_ &= ~1u;
  nearest_ = nullptr;
  nearestRanking_ = 0.0;
  if (m.IsNull()) return nullptr;
  ZOTIJubSignature_var kept;
  int keptRank = -1;
  if (auto* list = static_cast<ZOTListValZOTBaseUnknown_var*>(reusable_->Locate(library)))
    RankCandidates(*list, m, actuals, kept, keptRank);
  return kept;
}

ZOTIJubSignature_var ZOTJubMethodDictionary::FindBestEvent(const ZOTIJubSignature_var& m) {
  if (m.IsNull()) ZOTFatalError("m!=NULL_var", __FILE__, __LINE__);
  InitMethods();
  const int n = m->PrototypeSize();
  const ZOTIJubType_var mFirst = TypeOf(ArgOf(m, 1));
  ZOTIJubSignature_var result;
  for (const ZOTBaseUnknown_var& item : ZOTGlobalFunctions::GetTypeDictionary()->ListSignaturesOfPackage("ZOTPackageEvents")) {
    ZOTIJubSignature_var c(item);
    if (c.IsNull() || !FirstCanBeUsedForSecond(c, m, nullptr)) continue;
    if (n == 0) return c;
    if (!mFirst.IsNull() && !ArgOf(c, 1).IsNull() && TypeOf(ArgOf(c, 1)).get() == mFirst.get()) return c;
    if (result.IsNull()) result = c;
  }
  return result;
}
