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

constexpr std::size_t kOutsideRank = std::numeric_limits<std::size_t>::max();
}  // namespace

void ZOTJubMethodDictionary::SetDeferRows(bool on) { DeferSwitch() = on; }

bool ZOTJubMethodDictionary::DeferringRows() { return DeferSwitch(); }

void ZOTJubMethodDictionary::SetEnteredNameWatch(std::function<void(std::size_t, const ZOTUnicodeString&)> watch) {
  NameWatch() = std::move(watch);
}

void ZOTJubMethodDictionary::DeferRows(std::span<const std::string_view> names, std::function<void()> enter) {
  deferred_.push_back({names, std::move(enter)});
  // The type dictionary asks for the rows before it lists or changes a package's signatures.
  ZOTJubTypeDictionary::SetHeldBackSignatures([] {
    if (ZOTJubMethodDictionary* instance = Instance()) instance->EnterDeferredRows();
  });
  if (!DeferSwitch()) EnterBlock(deferred_.size() - 1);
}

void ZOTJubMethodDictionary::EnterDeferredRows() {
  if (filling_ || entered_ == deferred_.size()) return;
  for (std::size_t k = 0; k < deferred_.size(); ++k) EnterBlock(k);
}

namespace {
bool Names(std::span<const std::string_view> names, std::string_view name) {
  return std::binary_search(names.begin(), names.end(), name);
}

bool ShareAName(std::span<const std::string_view> a, std::span<const std::string_view> b) {
  return std::any_of(a.begin(), a.end(), [b](std::string_view name) { return Names(b, name); });
}
}  // namespace

// Every block that enters name, and every block that enters a name one of those enters, and so
// on, in their order: a block brings rows of its other names, whose lists must be whole too.
void ZOTJubMethodDictionary::EnterRowsNaming(const ZOTUnicodeString& name) {
  if (filling_ || entered_ == deferred_.size()) return;
  const std::string_view key = name.ConvertToUTF8();
  std::vector<bool> wanted(deferred_.size(), false);
  bool any = false;
  for (std::size_t k = 0; k < deferred_.size(); ++k)
    if (!deferred_[k].entered && Names(deferred_[k].names, key)) wanted[k] = any = true;
  for (bool grew = any; grew;) {
    grew = false;
    for (std::size_t j = 0; j < deferred_.size(); ++j) {
      if (wanted[j] || deferred_[j].entered) continue;
      for (std::size_t k = 0; k < deferred_.size() && !wanted[j]; ++k)
        if (wanted[k] && ShareAName(deferred_[j].names, deferred_[k].names)) wanted[j] = grew = true;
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
    struct EndRun {
      std::size_t& running;
      ~EndRun() { running = kNoBlock; }
    } endRun{running_};
    if (enter) enter();
  }
  if (entered_ == deferred_.size()) CompleteDeferredRows();
}

void ZOTJubMethodDictionary::NoteRank(const ZOTBaseUnknown_var& item) {
  if (running_ != kNoBlock) rankInAll_[item.get()] = running_ + 1;
  else if (!filling_ && entered_ < deferred_.size()) rankInAll_[item.get()] = kOutsideRank;
}

void ZOTJubMethodDictionary::EnterInPackage(const ZOTITypeDictionary_var& types, const ZOTIJubSignature_var& signature,
                                            const ZOTUnicodeString& package) {
  if (types.IsNull() || signature.IsNull()) return;
  if (running_ == kNoBlock) types->AddSignatureToPackage(ZOTBaseUnknown_var(signature), package);
  else packageEntries_.push_back({running_, types, ZOTBaseUnknown_var(signature), package});
}

// The filling all at once enters the blocks in their order, each in its own order, before
// anything added from outside.
void ZOTJubMethodDictionary::CompleteDeferredRows() {
  const FillingScope filling(filling_);
  if (!rankInAll_.empty()) {
    std::vector<ZOTBaseUnknown_var> items = all_->Values();
    const auto rank = [this](const ZOTBaseUnknown_var& item) {
      const auto found = rankInAll_.find(item.get());
      return found == rankInAll_.end() ? std::size_t{0} : found->second;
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
                   [](const PackageEntry& a, const PackageEntry& b) { return a.block < b.block; });
  for (const PackageEntry& e : entries) e.types->AddSignatureToPackage(e.signature, e.package);
}

void ZOTJubMethodDictionary::WatchEnteredName(const ZOTUnicodeString& name) const {
  if (running_ != kNoBlock && NameWatch()) NameWatch()(running_, name);
}
