// The Majordome of light formulas: candidates matched by name, the deduced signature, the
// renamed text and the settlement of undetermined argument types.
#include "ZOTJubMajordomeParm2.h"

#include "ZOTFatalError.h"
#include "ZOTJubArg.h"
#include "ZOTJubContext.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubMethodFactory.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubSignature.h"
#include "ZOTJubStream.h"
#include "ZOTJubValueServices.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace {

const char* const kSource = "ZOTJubMajordomeParm2";
using Text = ZOTUnicodeString;

// The platform's enhanced parser is off in this system: object-typed candidates start undetermined.
constexpr int kEnhancedParser = 0;

[[noreturn]] void AssertFailed(int line) {
  ZOTJubRaiseExc::Locate(kSource, line);
  ZOTJubRaiseExc::RaiseAssertFailed();
}

bool IsUndetermined(const ZOTIJubType_var& type) {
  return !type || type.get() == ZOTJubContext::UndeterminedType.get() ||
         type->Isa(ZOTJubContext::UndeterminedType.get());
}

bool KindOf(const ZOTIJubType_var& type, const ZOTIJubType_var& other) {
  return type && other && type->IsaKindOf(other.get());
}

// The type a candidate's argument starts with: object types (other than pointers and the list
// type itself) are settled by use.
ZOTIJubType_var StartType(const ZOTIJubParm_var& candidate) {
  ZOTIJubType_var type = candidate->Type();
  if (kEnhancedParser != 0 || !KindOf(type, ZOTParmDictionary::FeatureType)) return type;
  ZOTIJubType_var pointer(ZOTJubExprServices::PointerType);
  if (KindOf(type, pointer)) return type;
  if (type.get() == ZOTParmDictionary::ListType.get()) return type;
  return ZOTJubContext::UndeterminedType;
}

ZOTIJubArg::Mode ModeOf(const ZOTIJubParm_var& candidate) {
  switch (candidate->UserAccess()) {
    case 1: return ZOTIJubArg::In;
    case 2: return ZOTIJubArg::Out;
    default: return ZOTIJubArg::InOut;
  }
}

ZOTIJubArg::Mode Inverse(ZOTIJubArg::Mode mode) {
  switch (mode) {
    case ZOTIJubArg::In: return ZOTIJubArg::Out;
    case ZOTIJubArg::Out: return ZOTIJubArg::In;
    default: return ZOTIJubArg::InOut;
  }
}

// The argument object behind an argument handle, whose type may be replaced.
ZOTJubExprComponent* Component(const ZOTIJubArg_var& argument) {
  ZOTBaseUnknown* impl = argument ? argument->GetImpl(1) : nullptr;
  return impl && impl->IsAKindOf(ZOTJubArg::MetaObject()) ? ZOTDynamicCast<ZOTJubArg>(impl) : nullptr;
}

void SetArgumentType(const ZOTIJubArg_var& argument, const ZOTIJubType_var& type) {
  if (ZOTJubExprComponent* component = Component(argument)) component->SetType(type);
}

ZOTBaseUnknown_var HeldObject(const ZOTIJubParm_var& parameter) {
  ZOTIJubInst_var value = parameter ? parameter->Value() : nullptr;
  return value ? value->AsObject() : nullptr;
}

bool SameObject(ZOTBaseUnknown* a, ZOTBaseUnknown* b) { return a && b && a->GetImpl(1) == b->GetImpl(1); }

}  // namespace

// ---- construction --------------------------------------------------------------------------------

ZOTJubMajordomeParm2::ZOTJubMajordomeParm2(const ZOTListValZOTBaseUnknown_var* candidates,
                                           ZOTJub::Boolean relativeNames, const ZOTIParmPublisher_var& publisher,
                                           const ZOTIWibResourceTableProvider_var& provider)
    : ZOTJubMajordome(provider), options_(relativeNames ? 1u : 0u), publisher_(publisher) {
  if (candidates) {
    candidates_ = ZOTListValZOTBaseUnknown_var(candidates->Size());
    for (const ZOTBaseUnknown_var& item : *candidates) candidates_.Append(item);
  }
}

ZOTJubMajordomeParm2::~ZOTJubMajordomeParm2() = default;

void ZOTJubMajordomeParm2::CleanMajordome() {
  matched_.RemoveAll();
  variables_.RemoveAll();
  arguments_.RemoveAll();
  deduced_.RemoveAll();
  records_.clear();
  signatureInfo_ = ZOTJubSigInfoInternal;
}

Text ZOTJubMajordomeParm2::RenameArg(int rank) {
  // Written in place: a parse names every matched parameter twice, once when it is read and
  // once in the deduced signature.
  char name[16];
  char* end = name + sizeof name;
  char* at = end;
  *--at = '_';
  unsigned magnitude = rank < 0 ? 0u - static_cast<unsigned>(rank) : static_cast<unsigned>(rank);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (rank < 0) *--at = '-';
  *--at = '#';
  return Text(std::string_view(at, static_cast<std::size_t>(end - at)));
}

// ---- ranks ---------------------------------------------------------------------------------------

int ZOTJubMajordomeParm2::RankOf(const ZOTIJubFvar_var& variable) const {
  if (!variable) return 0;
  int rank = 0;
  for (const ZOTBaseUnknown_var& item : variables_) {
    ++rank;
    if (SameObject(item.get(), variable.get())) return rank;
  }
  return 0;
}

int ZOTJubMajordomeParm2::CheckedRank(const ZOTIJubFvar_var& variable, int line) const {
  const int rank = RankOf(variable);
  if (rank == 0) AssertFailed(line);
  return rank;
}

ZOTIJubParm_var ZOTJubMajordomeParm2::MatchedParameter(const ZOTIJubFvar_var& variable, int line) const {
  const int rank = CheckedRank(variable, line);
  ZOTIJubParm_var parameter = rank <= matched_.Size() ? ZOTIJubParm_var(matched_[rank]) : nullptr;
  if (!parameter) AssertFailed(line);
  return parameter;
}

ZOTIJubArg_var ZOTJubMajordomeParm2::CreatedArgument(int rank) const {
  return rank >= 1 && rank <= arguments_.Size() ? ZOTIJubArg_var(arguments_[rank]) : nullptr;
}

// ---- name look-up --------------------------------------------------------------------------------

const Text& ZOTJubMajordomeParm2::CandidateName(int rank, const ZOTIJubParm_var& candidate) {
  const std::size_t at = static_cast<std::size_t>(rank - 1);
  if (names_.size() <= at) {
    // Room for every candidate at once: the look-ups ask for the names in rank order.
    const std::size_t room = std::max(at + 1, static_cast<std::size_t>(std::max(candidates_.Size(), 0)));
    names_.resize(room);
  }
  std::optional<Text>& kept = names_[at];
  if (!kept) {
    const Text name = (options_ & 1u) ? candidate->RelativeName(publisher_) : Text("a") + Text::BuildFromNum(rank);
    kept = ZOTJubValueServices::RemoveBackQuotes(name);
  }
  return *kept;
}

ZOTIJubFvar_var ZOTJubMajordomeParm2::Match(const ZOTIJubParm_var& candidate, const Text& name) {
  // Room for every candidate at once: the lists grow by one a matched name.
  if (matched_.IsEmpty()) {
    const int room = std::min(candidates_.Size(), 64);
    matched_ = ZOTListValZOTBaseUnknown_var(room);
    arguments_ = ZOTListValZOTBaseUnknown_var(room);
    variables_ = ZOTListValZOTBaseUnknown_var(room);
  }
  matched_.Append(ZOTBaseUnknown_var(candidate));
  ZOTJubExprFactory& factory = ZOTJubExprFactory::Current();
  ZOTIJubArg_var argument = factory.CreateArg(StartType(candidate), name, ModeOf(candidate));
  arguments_.Append(ZOTBaseUnknown_var(argument));
  ZOTIJubFvar_var variable = factory.CreateFormalVar(argument, 1, argument->Name());
  // The variable's own argument runs the other way round: a value read by the formula is
  // written into the variable by its caller.
  if (ZOTIJubArg_var own = variable->ReturnedArg()) own->SetMode(Inverse(argument->GetMode()));
  variables_.Append(ZOTBaseUnknown_var(variable));
  return variable;
}

ZOTIJubFvar_var ZOTJubMajordomeParm2::FindParameter(const Text& name, int position, int decoded) {
  Text wanted = name;
  if (!decoded) DecodeParameterName(name, position, wanted);

  // The rank of the variable is known where it is found: a formal variable, or the last one
  // made when a candidate is matched.
  ZOTIJubFvar_var result;
  int k = 0;
  for (const ZOTBaseUnknown_var& item : variables_) {
    ++k;
    ZOTIJubFvar_var variable = item;
    if (variable && variable->Name() == wanted) {
      result = variable;
      break;
    }
  }
  if (!result) {
    int rank = 0;
    for (const ZOTBaseUnknown_var& item : candidates_) {
      ++rank;
      ZOTIJubParm_var candidate = item;
      if (!candidate || candidate->UserAccess() == 0) continue;
      if (CandidateName(rank, candidate) != wanted) continue;
      result = Match(candidate, wanted);
      k = variables_.Size();
      break;
    }
  }
  if (!result) return ZOTJubMajordome::FindParameter(wanted, position, 1);

  if (result->IsOutside() && k > 0) {
    if (records_.empty()) records_.reserve(8);   // room for the names of a usual formula at once
    records_.push_back({RenameArg(k), position, k});
  }
  return result;
}

// ---- the deduced signature -----------------------------------------------------------------------

ZOTIJubSignature_var ZOTJubMajordomeParm2::DeduceSignature(const ZOTIJubTerm_var& body, const ZOTIJubType_var& type) {
  ZOTListValZOTBaseUnknown_var* lis = body ? body->FormalVars() : nullptr;
  // A formula that is one name or one constant is a formal variable, which lists no variables:
  // a matched parameter is its own only variable, a constant has none.
  ZOTListValZOTBaseUnknown_var alone;
  const bool lone = !lis && ZOTIJubFvar_var(body);
  if (lone) {
    if (RankOf(ZOTIJubFvar_var(body)) != 0) alone.Append(ZOTBaseUnknown_var(body));
    lis = &alone;
  }
  if (!lis) ZOTFatalError("lis", kSource, __LINE__);
  ZOTIJubSignature_var sig = ZOTJubMethodFactory::Instance().CreateExpressionSignature(Text());
  if (!sig) ZOTFatalError("sig != NULL_var", kSource, __LINE__);
  ZOTBaseUnknown* sigimpl = sig->GetImpl(1);
  if (!sigimpl || !sigimpl->IsAKindOf(ZOTJubSignature::MetaObject())) ZOTFatalError("sigimpl", kSource, __LINE__);
  sig->SetInformation(GetSignatureInfo());

  for (const ZOTBaseUnknown_var& item : *lis) {
    ZOTIJubFvar_var variable = item;
    if (!variable || !variable->IsOutside()) continue;
    const int rank = RankOf(variable);
    if (rank == 0) ZOTFatalError("rang", kSource, __LINE__);
    ZOTIJubArg_var argtoadd = CreatedArgument(rank);
    if (!argtoadd) ZOTFatalError("argtoadd != NULL_var", kSource, __LINE__);

    ZOTIJubArg_var returned = variable->ReturnedArg();
    if (returned && IsUndetermined(returned->Type())) {
      SetArgumentType(returned, argtoadd->Type());
      if (IsUndetermined(argtoadd->Type())) {
        const ZOTIJubType_var settled = VariableType(variable);
        SetArgumentType(returned, settled);
        SetArgumentType(argtoadd, settled);
      }
    }
    argtoadd->Rename(RenameArg(rank));
    argtoadd->SetMode(lone ? ZOTIJubArg::In : body->CheckMode(variable, ZOTIJubArg::Mode(0)));
    sig->AddArgument(argtoadd);
    deduced_.Append(matched_[rank]);
  }
  sig->SetReturnedArg(ZOTJubMethodFactory::Instance().CreateArg(Text("rc"), type, ZOTIJubArg::Out));
  return sig;
}

ZOTListValZOTBaseUnknown_var* ZOTJubMajordomeParm2::DeduceParms() {
  auto* list = new ZOTListValZOTBaseUnknown_var(deduced_.Size());
  for (const ZOTBaseUnknown_var& item : deduced_) list->Append(item);
  return list;
}

// ---- the renamed text ----------------------------------------------------------------------------

Text ZOTJubMajordomeParm2::OperateRename(const Text& text, int headerLength) {
  // Positions are byte offsets into a text that has one byte for every byte of this one.
  // The records come in text order as the scanner reads the names; a nested parse or a
  // re-read may break that order, and only then is there sorting to do.
  const auto byPosition = [](const RenameRecord& a, const RenameRecord& b) { return a.position < b.position; };
  if (!std::is_sorted(records_.begin(), records_.end(), byPosition))
    std::stable_sort(records_.begin(), records_.end(), byPosition);
  // Room for every replacement at once: a name grows by its rank and marks at most.
  const std::string& source = text.ConvertToUTF8();
  std::size_t room = source.size();
  for (const RenameRecord& record : records_) room += record.name.ConvertToUTF8().size();
  std::string bytes;
  bytes.reserve(room);
  bytes.assign(source);
  for (auto record = records_.rbegin(); record != records_.rend(); ++record) {
    if (record->position < 0 || static_cast<std::size_t>(record->position) >= bytes.size()) continue;
    const ZOTIJubFvar_var variable =
        record->index >= 1 && record->index <= variables_.Size() ? ZOTIJubFvar_var(variables_[record->index]) : nullptr;
    if (!variable) continue;
    std::size_t length = variable->Name().GetLengthInByteOfUTF8();
    if (bytes[static_cast<std::size_t>(record->position)] == '`') length += 2;
    bytes.replace(static_cast<std::size_t>(record->position), length, record->name.ConvertToUTF8());
  }
  // The header is the term factory's, in plain ASCII: its characters are bytes.
  const std::size_t header = headerLength > 0 ? std::min(bytes.size(), static_cast<std::size_t>(headerLength)) : 0;
  bytes.erase(0, header);   // in place: the renamed text takes the bytes over
  renamed_ = Text(std::move(bytes));
  return renamed_;
}

// ---- type settlement -----------------------------------------------------------------------------

ZOTJub::Boolean ZOTJubMajordomeParm2::IsCompatible(int rank, const ZOTIJubType_var& type, Text* message) {
  ZOTIJubArg_var argument = CreatedArgument(rank);
  const ZOTIJubType_var current = argument ? argument->Type() : nullptr;
  if (IsUndetermined(current) || KindOf(current, type) || KindOf(type, current)) return ZOTJub::True;
  if (message) *message = ZOTGetNlsString(ZOTWibParseErrorsCatalog, "AttributesOnIncompatibleTypes");
  if (ZOTJubExprFactory::Current().ParseTrace())
    ZOTJubOStream::out << "> Usage of a variable with two incompatible types: previous type= "
                       << (current ? current->Name() : Text()) << ", new type= " << (type ? type->Name() : Text())
                       << myendl;
  return ZOTJub::False;
}

int ZOTJubMajordomeParm2::SetExpectedType(const ZOTIJubFvar_var& variable, const ZOTIJubType_var& type) {
  const int rank = CheckedRank(variable, __LINE__);
  ZOTIJubArg_var argument = CreatedArgument(rank);
  if (!argument) AssertFailed(__LINE__);
  ZOTIJubType_var expected = type;
  if (IsUndetermined(expected)) expected = VariableType(variable);
  const ZOTIJubType_var current = argument->Type();
  if (IsUndetermined(current) || KindOf(expected, current)) {
    SetArgumentType(argument, expected);
    return 1;
  }
  return KindOf(current, expected) ? 1 : 0;
}

ZOTJub::Boolean ZOTJubMajordomeParm2::IsSupporting(const ZOTIJubFvar_var& variable, const ZOTIJubType_var& type) {
  const ZOTIJubParm_var parameter = MatchedParameter(variable, __LINE__);
  const int rank = RankOf(variable);
  const bool after3 = ZOTJubExprServices::LanguageVersion > 3;
  if (after3 && !IsCompatible(rank, type)) return ZOTJub::False;
  const ZOTBaseUnknown_var object = HeldObject(parameter);
  ZOTIJubObject_var language(object);
  if (language && SupportsMultiType() && ZOTJubSharedServices::IsSupporting(object, type))
    return after3 ? ZOTJub::True : IsCompatible(rank, type);
  // Host features would give their own type here; this platform has none, so the parameter's.
  return ZOTJubExprServices::FulfillArgumentType(parameter->Type(), type);
}

ZOTIAttributesDescription_var ZOTJubMajordomeParm2::FindAttributesDescription(const ZOTIJubFvar_var& variable,
                                                                             const Text& attribute,
                                                                             ZOTAttributeInfos*& infos, Text* text) {
  const ZOTIJubParm_var parameter = MatchedParameter(variable, __LINE__);
  infos = nullptr;
  ZOTBaseUnknown_var object = HeldObject(parameter);
  if (!object && attribute == Text("Pointed")) object = ZOTBaseUnknown_var(parameter);

  // The first type that describes the attribute; its precise type, when it gives one, instead.
  ZOTIJubType_var found;
  auto tryType = [&](const ZOTIJubType_var& type) {
    ZOTIJubType_var precise;
    if (!ZOTIAttributesDescription_var(type)) return false;
    if (FAILED(ZOTJubSharedServices::FindAttributeAndPreciseTypeFromNameAndType(attribute, type, infos, precise)))
      return false;
    found = precise ? precise : type;
    return true;
  };
  if (ZOTIJubObject_var(object) && SupportsMultiType())
    for (const ZOTIJubType_var& type : ZOTJubSharedServices::ListSupportedTypes(object))
      if (tryType(type)) break;
  if (!found) tryType(parameter->Type());
  if (!found) return nullptr;

  if (ZOTJubExprServices::LanguageVersion > 3 && !IsCompatible(RankOf(variable), found, text)) {
    delete infos;
    infos = nullptr;
    return nullptr;
  }
  SetExpectedType(variable, found);
  return ZOTIAttributesDescription_var(found);
}

ZOTIJubType_var ZOTJubMajordomeParm2::MainType(const ZOTIJubFvar_var& variable) {
  const ZOTIJubParm_var parameter = MatchedParameter(variable, __LINE__);
  const ZOTBaseUnknown_var object = HeldObject(parameter);
  ZOTIJubObject_var language(object);
  if (language)
    if (ZOTIJubType_var type = ZOTJubSharedServices::Type(object)) return type;
  return parameter->Type();
}

ZOTIJubType_var ZOTJubMajordomeParm2::VariableType(const ZOTIJubFvar_var& variable) {
  const ZOTIJubParm_var parameter = MatchedParameter(variable, __LINE__);
  ZOTIParmVariable_var asVariable(parameter);
  if (asVariable) return asVariable->VariableType();
  return MainType(variable);
}
