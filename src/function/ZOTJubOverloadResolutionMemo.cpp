// Remembered resolutions of FindBestMethod: the answer for a call shape, given again while what
// it was worked out from holds (see ZOTJubMethodDictionary.h).
#include "ZOTJubMethodDictionary.h"

#include "ZOTJubExprServices.h"
#include "ZOTParmDictionary.h"

#include <cstring>
#include <utility>

namespace {

// Beyond this many shapes the kept answers start over: a process parses few shapes many times.
constexpr std::size_t kMaxResolutions = 1024;

// Writes the bytes of values one after the other into a text made long enough beforehand: the
// shape of every look-up of a parse is worked out this way, without a growth test per value.
class ShapeWriter {
public:
  ShapeWriter(std::string& shape, std::size_t most) : shape_(shape) {
    shape_.resize(most);
    at_ = shape_.data();
  }
  void Bytes(const void* data, std::size_t size) {
    std::memcpy(at_, data, size);
    at_ += size;
  }
  template <class T>
  void Value(const T& value) {
    Bytes(&value, sizeof value);
  }
  // Cuts the text to what was written.
  void Finish() { shape_.resize(static_cast<std::size_t>(at_ - shape_.data())); }

private:
  std::string& shape_;
  char* at_ = nullptr;
};

}  // namespace

bool ZOTJubMethodDictionary::ResolutionShape(const ZOTIJubSignature_var& m, std::string& shape,
                                             std::vector<ZOTIJubType_var>* types) {
  // The constants are read as plain addresses: a handle of each would be taken and dropped at
  // every look-up of a parse.
  const ZOTIJubType* const undetermined = ZOTJubContext::UndeterminedType.get();
  ZOTListValZOTBaseUnknown_var* prototype = m->Prototype();
  const int count = prototype ? prototype->Size() : 0;
  const ZOTUnicodeString name = m->Name();
  const std::string& bytes = name.ConvertToUTF8();
  // The name and its end, the notation, the language version, the three identity types, the
  // returned type, the count, then a type and a null mark per argument.
  const std::size_t most = bytes.size() + 1 + 3 * sizeof(int) + 4 * sizeof(void*) +
                           static_cast<std::size_t>(count) * (sizeof(void*) + sizeof(bool));
  ShapeWriter out(shape, most);
  // An undetermined argument is typed by the expression tree during the walk: that walk is
  // never replayed.
  auto add = [&](const ZOTIJubType_var& type) {
    if (type && type.get() == undetermined) return false;
    out.Value(static_cast<const void*>(type.get()));
    if (type && types) types->push_back(type);
    return true;
  };
  out.Bytes(bytes.data(), bytes.size());
  out.Value('\0');
  out.Value(static_cast<int>(m->Notation()));
  out.Value(ZOTJubExprServices::LanguageVersion);
  // The types the walk compares with by identity are part of the shape: they change with the
  // type dictionary.
  out.Value(static_cast<const void*>(undetermined));
  out.Value(static_cast<const void*>(ZOTJubContext::UndefinedType.get()));
  out.Value(static_cast<const void*>(ZOTParmDictionary::ListType.get()));
  ZOTIJubArg_var returned = m->ReturnedArg();
  if (!returned || !add(returned->Type())) return false;
  out.Value(count);
  for (int i = 1; i <= count; ++i) {
    ZOTIJubArg_var argument((*prototype)[i]);
    if (!add(argument ? argument->Type() : ZOTIJubType_var())) return false;
    out.Value(argument.IsNull());
  }
  out.Finish();
  return true;
}

bool ZOTJubMethodDictionary::RecallResolution(const std::string& shape, const ZOTListValZOTBaseUnknown_var* list,
                                              ZOTIJubSignature_var& kept) {
  auto found = resolutions_.find(shape);
  if (found == resolutions_.end()) return false;
  const Resolution& r = found->second;
  bool holds = r.list == list && list && list->Size() == r.listSize;
  for (std::size_t i = 0; holds && i < r.runnable.size(); ++i)
    holds = IsRunnable(ZOTIJubSignature_var((*list)[static_cast<int>(i) + 1])) == r.runnable[i];
  if (!holds) {
    resolutions_.erase(found);
    return false;
  }
  kept = r.kept;
  nearest_ = r.nearest;
  nearestRanking_ = r.nearestRanking;
  flags_ = (flags_ & ~1u) | r.listFlag;
  return true;
}

void ZOTJubMethodDictionary::KeepResolution(std::string shape, std::vector<ZOTIJubType_var> types,
                                            const ZOTListValZOTBaseUnknown_var* list, std::vector<bool> runnable,
                                            const ZOTIJubSignature_var& kept) {
  if (!list || kept.IsNull()) return;
  if (resolutions_.size() >= kMaxResolutions) resolutions_.clear();
  Resolution r;
  r.list = list;
  r.listSize = list->Size();
  r.runnable = std::move(runnable);
  r.types = std::move(types);
  r.kept = kept;
  r.nearest = nearest_;
  r.nearestRanking = nearestRanking_;
  r.listFlag = flags_ & 1u;
  resolutions_.insert_or_assign(std::move(shape), std::move(r));
}

void ZOTJubMethodDictionary::ForgetResolutions() {
  resolutions_.clear();
  ++resolutionEpoch_;
}
