// Message catalogs: texts by catalog name and key, with numbered parameters /P1 ... /Pn.
//
// A catalog is a <Catalog>.nls file: one `Key = "text";` per line, `//` comments, UTF-8. The
// catalogs shipped with the library are embedded at build time; further catalogs are looked up
// in the folders of the search path (embedded catalogs win over files of the same name).
// Catalogs are read once and cached; SetSearchPath and ResetCache empty the cache.
//
// Rules fixed once for every caller:
//   - a missing catalog or key gives the empty text;
//   - /Pn is replaced by parameter n (1-based, the longest run of digits after "/P");
//   - a /Pn without a parameter n (too few parameters) is left in the text unchanged, so that a
//     missing argument shows instead of vanishing.
#pragma once

#include "ZOTString.h"
#include "ZOTUnicodeString.h"

#include <memory>
#include <vector>

struct ZOTNlsTable;

class ZOTMsg {
public:
  // Puts the parameters into text.
  static ZOTUnicodeString BuildMessage(const ZOTUnicodeString& text, const std::vector<ZOTUnicodeString>& params);
  static ZOTUnicodeString BuildMessage(const ZOTUnicodeString& text, const ZOTUnicodeString* params, int count);
  // The number of parameters text takes: the highest n of its markers /Pn, at most 100000 (0
  // when it has none).
  static int GetNbParameters(const ZOTUnicodeString& text);
};

class ZOTMsgCatalog {
public:
  ZOTMsgCatalog() = default;
  explicit ZOTMsgCatalog(const char* catalogName) { LoadMsgCatalog(catalogName); }

  // Loads the catalog; non-zero when it exists. A failed load leaves the object without catalog.
  int LoadMsgCatalog(const char* catalogName);
  bool IsLoaded() const { return table_ != nullptr; }
  const ZOTString& GetCatalogName() const { return name_; }

  // The text of key, empty when the key (or the catalog) is missing.
  ZOTUnicodeString GetCatalogMsg(const char* key) const;
  bool HasKey(const char* key) const;
  // The text of key with the parameters put in; defaultText when the key is missing.
  ZOTUnicodeString BuildMessage(const char* key, const std::vector<ZOTUnicodeString>& params = {},
                                const ZOTUnicodeString& defaultText = {}) const;
  // The same for a catalog given by name (params has no default, so that a call on an object
  // with a key and one braced parameter cannot pick this form).
  static ZOTUnicodeString BuildMessage(const char* catalogName, const char* key,
                                       const std::vector<ZOTUnicodeString>& params,
                                       const ZOTUnicodeString& defaultText = {});

  // Folders searched for catalogs that are not embedded, separated by ";".
  static void SetSearchPath(const ZOTUnicodeString& folders);
  static ZOTUnicodeString GetSearchPath();
  static void ResetCache();

private:
  ZOTString name_;
  std::shared_ptr<const ZOTNlsTable> table_;
};

// The text of catalog/key with parameters; empty when the catalog or the key is missing.
ZOTUnicodeString ZOTGetNlsString(const char* catalogName, const char* key,
                                 const std::vector<ZOTUnicodeString>& params = {});

// Resource catalogs: resources by catalog name and key, read from the same kind of files and
// places as the message catalogs. Missing catalog or resource gives the empty text.
class ZOTRscCatalog {
public:
  int LoadRscCatalog(const char* catalogName);   // non-zero when it exists
  bool IsLoaded() const { return catalog_.IsLoaded(); }
  ZOTUnicodeString BuildResource(const char* key, const std::vector<ZOTUnicodeString>& params = {}) const;
  bool HasResource(const char* key) const { return catalog_.HasKey(key); }
private:
  ZOTMsgCatalog catalog_;
};
