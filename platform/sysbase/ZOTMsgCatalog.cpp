// Catalog look-up (embedded table, then the search path), the cache, and parameter insertion.
#include "ZOTMsgCatalog.h"
#include "ZOTNlsTable.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

// Made at build time from resources/catalogs (see cmake/GenerateCatalogTable.cmake).
struct ZOTEmbeddedCatalog { const char* name; const unsigned char* bytes; std::size_t size; };
const ZOTEmbeddedCatalog* ZOTEmbeddedCatalogTable(std::size_t* count);

namespace {

// One lock guards both the tables and the search path. The tables are shared with the catalogs
// that loaded them, so emptying the map frees a table only when no one else holds it.
struct CatalogCache {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<const ZOTNlsTable>, std::less<>> tables;
  std::string searchPath;
};

CatalogCache& TheCache() {
  static CatalogCache cache;
  return cache;
}

// The bytes of the embedded catalog name (they live as long as the process), or false.
bool FindEmbedded(std::string_view name, std::string_view& bytes) {
  std::size_t count = 0;
  const ZOTEmbeddedCatalog* rows = ZOTEmbeddedCatalogTable(&count);
  for (std::size_t i = 0; i < count; ++i)
    if (name == rows[i].name) {
      bytes = std::string_view(reinterpret_cast<const char*>(rows[i].bytes), rows[i].size);
      return true;
    }
  return false;
}

// Tries the folders in order and takes the first file that opens. With the path "a;;b\c" and the
// name X it tries a/X.nls, skips the empty part, then tries b/c/X.nls.
bool ReadFromPath(const std::string& path, std::string_view name, std::string& bytes) {
  std::size_t start = 0;
  // After the last folder, start becomes size + 1, which ends the loop. An empty path gives one
  // round with an empty folder, which is skipped, so the current directory is not searched by
  // default.
  while (start <= path.size()) {
    std::size_t end = path.find(';', start);
    if (end == std::string::npos) end = path.size();
    std::string folder = path.substr(start, end - start);
    start = end + 1;
    if (folder.empty()) continue;
    for (char& c : folder)
      if (c == '\\') c = '/';
    if (folder.back() != '/') folder += '/';
    std::ifstream in(folder + std::string(name) + ".nls", std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    bytes = text.str();
    return true;
  }
  return false;
}

// A catalog name must be a plain file name: no folder separators, no parent references.
bool IsPlainName(std::string_view name) {
  // Any ".." is refused, even inside a name such as "a..b". ReadFromPath appends the name to a
  // folder, so this check keeps the file within the folders of the search path.
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (const char c : name)
    if (c == '/' || c == '\\' || c == ':') return false;
  return true;
}

// Gives the shared table for a name, or null when the name is refused or nothing is found. A miss
// is not cached, so a file added later is found by the next call.
std::shared_ptr<const ZOTNlsTable> FindTable(const char* catalogName) {
  if (!catalogName || !IsPlainName(catalogName)) return nullptr;
  CatalogCache& cache = TheCache();
  // Held through reading and parsing too, so two threads asking for the same new catalog parse it
  // once and share one table.
  std::lock_guard<std::mutex> guard(cache.lock);
  auto it = cache.tables.find(std::string_view(catalogName));
  if (it != cache.tables.end()) return it->second;
  std::string_view embedded;
  std::string read;
  if (!FindEmbedded(catalogName, embedded) && !ReadFromPath(cache.searchPath, catalogName, read)) return nullptr;
  // The data pointer of embedded tells which source was found. The parser copies keys and texts
  // into the table, so read may go away afterwards.
  auto table = std::make_shared<const ZOTNlsTable>(ZOTParseNls(embedded.data() ? embedded : std::string_view(read)));
  cache.tables.emplace(catalogName, table);
  return table;
}

}  // namespace

// Parameters

namespace {
// A marker /Pn at in[i]: true with its number n and the position after its digits.
bool ReadMarker(const std::string& in, std::size_t i, long& n, std::size_t& end) {
  // At least one digit must follow "/P"; a bare "/P" is ordinary text.
  if (in[i] != '/' || i + 2 >= in.size() || in[i + 1] != 'P' || in[i + 2] < '0' || in[i + 2] > '9') return false;
  end = i + 2;
  n = 0;
  while (end < in.size() && in[end] >= '0' && in[end] <= '9' && n < 100000) n = n * 10 + (in[end++] - '0');
  return true;
}
}  // namespace

// Works in one pass over the text, so a marker inside an inserted parameter is not replaced in
// turn. With two parameters, "/P2-/P1" swaps them, while "/P0" and "/P12" stay as they are.
ZOTUnicodeString ZOTMsg::BuildMessage(const ZOTUnicodeString& text, const ZOTUnicodeString* params, int count) {
  const std::string& in = text.ConvertToUTF8();
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    long n = 0;
    std::size_t j = 0;
    if (ReadMarker(in, i, n, j)) {
      if (n >= 1 && n <= count && params) {
        out += params[n - 1].ConvertToUTF8();
      } else {
        out.append(in, i, j - i);   // too few parameters: the marker stays
      }
      i = j;
      continue;
    }
    // Copying byte by byte is enough for UTF-8, since no byte of a multi-byte character equals
    // '/'.
    out += in[i++];
  }
  return ZOTUnicodeString(std::move(out));
}

// The highest number counts, not how many markers there are: "/P3 of /P1" gives 3.
int ZOTMsg::GetNbParameters(const ZOTUnicodeString& text) {
  const std::string& in = text.ConvertToUTF8();
  long highest = 0;
  for (std::size_t i = 0; i < in.size();) {
    long n = 0;
    std::size_t j = 0;
    if (!ReadMarker(in, i, n, j)) {
      ++i;
      continue;
    }
    if (n > highest) highest = n;
    i = j;
  }
  // ReadMarker takes a further digit only while n is below 100000, so n can reach 999999. The
  // result is cut here: "/P123456" gives 100000.
  return static_cast<int>(highest < 100000 ? highest : 100000);
}

ZOTUnicodeString ZOTMsg::BuildMessage(const ZOTUnicodeString& text, const std::vector<ZOTUnicodeString>& params) {
  return BuildMessage(text, params.data(), static_cast<int>(params.size()));
}

// Catalogs

namespace {

// The text of key in table, or null.
const std::string* TextOf(const ZOTNlsTable* table, const char* key) {
  // The pointer returned below leads into the table, so the caller must keep the table alive while
  // using the text.
  if (!table || !key) return nullptr;
  auto it = table->texts.find(std::string_view(key));
  return it == table->texts.end() ? nullptr : &it->second;
}

// The text with the parameters put in, defaultText without text. Without parameters every
// marker stays: the text is the catalog's as it stands.
ZOTUnicodeString Built(const std::string* text, const std::vector<ZOTUnicodeString>& params,
                       const ZOTUnicodeString& defaultText) {
  if (!text) return defaultText;
  if (params.empty()) return ZOTUnicodeString(*text);
  return ZOTMsg::BuildMessage(ZOTUnicodeString(*text), params);
}

}  // namespace

// The name is kept even when the load fails, and a failed load drops the table loaded before.
int ZOTMsgCatalog::LoadMsgCatalog(const char* catalogName) {
  name_ = ZOTString(catalogName);
  table_ = FindTable(catalogName);
  return table_ ? 1 : 0;
}

bool ZOTMsgCatalog::HasKey(const char* key) const { return TextOf(table_.get(), key) != nullptr; }

// A key with an empty text and a missing key look the same here; HasKey tells them apart.
ZOTUnicodeString ZOTMsgCatalog::GetCatalogMsg(const char* key) const {
  const std::string* text = TextOf(table_.get(), key);
  return text ? ZOTUnicodeString(*text) : ZOTUnicodeString();
}

ZOTUnicodeString ZOTMsgCatalog::BuildMessage(const char* key, const std::vector<ZOTUnicodeString>& params,
                                             const ZOTUnicodeString& defaultText) const {
  return Built(TextOf(table_.get(), key), params, defaultText);
}

ZOTUnicodeString ZOTMsgCatalog::BuildMessage(const char* catalogName, const char* key,
                                             const std::vector<ZOTUnicodeString>& params,
                                             const ZOTUnicodeString& defaultText) {
  // This local reference keeps the table alive while Built reads the text, even if another thread
  // empties the cache meanwhile.
  const std::shared_ptr<const ZOTNlsTable> table = FindTable(catalogName);
  return Built(TextOf(table.get(), key), params, defaultText);
}

void ZOTMsgCatalog::SetSearchPath(const ZOTUnicodeString& folders) {
  CatalogCache& cache = TheCache();
  std::lock_guard<std::mutex> guard(cache.lock);
  cache.searchPath = folders.ConvertToUTF8();
  // A name may lead to another file under the new path, so the cached tables go. Catalog objects
  // already loaded keep their old table until they load again.
  cache.tables.clear();
}

ZOTUnicodeString ZOTMsgCatalog::GetSearchPath() {
  CatalogCache& cache = TheCache();
  std::lock_guard<std::mutex> guard(cache.lock);
  // The returned string is built before the guard unlocks, so it cannot mix with a path being set
  // by another thread.
  return ZOTUnicodeString(cache.searchPath);
}

// Keeps the search path; only the tables are dropped, so the next look-up by name reads the
// catalog anew.
void ZOTMsgCatalog::ResetCache() {
  CatalogCache& cache = TheCache();
  std::lock_guard<std::mutex> guard(cache.lock);
  cache.tables.clear();
}

ZOTUnicodeString ZOTGetNlsString(const char* catalogName, const char* key, const std::vector<ZOTUnicodeString>& params) {
  return ZOTMsgCatalog::BuildMessage(catalogName, key, params, ZOTUnicodeString());
}

// Resource catalogs

int ZOTRscCatalog::LoadRscCatalog(const char* catalogName) { return catalog_.LoadMsgCatalog(catalogName); }

ZOTUnicodeString ZOTRscCatalog::BuildResource(const char* key, const std::vector<ZOTUnicodeString>& params) const {
  return catalog_.BuildMessage(key, params, ZOTUnicodeString());
}
