// Folders and paths over std::filesystem and the access test of the C library.
#include "ZOTFileSystem.h"

#include "ZOTEnv.h"
#include "ZOTToken.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Native(const ZOTUnicodeString& path) {
  std::string p = path.ConvertToUTF8();
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

std::string Native(const char* path) { return Native(ZOTUnicodeString(path)); }

}  // namespace

struct ZOTDirectory {
  std::vector<std::string> names;
  std::size_t next = 0;
};

int _ZOTFileAccess(const char* path, int mode) {
  if (!path || !*path) return -1;
  int how = F_OK;
  if (mode & 2) how |= W_OK;
  if (mode & 4) how |= R_OK;
  return ::access(Native(path).c_str(), how) == 0 ? 0 : -1;
}

int _ZOTCreateDirectory(const char* path) {
  if (!path || !*path) return -1;
  const std::string native = Native(path);
  if (::mkdir(native.c_str(), 0777) == 0) return 0;
  struct stat st {};
  return errno == EEXIST && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : -1;
}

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
  ZOTToken folders{ZOTUnicodeString(value)};
  for (ZOTUnicodeString folder = folders.GetNextToken(";"); !folder.IsEmpty(); folder = folders.GetNextToken(";")) {
    ZOTUnicodeString candidate;
    if (FAILED(ZOTMakePath(folder, relativePath, candidate))) continue;
    if (_ZOTFileAccess(candidate.c_str(), 0) == 0) {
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
  std::sort(listing->names.begin(), listing->names.end());
  *directory = listing;
  return S_OK;
}

HRESULT ZOTReadDirectory(ZOTDirectory* directory, ZOTUnicodeString& name) {
  if (!directory) return E_FAIL;
  if (directory->next >= directory->names.size()) return S_FALSE;
  name = ZOTUnicodeString(directory->names[directory->next++]);
  return S_OK;
}

HRESULT ZOTCloseDirectory(ZOTDirectory* directory) {
  if (!directory) return E_FAIL;
  delete directory;
  return S_OK;
}
