// Catalog files come from user folders: reading any bytes and building any text must be safe.
#include "ZOTMsgCatalog.h"
#include "ZOTNlsTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ZOTNlsTable table = ZOTParseNls(bytes);
  std::vector<ZOTUnicodeString> params = {"x", "/P1", ""};
  for (const auto& [key, text] : table.texts) (void)ZOTMsg::BuildMessage(ZOTUnicodeString(text), params);
  (void)ZOTMsg::BuildMessage(ZOTUnicodeString(bytes), params);
  return 0;
}
