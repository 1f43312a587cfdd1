// The error manager's scopes, the language errors on it, the raisers, parse exceptions.
#include <gtest/gtest.h>

#include "ZOTGoxErrorManager.h"
#include "ZOTJubParseException.h"
#include "ZOTJubRaiseExc.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The manager is one object for the whole process, so it is reset before and after each test; a
// scope left open or an error still recorded would change what the next one sees. Raise sends a
// new error through its own Throw, which either returns because a scope kept the error or leaves
// by exception, and Unwinds turns the second outcome into a bool that tests can check.
class ErrorManager : public ::testing::Test {
protected:
  void SetUp() override { ZOTGoxErrorManager::ResetForTests(); }
  void TearDown() override { ZOTGoxErrorManager::ResetForTests(); }
  static ZOTGoxErrorManager* M() { return ZOTGoxErrorManager::Instance(); }

  // Raises a new language error the way raisers do: the raiser's own reference is released
  // whether Throw returns or unwinds. Answers whether Throw returned.
  static bool Raise(const char* key) {
    // Adopt takes over the reference that new provides instead of adding one, which the exact
    // counts checked below depend on.
    ZOTGoxError_var err = ZOTGoxError_var::Adopt(new ZOTGoxError(ZOTParmCoreCatalog, key));
    err->Throw();
    // Reached only when Throw returned. When it unwinds, no answer is given at all, so a caller
    // that wants to know presets its own variable to false.
    return true;
  }
  static bool Unwinds(const std::function<void()>& f, std::string* key = nullptr) {
    try {
      f();
    } catch (const ZOTErrorException& e) {
      // Copied into a string, because the exception may hold the last reference to the error and
      // ends with the handler.
      if (key) *key = e.Error()->GetKey().str();
      return true;
    }
    return false;
  }
};

TEST_F(ErrorManager, ThrowKeepsTheErrorInsideAScopeAndUnwindsOutside) {
  std::string key;
  EXPECT_TRUE(Unwinds([] { Raise("Outside"); }, &key));
  EXPECT_EQ(key, "Outside");

  M()->BeginErrorScope();
  bool returned = false;
  EXPECT_FALSE(Unwinds([&] { returned = Raise("Inside"); }));
  EXPECT_TRUE(returned);
  std::vector<ZOTWIBError_var> kept;
  // Asking for the base class also finds the ZOTGoxError that was raised.
  EXPECT_EQ(M()->GetKeptErrors(kept, "ZOTWIBError"), 1);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->GetKey(), "Inside");
  EXPECT_EQ(kept[0]->RefCount(), 2u);   // the manager's reference and ours
  M()->EndErrorScope(ZOTGoxErrorManager::CloseDiscard);
  // Discarding the scope releases the manager's reference only; the error stays usable through the
  // handle in kept.
  EXPECT_EQ(kept[0]->RefCount(), 1u);
  EXPECT_FALSE(M()->IsInScope());
  EXPECT_TRUE(Unwinds([] { Raise("AfterClose"); }));
}

TEST_F(ErrorManager, NestedScopesKeepTheirOwnErrors) {
  EXPECT_FALSE(M()->HasKeptErrors()) << "no scope";
  M()->BeginErrorScope();
  EXPECT_FALSE(M()->HasKeptErrors());
  Raise("Outer1");
  EXPECT_TRUE(M()->HasKeptErrors());
  M()->BeginErrorScope();
  EXPECT_FALSE(M()->HasKeptErrors()) << "only the innermost scope counts";
  Raise("Inner1");
  Raise("Inner2");
  std::vector<ZOTWIBError_var> inner;
  // Errors come back in the order they were raised, and Outer1 is not among them because it
  // belongs to the scope outside.
  EXPECT_EQ(M()->GetKeptErrors(inner, ZOTGoxError::ClassName()), 2);
  EXPECT_EQ(inner[0]->GetKey(), "Inner1");
  EXPECT_EQ(inner[1]->GetKey(), "Inner2");
  EXPECT_TRUE(M()->HasKeptErrors());
  M()->EndErrorScope(ZOTGoxErrorManager::CloseDiscard);   // the inner errors are dropped
  EXPECT_TRUE(M()->HasKeptErrors()) << "the outer scope's";
  std::vector<ZOTWIBError_var> outer;
  EXPECT_EQ(M()->GetKeptErrors(outer, "ZOTGoxError"), 1);
  EXPECT_EQ(outer[0]->GetKey(), "Outer1");

  M()->BeginErrorScope();
  Raise("Forwarded");
  M()->EndErrorScope(ZOTGoxErrorManager::CloseForward);   // moves to the enclosing scope
  // Emptied first, so that outer[1] can only come from the next call.
  outer.clear();
  // A forwarded error goes behind those the enclosing scope already holds: Outer1, then Forwarded.
  EXPECT_EQ(M()->GetKeptErrors(outer, "ZOTGoxError"), 2);
  EXPECT_EQ(outer[1]->GetKey(), "Forwarded");
  M()->EndErrorScope(ZOTGoxErrorManager::CloseForward);   // the outermost forwards to the last errors
  ASSERT_EQ(M()->LastErrors().size(), 2u);
  EXPECT_EQ(M()->LastErrors()[1]->GetKey(), "Forwarded");
  M()->EndErrorScope(ZOTGoxErrorManager::CloseDiscard);   // nothing open: no effect
  EXPECT_EQ(M()->ScopeDepth(), 0);
}

TEST_F(ErrorManager, KeptErrorsByClassNameAndSource) {
  ZOTGoxErrorScope scope;
  ZOTWIBError_var plain = ZOTWIBError_var::Adopt(new ZOTWIBError(ZOTParmCoreCatalog, "Plain"));
  // The temporary adopts the new object and unit takes a reference of its own from the raw
  // pointer. The temporary then releases its reference, which leaves unit as the only owner.
  ZOTWIBError_var unit(ZOTVar<ZOTJubAssignMKS>::Adopt(new ZOTJubAssignMKS("s", "m", "")).get());
  ZOTWIBError_var compare(ZOTVar<ZOTJubCompareMKS>::Adopt(new ZOTJubCompareMKS("s", "+", "m")).get());
  ZOTBaseUnknown_var source(plain.get());
  // Only compare gets a source, so the search by source further down must find exactly one of the
  // three errors.
  compare->SetSource(source);
  M()->ErrorThrow(plain);
  M()->ErrorThrow(unit);
  M()->ErrorThrow(compare);
  // A null error is ignored; the count that follows stays at 3.
  M()->ErrorThrow(nullptr);
  std::vector<ZOTWIBError_var> found;
  // The class name narrows the search along the inheritance: three errors are a ZOTWIBError, two
  // of them a ZOTGoxError, one a ZOTJubCompareMKS.
  EXPECT_EQ(M()->GetKeptErrors(found, "ZOTWIBError"), 3);    // derived classes included
  found.clear();
  EXPECT_EQ(M()->GetKeptErrors(found, "ZOTGoxError"), 2);
  found.clear();
  EXPECT_EQ(M()->GetKeptErrors(found, "ZOTJubCompareMKS"), 1);
  EXPECT_EQ(found[0]->GetParameters(), (std::vector<ZOTUnicodeString>{"s", "+", "m"}));
  found.clear();
  EXPECT_EQ(M()->GetKeptErrors(found, "ZOTWIBError", source.get()), 1);
  found.clear();
  EXPECT_EQ(M()->GetKeptErrors(found, "ZOTJubParseException"), 0);
  EXPECT_EQ(unit->GetKey(), "AssignMKS");
  // The message comes from the catalog entry for the key, with s and m put into its text.
  EXPECT_EQ(unit->GetMessage(), "A value in s cannot be assigned to a variable in m");
}

TEST_F(ErrorManager, ErrorThrowOutsideScopesNeverUnwinds) {
  ZOTWIBError_var e = ZOTWIBError_var::Adopt(new ZOTJubCompareMKS("s", "<", "m"));
  // ErrorThrow only records, whereas Throw would unwind here because no scope is open. The same
  // error is sent 40 times and each time counts as an entry of its own, so the record reaches its
  // limit of 32.
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(Unwinds([&] { M()->ErrorThrow(e); }));
  EXPECT_EQ(M()->LastErrors().size(), 32u);   // bounded
  M()->ClearLastErrors();
  EXPECT_TRUE(M()->LastErrors().empty());
}

// A mark taken when the record is full, or before it is cleared, still finds the errors that
// come after it: the record's size stops growing at its bound, a mark does not.
TEST_F(ErrorManager, MarksFindTheErrorsAfterThemPastTheBound) {
  auto record = [](const std::string& key) {
    // The handle is a temporary; once it is gone, the manager's own reference keeps the recorded
    // error alive.
    M()->ErrorThrow(ZOTWIBError_var::Adopt(new ZOTGoxError(ZOTParmCoreCatalog, key)).get());
  };
  auto keysSince = [](std::size_t mark) {
    std::vector<std::string> keys;
    for (const ZOTWIBError_var& e : M()->LastErrorsSince(mark)) keys.push_back(e->GetKey().str());
    return keys;
  };
  const std::size_t start = M()->LastErrorsMark();
  // Appended rather than summed: GCC 12 at -O3 reports a false overlap for "E" + std::to_string(i).
  for (int i = 0; i < 40; ++i) record(std::string("E").append(std::to_string(i)));
  // 40 errors went into a record of 32, so E0 to E7 are gone. The mark is older than those, and
  // the answer simply starts with the oldest error still held, E8.
  const std::vector<std::string> all = keysSince(start);   // the 8 oldest were dropped
  ASSERT_EQ(all.size(), 32u);
  EXPECT_EQ(all.front(), "E8");
  EXPECT_EQ(all.back(), "E39");

  const std::size_t full = M()->LastErrorsMark();
  EXPECT_TRUE(keysSince(full).empty());
  // The record holds 32 errors before and after this one, since the oldest makes room. A mark that
  // was merely the size would not see it.
  record("AfterFull");
  EXPECT_EQ(keysSince(full), std::vector<std::string>{"AfterFull"});

  const std::size_t beforeClear = M()->LastErrorsMark();
  M()->ClearLastErrors();
  // Clearing removes the errors but does not invalidate the mark: it finds nothing now and the
  // next error later.
  EXPECT_TRUE(keysSince(full).empty());
  record("AfterClear");
  EXPECT_EQ(keysSince(beforeClear), std::vector<std::string>{"AfterClear"});
  EXPECT_EQ(keysSince(full), std::vector<std::string>{"AfterClear"});   // "AfterFull" was cleared
}

TEST_F(ErrorManager, WithoutAManagerEveryRaiseUnwinds) {
  // Instance answers null from here on, so nothing may go through M() until the manager is
  // available again.
  ZOTGoxErrorManager::SetAvailable(false);
  EXPECT_EQ(ZOTGoxErrorManager::Instance(), nullptr);
  {
    // This guard is both created and destroyed while there is no manager, which is why it has a
    // block of its own: it must end before SetAvailable(true).
    ZOTGoxErrorScope scope;   // counts nothing, opens nothing
    EXPECT_EQ(scope.Manager(), nullptr);
    EXPECT_TRUE(Unwinds([] { Raise("NoManager"); }));
  }
  // The switch outlives this scope of code; turning it back on lets Instance answer again.
  ZOTGoxErrorManager::SetAvailable(true);
  EXPECT_NE(ZOTGoxErrorManager::Instance(), nullptr);
}

TEST_F(ErrorManager, ScopeGuardClosesOnEveryPath) {
  // The exception destroys the guard on its way out. The guard has to close its own scope and the
  // extra one opened above it, which has no guard, for the depth to come back to 0.
  EXPECT_TRUE(Unwinds([] {
    ZOTGoxErrorScope scope;
    M()->BeginErrorScope();   // left open inside the guarded scope
    // Sets the source and line that the next raise reports.
    ZOTJubRaiseExc::Locate("here", 1);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }));
  EXPECT_EQ(M()->ScopeDepth(), 0);
}

TEST_F(ErrorManager, EveryRaiserUnwindsEvenInsideAScope) {
  struct Case {
    const char* key;
    ZOTJubRaisedException::Kind kind;
    std::function<void()> raise;
    std::vector<ZOTUnicodeString> params;
  };
  // Each raiser reports the source and line first, then what is its own: the three numbers for
  // BoundError, the text for UnderlyingError, and an empty text for NotEvaluable when it is called
  // without one.
  const Case cases[] = {
      {"NullPtrAccess", ZOTJubRaisedException::NullPtrAccess, [] { ZOTJubRaiseExc::RaiseNullPtrAccess(); },
       {"src.cpp", "7"}},
      {"BoundError", ZOTJubRaisedException::BoundError, [] { ZOTJubRaiseExc::RaiseBoundError(1, 3, 5); },
       {"src.cpp", "7", "1", "3", "5"}},
      {"InvalidType", ZOTJubRaisedException::InvalidType, [] { ZOTJubRaiseExc::RaiseInvalidType(); }, {"src.cpp", "7"}},
      {"AssertFailed", ZOTJubRaisedException::AssertFailed, [] { ZOTJubRaiseExc::RaiseAssertFailed(); },
       {"src.cpp", "7"}},
      {"NotYetImplemented", ZOTJubRaisedException::NotYetImplemented, [] { ZOTJubRaiseExc::RaiseNotYetImplemented(); },
       {"src.cpp", "7"}},
      {"ParseStop", ZOTJubRaisedException::ParseStop, [] { ZOTJubRaiseExc::RaiseParseStop(); }, {"src.cpp", "7"}},
      {"ConstObject", ZOTJubRaisedException::ConstObject, [] { ZOTJubRaiseExc::RaiseConstObject(); }, {"src.cpp", "7"}},
      {"UnderlyingError", ZOTJubRaisedException::UnderlyingError,
       [] { ZOTJubRaiseExc::RaiseUnderlyingError("why"); }, {"src.cpp", "7", "why"}},
      {"NotEvaluable", ZOTJubRaisedException::NotEvaluable, [] { ZOTJubRaiseExc::RaiseNotEvaluable(); },
       {"src.cpp", "7", ""}},
  };
  // Open on purpose. A language error would be kept here and control would return, but a raiser's
  // caller cannot go on, so these have to unwind anyway and leave nothing in the scope.
  ZOTGoxErrorScope scope;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The checks sit in the handler and would be skipped without notice if a raiser returned; this
    // flag makes that a failure.
    bool caught = false;
    try {
      // Needed before every raise, because a raise uses the location up.
      ZOTJubRaiseExc::Locate("src.cpp", 7);
      c.raise();
    } catch (const ZOTErrorException& e) {
      caught = true;
      const ZOTJubRaisedException* raised = ZOTJubRaiseExc::AsRaised(e);
      // Fatal, since the pointer is used right after it.
      ASSERT_NE(raised, nullptr);
      EXPECT_EQ(raised->GetKind(), c.kind);
      EXPECT_EQ(raised->GetCatalog(), ZOTParmCoreCatalog);
      EXPECT_EQ(raised->GetKey(), c.key);
      EXPECT_EQ(raised->GetParameters(), c.params);
      EXPECT_EQ(raised->GetLine(), 7);
      // True for the ParseStop row and false for all the others, so a handler can tell a stopped
      // parse from a real error.
      EXPECT_EQ(ZOTJubRaiseExc::IsParseStop(e), c.kind == ZOTJubRaisedException::ParseStop);
    }
    EXPECT_TRUE(caught);
  }
  EXPECT_TRUE(M()->KeptErrors().empty());
  // The location is used once: a raise without Locate names no source.
  try {
    ZOTJubRaiseExc::RaiseInvalidType();
  } catch (const ZOTErrorException& e) {
    EXPECT_EQ(e.Error()->GetParameters(), (std::vector<ZOTUnicodeString>{"", "0"}));
  }
}

TEST_F(ErrorManager, WIBErrorCloneAndComparisons) {
  ZOTWIBError_var a = ZOTWIBError_var::Adopt(new ZOTGoxError(ZOTParmCoreCatalog, "AssignMKS", {"s", "m", ""},
                                                             ZOTWIBErrorSeverity::Warning));
  a->SetSummary("Line 3");
  // Clone gives the caller a new object with its own reference, so it is adopted rather than
  // shared.
  ZOTWIBError_var b = ZOTWIBError_var::Adopt(a->Clone());
  EXPECT_NE(a.get(), b.get());
  // Read through a base handle, the copy still reports its derived class.
  EXPECT_STREQ(b->IsA(), "ZOTGoxError");
  EXPECT_EQ(b->GetSeverity(), ZOTWIBErrorSeverity::Warning);
  EXPECT_EQ(b->GetSummary(), "Line 3");
  EXPECT_TRUE(*a == *b);
  EXPECT_TRUE(a->IsEquivalent(b));
  EXPECT_TRUE(a->IsOfSameType(b));
  EXPECT_EQ(b->ToString(), "A value in s cannot be assigned to a variable in m");
  EXPECT_EQ(b->GetErrorType(), "ZOTGoxError");
  // Severity takes part in equality but not in equivalence, so only the first of the two
  // comparisons changes.
  b->SetSeverity(ZOTWIBErrorSeverity::Error);
  EXPECT_FALSE(*a == *b);
  EXPECT_TRUE(a->IsEquivalent(b));
  // Same catalog, key and parameters, but of the base class: the class alone is enough to make it
  // neither the same type nor equivalent.
  ZOTWIBError_var other = ZOTWIBError_var::Adopt(new ZOTWIBError(ZOTParmCoreCatalog, "AssignMKS", {"s", "m", ""}));
  EXPECT_FALSE(a->IsOfSameType(other));
  EXPECT_FALSE(a->IsEquivalent(other));
  EXPECT_FALSE(a->IsEqual(nullptr));
  // A plain ZOTWIBError always unwinds, even inside a scope.
  ZOTGoxErrorScope scope;
  EXPECT_TRUE(Unwinds([&] { other->Throw(); }));
  // The temporary handle releases the original at the end of this statement, and the copy lives on
  // by itself. It keeps its exact class and its place in the hierarchy.
  ZOTWIBError_var unitClone = ZOTWIBError_var::Adopt(ZOTVar<ZOTJubCompareMKS>::Adopt(new ZOTJubCompareMKS("a", "b", "c"))->Clone());
  EXPECT_STREQ(unitClone->IsA(), "ZOTJubCompareMKS");
  EXPECT_TRUE(unitClone->IsAKindOf("ZOTGoxError"));
}

TEST_F(ErrorManager, ParseExceptionKeepsItsRecord) {
  // The exception takes over the record passed to it, so the record is not deleted here.
  ZOTVar<ZOTJubParseException> e =
      ZOTVar<ZOTJubParseException>::Adopt(new ZOTJubParseException(new ZOTJubParseError("", 12, ZOTJub::True)));
  EXPECT_EQ(e->GetSeverity(), ZOTWIBErrorSeverity::Error);
  // The text is set on the exception and on its record together, so both answer the same message.
  e->SetMsg("Syntax error");
  EXPECT_EQ(e->GetMessage(), "Syntax error");
  EXPECT_EQ(e->GetParseError()->GetMessage(), "Syntax error");
  EXPECT_EQ(e->GetLine(), 12);
  // The form with two texts also changes the key, and its message joins them with a colon.
  e->SetMsg("Real", "String");
  EXPECT_EQ(e->GetKey(), "TwoTextParseError");
  EXPECT_EQ(e->GetParseError()->GetMessage(), "Real : String");
  // The record is not reference counted: its Clone belongs to the caller, hence the unique_ptr.
  std::unique_ptr<ZOTJubParseError> copy(e->GetParseError()->Clone());
  ZOTVar<ZOTJubParseException> clone = ZOTVar<ZOTJubParseException>::Adopt(e->Clone());
  EXPECT_NE(clone->GetParseError(), e->GetParseError());   // each exception owns its record
  EXPECT_EQ(clone->GetParseError()->GetMessage(), "Real : String");
  EXPECT_STREQ(clone->IsA(), ZOTJubParseException::ClassName());
  // Detach takes the reference out of the handle without releasing it, and Release then gives it
  // up. The copied record and the cloned exception are read afterwards to show that neither
  // depends on the original.
  e.Detach()->Release();
  EXPECT_EQ(copy->GetLine(), 12);
  EXPECT_EQ(clone->GetLine(), 12);
  // A missing catalog leaves the message empty; the record keeps its line.
  ZOTVar<ZOTJubParseException> missing =
      ZOTVar<ZOTJubParseException>::Adopt(new ZOTJubParseException(new ZOTJubParseError("", 4, ZOTJub::True)));
  missing->SetCatalogMsg("NoSuchCatalog", "NoKey", {"x"});
  EXPECT_EQ(missing->GetParseError()->GetMessage(), "");
  EXPECT_EQ(missing->GetParseError()->GetLine(), 4);
  // Kept like any language error while a scope is open.
  ZOTGoxErrorScope scope;
  // Returns instead of unwinding because the scope above is open.
  missing->Throw();
  std::vector<ZOTWIBError_var> kept;
  EXPECT_EQ(M()->GetKeptErrors(kept, ZOTJubParseException::ClassName()), 1);
}

}  // namespace

namespace {

std::vector<std::string> KeysOf(const std::vector<ZOTWIBError_var>& errors) {
  std::vector<std::string> keys;
  for (const ZOTWIBError_var& e : errors) keys.push_back(e->GetKey().str());
  return keys;
}

TEST_F(ErrorManager, ASilencingScopeOutlivesTheCollectingScopesAroundIt) {
  M()->BeginErrorScope();   // the caller's own scope
  int silencing = 0;
  {
    ZOTGoxErrorScope call(ZOTGoxErrorManager::CloseForward);
    Raise("BeforeSilencing");
    // The identifier is needed later, to take the errors and to close this scope when it is no
    // longer the innermost.
    silencing = M()->BeginSilencingScope();
    M()->BeginErrorScope();   // left open inside the call: closed with it
  }
  // The call's scope and the one left open are gone; the silencing scope took the call's place.
  EXPECT_EQ(M()->ScopeDepth(), 2);
  // The silencing scope is now the innermost, so it keeps this error although the call that opened
  // it has ended.
  Raise("Silenced1");
  {
    ZOTGoxErrorScope call(ZOTGoxErrorManager::CloseForward);
    // Kept by the call's scope first, then forwarded to the silencing scope at the end of the
    // block.
    Raise("Silenced2");
  }
  // Opened above the silencing scope and still open when the errors are taken, so Silenced3 lies
  // in this scope and not in the silencing one.
  ZOTGoxErrorScope running(ZOTGoxErrorManager::CloseForward);
  Raise("Silenced3");
  // Gathers from the silencing scope upwards, lowest scope first, and removes what it answers.
  // BeforeSilencing lies underneath and is not touched.
  EXPECT_EQ(KeysOf(M()->TakeKeptErrorsFrom(silencing)), (std::vector<std::string>{"Silenced1", "Silenced2", "Silenced3"}));
  EXPECT_TRUE(M()->KeptErrors().empty()) << "taken from the scopes above too";
  EXPECT_TRUE(M()->TakeKeptErrorsFrom(silencing).empty());
  Raise("AfterHarvest");
  // Only the silencing scope closes: the running call keeps its own.
  M()->EndSilencingScope(silencing, ZOTGoxErrorManager::CloseDiscard);
  // The caller's scope and the running one are left; the silencing scope was taken out from
  // between them.
  EXPECT_EQ(M()->ScopeDepth(), 2);
  EXPECT_EQ(KeysOf(M()->KeptErrors()), (std::vector<std::string>{"AfterHarvest"}));
  M()->EndSilencingScope(silencing, ZOTGoxErrorManager::CloseDiscard);   // closed already: nothing
  EXPECT_EQ(M()->ScopeDepth(), 2);
  // Closes the scope of the guard named running by hand, so that its error reaches the caller's
  // scope. When that guard is destroyed at the end of the test, no scope is open any more.
  M()->EndErrorScope(ZOTGoxErrorManager::CloseForward);
  EXPECT_EQ(KeysOf(M()->KeptErrors()), (std::vector<std::string>{"BeforeSilencing", "AfterHarvest"}));
  M()->EndErrorScope(ZOTGoxErrorManager::CloseDiscard);
}

TEST_F(ErrorManager, ASilencingScopeForwardsToTheScopeUnderIt) {
  M()->BeginErrorScope();
  const int silencing = M()->BeginSilencingScope();
  const int inner = M()->BeginErrorScope();
  Raise("Inner");
  // The silencing scope holds nothing itself, so closing it forwards nothing; Inner stays where it
  // was raised.
  M()->EndSilencingScope(silencing, ZOTGoxErrorManager::CloseForward);   // under a running scope
  EXPECT_EQ(KeysOf(M()->KeptErrors()), (std::vector<std::string>{"Inner"}));
  // With the silencing scope gone, the scope underneath is the first one opened, and Inner goes
  // there.
  M()->CloseErrorScope(inner, ZOTGoxErrorManager::CloseForward);
  EXPECT_EQ(KeysOf(M()->KeptErrors()), (std::vector<std::string>{"Inner"}));
  M()->CloseErrorScope(inner, ZOTGoxErrorManager::CloseForward);   // unknown now: nothing
  EXPECT_EQ(M()->ScopeDepth(), 1);
  // Identifiers are never given twice, even after a reset.
  ZOTGoxErrorManager::ResetForTests();
  // An identifier kept from before the reset therefore cannot match a scope opened after it and
  // close it by mistake.
  EXPECT_GT(M()->BeginErrorScope(), inner);
}

// Closing a scope by its identifier: the scope, and the collecting scopes left open above it;
// an identifier closed already closes nothing, whatever the innermost scope holds.
TEST_F(ErrorManager, AScopeClosedByItsIdentifierTakesTheCollectingScopesAboveIt) {
  // Each row stacks three scopes: running, closed and above. Closing the innermost leaves 2.
  // Closing the middle one takes a collecting scope above with it and leaves 1, but a silencing
  // scope above survives, which leaves 2. An error kept above must reach the running scope in
  // either case.
  struct Case {
    const char* label;
    bool innerSilencing;   // the scope above the one closed
    bool innerKeeps;       // an error kept in the scope above
    bool closeInner;       // the scope closed is the innermost one
    int depthAfter;        // the scopes left open
    std::vector<std::string> forwarded;
  };
  const Case cases[] = {
      {"the innermost, empty", false, false, true, 2, {}},
      {"the innermost, holding an error", false, true, true, 2, {"Above"}},
      {"one under an empty collecting scope", false, false, false, 1, {}},
      {"one under a collecting scope holding an error", false, true, false, 1, {"Above"}},
      {"one under an empty silencing scope", true, false, false, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each row starts at depth 0, even if the one before it failed and left scopes open.
    ZOTGoxErrorManager::ResetForTests();
    const int running = M()->BeginErrorScope();
    const int closed = M()->BeginErrorScope();
    const int above = c.innerSilencing ? M()->BeginSilencingScope() : M()->BeginErrorScope();
    if (c.innerKeeps) Raise("Above");
    // In the fourth row the error was kept one scope above the one being closed, and still has to
    // be forwarded rather than dropped.
    M()->CloseErrorScope(c.closeInner ? above : closed, ZOTGoxErrorManager::CloseForward);
    EXPECT_EQ(M()->ScopeDepth(), c.depthAfter);
    // Once closed, the identifier closes nothing, even with an empty scope innermost.
    M()->CloseErrorScope(c.closeInner ? above : closed, ZOTGoxErrorManager::CloseForward);
    EXPECT_EQ(M()->ScopeDepth(), c.depthAfter);
    // The next two lines close what the row left above the running scope, so that KeptErrors,
    // which looks at the innermost scope, reads the running one. In the second row this is also
    // where Above makes its last step, from closed to running.
    if (c.innerSilencing) M()->EndSilencingScope(above, ZOTGoxErrorManager::CloseDiscard);
    if (c.closeInner) M()->CloseErrorScope(closed, ZOTGoxErrorManager::CloseForward);
    EXPECT_EQ(KeysOf(M()->KeptErrors()), c.forwarded);
    M()->CloseErrorScope(running, ZOTGoxErrorManager::CloseDiscard);
    EXPECT_EQ(M()->ScopeDepth(), 0);
  }
}

}  // namespace
