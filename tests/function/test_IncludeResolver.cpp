// The include resolver, resources named by an identifier, and the language settings loaded into
// the type dictionary.
#include "ZOTWibIncludesSourceGeneric.h"

#include "ZOTEnv.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTIJubModelServices.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprServices.h"
#include "ZOTMsgCatalog.h"
#include "ZOTSystem.h"
#include "ZOTYolLanguageSheetSettingCtrl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// ---- host objects ----

class FakeProvider : public ZOTIWibFunctionsProvider {
public:
  explicit FakeProvider(const char* id) : id_(id) {}
  // Parsing and cleaning succeed at once and only count, so a test can tell how often the resolver
  // asked for each.
  HRESULT Parse() override { ++parsed; return S_OK; }
  ZOTUnicodeString GetIdentifier() override { return id_; }
  HRESULT Clean() override { ++cleaned; return S_OK; }
  int parsed = 0, cleaned = 0;

private:
  ZOTUnicodeString id_;
};
using FakeProvider_var = ZOTVar<FakeProvider>;

class FakeAccess : public ZOTIWibResourceAccess {
public:
  HRESULT FindResource(const ZOTUnicodeString& name, const ZOTBaseUnknown_var&, ZOTBaseUnknown_var& found) override {
    // The map compares keys exactly, so a resource is found only under the very spelling it was
    // added with.
    auto it = resources.find(name.ConvertToUTF8());
    // The output is overwritten on a miss too, so a handle left from an earlier look-up cannot
    // pass for a result; the return code then follows from it.
    found = it == resources.end() ? nullptr : it->second;
    return found ? S_OK : E_FAIL;
  }
  std::map<std::string, ZOTBaseUnknown_var> resources;
};

class FakeItem : public ZOTIWibAppResourceItem {
public:
  FakeItem(int kind, const char* name) : kind_(kind), name_(name) {}
  int GetKind() override { return kind_; }
  ZOTUnicodeString GetName() override { return name_; }

private:
  int kind_;
  ZOTUnicodeString name_;
};

class FakeTable : public ZOTIWibAppResourcesTable {
public:
  std::vector<ZOTBaseUnknown_var> ListItems() override { return items; }
  ZOTIWibResourceAccess_var GetResourceAccess() override { return ZOTIWibResourceAccess_var(access.get()); }
  // Fills only the access object. A resource added here does not show up in ListItems, which
  // answers from items; a test fills whichever side it needs. Adding a name again replaces the
  // earlier resource.
  void Add(const char* name, const ZOTBaseUnknown_var& resource) { access->resources[name] = resource; }
  std::vector<ZOTBaseUnknown_var> items;
  ZOTVar<FakeAccess> access = ZOTMakeNew<FakeAccess>();
};
using FakeTable_var = ZOTVar<FakeTable>;

// Offers tables and names itself, so that it can be the source of an evaluation context.
class FakeTables : public ZOTIWibResourceTableProvider, public ZOTIJubNaming {
public:
  explicit FakeTables(const char* name = "Part1") : name_(name) {}
  std::vector<ZOTIWibAppResourcesTable_var> ListResourcesTables() override {
    // The handles are made anew for each call, in the order the tables were added. Tests that
    // expect "T1" before "T2" depend on that order.
    std::vector<ZOTIWibAppResourcesTable_var> out;
    for (const FakeTable_var& t : tables) out.push_back(ZOTIWibAppResourcesTable_var(t.get()));
    return out;
  }
  ZOTUnicodeString Name() const override { return name_; }
  // Returns a handle to the table just stored, not to a copy, so what the caller adds afterwards
  // is seen through the provider.
  FakeTable_var AddTable() {
    tables.push_back(ZOTMakeNew<FakeTable>());
    return tables.back();
  }
  std::vector<FakeTable_var> tables;

private:
  ZOTUnicodeString name_;
};
using FakeTables_var = ZOTVar<FakeTables>;

class FakeFinder : public ZOTISetupDataFinder {
public:
  HRESULT Find(const ZOTUnicodeString& identifier, const ZOTBaseUnknown_var&, ZOTBaseUnknown_var& found) override {
    // Counted before the look-up, so misses count as well. A count of 0 therefore shows that the
    // finder was not consulted, not merely that it found nothing.
    ++asked;
    auto it = objects.find(identifier.ConvertToUTF8());
    found = it == objects.end() ? nullptr : it->second;
    return found ? S_OK : E_FAIL;
  }
  HRESULT ListLibraries(std::vector<ZOTUnicodeString>& names) override {
    // Replaces what the caller's vector held, so this fake always answers with its full list.
    names = libraries;
    return S_OK;
  }
  std::map<std::string, ZOTBaseUnknown_var> objects;
  std::vector<ZOTUnicodeString> libraries;
  int asked = 0;
};
using FakeFinder_var = ZOTVar<FakeFinder>;

std::vector<std::string> Texts(const ZOTListValZOTUnicodeString& list) {
  std::vector<std::string> out;
  for (const ZOTUnicodeString& s : list) out.push_back(s.ConvertToUTF8());
  return out;
}

ZOTBaseUnknown_var AsUnknown(const FakeProvider_var& p) { return ZOTBaseUnknown_var(ZOTIWibFunctionsProvider_var(p.get())); }

// Gives each test a new resolver and two fake finders registered under different names: libFinder
// supplies providers to include, defaultFinder supplies library lists and table rows. The
// registrations are process-wide, so TearDown has to undo them; gtest builds a new fixture for
// each test, which starts the finders' counts at 0.
class IncludeResolver : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTWibIncludesSourceGeneric::CleanStatic(0);
    ZOTGoxErrorManager::ResetForTests();
    ZOTSetupDataGlobalFunctions::SetSetupDataFinder("RYLLibFinder", ZOTISetupDataFinder_var(libFinder.get()));
    ZOTSetupDataGlobalFunctions::SetSetupDataFinder("", ZOTISetupDataFinder_var(defaultFinder.get()));
    resolver = ZOTMakeNew<ZOTWibIncludesSourceGeneric>();
  }
  void TearDown() override {
    // Takes the finders out of the global table before the fixture goes away, so that a later test
    // cannot reach the fakes of this one.
    ZOTSetupDataGlobalFunctions::SetSetupDataFinder("RYLLibFinder", nullptr);
    ZOTSetupDataGlobalFunctions::SetSetupDataFinder("", nullptr);
    ZOTWibIncludesSourceGeneric::CleanStatic(0);
    ZOTGoxErrorManager::ResetForTests();
  }
  // Builds two parallel lists: the provider at a position belongs to the name at the same
  // position. Both appends must stay together in the loop.
  void SetAuto(std::vector<std::pair<const char*, ZOTBaseUnknown_var>> includes) {
    ZOTListValZOTUnicodeString names;
    ZOTListValZOTBaseUnknown_var providers;
    for (auto& [name, provider] : includes) {
      names.Append(name);
      providers.Append(provider);
    }
    resolver->SetAutoIncludes(names, providers);
  }
  FakeFinder_var libFinder = ZOTMakeNew<FakeFinder>();
  FakeFinder_var defaultFinder = ZOTMakeNew<FakeFinder>();
  ZOTWibIncludesSourceGeneric_var resolver;
};

// Uses the text of the first row of the scanner's table, so the resolver's static entry point is
// held to the same answer, "B" and "C".
TEST_F(IncludeResolver, IncludeLinesComeBeforeTheFirstDeclaration) {
  ZOTListValZOTUnicodeString names;
  ZOTWibIncludesSourceGeneric::GetListOfIncludedLibs(
      "// include \"A\"\ninclude \"B\"\nInclude \"C\";\nlet x = 1\ninclude \"D\"\n", names);
  EXPECT_EQ(Texts(names), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(ZOTWibIncludesSourceGeneric::GetStringForCurrentLib(), "this");
}

TEST_F(IncludeResolver, AnAutomaticIncludeIsAnsweredWithoutLookingFurther) {
  FakeProvider_var automatic = ZOTMakeNew<FakeProvider>("auto");
  // The finder knows the same name with another provider, so the answer "auto" shows which source
  // comes first.
  libFinder->objects["Lib"] = AsUnknown(ZOTMakeNew<FakeProvider>("setup"));
  SetAuto({{"Lib", AsUnknown(automatic)}});
  ZOTIWibFunctionsProvider_var found = resolver->FindProviderFromName("Lib");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetIdentifier(), "auto");
  EXPECT_EQ(libFinder->asked, 0);
  EXPECT_FALSE(resolver->FindProviderFromName("lib"));   // names compare exactly
}

TEST_F(IncludeResolver, ProvidersComeFromIncludeResourcesThenFromTheSetupData) {
  FakeTables_var tables = ZOTMakeNew<FakeTables>();
  // The first table stays empty, so finding "Geometry" in the second one shows that a miss in one
  // table does not end the search.
  tables->AddTable();
  FakeProvider_var fromResource = ZOTMakeNew<FakeProvider>("resource");
  tables->AddTable()->Add("Geometry", AsUnknown(fromResource));
  resolver->SetTablesProvider(ZOTIWibResourceTableProvider_var(tables.get()));
  FakeProvider_var fromSetup = ZOTMakeNew<FakeProvider>("setup");
  libFinder->objects["Math"] = AsUnknown(fromSetup);
  libFinder->objects["Geometry"] = AsUnknown(ZOTMakeNew<FakeProvider>("not this one"));

  EXPECT_EQ(resolver->FindProviderFromName("Geometry")->GetIdentifier(), "resource");
  EXPECT_EQ(libFinder->asked, 0);
  // Taken once the finder's map holds its handle, so the baseline covers the test's own references
  // and the map's. Any increase after the look-up comes from the resolver.
  const unsigned long before = fromSetup->RefCount();
  EXPECT_EQ(resolver->FindProviderFromName("Math")->GetIdentifier(), "setup");
  EXPECT_GT(fromSetup->RefCount(), before);   // kept alive by the resolver
  EXPECT_FALSE(resolver->FindProviderFromName("Nothing"));
  // Drops the fixture's handle to the resolver. The count of fromSetup returning to the baseline
  // shows that the resolver gives back the references it took.
  resolver = nullptr;
  EXPECT_EQ(fromSetup->RefCount(), before);
}

// A library counts as included twice when its provider is already in the caller's list, whatever
// name is used. After the first call the caller's lists read "Earlier", "Lib"; asking for "Alias"
// finds the same provider at position 2, so the error carries "Alias" and "Lib".
TEST_F(IncludeResolver, FindAndParseParsesOnceAndRefusesALibraryIncludedTwice) {
  FakeProvider_var lib = ZOTMakeNew<FakeProvider>("lib");
  libFinder->objects["Lib"] = AsUnknown(lib);
  libFinder->objects["Alias"] = AsUnknown(lib);   // the same provider under another name
  libFinder->objects["Other"] = AsUnknown(ZOTMakeNew<FakeProvider>("other"));
  // The caller's lists already hold a library that this resolver did not include.
  ZOTListValZOTUnicodeString names;
  ZOTListValZOTBaseUnknown_var providers;
  names.Append("Earlier");
  providers.Append(AsUnknown(ZOTMakeNew<FakeProvider>("earlier")));

  EXPECT_TRUE(resolver->FindAndParse("Lib", names, providers));
  EXPECT_EQ(lib->parsed, 1);
  EXPECT_EQ(Texts(names), (std::vector<std::string>{"Earlier", "Lib"}));

  // While this scope is open, errors are kept for inspection instead of being thrown, which lets
  // the refused call return false.
  ZOTGoxErrorScope scope;
  EXPECT_FALSE(resolver->FindAndParse("Alias", names, providers));
  EXPECT_EQ(lib->parsed, 1);
  const std::vector<ZOTWIBError_var>& kept = scope.Manager()->KeptErrors();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->GetKey().str(), "AlreadyIncludedLib");
  EXPECT_EQ(kept[0]->GetSeverity(), ZOTWIBErrorSeverity::Error);
  // Named after the caller's entry at the provider's position, not the resolver's own list.
  EXPECT_EQ(kept[0]->GetParameters(), (std::vector<ZOTUnicodeString>{"Alias", "Lib"}));
  EXPECT_FALSE(kept[0]->GetSummary().IsEmpty());

  EXPECT_TRUE(resolver->FindAndParse("Other", names, providers));
  EXPECT_FALSE(resolver->FindAndParse("Unknown", names, providers));
  EXPECT_EQ(scope.Manager()->KeptErrors().size(), 1u);   // an unknown library is no error here
  ZOTListValZOTUnicodeString included;
  ZOTListValZOTBaseUnknown_var includedProviders;
  resolver->GetIncludedLibs(included, includedProviders);
  // "Earlier" was put in by the caller and "Alias" was refused, so neither is among the resolver's
  // own includes.
  EXPECT_EQ(Texts(included), (std::vector<std::string>{"Lib", "Other"}));
}

TEST_F(IncludeResolver, TheAlreadyIncludedErrorUnwindsOutsideAScope) {
  FakeProvider_var lib = ZOTMakeNew<FakeProvider>("lib");
  libFinder->objects["Lib"] = AsUnknown(lib);
  ZOTListValZOTUnicodeString names;
  ZOTListValZOTBaseUnknown_var providers;
  resolver->FindAndParse("Lib", names, providers);
  // No scope is open yet, so the error that would otherwise be kept leaves the call as an
  // exception.
  EXPECT_THROW(resolver->FindAndParse("Lib", names, providers), ZOTErrorException);
  // Lists that are not kept position for position do not lead the look-up astray.
  names.RemoveAll();
  ZOTGoxErrorScope scope;
  EXPECT_FALSE(resolver->FindAndParse("Lib", names, providers));
  ASSERT_EQ(scope.Manager()->KeptErrors().size(), 1u);
  // The names list is empty while providers still holds the library, so the position found there
  // has no name to go with it. The requested name then fills both parameters.
  EXPECT_EQ(scope.Manager()->KeptErrors()[0]->GetParameters(), (std::vector<ZOTUnicodeString>{"Lib", "Lib"}));
}

// Two automatic includes are set so that asking for "B" would expose an answer taken from the
// first entry or from the latest look-up.
TEST_F(IncludeResolver, TheIdentifierIsThatOfTheLibraryAskedFor) {
  SetAuto({{"A", AsUnknown(ZOTMakeNew<FakeProvider>("idA"))}, {"B", AsUnknown(ZOTMakeNew<FakeProvider>("idB"))}});
  libFinder->objects["C"] = AsUnknown(ZOTMakeNew<FakeProvider>("idC"));
  EXPECT_EQ(resolver->FindIdOfProvider("A"), "idA");
  EXPECT_EQ(resolver->FindIdOfProvider("B"), "idB");
  EXPECT_EQ(resolver->FindIdOfProvider("C"), "idC");
  EXPECT_EQ(resolver->FindIdOfProvider("D"), "");
}

TEST_F(IncludeResolver, AutomaticIncludesAreParsedAndIncluded) {
  FakeProvider_var a = ZOTMakeNew<FakeProvider>("a"), b = ZOTMakeNew<FakeProvider>("b");
  SetAuto({{"A", AsUnknown(a)}, {"B", AsUnknown(b)}});
  ZOTListValZOTUnicodeString names, autoNames;
  ZOTListValZOTBaseUnknown_var providers, autoProviders;
  resolver->DoAutoIncludes(names, providers);
  EXPECT_EQ(a->parsed + b->parsed, 2);
  EXPECT_EQ(Texts(names), (std::vector<std::string>{"A", "B"}));
  // The automatic list is still complete after the includes were done; including does not use it
  // up.
  resolver->GetAutoIncludes(autoNames, autoProviders);
  EXPECT_EQ(Texts(autoNames), (std::vector<std::string>{"A", "B"}));
  ZOTListValZOTUnicodeString included;
  ZOTListValZOTBaseUnknown_var includedProviders;
  resolver->GetIncludedLibs(included, includedProviders);
  EXPECT_EQ(Texts(included), (std::vector<std::string>{"A", "B"}));

  // Cleaning asks the providers only.
  providers.Append(ZOTBaseUnknown_var(ZOTMakeNew<FakeItem>(1, "not a provider").get()));
  // The last entry of the list offers no provider interface. The call has to pass over it and
  // still clean the other two.
  resolver->CleanDico(providers);
  EXPECT_EQ(a->cleaned + b->cleaned, 2);

  // An automatic include that is no provider is refused with the null-handle error.
  SetAuto({{"X", ZOTBaseUnknown_var(ZOTMakeNew<FakeItem>(1, "x").get())}});
  // No error scope is open here, so the refusal arrives as an exception.
  EXPECT_THROW(resolver->DoAutoIncludes(names, providers), ZOTErrorException);
}

TEST_F(IncludeResolver, IncludableLibrariesOfTheTablesThenOfTheSetupData) {
  defaultFinder->libraries = {"S1", "S2"};
  ZOTListValZOTUnicodeString names;
  names.Append("stale");
  // Unlike GetListOfIncludedLibs, this call empties the list first: "stale" is gone afterwards.
  // The second call below is given the list with "S1" and "S2" in it, and each still appears only
  // once.
  resolver->GetAllIncludableLibs(names);
  EXPECT_EQ(Texts(names), (std::vector<std::string>{"S1", "S2"}));

  FakeTables_var tables = ZOTMakeNew<FakeTables>();
  FakeTable_var first = tables->AddTable(), second = tables->AddTable();
  first->items.push_back(ZOTBaseUnknown_var(ZOTMakeNew<FakeItem>(47, "T1").get()));
  // An item of kind 12 is left out of the result, while the items of kind 47 are listed, in table
  // order and before the names from the setup data.
  first->items.push_back(ZOTBaseUnknown_var(ZOTMakeNew<FakeItem>(12, "NotALibrary").get()));
  second->items.push_back(ZOTBaseUnknown_var(ZOTMakeNew<FakeItem>(47, "T2").get()));
  resolver->SetTablesProvider(ZOTIWibResourceTableProvider_var(tables.get()));
  resolver->GetAllIncludableLibs(names);
  EXPECT_EQ(Texts(names), (std::vector<std::string>{"T1", "T2", "S1", "S2"}));
}

TEST_F(IncludeResolver, AnswersTheIncludesSourceInterface) {
  ZOTIWibIncludesSource_var source(resolver.get());
  ASSERT_TRUE(source);
  // Set on the resolver but read through the interface handle, which shows that both reach the
  // same object.
  SetAuto({{"A", AsUnknown(ZOTMakeNew<FakeProvider>("idA"))}});
  EXPECT_EQ(source->FindIdOfProvider("A"), "idA");
}

// ---- resources named by an identifier ----

// A context whose source is given.
class ResourceContext : public ZOTJubEvalContextSimple {
public:
  // Stays null until a test assigns source, so a test that needs a source must set it before the
  // look-up.
  ZOTIJubNaming_var Source() override { return source; }
  ZOTIJubNaming_var source;
};

// A named object that designates another one.
class FakeLinkable : public ZOTILinkableObject, public ZOTIJubNaming {
public:
  ZOTBaseUnknown_var GetLinkedObject() override { return linked; }
  ZOTUnicodeString Name() const override { return "Linked"; }
  ZOTBaseUnknown_var linked;
};

class FakeServices : public ZOTIResourceManagementServices {
public:
  ZOTBaseUnknown_var GetResource(const ZOTUnicodeString& identifier, const ZOTUnicodeString&, ZOTUnicodeString&,
                                 const ZOTJubEvalContext*) override {
    // Each request is recorded and gets the same answer whatever the identifier, so tests check
    // the routing by what was asked. The message parameter is left alone.
    asked.push_back(identifier.ConvertToUTF8());
    return answer;
  }
  std::vector<std::string> asked;
  ZOTBaseUnknown_var answer;
};

// Derives from the resolver fixture to get its registered finders and their clean-up. The base
// fixture's tests are not run again for it.
class Resources : public IncludeResolver {
protected:
  // Takes the text from the message catalog instead of spelling it out, so a change of wording
  // does not break the tests. The parameters go in the order identifier, caller, context name.
  static ZOTUnicodeString Expected(const char* key, const char* identifier, const char* contextName) {
    return ZOTGetNlsString("ZOTWibEvaluationErrors", key, {identifier, "Caller", contextName});
  }
};

TEST_F(Resources, TableAndNameGoToTheSetupData) {
  ZOTBaseUnknown_var row = AsUnknown(ZOTMakeNew<FakeProvider>("row"));
  defaultFinder->objects["Sheet|Row"] = row;
  ZOTUnicodeString message("untouched");
  EXPECT_EQ(ZOTJubExprServices::GetResource("Sheet|Row", "Caller", message, nullptr).get(), row.get());
  // A successful look-up leaves the caller's message as it was, so an old text in it says nothing
  // about the latest call.
  EXPECT_EQ(message, "untouched");
  EXPECT_FALSE(ZOTJubExprServices::GetResource("Sheet|Missing", "Caller", message, nullptr));
  EXPECT_EQ(message, Expected("SetupDataError1", "Sheet|Missing", "???"));
  // Both sides of the comparison above come from the same catalog, so they would also match if
  // both were empty. This check rules that out.
  EXPECT_FALSE(message.IsEmpty());
  ZOTSetupDataGlobalFunctions::SetSetupDataFinder("", nullptr);
  message = "untouched";
  EXPECT_FALSE(ZOTJubExprServices::GetResource("Sheet|Row", "Caller", message, nullptr));
  // Without a finder the look-up fails but writes no message. The null result is the sign of
  // failure, not the text.
  EXPECT_EQ(message, "untouched");
}

// Goes through three failures in turn: no context gives null and no message, a source without
// tables gives "ARMErrorNoTable", and a table that lacks the name gives
// "ARMErrorResourceNotFound". Both messages name the source, "Part1".
TEST_F(Resources, APlainNameGoesToTheTablesOfTheContext) {
  ZOTUnicodeString message("untouched");
  EXPECT_FALSE(ZOTJubExprServices::GetResource("Row", "Caller", message, nullptr));
  EXPECT_EQ(message, "untouched");

  ResourceContext context;
  FakeTables_var ofSource = ZOTMakeNew<FakeTables>("Part1");
  context.source = ZOTIJubNaming_var(ofSource.get());
  EXPECT_FALSE(ZOTJubExprServices::GetResource("Row", "Caller", message, &context));
  EXPECT_EQ(message, Expected("ARMErrorNoTable", "Row", "Part1"));

  ofSource->AddTable()->Add("Other", AsUnknown(ZOTMakeNew<FakeProvider>("other")));
  EXPECT_FALSE(ZOTJubExprServices::GetResource("Row", "Caller", message, &context));
  EXPECT_EQ(message, Expected("ARMErrorResourceNotFound", "Row", "Part1"));
}

TEST_F(Resources, TheObjectTheSourceDesignatesIsTheThirdPlaceToLook) {
  // This source offers no tables of its own, only a link, so the row can be reached only through
  // the linked object.
  ZOTVar<FakeLinkable> source = ZOTMakeNew<FakeLinkable>();
  FakeTables_var linkedTables = ZOTMakeNew<FakeTables>("Target");
  ZOTBaseUnknown_var row = AsUnknown(ZOTMakeNew<FakeProvider>("row"));
  linkedTables->AddTable()->Add("Row", row);
  source->linked = ZOTBaseUnknown_var(ZOTIWibResourceTableProvider_var(linkedTables.get()));
  ResourceContext context;
  context.source = ZOTIJubNaming_var(source.get());
  ZOTUnicodeString message;
  EXPECT_EQ(ZOTJubExprServices::GetResource("Row", "Caller", message, &context).get(), row.get());
}

TEST_F(Resources, AnIdentifierWithAnArrowGoesToTheResourceManagement) {
  ZOTVar<FakeServices> services = ZOTMakeNew<FakeServices>();
  services->answer = AsUnknown(ZOTMakeNew<FakeProvider>("managed"));
  // The identifier holds both an arrow and a bar, and the finder has an object ready under it. The
  // arrow must decide: the finder stays unasked even while no services are registered.
  defaultFinder->objects["A>B|C"] = AsUnknown(ZOTMakeNew<FakeProvider>("setup"));
  ZOTUnicodeString message;
  EXPECT_FALSE(ZOTJubExprServices::GetResource("A>B|C", "Caller", message, nullptr));   // no services
  EXPECT_EQ(defaultFinder->asked, 0);
  ZOTGlobalFunctions2::SetResourceManagementServices(ZOTIResourceManagementServices_var(services.get()));
  EXPECT_EQ(ZOTJubExprServices::GetResource("A>B|C", "Caller", message, nullptr).get(), services->answer.get());
  // The fixture's TearDown does not reset these services, so the test has to do it or later tests
  // would still reach this fake.
  ZOTGlobalFunctions2::SetResourceManagementServices(nullptr);
  // One entry only, because the first look-up ran before the services were registered.
  EXPECT_EQ(services->asked, std::vector<std::string>{"A>B|C"});
  EXPECT_EQ(defaultFinder->asked, 0);
}

// ---- the resources table under a publisher, through the host's model services ----

class FakePublisher : public ZOTIParmPublisher, public ZOTIJubVisitable {
public:
  ZOTUnicodeString RelativeName(const ZOTUnicodeString& name) const override { return name; }
  // Notes the depth it was asked for, then shows the children to the visitor in order. A failing
  // Visit ends the walk and is passed on as a failure, so the children after it are not seen.
  HRESULT VisitChildren(const ZOTIJubVisitor_var& visitor, int depth) override {
    depths.push_back(depth);
    for (const ZOTBaseUnknown_var& child : children)
      if (FAILED(visitor->Visit(child))) return E_FAIL;
    return S_OK;
  }
  std::vector<ZOTBaseUnknown_var> children;
  std::vector<int> depths;
};
using FakePublisher_var = ZOTVar<FakePublisher>;

// Answers, for the publisher it knows, its parameter publisher.
class FakeModel : public ZOTIJubModelServices {
public:
  HRESULT GetParmPublisher(const ZOTBaseUnknown_var& object, int selector, int create,
                           ZOTIParmPublisher_var& found) override {
    asked.push_back({selector, create});
    // Compares addresses, so only the object stored in of gets a publisher. Until a test sets it,
    // a real object does not match, and the output is set to null with a failure code.
    found = object.get() == of.get() ? ZOTIParmPublisher_var(parms.get()) : nullptr;
    return found ? S_OK : E_FAIL;
  }
  ZOTBaseUnknown_var of;
  FakePublisher_var parms = ZOTMakeNew<FakePublisher>();
  std::vector<std::pair<int, int>> asked;
};

class ResourcesTables : public ::testing::Test {
protected:
  // The model services are process-wide and would otherwise stay registered for the tests that
  // follow.
  void TearDown() override { ZOTJubGlobalFunctions::SetModelServices(nullptr); }
};

TEST_F(ResourcesTables, TheFirstTableAmongTheChildrenOfTheParameterPublisher) {
  FakePublisher_var root = ZOTMakeNew<FakePublisher>();
  const ZOTIParmPublisher_var publisher(root.get());
  EXPECT_TRUE(ZOTJubExprServices::GetResourcesTable(nullptr).IsNull());
  EXPECT_TRUE(ZOTJubExprServices::GetResourcesTable(publisher).IsNull());   // no model services

  ZOTVar<FakeModel> model = ZOTMakeNew<FakeModel>();
  ZOTJubGlobalFunctions::SetModelServices(ZOTBaseUnknown_var(ZOTIJubModelServices_var(model.get())));
  EXPECT_TRUE(ZOTJubExprServices::GetResourcesTable(publisher).IsNull());   // no parameter publisher
  // Made from the same publisher handle that is passed to the call. FakeModel compares addresses,
  // and a class with two interface bases can have more than one base address.
  model->of = ZOTBaseUnknown_var(publisher);
  EXPECT_TRUE(ZOTJubExprServices::GetResourcesTable(publisher).IsNull());   // no child is a table

  FakeTable_var first = ZOTMakeNew<FakeTable>(), second = ZOTMakeNew<FakeTable>();
  // The child that is no table comes first, so the search has to go past it; of the two tables
  // behind it, the earlier one must win.
  model->parms->children = {AsUnknown(ZOTMakeNew<FakeProvider>("not a table")),
                            ZOTBaseUnknown_var(ZOTIWibAppResourcesTable_var(first.get())),
                            ZOTBaseUnknown_var(ZOTIWibAppResourcesTable_var(second.get()))};
  const ZOTIWibAppResourcesTable_var found = ZOTJubExprServices::GetResourcesTable(publisher);
  EXPECT_EQ(found.get(), ZOTIWibAppResourcesTable_var(first.get()).get());
  // Always the parameter publisher (selector 1), never created, its children only.
  for (const auto& [selector, create] : model->asked) {
    EXPECT_EQ(selector, 1);
    EXPECT_EQ(create, 0);
  }
  // Only two of the calls get as far as a walk: the one without children and the one with three.
  // The earlier ones end before there is a parameter publisher to visit.
  EXPECT_EQ(model->parms->depths, (std::vector<int>{0, 0}));
}

// ---- the language settings loaded into the type dictionary ----

class SettingsLoading : public ::testing::Test {
protected:
  // Clears the settings, the language sheet and the dictionary, then writes small package catalogs
  // into a temporary folder and points the catalog search there. The process id in the folder's
  // name keeps test runs at the same time apart.
  void SetUp() override {
    ZOTYolLanguageSheetSettingCtrl::RegisterClasses();
    ZOTYolLanguageSheetSettingCtrl::ResetForTests();
    ZOTSysSettingRepository::ResetAllForTests();
    ZOTJubExprServices::ReleaseLanguageSheet();
    ZOTJubDictionary::ResetForTests();
    folder_ = std::filesystem::temp_directory_path() / ("zot_packages_" + std::to_string(ZOTGetProcessId()));
    std::filesystem::create_directories(folder_);
    // Has to be read before the next line replaces it, as TearDown restores the search path from
    // it.
    savedPath_ = ZOTMsgCatalog::GetSearchPath();
    ZOTMsgCatalog::SetSearchPath(ZOTUnicodeString(folder_.string() + "/"));
    Package("A", "LibA");
    Package("B", "LibB");
    // "Base" is contained in "KnowledgeBase", the library of the next package, so a test can tell
    // whole names from mere substrings.
    Package("Base", "Base");
    Package("KB", "KnowledgeBase");
    Package("None", "");
  }
  void TearDown() override {
    // Restored before the folder is deleted, so the catalog search does not go on pointing to a
    // folder that is gone.
    ZOTMsgCatalog::SetSearchPath(savedPath_);
    std::filesystem::remove_all(folder_);
    ZOTJubExprServices::ReleaseLanguageSheet();
    ZOTYolLanguageSheetSettingCtrl::ResetForTests();
    ZOTSysSettingRepository::ResetAllForTests();
    ZOTJubDictionary::ResetForTests();
    ZOTSetEnvProvider(nullptr);
    ZOTCachedSwitch::ResetForTests();
  }
  void Package(const char* name, const char* library) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the call returns. For "A" and "LibA" it is ZOTPackageA.nls with the line
    // PackageImplementation = "LibA";.
    std::ofstream(folder_ / ("ZOTPackage" + std::string(name) + ".nls"))
        << "PackageImplementation = \"" << library << "\";\n";
  }
  // Asks for the component on each call. Values set through one handle must be seen by the next
  // and by the loading functions, which the tests here rely on. The cast fits because the
  // identifier requested is that of the same interface.
  static ZOTIYolLanguageSheetSettingAtt_var Settings() {
    void* out = nullptr;
    ZOTInstantiateComponent("ZOTYolLanguageSheetSettingCtrl", ZOTIYolLanguageSheetSettingAtt::ClassIID(), &out);
    return ZOTIYolLanguageSheetSettingAtt_var::Adopt(static_cast<ZOTIYolLanguageSheetSettingAtt*>(out));
  }
  // Switches "AllPackages" off first, since it is on by default and would give "ALL" instead of
  // the named packages. Returns the dictionary's library list, where each name is followed by an
  // underscore.
  static std::string Loaded(const char* packages) {
    Settings()->SetAllPackages(0);
    Settings()->SetLoadPackage(packages);
    ZOTJubExprServices::LoadSettingPackages();
    return ZOTJubEquationContext::GetDictionary()->GetLoadLibrary().ConvertToUTF8();
  }
  std::filesystem::path folder_;
  ZOTUnicodeString savedPath_;
};

TEST_F(SettingsLoading, AllPackagesLoadsEverything) {
  ZOTJubExprServices::LoadSettingPackages();   // "AllPackages" is on by default
  EXPECT_EQ(ZOTJubEquationContext::GetDictionary()->GetLoadLibrary(), "ALL");
}

TEST_F(SettingsLoading, EachPackageGivesItsLibraryOnce) {
  struct Case {
    const char* packages;
    const char* list;
  };
  // For "A;;B;A" the list grows to "LibA_", skips the empty part, becomes "LibA_LibB_" and stays
  // so at the second "A". For "KB;Base" a plain substring test would wrongly take "Base" as
  // already present.
  const Case cases[] = {
      {"A;B", "LibA_LibB_"},
      {"A;;B;A", "LibA_LibB_"},        // empty parts skipped, a package named twice added once
      {"KB;Base", "KnowledgeBase_Base_"},   // a name contained in another is still its own
      {"Missing;None;A", "LibA_"},      // no catalog, or no library in it
      {"", ""},
  };
  // The dictionary is not reset between the cases, so each load has to replace the list of the one
  // before.
  for (const Case& c : cases) EXPECT_EQ(Loaded(c.packages), c.list) << c.packages;
}

TEST_F(SettingsLoading, TheTypesDirectoryComesFromTheEnvironmentFirst) {
  Settings()->SetOutputDirectoryForTypes("C:\\types");
  ZOTJubExprServices::LoadSettingTypesDirectory();
  EXPECT_EQ(ZOTJubEquationContext::GetDictionary()->GetLoadTypesDirectoryPath(), "C:\\types");
  // The first load may have cached that the variable is not set, so the cache is dropped before
  // the environment is replaced.
  ZOTCachedSwitch::ResetForTests();
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"QEX_DefaultTypesDirectory", "D:\\env"}}));
  ZOTJubExprServices::LoadSettingTypesDirectory();
  // The setting still holds "C:\types" at this point, so the result shows that the environment
  // wins when both are given.
  EXPECT_EQ(ZOTJubEquationContext::GetDictionary()->GetLoadTypesDirectoryPath(), "D:\\env");
}

}  // namespace
