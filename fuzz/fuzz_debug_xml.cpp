// The debug identifier and the attribute records are read from texts a debugger in another
// library writes: any text given to ParseXML and GetAttributeFromXML must be safe. What reads
// must also survive being written again: the fields of an identifier come back from the text
// that BuildXml makes of them, also with one of them as the name of an attribute, and a record
// read back can be copied, compared and written.
#include "ZOTWibDebugTreeServices.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void CheckIdentifier(const ZOTUnicodeString& text) {
  ZOTUnicodeString f[8];
  if (ZOTWibDID::ParseXML(text, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]) != S_OK) return;
  const ZOTWibDID built(ZOTWibDID::BuildXml(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]));
  ZOTUnicodeString g[8];
  if (ZOTWibDID::ParseXML(built.Serialize(), g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7]) != S_OK) __builtin_trap();
  for (int i = 0; i < 8; ++i)
    if (f[i] != g[i]) __builtin_trap();
  // The identifier of an attribute named like the element, made from the element's own.
  const ZOTWibDID element = ZOTWibDebugTreeServices::ExtractRelationalDID(built);
  const ZOTWibDID attribute = ZOTWibDebugTreeServices::CalculateAttributeDID(element, f[0]);
  ZOTUnicodeString opt = "unread";
  if (ZOTWibDID::ParseXML(attribute.Serialize(), g[0], g[1], g[2], g[3], g[4], g[5], g[6], opt) != S_OK) __builtin_trap();
  if (!f[0].IsEmpty() && opt != f[0]) __builtin_trap();
  if (ZOTWibDebugTreeServices::ExtractRelationalDID(attribute) != element) __builtin_trap();
}

void CheckRecord(const ZOTUnicodeString& text) {
  ZOTUnicodeString adid;
  ZOTWibAttributeDebugInfoBase_var record = ZOTWibDebugTreeServices::GetAttributeFromXML(text, adid);
  if (!record) return;
  (void)record->Serialize(nullptr, nullptr, ZOTUnicodeString(), 1);
  record->CalculateInternalDID(ZOTWibDID(adid));
  if (!record->IsEqual(record.get())) __builtin_trap();
  (void)record->RecursiveSearchForAttribute(record.get());
  (void)record->HasChildren();
  (void)record->IsParamEditable();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ZOTUnicodeString text(std::string(reinterpret_cast<const char*>(data), size));
  CheckIdentifier(text);
  CheckRecord(text);
  return 0;
}
