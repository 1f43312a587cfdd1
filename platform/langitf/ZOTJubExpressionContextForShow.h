// ZOTJubExpressionContextForShow: the editor's state while it shows an expression whose
// top-level variables are edited outside the expression text. Process-wide, unlocked.
#pragma once

#include "ZOTUnicodeString.h"

#include <set>

class ZOTJubExpressionContextForShow {
public:
  // On while the editor shows such an expression.
  static inline bool showExpression = false;

  static bool IsTopEditorVariable(const ZOTUnicodeString& name) { return TopVariables().count(name) != 0; }
  static void AddTopEditorVariable(const ZOTUnicodeString& name) { TopVariables().insert(name); }
  // Tests only: off, no top variable.
  static void ResetForTests() {
    showExpression = false;
    TopVariables().clear();
  }

private:
  static std::set<ZOTUnicodeString>& TopVariables() {
    static std::set<ZOTUnicodeString> names;
    return names;
  }
};
