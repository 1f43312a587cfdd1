// Debug categories, options and switches, read once from the host's resource catalog.
#include "ZOTWibDebugTreeLowLevelServices.h"

#include "ZOTEnv.h"
#include "ZOTMsgCatalog.h"

namespace {

// Only the first character counts: "1" and "10" are on, while "0", "TRUE" and an unset variable
// are off. The environment is asked at each call, so a switch is not frozen here.
bool SwitchOn(const char* name) {
  const char* value = ZOTGetEnv(name);
  return value && value[0] == '1';
}

// The resource prefix+n+suffix; present tells whether the catalog holds it.
ZOTUnicodeString Resource(const ZOTRscCatalog& catalog, const char* prefix, int n, const char* suffix,
                          bool* present = nullptr) {
  // For example "Category", 3 and ".Internal" give the key "Category3.Internal". An absent
  // resource and an empty one both return empty text; only present tells them apart.
  std::string key = prefix + std::to_string(n) + suffix;
  bool has = catalog.HasResource(key.c_str());
  if (present) *present = has;
  return has ? catalog.BuildResource(key.c_str()) : ZOTUnicodeString();
}

void ReadOptions(const ZOTRscCatalog& catalog, ZOTHashDicZOTUnicodeString& options) {
  bool present = false;
  // Numbering starts at 1 and must have no gaps: if Option3 is absent, Option4 is not looked at.
  for (int n = 1;; ++n) {
    ZOTUnicodeString name = Resource(catalog, "Option", n, "", &present);
    if (!present) return;
    ZOTUnicodeString enabled = Resource(catalog, "Option", n, ".IsEnabled", &present);
    if (!present) return;   // an option without its state ends the options
    // An option left out here is missing from the table, so IsOptionEnabled answers false and
    // SetOptionState cannot turn it on. Expert mode therefore counts as it was when the table was
    // built.
    if (Resource(catalog, "Option", n, ".LimitToExpert") == "TRUE" &&
        !ZOTWibDebugTreeLowLevelServices::IsExpertMode())
      continue;
    if (enabled == "TRUE" || enabled == "FALSE") options.Set(name, enabled);
  }
}

// Empty pieces are dropped and blanks are kept: "A,,B" gives A and B, while "A, B" gives A and "
// B". The step past the last comma takes start beyond the size, which ends the loop.
void SplitInto(const ZOTUnicodeString& text, ZOTListValZOTUnicodeString& list) {
  std::string all = text.ConvertToUTF8();
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t comma = all.find(',', start);
    if (comma == std::string::npos) comma = all.size();
    if (comma > start) list.Append(ZOTUnicodeString(all.substr(start, comma - start).c_str()));
    start = comma + 1;
  }
}

}  // namespace

void ZOTWibDebugTreeLowLevelServices::buildCategories() {
  Tables& t = State();
  // The tables are filled on first use, so the accessors can call this each time at little cost;
  // later changes to the catalog are not seen.
  if (t.originals && t.options && t.categories) return;
  ZOTRscCatalog catalog;
  catalog.LoadRscCatalog(t.catalog.c_str());
  if (!t.originals) t.originals = std::make_unique<ZOTHashDicZOTUnicodeString>();
  if (!t.options) {
    t.options = std::make_unique<ZOTHashDicZOTUnicodeString>();
    ReadOptions(catalog, *t.options);
  }
  if (t.categories) return;
  t.categories = std::make_unique<ZOTHashDicZOTUnicodeString>();
  bool internalAllowed = SwitchOn("PLMKnowledgeDebugTreeInternal");
  bool present = false;
  for (int n = 1;; ++n) {
    ZOTUnicodeString name = Resource(catalog, "Category", n, "", &present);
    if (!present) return;
    bool hasDefault = false, hasInternal = false;
    ZOTUnicodeString byDefault = Resource(catalog, "Category", n, ".VisibilityDefault", &hasDefault);
    ZOTUnicodeString internal = Resource(catalog, "Category", n, ".Internal", &hasInternal);
    // An incomplete category is passed over and the count goes on, whereas a missing name ends the
    // whole list.
    if (!hasDefault || !hasInternal || name.IsEmpty() || byDefault.IsEmpty() || internal.IsEmpty()) continue;
    // Kept before the cases below, so the original visibility is known even for a category that
    // ends up disabled.
    if (Resource(catalog, "Category", n, ".LimitVisibility") == "TRUE") t.originals->Set(name, byDefault);
    ZOTUnicodeString inheritance = Resource(catalog, "Category", n, ".InheritanceCategories");
    // The internal test comes first and wins over inheritance. Otherwise a category with
    // inheritance and the default E_ENABLED becomes E_INHERITS, which Start replaces by the
    // parent's visibility; with another default it becomes E_DISABLED.
    if (internal == "TRUE" && !internalAllowed) {
      t.categories->Set(name, "E_DISABLED");
    } else if (!inheritance.IsEmpty()) {
      SplitInto(inheritance, t.listOfCategoriesForExpressional);
      t.categories->Set(name, byDefault == "E_ENABLED" ? "E_INHERITS" : "E_DISABLED");
    } else {
      t.categories->Set(name, byDefault);
    }
  }
}

ZOTUnicodeString ZOTWibDebugTreeLowLevelServices::GetCategoryVisibilityString(const ZOTUnicodeString& category) {
  buildCategories();
  const ZOTUnicodeString* value = State().categories->Locate(category);
  // An unknown category gives empty text, which differs from E_DISABLED.
  return value ? *value : ZOTUnicodeString();
}

ZOTUnicodeString ZOTWibDebugTreeLowLevelServices::GetCategoryOriginalVisibilityString(
    const ZOTUnicodeString& category) {
  buildCategories();
  const ZOTUnicodeString* value = State().originals->Locate(category);
  return value ? *value : ZOTUnicodeString();
}

void ZOTWibDebugTreeLowLevelServices::SetCategoryVisibilityString(const ZOTUnicodeString& category,
                                                                  const ZOTUnicodeString& visibility) {
  buildCategories();
  ZOTHashDicZOTUnicodeString& categories = *State().categories;
  // Known categories can be changed; an unknown one is added only if its name begins with "QEX",
  // which is what rfind at position 0 tests. Other names are ignored.
  if (categories.Locate(category) || category.ConvertToUTF8().rfind("QEX", 0) == 0) categories.Set(category, visibility);
}

namespace {
ZOTListValZOTUnicodeString Names(const ZOTHashDicZOTUnicodeString& dico) {
  ZOTListValZOTUnicodeString names;
  for (int i = 1; i <= dico.Size(); ++i) names.Append(dico.KeyAt(i));
  return names;
}
}  // namespace

ZOTListValZOTUnicodeString ZOTWibDebugTreeLowLevelServices::GetListOfCategories() {
  buildCategories();
  return Names(*State().categories);
}

ZOTListValZOTUnicodeString ZOTWibDebugTreeLowLevelServices::GetListOfOptions() {
  buildCategories();
  return Names(*State().options);
}

bool ZOTWibDebugTreeLowLevelServices::IsOptionEnabled(const ZOTUnicodeString& option) {
  buildCategories();
  const ZOTUnicodeString* value = State().options->Locate(option);
  return value && *value == "TRUE";
}

void ZOTWibDebugTreeLowLevelServices::SetOptionState(const ZOTUnicodeString& option, unsigned char state) {
  buildCategories();
  ZOTHashDicZOTUnicodeString& options = *State().options;
  // Only options already in the table change. The state must be exactly 1 to enable; 2, for
  // instance, stores FALSE.
  if (options.Locate(option)) options.Set(option, state == 1 ? "TRUE" : "FALSE");
}

bool ZOTWibDebugTreeLowLevelServices::IsEXPEnabledUnderCategory(const ZOTUnicodeString& category) {
  return State().listOfCategoriesForExpressional.Locate(category) != 0;
}

bool ZOTWibDebugTreeLowLevelServices::IsExpertMode() { return SwitchOn("PLMKnowledgeDebugTreeExpert"); }

bool ZOTWibDebugTreeLowLevelServices::IsStackTraceActivated() { return SwitchOn("PLMKnowledgeDebugTreeStackTrace"); }

void ZOTWibDebugTreeLowLevelServices::ResetForTests(const char* catalog) {
  Tables& t = State();
  // Replacing the whole state drops the tables, so the next accessor that needs them builds them
  // again. The catalog name is set afterwards because this assignment overwrites it.
  t = Tables();
  t.catalog = catalog ? catalog : "ZOTWibDebugTreeCategories";
}
