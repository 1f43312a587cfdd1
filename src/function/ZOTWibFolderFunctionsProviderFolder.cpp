// The folder of library files: library names to files, the finder that the include resolver
// asks, and its installation for the process.
#include "ZOTWibFolderFunctionsProvider.h"

#include "ZOTWibIncludesSourceGeneric.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path PathOfUTF8(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string UTF8OfPath(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A part of a library name that stays inside its folder and names a file on every system: not
// empty, not "." or "..", no separator, drive or stream mark, no character that some systems
// refuse in a file name (which also keeps "table|name" resource identifiers out), no control
// character.
bool IsSafePart(const std::string& part) {
  if (part.empty() || part == "." || part == "..") return false;
  return std::none_of(part.begin(), part.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::string_view("/:|<>*?\"").find(c) != std::string_view::npos || u < 0x20 || u == 0x7f;
  });
}

// The parts of a library name between its backslashes; false when one of them is refused.
bool SplitName(const std::string& name, std::vector<std::string>& parts) {
  parts.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = name.find('\\', start);
    parts.push_back(name.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (!IsSafePart(parts.back())) return false;
    if (bar == std::string::npos) return true;
    start = bar + 1;
  }
}

// Whether inner is folder itself or below it (both canonical).
bool IsBelow(const fs::path& inner, const fs::path& folder) {
  auto f = folder.begin(), i = inner.begin();
  for (; f != folder.end(); ++f, ++i)
    if (i == inner.end() || *i != *f) return false;
  return true;
}

}  // namespace

ZOTWibFolderLibraries::ZOTWibFolderLibraries(const fs::path& folder, const std::string& extension)
    : extension_(extension) {
  std::error_code ec;
  folder_ = fs::absolute(folder, ec);
  if (ec) folder_ = folder;
}

// A library may outlive the folder (calls of its functions hold it); what it compiled need not.
ZOTWibFolderLibraries::~ZOTWibFolderLibraries() {
  for (auto& [name, provider] : providers_)
    if (provider) provider->ReleaseCompiledFunctions();
}

bool ZOTWibFolderLibraries::FileOf(const ZOTUnicodeString& name, fs::path& file) const {
  std::vector<std::string> parts;
  if (!SplitName(name.ConvertToUTF8(), parts)) return false;
  file = folder_;
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) file /= PathOfUTF8(parts[k]);
  file /= PathOfUTF8(extension_.empty() ? parts.back() : parts.back() + "." + extension_);
  return true;
}

// A file whose real place (links followed) is outside the folder is refused.
bool ZOTWibFolderLibraries::Inside(const fs::path& file) const {
  std::error_code ec;
  const fs::path realFolder = fs::canonical(folder_, ec);
  if (ec) return false;
  const fs::path realFile = fs::canonical(file, ec);
  return !ec && IsBelow(realFile, realFolder);
}

HRESULT ZOTWibFolderLibraries::Find(const ZOTUnicodeString& identifier, const ZOTBaseUnknown_var&,
                                    ZOTBaseUnknown_var& found) {
  found = nullptr;
  fs::path file;
  std::error_code ec;
  if (!FileOf(identifier, file) || !fs::exists(file, ec) || !Inside(file)) return E_FAIL;
  ZOTWibFolderFunctionsProvider_var& provider = providers_[identifier.ConvertToUTF8()];
  if (!provider) provider = ZOTMakeNew<ZOTWibFolderFunctionsProvider>(identifier, file);
  found = ZOTBaseUnknown_var(ZOTIWibFunctionsProvider_var(provider.get()));
  return found ? S_OK : E_FAIL;
}

HRESULT ZOTWibFolderLibraries::ListLibraries(std::vector<ZOTUnicodeString>& names) {
  names.clear();
  std::error_code ec;
  const std::string suffix = extension_.empty() ? std::string() : "." + extension_;
  std::vector<std::string> found;
  fs::recursive_directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code entry;
    if (!it->is_regular_file(entry)) continue;
    std::string name;
    for (const fs::path& part : fs::relative(it->path(), folder_, entry)) {
      if (!name.empty()) name += '\\';
      name += UTF8OfPath(part);
    }
    if (suffix.empty() || name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix))
      continue;
    name.resize(name.size() - suffix.size());
    fs::path file;
    if (FileOf(name, file)) found.push_back(name);   // a file whose name could not be asked for is left out
  }
  std::sort(found.begin(), found.end());
  for (const std::string& name : found) names.emplace_back(name);
  return ec ? E_FAIL : S_OK;
}

ZOTWibFolderLibraries_var ZOTWibFolderLibraries::Install(const fs::path& folder, const std::string& extension) {
  ZOTWibFolderLibraries_var libraries = ZOTMakeNew<ZOTWibFolderLibraries>(folder, extension);
  ZOTSetupDataGlobalFunctions::SetSetupDataFinder(FinderName, ZOTISetupDataFinder_var(libraries.get()));
  ZOTWibIncludesSourceGeneric::CleanStatic(0);   // the resolver keeps the finder it met first
  return libraries;
}

void ZOTWibFolderLibraries::Uninstall() {
  ZOTSetupDataGlobalFunctions::SetSetupDataFinder(FinderName, nullptr);
  ZOTWibIncludesSourceGeneric::CleanStatic(0);
}
