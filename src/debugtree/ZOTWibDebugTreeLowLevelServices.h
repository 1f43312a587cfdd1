// ZOTWibDebugTreeLowLevelServices: what the debug tree knows of the debug categories (the
// visibility state of each), of its named options, of the environment switches (expert mode,
// internal categories, stack traces) and of the one flag that allows debugging at all.
//
// The tables are read once, at the first question that needs them, from the host's resource
// catalog "ZOTWibDebugTreeCategories":
//   Option<n>, Option<n>.IsEnabled ("TRUE"/"FALSE"), Option<n>.LimitToExpert
//   Category<n>, Category<n>.VisibilityDefault, .Internal, .LimitVisibility, .InheritanceCategories
// with n = 1, 2, ... Visibility states are texts: "E_ENABLED", "E_INHERITS", "E_DISABLED",
// "E_HIDE_CHILDREN"; an empty text is a category the table does not hold.
//
// The switches are read from the environment at every question (the host may turn expert mode
// or stack traces on while it runs), not through the cached switch reader.
//
// Process-wide state, unlocked; ResetForTests forgets it.
#pragma once

#include "ZOTHashDico.h"
#include "ZOTListVal.h"
#include "ZOTUnicodeString.h"

#include <memory>
#include <string>

class ZOTWibDebugTreeLowLevelServices {
public:
  static void AllowDebugging(unsigned char allowed) { State().isDebuggingAllowed = allowed != 0; }
  static unsigned char IsDebuggingAllowed() { return State().isDebuggingAllowed ? 1 : 0; }

  // The current visibility text of category; "" when the table does not hold it.
  static ZOTUnicodeString GetCategoryVisibilityString(const ZOTUnicodeString& category);
  // The limit of category (its default, when its visibility is limited); "" for none.
  static ZOTUnicodeString GetCategoryOriginalVisibilityString(const ZOTUnicodeString& category);
  // A known category takes visibility (unchecked); an unknown one is added only when its name
  // begins with "QEX".
  static void SetCategoryVisibilityString(const ZOTUnicodeString& category, const ZOTUnicodeString& visibility);
  static ZOTListValZOTUnicodeString GetListOfCategories();
  static ZOTListValZOTUnicodeString GetListOfOptions();
  // False for an option the table does not hold.
  static bool IsOptionEnabled(const ZOTUnicodeString& option);
  // A known option becomes "TRUE" for 1, "FALSE" otherwise; an unknown one is not added.
  static void SetOptionState(const ZOTUnicodeString& option, unsigned char state);
  // Whether expression elements are recorded under enabled nodes of category (read nothing:
  // callers asked a visibility first).
  static bool IsEXPEnabledUnderCategory(const ZOTUnicodeString& category);
  // PLMKnowledgeDebugTreeExpert, PLMKnowledgeDebugTreeStackTrace: on when set and beginning
  // with "1".
  static bool IsExpertMode();
  static bool IsStackTraceActivated();

  // Forgets the tables and the allow flag; the next reading goes to catalog.
  static void ResetForTests(const char* catalog = "ZOTWibDebugTreeCategories");

private:
  struct Tables {
    std::string catalog = "ZOTWibDebugTreeCategories";
    std::unique_ptr<ZOTHashDicZOTUnicodeString> categories;
    std::unique_ptr<ZOTHashDicZOTUnicodeString> originals;
    std::unique_ptr<ZOTHashDicZOTUnicodeString> options;
    ZOTListValZOTUnicodeString listOfCategoriesForExpressional;
    bool isDebuggingAllowed = false;
  };
  static Tables& State() {
    static Tables tables;
    return tables;
  }
  // Reads each table that does not exist yet.
  static void buildCategories();
};
