// The two visitors of the type dictionary's index for host code: the signature search
// (ZOTJubDictIndexVisitor) and the function list (ZOTJubDictionaryIndexVisitorFunctions).
#include "IndexTestSupport.h"

#include "ZOTJubDictIndexVisitor.h"
#include "ZOTJubDictionaryIndexVisitorFunctions.h"

#include <string>
#include <vector>

ZOT_DEFINE_CLASS(IndexTestLibrary, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFunctionTests")

namespace {

ZOTJubDictionaryIndexElement Element(const char* key, const char* description, const char* library = "",
                                     std::vector<ZOTString> repositories = {}) {
  return ZOTJubDictionaryIndexElement(key, description, std::move(repositories), library);
}

// ---- the signature search ----

using DictIndexVisitor = IndexTest;

// The key markers against the filters, on elements given straight to visit: an element that
// goes through the filters and describes a function ends the search when the function filter is on.
TEST_F(DictIndexVisitor, KeyMarkersPassOnlyTheirFilters) {
  struct Case {
    const char* key;
    std::vector<const char*> filters;
    int found;
  } cases[] = {
      {"f@Real@@Type:2", {}, 0},
      {"f@Real@@Type:1", {}, 0},
      {"f@Real@@Real", {}, 0},             // unmarked, but no filter takes a function
      {"f@Real@@Real", {"Function"}, 1},
      {"f@Real@@Type:2", {"Function"}, 1},
      {"f@Real@@Type:2", {"Method"}, 0},   // passes, but is no method
      {"f@Real@@Type:1", {"Function"}, 0},
      {"f@Real@@Type:1", {"Type", "Function"}, 1},
      {"f@Real@@Real", {"Functions", "function"}, 0},   // unknown categories change nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ZOTJubDictIndexVisitor visitor;
    for (const char* f : c.filters) visitor.AddFilter(f, true);
    ZOTJubDictionaryIndexElement e = Element(c.key, "<f N=\"F\"/>");
    visitor.visit(e);
    EXPECT_EQ(visitor.isEndOfVisit(), c.found);
  }
  // A filter switched off again.
  ZOTJubDictIndexVisitor visitor;
  visitor.AddFilter("Function", true);
  visitor.AddFilter("Function", false);
  ZOTJubDictionaryIndexElement e = Element("f@Real@@Real", "<f N=\"F\"/>");
  visitor.visit(e);
  EXPECT_EQ(visitor.isEndOfVisit(), 0);
}

// The first function whose description parses ends the visit with its signature, loaded on demand.
TEST_F(DictIndexVisitor, TheFirstFunctionElementEndsTheSearch) {
  Declare("idxpick@Real@@Real", "<f N=\"M\"/>");                 // a method
  Declare("idxpick@Real@@Real", "<f N=\"F\"");                   // does not parse
  Declare("idxpick@Real@@Real", "<f N=\"A\"/>");                 // kind 2
  Declare("idxpick@Integer@@Real", "<f N=\"X\"><g/></f>");      // another letter counts as a function
  Declare("idxtwice@Real@@Real");
  ZOTJubDictIndexVisitor visitor;
  visitor.AddFilter("Function", true);
  EXPECT_EQ(Types()->VisitIndex(visitor), S_OK);
  ZOTIJubSignature_var found = visitor.GetBestSignature();
  ASSERT_TRUE(found);
  EXPECT_EQ(ZOTJubDictionaryIndex::SignatureKey(found), "idxpick@Integer@@Real");
  EXPECT_EQ(g_indexLibraryLoads, 1);
  // By name; a name no element carries finds nothing.
  ZOTJubDictIndexVisitor byName;
  byName.AddFilter("Function", true);
  byName.AddMethodName("idxtwice");
  Types()->VisitIndex(byName);
  EXPECT_EQ(ZOTJubDictionaryIndex::SignatureKey(byName.GetBestSignature()), "idxtwice@Real@@Real");
  ZOTJubDictIndexVisitor none;
  none.AddFilter("Function", true);
  none.AddMethodName("nosuch");
  Types()->VisitIndex(none);
  EXPECT_FALSE(none.GetBestSignature());
  EXPECT_EQ(none.isEndOfVisit(), 0);
}

// The later of two "N" attributes counts, whichever element carries it.
TEST_F(DictIndexVisitor, ALaterKindOverwritesAnEarlierOne) {
  struct Case {
    const char* description;
    int found;
  } cases[] = {
      {"<d N=\"M\"><e N=\"F\"/></d>", 1},
      {"<d N=\"F\"><e N=\"M\"/></d>", 0},
      {"<d N=\"F\"><e VA=\"Y\"/></d>", 1},
      {"<d N=\"F\" N=\"M\"/>", 0},   // not well-formed: skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    ZOTJubDictIndexVisitor visitor;
    visitor.AddFilter("Function", true);
    ZOTJubDictionaryIndexElement e = Element("f@@Real", c.description);
    visitor.visit(e);
    EXPECT_EQ(visitor.isEndOfVisit(), c.found);
  }
}

// A method of U, subtype of T: T's element is kept, then replaced by U's, which ends the visit.
TEST_F(DictIndexVisitor, AMethodSearchPrefersTheTypesOwnElement) {
  ZOTIJubType_var t = MakeType("IdxT");
  ZOTIJubType_var u = MakeType("IdxU", t);
  ZOTIJubType_var other = MakeType("IdxOther");
  // The library registers the methods; the signatures' keys are their elements' keys.
  auto methodOf = [](const char* owner) {
    ZOTIJubFunctionFactory_var factory = ZOTJubGlobalFunctions::GetFunctionFactory();
    ZOTIJubSignature_var s =
        factory->CreateFunction("m", ZOTParmDictionary::RealType, IdxTwice, nullptr, ZOTIJubSignature::MethodMode);
    s->AddArgument(factory->CreateArg("this", owner, ZOTIJubArg::In));
    ZOTGlobalFunctions::GetTypeDictionary()->AddSignatureToPackage(ZOTBaseUnknown_var(s), "P");
    return s;
  };
  ZOTIJubSignature_var onT = methodOf("IdxT"), onU = methodOf("IdxU");
  methodOf("IdxOther");
  struct Step {
    const char* key;
    ZOTIJubSignature_var expected;
    int found;
  } steps[] = {
      {"m@IdxOther@@Real", nullptr, 0},   // not a supertype
      {"m@NoSuchType@@Real", nullptr, 0},
      {"m@IdxT@@Real", onT, 0},
      {"m@IdxU@@Real", onU, 1},
  };
  ZOTJubDictIndexVisitor visitor;
  visitor.AddFilter("Method", true);
  visitor.AddMethodName("m");
  visitor.AddType(ZOTIType_var(u));
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    ZOTJubDictionaryIndexElement e = Element(s.key, "<m N=\"M\"/>", "", {"P"});
    visitor.visit(e);
    EXPECT_EQ(visitor.GetBestSignature().get(), s.expected.get());
    EXPECT_EQ(visitor.isEndOfVisit(), s.found);
  }
  // Without the method filter, or without a type, a method element is never taken.
  for (bool withType : {false, true}) {
    ZOTJubDictIndexVisitor v;
    v.AddFilter("Function", true);
    if (withType) v.AddType(ZOTIType_var(u));
    ZOTJubDictionaryIndexElement e = Element("m@IdxU@@Real", "<m N=\"M\"/>", "", {"P"});
    v.visit(e);
    EXPECT_FALSE(v.GetBestSignature());
    EXPECT_EQ(v.isEndOfVisit(), 0);
  }
  // A copy carries what was found.
  ZOTJubDictIndexVisitor copy(visitor);
  EXPECT_EQ(copy.GetBestSignature().get(), onU.get());
  EXPECT_EQ(copy.isEndOfVisit(), 1);
}

// ---- the function list ----

using FunctionListVisitor = IndexTest;

ZOTListValZOTUnicodeString Texts(std::initializer_list<const char*> texts) {
  ZOTListValZOTUnicodeString list;
  for (const char* t : texts) list.Append(t);
  return list;
}

ZOTJubFunctionAsText Fct(const char* name, std::initializer_list<const char*> args = {}, const char* packages = "P") {
  return ZOTJubFunctionAsText(name, "Real", Texts(args), Texts({packages}), 0, 0, 1);
}

std::vector<std::string> Names(const ZOTListValZOTJubFunctionAsText& list) {
  std::vector<std::string> names;
  for (int i = 1; i <= list.Size(); ++i) names.push_back(list[i].getName().ConvertToUTF8());
  return names;
}

TEST_F(FunctionListVisitor, KeysAndDescriptionsBecomeTexts) {
  ZOTJubDictionaryIndexVisitorFunctions visitor;
  ZOTJubDictionaryIndexElement e =
      Element("f@Real@Integer@@String", "<f N=\"M\" VA=\"Y\" Visible=\"N\"/>", "", {"P1", "P2"});
  visitor.visit(e);
  for (const char* malformed : {"f@Real", "@@Real", ""}) {
    ZOTJubDictionaryIndexElement bad = Element(malformed, "<f/>");
    visitor.visit(bad);
  }
  const ZOTListValZOTJubFunctionAsText& fcts = visitor.getFcts();
  ASSERT_EQ(fcts.Size(), 1);
  const ZOTJubFunctionAsText& f = fcts[1];
  EXPECT_EQ(f.getName(), "f");
  EXPECT_EQ(f.getReturnType(), "String");
  EXPECT_EQ(f.getArgumentTypes(), Texts({"Real", "Integer"}));
  EXPECT_EQ(f.getPackages(), Texts({"P1", "P2"}));
  EXPECT_EQ(f.getMethodType(), 1);
  EXPECT_EQ(f.hasVariableArgsNb(), 1);
  EXPECT_EQ(f.GetVisibility(), 0);
}

TEST_F(FunctionListVisitor, KindVisibilityAndVariableCountOfADescription) {
  struct Case {
    const char* description;
    int kind;
    int variable;
    int visible;
  } cases[] = {
      {"<f N=\"F\"/>", 0, 0, 1},
      {"<f N=\"M\"/>", 1, 0, 1},
      {"<f N=\"A\"/>", 2, 0, 1},
      {"<f N=\"O\"/>", 3, 0, 1},
      {"<f N=\"E\"/>", 4, 0, 1},
      {"<f N=\"S\"/>", 5, 0, 1},
      {"<f N=\"m\"/>", 0, 0, 1},
      {"<f N=\"MM\"/>", 0, 0, 1},
      {"<f Visible=\"N\"/>", 0, 0, 0},
      {"<f Visible=\"n\"/>", 0, 0, 1},
      {"<f Visible=\"No\"/>", 0, 0, 1},
      {"<f Visible=\"N\"><g Visible=\"Y\"/></f>", 0, 0, 1},
      {"<f VA=\"y\"/>", 0, 0, 1},
      {"<f VA=\"Y\"><g N=\"E\" F=\"x\"/></f>", 4, 1, 1},
      {"<f N=\"M\" VA=\"Y\" Visible=\"N\">", 0, 0, 1},   // does not parse: listed with the defaults
      {"", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    ZOTJubDictionaryIndexVisitorFunctions visitor;
    ZOTJubDictionaryIndexElement e = Element("f@@Real", c.description);
    visitor.visit(e);
    ASSERT_EQ(visitor.getFcts().Size(), 1);
    EXPECT_EQ(visitor.getFcts()[1].getMethodType(), c.kind);
    EXPECT_EQ(visitor.getFcts()[1].hasVariableArgsNb(), c.variable);
    EXPECT_EQ(visitor.getFcts()[1].GetVisibility(), c.visible);
  }
}

// Handed to the index visit: every element with a key, types included, without loading; the
// elements of libraries that are not installed are left out.
TEST_F(FunctionListVisitor, ListsTheIndexWithoutLoadingItsLibraries) {
  Declare("idxtwice@Real@@Real");
  Declare("gone@Real@@Real", "<f/>", "ZOTIndexTestNotInstalled");
  ASSERT_EQ(Types()->DeclareIndexElement(ZOTJubDictionaryIndexElement("IdxType@@Type:1", "<t/>", {}, kIndexLibrary,
                                                                      ZOTJubDictionaryIndex::TypeElement)),
            S_OK);
  ZOTJubDictionaryIndexVisitorFunctions visitor;
  EXPECT_EQ(Types()->VisitIndex(visitor), S_OK);
  EXPECT_EQ(Names(visitor.getFcts()), (std::vector<std::string>{"idxtwice", "IdxType"}));
  EXPECT_EQ(g_indexLibraryLoads, 0);
}

TEST_F(FunctionListVisitor, RemoveDuplicatesKeepsTheFirstOfEqualFunctions) {
  ZOTListValZOTJubFunctionAsText empty;
  EXPECT_EQ(empty.RemoveDuplicates(), 0);
  ZOTListValZOTJubFunctionAsText list;
  list.Append(Fct("a", {"Real"}, "P1"));
  list.Append(Fct("b"));
  list.Append(Fct("a", {"Real"}, "P2"));   // other packages: still equal
  list.Append(Fct("a", {"Integer"}));
  list.Append(Fct("a", {"Real"}, "P3"));
  list.Append(Fct("b"));
  list.Append(Fct("c"));
  EXPECT_EQ(list.RemoveDuplicates(), 3);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "a", "c"}));
  EXPECT_EQ(list[1].getPackages(), Texts({"P1"}));
  EXPECT_EQ(list[3].getArgumentTypes(), Texts({"Integer"}));
  EXPECT_EQ(list.RemoveDuplicates(), 0);
}

TEST_F(FunctionListVisitor, EqualityOfFunctionsAndOfLists) {
  // Functions: name, return type and argument types only.
  EXPECT_EQ(Fct("a", {"Real"}, "P1"), ZOTJubFunctionAsText("a", "Real", Texts({"Real"}), Texts({"Q"}), 5, 1, 0));
  EXPECT_NE(Fct("a", {"Real"}), Fct("a", {"Integer"}));
  EXPECT_NE(Fct("a"), ZOTJubFunctionAsText("a", "String", Texts({}), Texts({}), 0, 0, 1));
  EXPECT_NE(Fct("a"), Fct("b"));
  // Lists: position by position.
  ZOTListValZOTJubFunctionAsText ab, ba;
  ab.Append(Fct("a"));
  ab.Append(Fct("b"));
  ba.Append(Fct("b"));
  ba.Append(Fct("a"));
  EXPECT_FALSE(ab == ba);
  EXPECT_TRUE(ab != ba);
  ZOTListValZOTJubFunctionAsText copy(ab);
  EXPECT_TRUE(copy == ab);
  copy.RemovePosition(1);
  EXPECT_EQ(Names(copy), (std::vector<std::string>{"b"}));
  EXPECT_EQ(Names(ab), (std::vector<std::string>{"a", "b"}));   // copies are owned apart
  ba = ab;
  EXPECT_TRUE(ba == ab);
  const ZOTListValZOTJubFunctionAsText& same = ba;
  ba = same;
  EXPECT_EQ(Names(ba), (std::vector<std::string>{"a", "b"}));
  ba.RemoveAll(ZOTCollec::ReleaseAllocatedMemory);
  EXPECT_EQ(ba.Size(), 0);
  EXPECT_THROW(ba[1], ZOTErrorException);
  ZOTListValZOTJubFunctionAsText sized(4, 9);
  EXPECT_EQ(sized.Size(), 0);
}

}  // namespace
