// The type dictionary's index: keys read back, the visit steered by the visitor's answers, the
// method visitor's failed elements, and the error manager's per-kind handling of kept errors.
#include "ZOTFillDictionary.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubDictionaryIndex.h"
#include "ZOTJubTypeDictionary.h"
#include "ZOTParmDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Index = ZOTJubDictionaryIndex;

// A key is a name, then tokens with one "@" before each, then "@@" and the return type. The name
// ends at the first "@" and the return type starts after the first "@@", so in "f@@@R" the tokens
// are empty and the type is "@R". An empty name is accepted before a token, as in "@x@@R", but not
// directly before the "@@", and a key without "@@" is refused.
TEST(DictionaryIndexKey, IsReadIntoNameTokensAndReturnType) {
  struct Case {
    const char* key;
    bool read;
    const char* name;
    std::vector<std::string> tokens;
    const char* returnType;
  } cases[] = {
      {"f@Real@Integer@@String", true, "f", {"Real", "Integer"}, "String"},
      {"f@@", true, "f", {}, ""},
      {"m@Owner@@Void", true, "m", {"Owner"}, "Void"},
      {"f@a@@b@@c", true, "f", {"a"}, "b@@c"},          // the first "@@" splits
      {"@x@@R", true, "", {"x"}, "R"},                  // an empty name
      {"f@@@R", true, "f", {}, "@R"},
      {"Type:2f@Real@@Real", true, "Type:2f", {"Real"}, "Real"},
      {"@@Real", false, "", {}, ""},
      {"f@Real", false, "", {}, ""},
      {"", false, "", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Index::Key key;
    // Put there beforehand so that a refused key can be seen to leave the caller's structure as it
    // was.
    key.name = "untouched";
    ASSERT_EQ(Index::ReadKey(c.key, key), c.read);
    if (!c.read) {
      EXPECT_EQ(key.name, "untouched");
      continue;
    }
    EXPECT_EQ(key.name, c.name);
    EXPECT_EQ(key.tokens, c.tokens);
    EXPECT_EQ(key.returnType, c.returnType);
  }
}

// Writes down every key it is given; answers as told.
class Recorder : public ZOTJubDictionaryIndexVisitor {
public:
  void visit(ZOTJubDictionaryIndexElement& element) override { keys.push_back(element.getKey().str()); }
  // Looks at the last key written down, so the element that ends the visit has itself been
  // visited. An empty stopAt lets the visit run to its end.
  int isEndOfVisit() const override { return !stopAt.empty() && !keys.empty() && keys.back() == stopAt; }
  // The answer decides how far the visit goes for this element: 0 skips it, 1 accepts it if its
  // library is loaded, 2 also if the library is only installed.
  int isTypeToBeInspected(Index::predefined_types kind) override {
    asked.push_back(kind);
    return inspect;
  }
  // Has the last word on elements whose library is not installed, provided isTypeToBeInspected
  // answered 2.
  int visitNotInstalledElement() override { return notInstalled; }
  std::vector<std::string> keys;
  std::vector<Index::predefined_types> asked;
  std::string stopAt;
  int inspect = 2;
  int notInstalled = 0;
};

// Registered as a creation function that makes no object. Its library counts as installed, but
// loading an element from it fails.
ZOTBaseUnknown* NoObject() { return nullptr; }

// Starts each test with reset dictionaries and error manager, and with one library that is
// installed but not loaded. Declare adds an element to the index; an empty library name makes it
// count as loaded, the registered name as installed, and any other name as not installed.
class DictionaryIndex : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTParmDictionary::ResetForTests();
    ZOTGoxErrorManager::ResetForTests();
    ZOTFillDictionary::RegisterFunctionCreation("ZOTIndexTestInstalled", NoObject);
    // Asked for after the reset, so that the pointer belongs to the state this test starts with.
    types = ZOTJubTypeDictionary::Current();
  }
  void TearDown() override { ZOTGoxErrorManager::ResetForTests(); }
  void Declare(const char* key, const char* library, Index::predefined_types kind = Index::FunctionElement) {
    // A fatal failure here leaves only Declare; the test that called it goes on.
    ASSERT_EQ(types->DeclareIndexElement(ZOTJubDictionaryIndexElement(key, "<f N=\"F\"/>", {"P"}, library, kind)), S_OK);
  }
  ZOTJubTypeDictionary* types = nullptr;
};

// Elements of a library that is loaded (none named), installed but not loaded, and not installed.
TEST_F(DictionaryIndex, TheVisitFollowsTheVisitorsAnswers) {
  Declare("loaded@@R", "");
  Declare("installed@@R", "ZOTIndexTestInstalled");
  Declare("absent@@R", "ZOTIndexTestAbsent");
  Declare("type@@R", "", Index::TypeElement);
  // The rows widen the visit step by step. With inspect at 0 a willing notInstalled changes
  // nothing; 1 admits the two elements without a library; 2 adds the installed one; and
  // "absent@@R" needs both 2 and a non-zero notInstalled.
  struct Case {
    int inspect;
    int notInstalled;
    std::vector<std::string> keys;
  } cases[] = {
      {0, 1, {}},
      {1, 1, {"loaded@@R", "type@@R"}},
      {2, 0, {"loaded@@R", "installed@@R", "type@@R"}},
      {2, 1, {"loaded@@R", "installed@@R", "absent@@R", "type@@R"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inspect << " " << c.notInstalled);
    Recorder r;
    r.inspect = c.inspect;
    r.notInstalled = c.notInstalled;
    EXPECT_EQ(types->VisitIndex(r), S_OK);
    EXPECT_EQ(r.keys, c.keys);
    // The visitor is asked about the kind of each element once, in the order of declaration, even
    // for elements it then does not visit.
    EXPECT_EQ(r.asked, (std::vector<Index::predefined_types>{Index::FunctionElement, Index::FunctionElement,
                                                             Index::FunctionElement, Index::TypeElement}));
  }
  // The base visitor sees every installed element.
  struct Base : ZOTJubDictionaryIndexVisitor {
    void visit(ZOTJubDictionaryIndexElement& e) override { keys.push_back(e.getKey().str()); }
    std::vector<std::string> keys;
  } base;
  types->VisitIndex(base);
  EXPECT_EQ(base.keys, (std::vector<std::string>{"loaded@@R", "installed@@R", "type@@R"}));
}

TEST_F(DictionaryIndex, TheVisitEndsAfterTheElementThatEndsIt) {
  for (const char* key : {"a@@R", "b@@R", "c@@R"}) Declare(key, "");
  Recorder r;
  r.stopAt = "b@@R";
  types->VisitIndex(r);
  EXPECT_EQ(r.keys, (std::vector<std::string>{"a@@R", "b@@R"}));
  // An element needs a key; an empty one is refused.
  EXPECT_EQ(types->DeclareIndexElement(ZOTJubDictionaryIndexElement("", "", {}, "")), E_INVALIDARG);
}

TEST_F(DictionaryIndex, TheMethodVisitorKeepsAWarningForAnElementItCannotLoad) {
  Declare("f@Real@@Real", "ZOTIndexTestInstalled");   // its creation makes nothing
  Declare("f@@R", "", Index::TypeElement);            // types are never looked at
  Declare("g@Real@@Real", "ZOTIndexTestInstalled");
  // Opened before the visits so that the manager keeps the warnings where they can be inspected.
  ZOTGoxErrorScope scope;
  ZOTListValZOTBaseUnknown_var found;
  // Without loading, the unloaded library is not even looked at.
  ZOTJubDictionaryIndexVisitorMethod look("f", &found, 0);
  types->VisitIndex(look);
  EXPECT_TRUE(scope.Manager()->KeptErrors().empty());
  // With loading allowed, only the first element is tried: the second is a type and the third has
  // another name. Its creation function returns null, so one warning is kept, found stays empty
  // and the visit still succeeds.
  ZOTJubDictionaryIndexVisitorMethod load("f", &found, 1);
  EXPECT_EQ(types->VisitIndex(load), S_OK);
  EXPECT_TRUE(found.IsEmpty());
  const auto& kept = scope.Manager()->KeptErrors();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0]->IsAKindOf(ZOTWibMethodNotLoadableFromIndex::ClassName()));
  EXPECT_EQ(kept[0]->GetSeverity(), ZOTWIBErrorSeverity::Warning);
  EXPECT_EQ(kept[0]->GetParameters(), (std::vector<ZOTUnicodeString>{"f", "ZOTIndexTestInstalled"}));
  // A failed creation must not leave the library marked as loaded.
  EXPECT_FALSE(ZOTJubDictionary::GetDictionary()->IsLibraryLoaded("ZOTIndexTestInstalled"));
}

TEST_F(DictionaryIndex, EscalationRaisesEachKeptErrorOfTheKindOnce) {
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  EXPECT_EQ(manager->EscalateKeptError(ZOTWibMethodNotLoadableFromIndex::ClassName(), 2), 0);   // no scope
  ZOTGoxErrorScope scope;
  // An error of another class, placed first: the escalation has to pass over it and leave its
  // severity alone.
  ZOTVar<ZOTWIBError> other = ZOTMakeNew<ZOTWIBError>("C", "K", std::vector<ZOTUnicodeString>{},
                                                      ZOTWIBErrorSeverity::Warning);
  manager->ErrorThrow(other.get());
  for (const char* name : {"a", "b"})
    manager->ErrorThrow(ZOTMakeNew<ZOTWibMethodNotLoadableFromIndex>(name, "L").get());
  const char* kind = ZOTWibMethodNotLoadableFromIndex::ClassName();
  // Each call escalates one kept warning of this kind and answers 1, first for "a", then for "b".
  // The third call finds none left and answers 0.
  EXPECT_EQ(manager->EscalateKeptError(kind, 2), 1);
  EXPECT_EQ(manager->EscalateKeptError(kind, 2), 1);
  EXPECT_EQ(manager->EscalateKeptError(kind, 2), 0);
  EXPECT_EQ(manager->EscalateKeptError(kind, 7), 0);   // no such level
  const auto& kept = manager->KeptErrors();
  // Escalation changes the severity in place; nothing is added, removed or reordered.
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0]->GetSeverity(), ZOTWIBErrorSeverity::Warning);
  EXPECT_EQ(kept[1]->GetSeverity(), ZOTWIBErrorSeverity::Error);
  EXPECT_EQ(kept[2]->GetSeverity(), ZOTWIBErrorSeverity::Error);
}

}  // namespace
