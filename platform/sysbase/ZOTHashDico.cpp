// Hash dictionary with insertion order.
#include "ZOTHashDico.h"
#include "ZOTListVal.h"

// Keeps entries in two structures that must change together: order_ holds keys and values in
// insertion order, and index_ maps each key's UTF-8 form to its zero-based slot there. Look-ups go
// through index_, while positional access reads order_ directly. The text dictionary stores heap
// copies in this untyped one and deletes them itself.
ZOTHashDico::ZOTHashDico(int buckets) {
  if (buckets > 0) index_.reserve(static_cast<std::size_t>(buckets));
}

int ZOTHashDico::Insert(const ZOTUnicodeString& key, void* value) {
  // The size before the push is the new entry's slot; a duplicate key leaves both structures
  // untouched.
  auto [it, added] = index_.emplace(key.ConvertToUTF8(), order_.size());
  if (!added) return 0;
  order_.push_back({key, value});
  return 1;
}

void* ZOTHashDico::Replace(const ZOTUnicodeString& key, void* value) {
  auto it = index_.find(key.ConvertToUTF8());
  if (it == index_.end()) {
    Insert(key, value);
    return nullptr;
  }
  void* old = order_[it->second].value;
  order_[it->second].value = value;
  return old;
}

void* ZOTHashDico::Locate(const ZOTUnicodeString& key) const {
  auto it = index_.find(key.ConvertToUTF8());
  // A stored null looks the same as a missing key here; Contains tells them apart.
  return it == index_.end() ? nullptr : order_[it->second].value;
}

bool ZOTHashDico::Contains(const ZOTUnicodeString& key) const { return index_.count(key.ConvertToUTF8()) != 0; }

void* ZOTHashDico::Remove(const ZOTUnicodeString& key) {
  auto it = index_.find(key.ConvertToUTF8());
  if (it == index_.end()) return nullptr;
  std::size_t pos = it->second;
  void* value = order_[pos].value;
  index_.erase(it);
  order_.erase(order_.begin() + static_cast<long>(pos));
  // Erasing closes the gap, so later slots move down: removing slot 1 of 0, 1, 2 turns 2 into 1.
  // This makes removal linear in the number of entries.
  for (auto& [k, p] : index_)
    if (p > pos) --p;
  return value;
}

void ZOTHashDico::RemoveAll() {
  index_.clear();
  order_.clear();
}

const ZOTUnicodeString& ZOTHashDico::KeyAt(int position) const {
  if (position < 1 || position > Size()) ZOTRaiseBoundError(position, Size());
  return order_[static_cast<std::size_t>(position - 1)].key;
}

void* ZOTHashDico::ValueAt(int position) const {
  if (position < 1 || position > Size()) ZOTRaiseBoundError(position, Size());
  return order_[static_cast<std::size_t>(position - 1)].value;
}

ZOTHashDicZOTUnicodeString::ZOTHashDicZOTUnicodeString(const ZOTHashDicZOTUnicodeString& other) {
  for (int i = 1; i <= other.Size(); ++i) Set(other.KeyAt(i), other.ValueAt(i));
}

ZOTHashDicZOTUnicodeString& ZOTHashDicZOTUnicodeString::operator=(const ZOTHashDicZOTUnicodeString& other) {
  // Without this test, self-assignment would delete the texts about to be copied.
  if (this == &other) return *this;
  RemoveAll();
  for (int i = 1; i <= other.Size(); ++i) Set(other.KeyAt(i), other.ValueAt(i));
  return *this;
}

void ZOTHashDicZOTUnicodeString::Set(const ZOTUnicodeString& key, const ZOTUnicodeString& value) {
  // Overwriting the held text keeps its address and the key's position.
  if (auto* held = static_cast<ZOTUnicodeString*>(dico_.Locate(key))) {
    *held = value;
    return;
  }
  dico_.Insert(key, new ZOTUnicodeString(value));
}

void ZOTHashDicZOTUnicodeString::RemoveAll() {
  // The texts must go first, since clearing dico_ drops the only pointers to them.
  for (int i = 1; i <= dico_.Size(); ++i) delete static_cast<ZOTUnicodeString*>(dico_.ValueAt(i));
  dico_.RemoveAll();
}
