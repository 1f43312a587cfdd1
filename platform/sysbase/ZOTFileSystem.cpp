// Folders and paths over std::filesystem and the access test of the C library.
#include "ZOTFileSystem.h"

#include "ZOTEnv.h"
#include "ZOTToken.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Joins, resolves and searches paths and lists folders, answering file system failures as
// HRESULTs. Paths given to std::filesystem pass through Native, which makes UTF-8 text and turns
// "a\b" into "a/b". ZOTOpenDirectory reads the whole folder at once, ZOTReadDirectory then only
// moves a cursor over the names, and the caller owns the listing until ZOTCloseDirectory deletes
// it.
std::string Native(const ZOTUnicodeString& path) {
  std::string p = path.ConvertToUTF8();
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

}  // namespace

struct ZOTDirectory {
  std::vector<std::string> names;
  std::size_t next = 0;
};

HRESULT ZOTMakePath(const ZOTUnicodeString& folder, const ZOTUnicodeString& name, ZOTUnicodeString& path) {
  if (name.IsEmpty()) return E_FAIL;
  if (folder.IsEmpty()) {
    path = name;
    return S_OK;
  }
  const bool separated = folder.EndsWith("\\") || folder.EndsWith("/");
  path = separated ? folder + name : folder + "\\" + name;
  return S_OK;
}

HRESULT ZOTGetRealPath(const ZOTUnicodeString& path, ZOTUnicodeString& resolved) {
  if (path.IsEmpty()) return E_FAIL;
  std::error_code ec;
  // canonical needs every part of the path to exist, so one missing parent folder also leads to
  // S_FALSE.
  const fs::path real = fs::canonical(Native(path), ec);
  if (ec) {
    resolved = path;
    return S_FALSE;
  }
  resolved = ZOTUnicodeString(real.string());
  return S_OK;
}

HRESULT ZOTFindPath(const char* variable, const ZOTUnicodeString& relativePath, ZOTUnicodeString& fullPath) {
  const char* value = ZOTGetEnv(variable);
  if (!value || relativePath.IsEmpty()) return E_FAIL;
  // The list is copied into a text of its own here, because the pointer from ZOTGetEnv lasts only
  // until the next read of that variable or a change of provider.
  ZOTToken folders{ZOTUnicodeString(value)};
  for (ZOTUnicodeString folder = folders.GetNextToken(";"); !folder.IsEmpty(); folder = folders.GetNextToken(";")) {
    ZOTUnicodeString candidate;
    if (FAILED(ZOTMakePath(folder, relativePath, candidate))) continue;
    if (_ZOTFileAccess(candidate.c_str(), 0, 0) == 0) {
      fullPath = candidate;
      return S_OK;
    }
  }
  return E_FAIL;
}

HRESULT ZOTOpenDirectory(const ZOTUnicodeString& path, ZOTDirectory** directory) {
  if (!directory) return E_FAIL;
  *directory = nullptr;
  std::error_code ec;
  fs::directory_iterator it(Native(path), ec);
  if (ec) return E_FAIL;
  auto* listing = new ZOTDirectory;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    listing->names.push_back(it->path().filename().string());
  }
  // The directory iterator promises no order. Strings compare by unsigned bytes, so "B" comes
  // before "a".
  std::sort(listing->names.begin(), listing->names.end());
  *directory = listing;
  return S_OK;
}

HRESULT ZOTReadDirectory(ZOTDirectory* directory, ZOTUnicodeString& name) {
  if (!directory) return E_FAIL;
  // The cursor stays at the end, so further calls keep answering S_FALSE and leave name as it was.
  if (directory->next >= directory->names.size()) return S_FALSE;
  name = ZOTUnicodeString(directory->names[directory->next++]);
  return S_OK;
}

HRESULT ZOTCloseDirectory(ZOTDirectory* directory) {
  if (!directory) return E_FAIL;
  delete directory;
  return S_OK;
}
