// The method dictionary's rows entered on first need: the blocks the type library declares while
// the dictionary fills itself, each entered when a look-up by one of its names, a listing or a
// package needs it (see the header comment of ZOTJubMethodDictionary.h).
#include "ZOTJubMethodDictionary.h"

#include "ZOTJubTypeDictionary.h"

#include <algorithm>
#include <limits>

namespace {
bool& DeferSwitch() {
  static bool on = true;
  return on;
}

std::function<void(std::size_t, const ZOTUnicodeString&)>& NameWatch() {
  static std::function<void(std::size_t, const ZOTUnicodeString&)> watch;
  return watch;
}

constexpr std::uint64_t kOutsideRank = std::numeric_limits<std::uint64_t>::max();
}  // namespace

void ZOTJubMethodDictionary::SetDeferRows(bool on) { DeferSwitch() = on; }

bool ZOTJubMethodDictionary::DeferringRows() { return DeferSwitch(); }

void ZOTJubMethodDictionary::SetEnteredNameWatch(std::function<void(std::size_t, const ZOTUnicodeString&)> watch) {
  NameWatch() = std::move(watch);
}

void ZOTJubMethodDictionary::DeferRows(std::span<const std::string_view> names, std::function<void()> enter) {
  DeclareBlock(names, std::move(enter), deferred_.empty() ? 1 : deferred_.back().table + 1);
}

void ZOTJubMethodDictionary::DeferRowsOfSameTable(std::span<const std::string_view> names,
                                                  std::function<void()> enter) {
  DeclareBlock(names, std::move(enter), deferred_.empty() ? 1 : deferred_.back().table);
}

void ZOTJubMethodDictionary::DeclareBlock(std::span<const std::string_view> names, std::function<void()> enter,
                                          std::size_t table) {
  DeferredBlock block{names, std::move(enter), table};
  for (std::string_view name : names) {
    const unsigned char first = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
    if (first < 128) block.initials[first / 64] |= std::uint64_t{1} << (first % 64);
    else block.initials[0] = block.initials[1] = ~std::uint64_t{0};
  }
  deferred_.push_back(std::move(block));
  // The type dictionary asks for the rows before it lists or changes a package's signatures.
  ZOTJubTypeDictionary::SetHeldBackSignatures([] {
    if (ZOTJubMethodDictionary* instance = Instance()) instance->EnterDeferredRows();
  });
}

// The first byte rules most blocks out before their names are searched by halves.
bool ZOTJubMethodDictionary::Enters(const DeferredBlock& block, std::string_view name) {
  const unsigned char first = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
  if (first < 128 && !(block.initials[first / 64] >> (first % 64) & 1u)) return false;
  return std::binary_search(block.names.begin(), block.names.end(), name);
}

void ZOTJubMethodDictionary::EnterDeferredRows() {
  if (filling_ || entered_ == deferred_.size()) return;
  for (std::size_t k = 0; k < deferred_.size(); ++k) EnterBlock(k);
}

// Every block that enters name, and every block that enters a name one of those enters, and so
// on, in their order: a block brings rows of its other names, whose lists must be whole too.
void ZOTJubMethodDictionary::EnterRowsNaming(const ZOTUnicodeString& name) {
  if (filling_ || entered_ == deferred_.size()) return;
  const std::string_view key = name.ConvertToUTF8();
  std::size_t first = 0;
  while (first < deferred_.size() && (deferred_[first].entered || !Enters(deferred_[first], key))) ++first;
  if (first == deferred_.size()) return;
  // The blocks wanted so far, also as a list: a block waiting is compared with those alone.
  std::vector<bool> wanted(deferred_.size(), false);
  std::vector<std::size_t> wantedList;
  for (std::size_t k = first; k < deferred_.size(); ++k)
    if (!deferred_[k].entered && Enters(deferred_[k], key)) {
      wanted[k] = true;
      wantedList.push_back(k);
    }
  const auto sharesAName = [this, &wantedList](const DeferredBlock& block) {
    for (const std::size_t k : wantedList) {
      const DeferredBlock& other = deferred_[k];
      if (!((block.initials[0] & other.initials[0]) | (block.initials[1] & other.initials[1]))) continue;
      if (std::any_of(block.names.begin(), block.names.end(), [&other](std::string_view n) { return Enters(other, n); }))
        return true;
    }
    return false;
  };
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t j = 0; j < deferred_.size(); ++j)
      if (!wanted[j] && !deferred_[j].entered && sharesAName(deferred_[j])) {
        wanted[j] = grew = true;
        wantedList.push_back(j);
      }
  }
  for (std::size_t k = 0; k < deferred_.size(); ++k)
    if (wanted[k]) EnterBlock(k);
}

// Look-ups made while the block runs enter nothing more.
void ZOTJubMethodDictionary::EnterBlock(std::size_t k) {
  DeferredBlock& block = deferred_[k];
  if (block.entered) return;
  block.entered = true;
  ++entered_;
  const std::function<void()> enter = std::move(block.enter);
  {
    const FillingScope filling(filling_);
    running_ = k;
    row_ = 0;
    struct EndRun {
      std::size_t& running;
      ~EndRun() { running = kNoBlock; }
    } endRun{running_};
    try {
      if (enter) enter();
    } catch (...) {
      // A block that throws (a fatal report the host turns into an exception) stays entered as
      // far as it went; the lists are still put in order once every block is in.
      if (entered_ == deferred_.size()) CompleteDeferredRows();
      throw;
    }
  }
  if (entered_ == deferred_.size()) CompleteDeferredRows();
}

std::uint64_t ZOTJubMethodDictionary::RunningRank() const {
  return static_cast<std::uint64_t>(deferred_[running_].table) << 32 | row_;
}

void ZOTJubMethodDictionary::NoteRank(const ZOTBaseUnknown_var& item) {
  if (running_ != kNoBlock) rankInAll_[item.get()] = RunningRank();
  else if (!filling_ && entered_ < deferred_.size()) rankInAll_[item.get()] = kOutsideRank;
}

void ZOTJubMethodDictionary::EnterInPackage(const ZOTITypeDictionary_var& types, const ZOTIJubSignature_var& signature,
                                            const ZOTUnicodeString& package) {
  if (types.IsNull() || signature.IsNull()) return;
  if (running_ == kNoBlock) types->AddSignatureToPackage(ZOTBaseUnknown_var(signature), package);
  else packageEntries_.push_back({RunningRank(), types, ZOTBaseUnknown_var(signature), package});
}

// The filling all at once enters the tables in their order, each in its own order (by row for a
// table split by name), before anything added from outside.
void ZOTJubMethodDictionary::CompleteDeferredRows() {
  const FillingScope filling(filling_);
  if (!rankInAll_.empty()) {
    std::vector<ZOTBaseUnknown_var> items = all_->Values();
    const auto rank = [this](const ZOTBaseUnknown_var& item) {
      const auto found = rankInAll_.find(item.get());
      return found == rankInAll_.end() ? std::uint64_t{0} : found->second;
    };
    std::stable_sort(items.begin(), items.end(),
                     [&rank](const ZOTBaseUnknown_var& a, const ZOTBaseUnknown_var& b) { return rank(a) < rank(b); });
    all_->RemoveAll();
    for (ZOTBaseUnknown_var& item : items) all_->Append(std::move(item));
    rankInAll_.clear();
  }
  std::vector<PackageEntry> entries = std::move(packageEntries_);
  packageEntries_.clear();
  std::stable_sort(entries.begin(), entries.end(),
                   [](const PackageEntry& a, const PackageEntry& b) { return a.rank < b.rank; });
  for (const PackageEntry& e : entries) e.types->AddSignatureToPackage(e.signature, e.package);
}

void ZOTJubMethodDictionary::WatchEnteredName(const ZOTUnicodeString& name) const {
  if (running_ != kNoBlock && NameWatch()) NameWatch()(running_, name);
}
