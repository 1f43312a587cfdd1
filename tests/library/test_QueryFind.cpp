// Query and Find over the product structure and volatile instances: conditions, objects reached
// twice, types and conditions that do not compile, errors of the walk, the search up the
// owners, the evaluation trace, and what a call puts back on every way out.
#include "StructureFixture.h"

#include "ZOTIDynamicAttributes.h"
#include "ZOTJubFvar.h"
#include "ZOTJubObjectServices.h"
#include "ZOTJubStream.h"
#include "ZOTWibQueryVisitor.h"

#include <set>

using namespace zotlib;

namespace {

class QueryFind : public StructureTest {
protected:
  // The names of the objects of a list result.
  static std::string Names(const ZOTIJubParm_var& result) {
    const ZOTIList_var list(result && result->Value() ? result->Value()->AsObject() : nullptr);
    std::string out;
    for (int i = 1; list && i <= list->Size(); ++i) out += (i > 1 ? "," : "") + NameOf(list->Item(i));
    return out;
  }
  ZOTIJubParm_var Query(const ZOTBaseUnknown_var& object, const char* type, const char* condition,
                        std::string* key = nullptr) {
    ZOTIJubParm_var result = Unset(ZOTParmDictionary::ListType);
    ZOTListValZOTBaseUnknown_var args = Args({ObjectParm(object), Text(type), Text(condition)});
    const std::string raised = RaisedKey([&] { QueryObjectsMethod(&args, result, nullptr); });
    if (key) *key = raised;
    return result;
  }
  std::string Find(const ZOTBaseUnknown_var& object, const char* type, const char* condition, int down = -1) {
    ZOTIJubParm_var result = Factory()->CreateObjectParm(ZOTParmDictionary::FeatureType, "r", Of(root));
    ZOTListValZOTBaseUnknown_var args = Args({ObjectParm(object), Text(type), Text(condition)});
    if (down >= 0) args.Append(ZOTBaseUnknown_var(Bool(down == 1)));
    FindObjectMethod(&args, result, nullptr);
    return result->IsSet() ? NameOf(result->Value()->AsObject()) : "";
  }
};

TEST_F(QueryFind, QueryCollectsEachObjectOnce) {
  // Prd1Ref is reached through Prd1 and Prd2: its holes are listed once, where first met.
  EXPECT_EQ(Names(Query(Of(root), "Hole", "x.Diameter > 4mm")), "Hole.2,Hole.3");
  EXPECT_EQ(Names(Query(Of(root), "Hole", "")), "Hole.1,Hole.2,Hole.3");
  EXPECT_EQ(Names(Query(Of(root), "Slot", "")), "`Hole 4`");
  EXPECT_EQ(Names(Query(ZOTBaseUnknown_var(a), "VolatileInstance", "")), "B,C");
  EXPECT_EQ(Names(Query(Of(holes[0]), "Hole", "")), "");   // no components
}

TEST_F(QueryFind, ErrorsGiveTheEmptyResult) {
  std::string key;
  EXPECT_EQ(Names(Query(Of(root), "NoSuchType", "", &key)), "");
  EXPECT_EQ(key, "QueryError1");
  EXPECT_EQ(Names(Query(Of(root), "Hole", "x.Diameter >", &key)), "");
  EXPECT_EQ(key, "QueryError2");
  // The condition's own error, raised while the walk runs, becomes the walk's.
  Query(Of(root), "Hole", "x.Diameter / 0 > 1mm", &key);
  EXPECT_EQ(key, "QueryError");
  // Kept: the empty list and the empty value.
  ZOTIJubParm_var result = Unset(ZOTParmDictionary::ListType);
  ZOTListValZOTBaseUnknown_var args = Args({ObjectParm(Of(root)), Text("NoSuchType"), Text("")});
  EXPECT_EQ(KeptKey([&] { QueryObjectsMethod(&args, result, nullptr); }), "QueryError1");
  EXPECT_EQ(Names(result), "");
  EXPECT_EQ(KeptKey([&] { EXPECT_EQ(Find(Of(root), "NoSuchType", ""), ""); }), "FindError1");
}

TEST_F(QueryFind, FindDownAndUp) {
  EXPECT_EQ(Find(Of(root), "Hole", "x.Diameter > 4mm"), "Hole.2");   // down without Down
  EXPECT_EQ(Find(Of(root), "Hole", "x.Diameter > 9mm", 1), "");
  // Up the owners: never the object itself.
  EXPECT_EQ(Find(ZOTBaseUnknown_var(c), "VolatileInstance", "", 0), "B");
  ASSERT_EQ(ZOTIDynamicAttributes_var(a)->Add("Tag", ZOTIType_var(ZOTParmDictionary::IntegerType), nullptr, 0), S_OK);
  EXPECT_EQ(Find(ZOTBaseUnknown_var(c), "VolatileInstance", "x.HasAttribute(\"Tag\")", 0), "A");
  EXPECT_EQ(Find(ZOTBaseUnknown_var(a), "VolatileInstance", "", 0), "");
}

TEST_F(QueryFind, TheTraceWritesTwoLinesPerCandidate) {
  ZOTJubExprFactory::Current().EvaluationTrace(1);
  ZOTJubOstrStream trace;
  ZOTJubStream* previous = ZOTJubOStream::out.Redirect(&trace);
  Query(Of(root), "Hole", "x.Diameter > 4mm");
  ZOTJubOStream::out.Redirect(previous);
  ZOTJubExprFactory::Current().EvaluationTrace(0);
  const std::string& text = trace.bytes();
  EXPECT_NE(text.find(">> Execution of Query on object "), std::string::npos) << text;
  EXPECT_NE(text.find(" : OK \n"), std::string::npos) << text;
  EXPECT_NE(text.find(" : KO \n"), std::string::npos) << text;
  // Three holes, met twice (through Prd1 and Prd2), two lines each time.
  std::size_t lines = 0;
  for (std::size_t at = text.find(">> "); at != std::string::npos; at = text.find(">> ", at + 1)) ++lines;
  EXPECT_EQ(lines, 12u) << text;
}

TEST_F(QueryFind, TheContextIsPutBackOnEveryWayOut) {
  ZOTJubEvalContextSimple context;
  context.SetDebugDisabled(false);
  ZOTIJubParm_var result = Unset(ZOTParmDictionary::ListType);
  ZOTListValZOTBaseUnknown_var args = Args({ObjectParm(Of(root)), Text("Hole"), Text("x.Diameter / 0 > 1mm")});
  EXPECT_EQ(RaisedKey([&] { QueryObjectsMethod(&args, result, &context); }), "QueryError");
  EXPECT_FALSE(context.IsDebugDisabled());
  ZOTListValZOTBaseUnknown_var findArgs = Args({ObjectParm(Of(root)), Text("Hole"), Text("x.Diameter > 9mm")});
  EXPECT_EQ(RaisedKey([&] { FindObjectMethod(&findArgs, result, &context); }), "");
  EXPECT_EQ(context.GetOutputFvar(), nullptr);
}

TEST_F(QueryFind, ObjectsOfAProductTypeArePreparedAsTheyAreVisited) {
  // A type of the product structure (location 1): every object the walk meets is prepared
  // before its test; for any other type only the root of the walk is.
  const ZOTIJubType_var boltType =
      ZOTJubDescribedType::Declare("Bolt", nullptr, {{ZOTParmDictionary::LengthType, "Diameter", ""}});
  ZOTJubAsTypeImpl(boltType.get())->SetLocation(1);
  const ZOTModelObject_var bolt = ZOTMakeNew<ZOTModelObject>("Bolt.1", ZOTIType_var(boltType));
  part1->AddFeature(Of(bolt));
  EXPECT_EQ(ZOTJubTypeServices::GetLocation(ZOTIType_var(boltType)), 1);
  EXPECT_EQ(ZOTJubTypeServices::GetLocation(ZOTIType_var(holeType)), 0);
  EXPECT_EQ(ZOTJubTypeServices::GetLocation(nullptr), 0);
  ZOTIType_var pellucine;
  ZOTGlobalFunctions::GetTypeDictionary()->FindType("Pellucine", pellucine);
  EXPECT_EQ(ZOTJubTypeServices::GetLocation(pellucine), 1);

  struct Case {
    const char* type;
    const char* found;
    bool everyObjectPrepared;
  };
  const Case cases[] = {{"Bolt", "Bolt.1", true}, {"Hole", "Hole.1,Hole.2,Hole.3", false}};
  for (const Case& c : cases) {
    ZOTProductStructure::ResetForTests();
    EXPECT_EQ(Names(Query(Of(root), c.type, "")), c.found) << c.type;
    std::set<const ZOTBaseUnknown*> prepared;
    for (const ZOTBaseUnknown_var& object : ZOTProductStructure::Prepared()) prepared.insert(Impl(object));
    EXPECT_TRUE(prepared.count(Impl(Of(root)))) << c.type;
    for (const ZOTBaseUnknown_var& visited : {Of(prd1), Of(prd1Ref), Of(rep1), Of(rep1Ref), Of(part1), Of(holes[1]),
                                              Of(bolt)})
      EXPECT_EQ(prepared.count(Impl(visited)) == 1, c.everyObjectPrepared) << c.type << " " << NameOf(visited);
  }
}

TEST_F(QueryFind, InAProgram) {
  ZOTIJubParm_var start = ObjectParm(Of(root));
  ZOTIJubParm_var count = Unset(ZOTParmDictionary::IntegerType);
  RunProgram("(s : #In Feature, n : #Out #Integer) : #Void",
             "let holes(List)\nlet h(Hole)\nholes = s->Query(\"Hole\", \"x.Diameter > 4mm\")\nn = holes->Size()\n"
             "for h inside holes {\nh->Depth = 12mm\n}",
             {start, count});
  EXPECT_EQ(count->Value()->AsInteger(), 2);
  EXPECT_FALSE(holes[0]->Attribute("Depth")->IsSet());
  EXPECT_DOUBLE_EQ(holes[1]->Attribute("Depth")->Value()->AsReal(), 0.012);
  EXPECT_DOUBLE_EQ(holes[2]->Attribute("Depth")->Value()->AsReal(), 0.012);
}

}  // namespace
