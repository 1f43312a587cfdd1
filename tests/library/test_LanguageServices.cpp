// The language services: which object New reuses or makes, the extension mode, the errors it
// raises, NewPLMObject's own error collection, Delete of an extension, the newable sub-types.
#include "LibraryTestSupport.h"

#include "ZOTIDynamicAttributes.h"
#include "ZOTIWibErrorManager.h"
#include "ZOTJubDescribedType.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubBLTraces.h"
#include "ZOTJubInstance.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubLanguageServices.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubType.h"

namespace {

using Services = ZOTJubLanguageServices;

// Counts the objects made by MakeBox. The making functions are free functions that cannot reach
// the fixture, so the count is shared state, and a test that compares it must set it to 0 before
// the calls it measures.
int& Made() {
  static int made = 0;
  return made;
}

// Makes a volatile instance of the name, a component of the father.
HRESULT MakeBox(const ZOTIJubObject_var& father, const ZOTUnicodeString& name, ZOTIJubObject_var& object) {
  // Counted before the attempt, so a making that fails counts too.
  ++Made();
  return ZOTJubInstance::InstanciateVolatileInstance(father, name, object);
}
// Answers S_OK and makes nothing.
HRESULT MakeNothing(const ZOTIJubObject_var&, const ZOTUnicodeString&, ZOTIJubObject_var& object) {
  object = nullptr;
  return S_OK;
}

// Answers the father itself: what an extension's making does to the object it extends.
HRESULT MakeOnFather(const ZOTIJubObject_var& father, const ZOTUnicodeString&, ZOTIJubObject_var& object) {
  // Leaves Made alone, since no new object appears. With a null father there is nothing to extend,
  // and the answer is a failure.
  object = father;
  return father ? S_OK : E_FAIL;
}

class LanguageServices : public ::testing::Test {
protected:
  // The types stay in the dictionary for the tests after (the executable's other tests keep
  // handles on the predefined types): every name declared here is this file's.
  void SetUp() override {
    ZOTGoxErrorManager::ResetForTests();
    Made() = 0;
    // The fathers are volatile instances, of the library's own type (declaring it here would
    // give it this file's display name for the tests after).
    ZOTJubRegisterTypeLibraries();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();
    ZOTIType_var volatileType;
    // Checked here because the error tests expect this name as the type of the father.
    ASSERT_EQ(ZOTGlobalFunctions::GetTypeDictionary()->FindType("VolatileInstance", volatileType), S_OK);
    // Four ways for a making to go: LSBox and XMLText make a counted instance, LSHollow succeeds
    // with nothing, and LSGhost has no making function at all.
    Declare("LSBox", MakeBox);
    Declare("XMLText", MakeBox);
    Declare("LSHollow", MakeNothing);
    Declare("LSGhost", nullptr);
    father = ZOTJubExprServices::CreateInternalVolatileInstance("Shelf", nullptr, 0);
    ZOTIJubObject_var first;
    // Puts a component named B1 under the father, for the reuse test to find. The making goes
    // through MakeBox, which is why the count is cleared again below.
    ASSERT_EQ(Services::New(false, true, "LSBox", "B1", Of(father), first, "New", nullptr, nullptr, nullptr), S_OK);
    existing = first;
    Made() = 0;
  }
  void TearDown() override { ZOTGoxErrorManager::ResetForTests(); }
  // The name also serves as the display name, and the new type derives from the feature type. A
  // null make declares a type whose objects cannot be made directly.
  static ZOTIType_var Declare(const char* name, ZOTJubInstantiateFunction make) {
    ZOTIType_var made;
    ZOTGlobalFunctions::GetTypeDictionary()->CreateType(name, name, ZOTIType_var(ZOTParmDictionary::FeatureType), made,
                                                        nullptr, make);
    return made;
  }
  static ZOTBaseUnknown_var Of(const ZOTIInstance_var& instance) { return ZOTBaseUnknown_var(instance); }
  // Identity is compared on the implementation, because two interface pointers to one object need
  // not hold the same address.
  static ZOTBaseUnknown* Impl(const ZOTBaseUnknown_var& object) { return object ? object->GetImpl(1) : nullptr; }

  ZOTIInstance_var father;
  ZOTIJubObject_var existing;
};

TEST_F(LanguageServices, ReusesAComponentOfTheNameUnlessTheNameIsEmptyOrTheTypeAnXMLNode) {
  struct Case {
    const char* type;
    const char* name;
    bool skipCheck;
    HRESULT result;
    bool reused;
  };
  // E_INVALIDARG in the first row comes with an object: a caller that sees this answer must look
  // at the object before concluding that New failed. The second row differs from it only in the
  // skipped check, and a second B1 is made beside the first.
  const Case cases[] = {
      {"LSBox", "B1", false, E_INVALIDARG, true},   // the component of that name, nothing raised
      {"LSBox", "B1", true, S_OK, false},           // the check switched off
      {"XMLText", "B1", false, S_OK, false},      // no reuse for XML nodes
      {"LSBox", "", false, S_OK, false},            // no reuse without a name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " '" + c.name + "'");
    Made() = 0;
    ZOTIJubObject_var object;
    std::string key = zotlib::RaisedKey([&] {
      EXPECT_EQ(Services::New(c.skipCheck, true, c.type, c.name, Of(father), object, "New", nullptr, nullptr, nullptr),
                c.result);
    });
    EXPECT_EQ(key, "");
    ASSERT_TRUE(object);
    // Ties identity to the expected reuse in both directions: the same implementation when reused,
    // a different one when made anew. The count below confirms it, since a reused component calls
    // no making function.
    EXPECT_EQ(Impl(ZOTBaseUnknown_var(object)) == Impl(ZOTBaseUnknown_var(existing)), c.reused);
    EXPECT_EQ(Made(), c.reused ? 0 : 1);
  }
}

TEST_F(LanguageServices, RaisesTheErrorOfWhatWentWrongWithTheFathersAliasAndType) {
  struct Case {
    const char* type;
    const char* key;
    HRESULT kept;   // the answer when the error is kept
  };
  const Case cases[] = {
      {"LSNowhere", "NewError1", E_INVALIDARG},
      {"LSGhost", "NewError2", E_INVALIDARG},
      {"LSHollow", "NewError3", E_FAIL},   // S_OK without an object is a failure
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ZOTIJubObject_var object;
    // A new scope for each case, so that the single kept error belongs to this type. With the
    // error kept, New returns and its result can be compared as well.
    ZOTGoxErrorScope scope;
    EXPECT_EQ(Services::New(true, true, c.type, "x", Of(father), object, "New", nullptr, nullptr, nullptr), c.kept);
    EXPECT_FALSE(object);
    const auto& kept = scope.Manager()->KeptErrors();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front()->GetKey().str(), c.key);
    // The order is the type asked for, then the father's alias, then the father's type.
    const std::vector<ZOTUnicodeString> expected = {c.type, "Shelf", "VolatileInstance"};
    EXPECT_EQ(kept.front()->GetParameters(), expected);
  }
}

TEST_F(LanguageServices, ExtendsAnInMemoryInstanceWithoutMakingAnObject) {
  // The control: declared but not added, it shows that the father does not simply answer yes for
  // whatever type it is asked about.
  const ZOTIType_var coat = Declare("LSCoat", nullptr);
  ZOTIJubObject_var object;
  // The second argument is false here, where the tests that make objects pass true. In this mode
  // the father itself gains the type, so success comes with a null object, and MakeBox is not
  // called although LSBox has it.
  EXPECT_EQ(Services::New(true, false, "LSBox", "", Of(father), object, "AddExtension", nullptr, nullptr, nullptr), S_OK);
  EXPECT_FALSE(object);
  ZOTIType_var box;
  ZOTGlobalFunctions::GetTypeDictionary()->FindType("LSBox", box);
  EXPECT_TRUE(father->IsSupporting(box));
  EXPECT_FALSE(father->IsSupporting(coat));
  EXPECT_EQ(Made(), 0);
}

TEST_F(LanguageServices, RaisesTheCheckersMessageForAnExtensionTheModelDoesNotAllow) {
  const ZOTIType_var part = Declare("LSPart", nullptr);
  const ZOTIType_var paint = Declare("LSPaint", MakeBox);
  ZOTJubPLMMarks marks;
  // Names LSDoor as the type that LSPaint extends. The proxy below is an LSPart, so the extension
  // is refused before the proxy supports it.
  marks.extends = {"LSDoor"};
  ZOTJubAsTypeImpl(paint.get())->SetPLMMarks(marks);
  const ZOTIInstance_var proxy = ZOTJubExprServices::CreateVolatileInstance("P", part, nullptr, nullptr, 1, nullptr, 0);
  ZOTIJubObject_var object;
  ZOTGoxErrorScope scope;
  EXPECT_EQ(Services::New(true, false, "LSPaint", "", Of(proxy), object, "AddExtension", nullptr, nullptr, nullptr),
            E_INVALIDARG);
  EXPECT_FALSE(proxy->IsSupporting(paint));
  const auto& kept = scope.Manager()->KeptErrors();
  ASSERT_EQ(kept.size(), 1u);
  // Compares the end of the message, leaving open what precedes it. The key is empty because the
  // error carries the checker's finished text and not a catalog key.
  EXPECT_TRUE(kept.front()->GetMessage().EndsWith("The extension LSPaint cannot extend an object of type LSPart"));
  EXPECT_EQ(kept.front()->GetKey().str(), "");
}

TEST_F(LanguageServices, NewPLMObjectClosesOnlyItsOwnCollection) {
  const ZOTIWibErrorManager_var errors(ZOTJubGlobalFunctions::GetErrorManager());
  ASSERT_TRUE(errors);
  ZOTIType_var hollow, box;
  ZOTGlobalFunctions::GetTypeDictionary()->FindType("LSHollow", hollow);
  ZOTGlobalFunctions::GetTypeDictionary()->FindType("LSBox", box);
  errors->BeginErrorCollection();   // the caller's
  // Read after the caller's collection is opened, so the depth includes it. Each call below must
  // come back to this depth: a lower one would mean that it closed the caller's collection, a
  // higher one that it left its own open.
  const int depth = ZOTGoxErrorManager::Instance()->ScopeDepth();
  // One type that fails and one that succeeds, because the collection has to be closed on both
  // ways out. The message is filled on the failure and stays empty on the success.
  for (const ZOTIType_var& type : {hollow, box}) {
    SCOPED_TRACE(type->Name().ConvertToUTF8());
    ZOTIJubObject_var object;
    ZOTUnicodeString message;
    const HRESULT result = Services::NewPLMObject(type, ZOTIJubObject_var(father), nullptr, object, message, true,
                                                  nullptr, nullptr);
    EXPECT_EQ(SUCCEEDED(result), type == box);
    EXPECT_EQ(ZOTGoxErrorManager::Instance()->ScopeDepth(), depth);
    EXPECT_EQ(message.IsEmpty(), type == box);
  }
  errors->EndErrorCollection(2);
  ZOTIJubObject_var none;
  ZOTUnicodeString message;
  EXPECT_EQ(Services::NewPLMObject(nullptr, ZOTIJubObject_var(father), nullptr, none, message, true, nullptr, nullptr),
            E_INVALIDARG);
}

TEST_F(LanguageServices, NewPLMObjectWithInitializationMakesOneObjectOfEveryType) {
  Declare("LSFinish", MakeOnFather);
  struct Case {
    const char* primary;
    const char* secondary;
    std::vector<ZOTUnicodeString> extensions;
    HRESULT result;
    bool object;   // an object of the primary (or secondary) type comes back
    int made;
  };
  // The count shows how far a call went before it stopped. With LSBox as primary type and LSBox
  // again as extension, the first making gives 1 and the second 2; the two objects differ, so the
  // answer is E_FAIL and no object comes back. With LSGhost as extension, the primary object is
  // made, the extension fails, and the count stays at 1.
  const Case cases[] = {
      {"LSBox", "", {}, S_OK, true, 1},
      {"LSBox", "LSFinish", {"LSFinish", "LSFinish"}, S_OK, true, 1},   // each making answers the same object
      {"", "LSBox", {"LSFinish"}, S_OK, true, 1},                      // the secondary type starts the object
      {"LSBox", "", {"LSBox"}, E_FAIL, false, 2},                      // an extension made a second object
      {"LSBox", "LSBox", {}, E_FAIL, false, 2},                        // so did the secondary type
      {"", "", {"LSFinish"}, E_FAIL, false, 0},                        // an extension with no object to extend
      {"LSNowhere", "", {}, E_FAIL, false, 0},
      {"LSGhost", "", {}, E_FAIL, false, 0},
      {"LSHollow", "", {}, E_FAIL, false, 0},                          // S_OK without an object
      {"LSBox", "", {"LSGhost"}, E_FAIL, false, 1},
      {"", "", {}, S_OK, false, 0},                                    // only the finishing step, which succeeds
  };
  // Taken once before the loop: a call that indents the traces must undo it on failure too, or the
  // cases after it would start deeper.
  const int indent = ZOTJubNewTypingTracesIndent().Length();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.primary) + " / " + c.secondary);
    Made() = 0;
    ZOTIJubObject_var object;
    const std::string key = zotlib::RaisedKey([&] {
      EXPECT_EQ(Services::NewPLMObjectWithInitialization(c.primary, c.secondary, c.extensions,
                                                         ZOTIJubObject_var(father), object, nullptr, nullptr),
                c.result);
    });
    EXPECT_EQ(key, "");   // reports through its result only
    EXPECT_EQ(bool(object), c.object);
    EXPECT_EQ(Made(), c.made);
    EXPECT_EQ(ZOTJubNewTypingTracesIndent().Length(), indent);
  }
}

TEST_F(LanguageServices, DeletesOnlyCustomerExtensionsOrThoseOfNatureThree) {
  const ZOTIType_var plain = Declare("LSPlain", nullptr);
  const ZOTIType_var custom = Declare("LSCustom", nullptr);
  ZOTJubPLMMarks marks;
  // This mark is the one difference between the two types, so it alone decides which extension may
  // be removed.
  marks.extension = ZOTJubPLMMarks::Customer;
  ZOTJubAsTypeImpl(custom.get())->SetPLMMarks(marks);
  const ZOTIDynamicAttributes_var dynamic(father);
  // Both types are added directly on the instance, without going through New, so the test depends
  // on Delete alone.
  ASSERT_EQ(dynamic->AddTypeSupport(plain), S_OK);
  ASSERT_EQ(dynamic->AddTypeSupport(custom), S_OK);
  ZOTGoxErrorScope scope;
  // A refusal must leave the extension in place, which the next line checks. The scope keeps the
  // error, so the call returns its result and the test can go on to the permitted removal.
  EXPECT_EQ(Services::Delete(false, ZOTIJubObject_var(father), plain, "RemoveExtension", nullptr), E_INVALIDARG);
  EXPECT_TRUE(father->IsSupporting(plain));
  ASSERT_EQ(scope.Manager()->KeptErrors().size(), 1u);
  EXPECT_EQ(scope.Manager()->KeptErrors().front()->GetKey().str(), "RemoveExtensionError1");
  EXPECT_EQ(Services::Delete(false, ZOTIJubObject_var(father), custom, "RemoveExtension", nullptr), S_OK);
  EXPECT_FALSE(father->IsSupporting(custom));
  EXPECT_EQ(Services::Delete(false, nullptr, custom, "Delete", nullptr), E_INVALIDARG);
}

TEST_F(LanguageServices, ListsTheSubtypesWhoseObjectsCanBeMade) {
  const ZOTIType_var base = Declare("LSVehicle", nullptr);
  ZOTIType_var car, ghost;
  ZOTGlobalFunctions::GetTypeDictionary()->CreateType("LSCar", "LSCar", base, car, nullptr, MakeBox);
  // Has no making function, so it is left out of the list; LSCar remains as the one entry. The
  // base type, which has none either, is not listed.
  ZOTGlobalFunctions::GetTypeDictionary()->CreateType("LSCart", "LSCart", base, ghost, nullptr, nullptr);
  std::vector<ZOTIType_var> types;
  EXPECT_EQ(Services::ListNewableSubtypes(base, types), S_OK);
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0]->Name(), "LSCar");
  // The vector still holds LSCar from the call before, so finding it empty afterwards shows that
  // the output is cleared on a null type too.
  EXPECT_EQ(Services::ListNewableSubtypes(nullptr, types), E_INVALIDARG);
  EXPECT_TRUE(types.empty());
}

// An object whose update answers as it is told.
class Solvable : public ZOTIJubSolve {
public:
  explicit Solvable(HRESULT answer) : answer_(answer) {}
  HRESULT Solve() override { return answer_; }
  // Reports itself out of date, so that being up to date cannot explain the outcome of a case.
  ZOTJub::Boolean IsUpToDate() override { return ZOTJub::False; }

private:
  HRESULT answer_;
};

TEST_F(LanguageServices, SolveRaisesWhyAnObjectCannotBeUpdated) {
  struct Case {
    HRESULT answer;   // S_OK, or the failure; E_INVALIDARG also stands for no object
    bool object;
    const char* key;
  };
  // S_FALSE is a success code: it is passed on unchanged and raises nothing. A null object gives
  // the same answer and key as an object whose Solve answers E_INVALIDARG, so the caller cannot
  // tell the two apart.
  const Case cases[] = {
      {S_OK, true, ""}, {S_FALSE, true, ""}, {E_FAIL, true, "SolveFailed"},
      {E_INVALIDARG, true, "SolveFailedNotImpl"}, {E_INVALIDARG, false, "SolveFailedNotImpl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const ZOTIJubSolve_var object = c.object ? ZOTIJubSolve_var(ZOTMakeNew<Solvable>(c.answer).get()) : nullptr;
    std::string key;
    HRESULT result = S_OK;
    // The errors are kept during the call, so Solve returns where it would otherwise raise, and
    // both its result and the key can be compared.
    key = zotlib::KeptKey([&] { result = Services::Solve(object, nullptr); });
    EXPECT_EQ(result, c.answer);
    EXPECT_EQ(key, c.key);
  }
}

}  // namespace
