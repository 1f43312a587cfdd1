// The attribute built-ins on the product structure and on volatile instances: the readers' type
// tests and errors, the writers' refusals, dynamic attributes made and removed, the right to
// modify, the technological representation of a reference, and the listing of names.
#include "StructureFixture.h"

#include "ZOTWibAttributeFunctions.h"
#include "ZOTJubHostInstance.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWIBError.h"

using namespace zotlib;

namespace {

// Exercises functions that read, write, create, remove and list attributes, by calling them
// directly rather than through a parsed program. Run packs the arguments into a list, calls the
// function inside an error-keeping scope and copies the kept errors into Raised records, with Key
// reducing them to the first key. A returned value comes back through the result parameter the
// caller passes, while the effect of a write is read from the object itself through Attr or the
// fixture's handles. The order of calls inside a test matters, since later checks rely on what
// earlier writes left. The last two tests check event declaration and the message catalogs.
struct Raised {
  std::string key;
  std::vector<std::string> params;
};

// StructureTest::SetUp rebuilds the structure before each test, so a test may change Part1, the
// holes or the instances A, B and C without the next one seeing it.
class AttributeBuiltins : public StructureTest {
protected:
  // Calls fn in a kept-errors scope: the errors it raised, in order.
  std::vector<Raised> Run(BuiltinEvaluationFunction fn, std::initializer_list<ZOTIJubParm_var> parms,
                          const ZOTIJubParm_var& result = nullptr, const ZOTJubEvalContext* context = nullptr) {
    ZOTListValZOTBaseUnknown_var args = Args(parms);
    ZOTJubEvalContextSimple fresh;
    ZOTGoxErrorScope scope;
    fn(&args, result ? result : Unset(ZOTParmDictionary::VoidType), context ? context : &fresh);
    // The keys and parameters are copied as plain strings while the scope is still open, so the
    // caller's records do not depend on the errors the scope keeps.
    std::vector<Raised> raised;
    for (const ZOTWIBError_var& e : scope.Manager()->KeptErrors()) {
      Raised r{e->GetKey().str(), {}};
      for (const ZOTUnicodeString& p : e->GetParameters()) r.params.push_back(p.ConvertToUTF8());
      raised.push_back(r);
    }
    return raised;
  }
  // An empty answer means that no error was kept, which is how the tests below express success.
  // Errors after the first are not seen here and need the whole vector.
  static std::string Key(const std::vector<Raised>& raised) { return raised.empty() ? "" : raised.front().key; }
  ZOTIJubParm_var Attr(const ZOTBaseUnknown_var& object, const char* name) {
    return ZOTJubValueServices::FindAttributeValue(object, name, 0);
  }
};

TEST_F(AttributeBuiltins, ReadersTestTheAttributesType) {
  ZOTIJubParm_var integer = Unset(ZOTParmDictionary::IntegerType);
  // The Integer reader accepts a Real attribute: Mass is 2.5, no error is kept and the result
  // holds 2.
  EXPECT_EQ(Key(Run(GetAttributeIntegerMethod, {ObjectParm(Of(part1)), Text("Mass")}, integer)), "");
  EXPECT_EQ(integer->Value()->AsInteger(), 2);
  ZOTIJubParm_var real = Unset(ZOTParmDictionary::RealType);
  Run(GetAttributeRealMethod, {ObjectParm(Of(part1)), Text("Mass")}, real);
  EXPECT_DOUBLE_EQ(real->Value()->AsReal(), 2.5);

  // Only the Boolean type itself reads as a Boolean; the result of the last call does not stay.
  const ZOTIJubType_var flag = ZOTJubVolatileType::Create("Flag", ZOTParmDictionary::BooleanType, "Flag", ZOTJub::False);
  // Flag is derived from Boolean and the attribute holds a true value, so the refusal below can
  // come only from its type, not from a missing value.
  part1->AddParameter(flag, "Checked")->Valuate(ZOTJub::True);
  // Set to true beforehand, so that the final check can tell a reader that clears its result from
  // one that leaves it untouched.
  ZOTIJubParm_var boolean = Bool(true);
  const std::vector<Raised> bad = Run(GetAttributeBooleanMethod, {ObjectParm(Of(part1)), Text("Checked")}, boolean);
  // This has to be an ASSERT: with no error kept, bad is empty and the indexing on the next lines
  // would be out of range. The same pattern guards the other tests.
  ASSERT_EQ(Key(bad), "ReadAttributeBadKind");
  EXPECT_EQ(bad[0].params[0], "Checked");
  EXPECT_EQ(bad[0].params[1], "Part1");
  EXPECT_FALSE(boolean->IsSet());

  ZOTIJubParm_var text = Text("old");
  const std::vector<Raised> missing = Run(GetAttributeStringMethod, {ObjectParm(Of(part1)), Text("Nope")}, text);
  ASSERT_EQ(Key(missing), "InexistingAttribute");
  // The parameters are the attribute's name, then the name of the object searched.
  EXPECT_EQ(missing[0].params, (std::vector<std::string>{"Nope", "Part1"}));
  EXPECT_FALSE(text->IsSet());
}

TEST_F(AttributeBuiltins, WritersRefuse) {
  const std::vector<Raised> driven = Run(SetAttributeRealMethod, {ObjectParm(Of(part1)), Text("Driven"), Real(9)});
  ASSERT_EQ(Key(driven), "SetValueOnParmWithFormula");
  // The second parameter names the relation driving the attribute, not the object that owns it.
  EXPECT_EQ(driven[0].params, (std::vector<std::string>{"Driven", "R1"}));
  // The local vector driven hides the fixture's member of the same name, hence this->. The value
  // is still the 1.0 given by the fixture, not the 9 of the refused write.
  EXPECT_DOUBLE_EQ(this->driven->Value()->AsReal(), 1.0);

  // The fixture gives Code a value first and then read-only user access. The types match here, so
  // access is the only ground for refusal.
  EXPECT_EQ(Key(Run(SetAttributeStringMethod, {ObjectParm(Of(part1)), Text("Code"), Text("X")})), "ReadOnlyAttribute");
  const std::vector<Raised> kind = Run(SetAttributeStringMethod, {ObjectParm(Of(holes[1])), Text("Depth"), Text("deep")});
  ASSERT_EQ(Key(kind), "WriteAttributeBadKind");
  // The order is attribute, object, the attribute's own type, then the type of the value offered.
  EXPECT_EQ(kind[0].params, (std::vector<std::string>{"Depth", "Hole.2", "Length", "String"}));

  // A host object without dynamic attributes cannot take a new one, nor lose one.
  EXPECT_EQ(Key(Run(SetAttributeRealMethod, {ObjectParm(Of(holes[1])), Text("W"), Real(1)})), "UnableCreate");
  const std::vector<Raised> removed = Run(RemoveAttributeMethod, {ObjectParm(Of(holes[1])), Text("Depth")});
  ASSERT_EQ(Key(removed), "RemoveAttribute");
  EXPECT_EQ(removed[0].params, (std::vector<std::string>{"Depth", "empty"}));
}

// A host object that refuses every write of its own.
class Guarded : public ZOTJubHostInstance {
public:
  using ZOTJubHostInstance::ZOTJubHostInstance;
  // Fails without storing anything, so a value that still changed would have to come from a writer
  // going round the object to its attribute.
  HRESULT SetValue(const ZOTUnicodeString&, const ZOTIValue_var&) override { return E_ACCESSDENIED; }
};

TEST_F(AttributeBuiltins, AWriteTheObjectDeniesIsNotForcedIntoItsAttribute) {
  const ZOTVar<Guarded> guarded = ZOTMakeNew<Guarded>("G", ZOTIType_var(holeType));
  const ZOTBaseUnknown_var object(static_cast<ZOTIInstance*>(guarded.get()));
  // Valuating the attribute directly does not go through the object's SetValue, which is how it
  // gets a starting value despite the refusal.
  guarded->Attribute("Depth")->Valuate(0.002);
  const std::vector<Raised> denied =
      Run(SetAttributeDimensionMethod, {ObjectParm(object), Text("Depth"), Real(0.012), Text("Length")});
  ASSERT_EQ(Key(denied), "ReadOnlyAttribute");
  EXPECT_EQ(denied[0].params, (std::vector<std::string>{"Depth", "G"}));
  // Still the starting 0.002; 0.012 here would mean that the writer had fallen back on the
  // attribute after the object's denial.
  EXPECT_DOUBLE_EQ(guarded->Attribute("Depth")->Value()->AsReal(), 0.002);
}

TEST_F(AttributeBuiltins, SetAttributeDimension) {
  EXPECT_EQ(Key(Run(SetAttributeDimensionMethod, {ObjectParm(Of(holes[1])), Text("Depth"), Real(0.012), Text("Length")})),
            "");
  EXPECT_DOUBLE_EQ(Attr(Of(holes[1]), "Depth")->Value()->AsReal(), 0.012);
  // The number is stored in metres and shown in millimetres: 0.012 becomes 12mm.
  EXPECT_EQ(Attr(Of(holes[1]), "Depth")->Show(), "12mm");
  const std::vector<Raised> unknown =
      Run(SetAttributeDimensionMethod, {ObjectParm(Of(holes[1])), Text("Depth"), Real(1), Text("Lenght")});
  // The misspelt type name is deliberate, and the error's only parameter repeats it as given.
  ASSERT_EQ(Key(unknown), "SetAttributeDimension");
  EXPECT_EQ(unknown[0].params, (std::vector<std::string>{"Lenght"}));
  // Three arguments: nothing happens.
  EXPECT_EQ(Key(Run(SetAttributeDimensionMethod, {ObjectParm(Of(holes[1])), Text("Depth"), Real(5)})), "");
  // The 0.012 of the first call has survived both the unknown type, which offered 1, and the short
  // call, which offered 5.
  EXPECT_DOUBLE_EQ(Attr(Of(holes[1]), "Depth")->Value()->AsReal(), 0.012);
}

TEST_F(AttributeBuiltins, DynamicAttributesOfAVolatileInstance) {
  const ZOTIJubParm_var object = ObjectParm(ZOTBaseUnknown_var(a));
  // Writing a name the instance lacks creates the attribute, whereas the same writer answers
  // UnableCreate for a hole.
  EXPECT_EQ(Key(Run(SetAttributeRealMethod, {object, Text("W"), Real(1.5)})), "");
  ZOTIJubParm_var has = Unset(ZOTParmDictionary::BooleanType);
  Run(HasAttributeMethod, {object, Text("W")}, has);
  EXPECT_EQ(has->Value()->AsBoolean(), ZOTJub::True);
  ZOTIJubParm_var type = Unset(ZOTParmDictionary::StringType);
  Run(AttributeTypeMethod, {object, Text("W")}, type);
  EXPECT_EQ(type->Show(), "Real");
  // The parameter still holds Real from the previous call, so the empty text shows that an unknown
  // attribute overwrites the result and does not merely skip it.
  Run(AttributeTypeMethod, {object, Text("Nope")}, type);
  EXPECT_EQ(type->Show(), "");
  EXPECT_EQ(Key(Run(RemoveAttributeMethod, {object, Text("W")})), "");
  Run(HasAttributeMethod, {object, Text("W")}, has);
  EXPECT_EQ(has->Value()->AsBoolean(), ZOTJub::False);
}

TEST_F(AttributeBuiltins, SetAttributeObject) {
  const ZOTIJubParm_var object = ObjectParm(ZOTBaseUnknown_var(a));
  EXPECT_EQ(Key(Run(SetAttributeObjectMethod, {object, Text("O"), ObjectParm(Of(holes[1]))})), "");
  const ZOTIJubParm_var held = Attr(ZOTBaseUnknown_var(a), "O");
  ASSERT_TRUE(held);
  // Implementations are compared, not handles, because the two handles may reach the same object
  // through different interfaces.
  EXPECT_EQ(Impl(held->Value()->AsObject()), Impl(Of(holes[1])));
  // Written again: the same attribute takes the new object.
  Run(SetAttributeObjectMethod, {object, Text("O"), ObjectParm(Of(holes[2]))});
  EXPECT_EQ(Impl(Attr(ZOTBaseUnknown_var(a), "O")->Value()->AsObject()), Impl(Of(holes[2])));
}

TEST_F(AttributeBuiltins, TheRightToModify) {
  // A context that prevents modifications refuses the write on a host object; an unprotected
  // volatile instance is written all the same.
  ZOTJubEvalContextSimple preventing(1);
  const std::vector<Raised> refused =
      Run(SetAttributeDimensionMethod, {ObjectParm(Of(holes[0])), Text("Depth"), Real(0.001), Text("Length")}, nullptr,
          &preventing);
  ASSERT_EQ(Key(refused), "ObjectModificationInfringement");
  // The object comes first here and the attribute second, the reverse of ReadOnlyAttribute.
  EXPECT_EQ(refused[0].params, (std::vector<std::string>{"Hole.1", "Depth"}));
  // The fixture values only the Diameter of a hole, so a Depth that is still unset proves that
  // nothing was written.
  EXPECT_FALSE(Attr(Of(holes[0]), "Depth")->IsSet());
  EXPECT_EQ(Key(Run(SetAttributeRealMethod, {ObjectParm(ZOTBaseUnknown_var(a)), Text("W"), Real(2)}, nullptr, &preventing)),
            "");
  EXPECT_DOUBLE_EQ(Attr(ZOTBaseUnknown_var(a), "W")->Value()->AsReal(), 2.0);
}

TEST_F(AttributeBuiltins, AReferenceKeepsItsAttributesOnItsTechnologicalRepresentation) {
  // Must come before the first write: it shows that Prd1Ref starts without such a representation,
  // although it already holds Rep1, so the one found afterwards is the write's doing.
  EXPECT_FALSE(ZOTJubExprServices::FindTechnoRepUnderCurrentObject(Of(prd1Ref), 0));
  EXPECT_EQ(Key(Run(SetAttributeRealMethod, {ObjectParm(Of(prd1Ref)), Text("Weight"), Real(3.0)})), "");
  const ZOTBaseUnknown_var techno = ZOTJubExprServices::FindTechnoRepUnderCurrentObject(Of(prd1Ref), 0);
  ASSERT_TRUE(techno);
  EXPECT_TRUE(ZOTJubExprServices::IsATechnoRep(techno));
  ZOTIJubParm_var weight = Unset(ZOTParmDictionary::RealType);
  EXPECT_EQ(Key(Run(GetAttributeRealMethod, {ObjectParm(Of(prd1Ref)), Text("Weight")}, weight)), "");
  EXPECT_DOUBLE_EQ(weight->Value()->AsReal(), 3.0);
  // Written again: the same representation, the same attribute.
  Run(SetAttributeRealMethod, {ObjectParm(Of(prd1Ref)), Text("Weight"), Real(4.0)});
  // The result still holds 3.0 from the earlier read, so 4.0 shows both that the write took effect
  // and that the reader replaced the old value.
  Run(GetAttributeRealMethod, {ObjectParm(Of(prd1Ref)), Text("Weight")}, weight);
  EXPECT_DOUBLE_EQ(weight->Value()->AsReal(), 4.0);
  EXPECT_EQ(Impl(ZOTJubExprServices::FindTechnoRepUnderCurrentObject(Of(prd1Ref), 1)), Impl(techno));
}

TEST_F(AttributeBuiltins, ListAttributeNames) {
  const ZOTBaseUnknown_var v(ZOTJubExprServices::CreateInternalVolatileInstance("V", nullptr, 0));
  Run(SetAttributeRealMethod, {ObjectParm(v), Text("W"), Real(1)});
  Run(SetAttributeStringMethod, {ObjectParm(v), Text("S"), Text("s")});
  Run(SetAttributeDimensionMethod, {ObjectParm(v), Text("L"), Real(0.5), Text("Length")});
  auto names = [&](const ZOTBaseUnknown_var& object, const char* filter, bool dynamicOnly, std::string* key = nullptr) {
    ZOTIJubParm_var result = Unset(ZOTParmDictionary::ListType);
    const std::vector<Raised> raised =
        Run(ListAttributeNamesMethod, {ObjectParm(object), Text(filter), Bool(dynamicOnly)}, result);
    if (key) *key = Key(raised);
    std::string out;
    // A result without a value gives a null list, which the loop condition turns into an empty
    // text rather than a null access.
    const ZOTIList_var list(result->Value() ? result->Value()->AsObject() : nullptr);
    // List items are numbered from 1, and each one is a parameter whose shown text is an attribute
    // name.
    for (int i = 1; list && i <= list->Size(); ++i) out += (i > 1 ? "," : "") + ZOTIJubParm_var(list->Item(i))->Show().ConvertToUTF8();
    return out;
  };
  // Names come in the order the attributes were created, so reordering the three writes above
  // changes the expected text.
  EXPECT_EQ(names(v, "", false), "W,S,L");
  EXPECT_EQ(names(v, "", true), "W,S,L");
  // The filter also accepts types below the one named: L is a Length and counts as a Real, while
  // the String S is left out.
  EXPECT_EQ(names(v, "Real", false), "W,L");
  EXPECT_EQ(names(v, "Length", true), "L");
  EXPECT_EQ(names(Of(holes[0]), "", false), "");   // no description of its own
  std::string key;
  EXPECT_EQ(names(v, "NoSuchType", false, &key), "");
  EXPECT_EQ(key, "ListAttributesError1");
}

TEST_F(AttributeBuiltins, EventsNeedMatchingNamesAndKnownTypes) {
  ZOTListValZOTUnicodeString two, one, unknown;
  two.Append("a");
  two.Append("b");
  one.Append("Real");
  unknown.Append("NoSuchType");
  ZOTListValZOTUnicodeString single;
  single.Append("a");
  // Two names against one type. Each refused call breaks a single condition: the counts here, then
  // the type, then the event's name.
  EXPECT_EQ(ZOTJubExprServices::CreateEventW("Ev", two, one), E_INVALIDARG);
  EXPECT_EQ(ZOTJubExprServices::CreateEventW("Ev", single, unknown), E_INVALIDARG);
  EXPECT_EQ(ZOTJubExprServices::CreateEventW("", single, one), E_INVALIDARG);
  EXPECT_EQ(ZOTJubExprServices::CreateEventWithReturnValue("Ev", single, one), S_OK);
  // Without this flag the test would pass when the loop never meets the event, since the size
  // check would simply not run.
  bool declared = false;
  for (const ZOTBaseUnknown_var& s : ZOTGlobalFunctions::GetTypeDictionary()->ListSignaturesOfPackage("ZOTPackageEvents")) {
    const ZOTIJubSignature_var event(s);
    if (!event || event->Name() != "Ev") continue;
    declared = true;
    // One argument was declared, yet the prototype of an event with a return value counts two
    // entries.
    EXPECT_EQ(event->PrototypeSize(), 2);
  }
  EXPECT_TRUE(declared);
}

}  // namespace

namespace {

TEST(AttributeCatalogs, EveryKeyRaisedHasAText) {
  // The keys are listed by hand and split by the catalog holding their text, so a newly raised key
  // is covered only once it is added to the right list.
  const char* const gox[] = {"InexistingAttribute", "ReadAttributeBadKind", "SetValueOnParmWithFormula",
                             "ReadOnlyAttribute", "WriteAttributeBadKind"};
  const char* const wib[] = {"ObjectModificationInfringement", "UnableCreate", "SetAttributeDimension", "RemoveAttribute",
                             "ListAttributesError1", "QueryError", "QueryError1", "QueryError2", "FindError",
                             "FindError1", "FindError2", "AccessError", "AccessResourceBadType"};
  // Four parameters are supplied because WriteAttributeBadKind carries four: attribute, object and
  // the two types.
  for (const char* key : gox)
    EXPECT_FALSE(ZOTMsgCatalog::BuildMessage("ZOTGoxEvaluationErrors", key, {"a", "b", "c", "d"}, "").IsEmpty()) << key;
  for (const char* key : wib)
    EXPECT_FALSE(ZOTMsgCatalog::BuildMessage("ZOTWibEvaluationErrors", key, {"a", "b"}, "").IsEmpty()) << key;
}

}  // namespace
