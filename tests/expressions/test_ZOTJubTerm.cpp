// The term base: debuggable flag, line rule, names, defaults and Clean.
#include "ZOTJubExprTestSupport.h"
#include "ZOTIJubEvalTerm.h"
#include "ZOTJubObject.h"
#include "ZOTJubType.h"
#include "ZOTJubValueServices.h"

#include "ZOTFillDictionary.h"
#include "ZOTJubRegistration.h"

namespace {

// The last parameter is handed to TestTerm; the Clean test sets it for the terms that are given
// sub-terms of their own.
ZOTVar<TestTerm> MakeTerm(const ZOTIJubType_var& type, const char* name, bool withSubTerms = false) {
  return ZOTMakeNew<TestTerm>(type, ZOTUnicodeString(name), withSubTerms);
}

TEST(JubTerm, DebuggableUnlessDeclarationOrClause) {
  struct Case { ZOTIJubType_var type; const char* name; int debuggable; };
  // Two things hide a term: the exact name let, where case counts, or a type whose whole name is
  // ClauseType, whatever the term is called. A null type is allowed and leaves the term
  // debuggable.
  const Case cases[] = {
      {ZOTJubContext::ExprType, "let", 0},
      {ZOTJubContext::ClauseType, "block", 0},
      {ZOTJubContext::ClauseType, "", 0},
      {ZOTJubContext::ExprType, "Let", 1},
      {ZOTJubContext::ExprType, "f", 1},
      {ZOTJubContext::FormalVarType, "x", 1},
      {nullptr, "x", 1},
      // The name decides, not the dictionary entry: a type of its own named so hides too.
      {ZOTJubVolatileType::Create("ClauseType", ZOTJubContext::ExprType, "", ZOTJub::False), "c", 0},
      {ZOTJubVolatileType::Create("ClauseTypes", ZOTJubContext::ExprType, "", ZOTJub::False), "c", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeTerm(c.type, c.name)->IsDebugable(), c.debuggable) << c.name;
}

TEST(JubTerm, KeepsTheFirstCompleteLineRange) {
  auto t = MakeTerm(ZOTJubContext::ExprType, "f");
  EXPECT_EQ(t->GetStartLineno(), -1);
  EXPECT_EQ(t->GetLineno(), -1);
  // The pair is first line then last line. A last line before the first is raised to it, so (5, 3)
  // is stored as 5 and 5.
  t->SetLineno(5, 3);
  EXPECT_EQ(t->GetStartLineno(), 5);
  EXPECT_EQ(t->GetLineno(), 5);   // never before the first line
  // Both ends are known by now, so the range is fixed and this call changes nothing.
  t->SetLineno(7, 9);
  EXPECT_EQ(t->GetStartLineno(), 5);
  EXPECT_EQ(t->GetLineno(), 5);

  auto u = MakeTerm(ZOTJubContext::ExprType, "g");
  u->SetLineno(4);
  EXPECT_EQ(u->GetLineno(), 4);
  // The form with one argument fills in the last line only. The start stays at -1, which marks the
  // range as incomplete.
  EXPECT_EQ(u->GetStartLineno(), -1);
  u->SetLineno(6);
  // A second single line does not move the first one, even though the range is still open.
  EXPECT_EQ(u->GetLineno(), 4);
  // The range is not complete yet: the pair call still sets both.
  u->SetLineno(2, 8);
  EXPECT_EQ(u->GetStartLineno(), 2);
  EXPECT_EQ(u->GetLineno(), 8);
}

TEST(JubTerm, NamesIdentificationAndShow) {
  auto t = MakeTerm(ZOTJubContext::FormalVarType, "");
  EXPECT_FALSE(t->IsNamed());
  t->Rename("x");
  EXPECT_TRUE(t->IsNamed());
  // Identify is the text of IdtType, a blank and the name.
  EXPECT_EQ(t->Identify(), ZOTUnicodeString("<FormalVarType> x"));
  EXPECT_EQ(t->IdtType(), ZOTUnicodeString("<FormalVarType>"));
  EXPECT_EQ(t->Show(), ZOTUnicodeString("gen(x)"));
  t->SetType(ZOTJubContext::ExprType);
  // The type is read when the text is asked for, so SetType shows up at once and the name is kept.
  EXPECT_EQ(t->Identify(), ZOTUnicodeString("<ExprType> x"));
}

TEST(JubTerm, DefaultsAreHarmless) {
  auto t = MakeTerm(ZOTJubContext::ExprType, "f");
  EXPECT_EQ(t->Layers(), 0);
  EXPECT_EQ(t->CurrentLayer(), 0);
  // These calls return nothing to compare. The test relies on them raising nothing on a term that
  // has no layers, and Eval must also accept a null argument.
  t->NewLayer(1);
  t->SelectLayer(1);
  t->RemoveLayer(1);
  t->DeleteLayers();
  t->Clear();
  t->Eval(nullptr);
  EXPECT_TRUE(t->IsRunnable());
  EXPECT_TRUE(t->CheckMagnitude(nullptr));
  EXPECT_EQ(t->FormalVars(), nullptr);
  EXPECT_EQ(t->Interface(), nullptr);
  EXPECT_EQ(t->LocalVars(), nullptr);
  EXPECT_EQ(t->Signature().get(), nullptr);
  ZOTJub::Boolean ok = ZOTJub::False;
  EXPECT_EQ(t->ParseSubExpression(ok), S_OK);
  // With no signature to supply a check, the sub-expression counts as accepted; ok starts out
  // false to prove that it is written.
  EXPECT_TRUE(ok);
}

TEST(JubTerm, SubTermOperationsRaiseInvalidTypeOnAPlainTerm) {
  auto t = MakeTerm(ZOTJubContext::ExprType, "f");
  // Each call is stored and made later inside CatchRaised, because making it while the table is
  // built would raise outside the catch. The lambdas hold t by reference, so the table must not
  // outlive it.
  struct Case { std::function<void()> call; int line; };
  const Case cases[] = {
      {[&] { t->GetSubExpr(0); }, 116},
      {[&] { t->AddSubExpr(ZOTIJubTerm_var(t.get())); }, 122},
      {[&] { t->EvalSubTerm(0, nullptr); }, 145},
      {[&] { t->SetResult(nullptr); }, 150},
  };
  for (const Case& c : cases) {
    RaisedAt r = CatchRaised(c.call);
    EXPECT_EQ(r.kind, ZOTJubRaisedException::InvalidType);
    EXPECT_EQ(r.file, "ZOTJubTerm");
    // Each operation reports its own number, so the four refusals can be told apart although kind
    // and file are the same.
    EXPECT_EQ(r.line, c.line);
  }
  EXPECT_EQ(t->GetLineno(), -1);   // the term is unchanged
}

TEST(JubTerm, CleanReachesEverySubTermOnce) {
  auto root = MakeTerm(ZOTJubContext::ExprType, "root", true);
  auto a = MakeTerm(ZOTJubContext::ExprType, "a", true);
  auto b = MakeTerm(ZOTJubContext::ExprType, "b");
  auto leaf = MakeTerm(ZOTJubContext::FormalVarType, "x");
  // The leaf sits two levels below the root, so it is reached only if Clean goes on from a to its
  // own sub-terms.
  a->subTerms.Append(ZOTIJubTerm_var(leaf.get()));
  root->subTerms.Append(ZOTIJubTerm_var(a.get()));
  // A null entry between two real ones must be skipped without ending the walk, otherwise b would
  // not be cleaned.
  root->subTerms.Append(nullptr);
  root->subTerms.Append(ZOTIJubTerm_var(b.get()));
  root->Clean();
  // The count would be 2 if a term were cleaned both by itself and by its parent.
  EXPECT_EQ(root->cleaned, 1);
  EXPECT_EQ(a->cleaned, 1);
  EXPECT_EQ(b->cleaned, 1);
  EXPECT_EQ(leaf->cleaned, 1);
}

TEST(JubTerm, AnswersItsInterfaceAndClassTests) {
  auto t = MakeTerm(ZOTJubContext::ExprType, "f");
  // The cast to the base interface hides the real type, so the handle has to find the term
  // interface by asking the object.
  ZOTIJubTerm_var asTerm(static_cast<ZOTBaseUnknown*>(t.get()));
  EXPECT_EQ(asTerm.get(), static_cast<ZOTIJubTerm*>(t.get()));
  EXPECT_TRUE(t->IsAKindOf("ZOTJubTerm"));
  EXPECT_TRUE(t->IsAKindOf("ZOTIJubTerm"));
  EXPECT_FALSE(t->IsAKindOf("ZOTJubObject"));
}

TEST(JubEvalTerm, InterfaceIsEnteredUnderItsIdentifier) {
  // Registration comes first so that the dictionary lookup below does not depend on which tests
  // ran before.
  ZOTJubRegisterLibrary();
  const ZOTMetaClass* meta = ZOTIJubEvalTerm::MetaObject();
  EXPECT_STREQ(meta->GetName(), "ZOTIJubEvalTerm");
  EXPECT_STREQ(meta->GetModuleName(), "ZOTFormulary");
  EXPECT_STREQ(ZOTFillDictionary::FindInterfaceName(IID_ZOTIJubEvalTerm), "ZOTIJubEvalTerm");
  // The identifier is written out in full a second time, so a change to its definition fails here.
  const ZOTIID expected = {0x7DF57F80, 0x47D4, 0x0000, {0x02, 0x80, 0x02, 0x0A, 0x5C, 0x00, 0x00, 0x00}};
  EXPECT_TRUE(ZOTIJubEvalTerm::ClassIID() == expected);
}

// An object of the model with a given type.
class TypedObject : public ZOTJubObject {
public:
  explicit TypedObject(const ZOTIJubType_var& type) : type_(type) {}
  // Type is the one answer the class supplies; the tests on predefined types below work from it.
  ZOTIJubType_var Type() override { return type_; }
private:
  ZOTIJubType_var type_;
};

TEST(JubObject, PredefinedTypeTestsCompareHandlesNotKinds) {
  auto integer = ZOTMakeNew<TypedObject>(ZOTParmDictionary::IntegerType);
  EXPECT_TRUE(integer->IsaInteger());
  EXPECT_FALSE(integer->IsaBoolean());
  EXPECT_FALSE(integer->IsaString());
  EXPECT_TRUE(integer->IsaKindOf(ZOTParmDictionary::RealType));
  // Isa wants the very type, while IsaKindOf also accepts an ancestor: Integer is a kind of Real
  // but is not Real.
  EXPECT_FALSE(integer->Isa(ZOTParmDictionary::RealType));
  // A type that is only a kind of Boolean is not the Boolean type.
  auto sub = ZOTMakeNew<ZOTJubTypeImpl>("MyBoolean", "MyBoolean",
                                        ZOTJubAsTypeImpl(ZOTParmDictionary::BooleanType.get()), ZOTJubValueKind::Boolean);
  auto derived = ZOTMakeNew<TypedObject>(ZOTIJubType_var(sub.get()));
  EXPECT_TRUE(derived->IsaKindOf(ZOTParmDictionary::BooleanType));
  // IsaBoolean follows the strict rule of Isa, so a derived type fails it even though its value
  // kind is Boolean.
  EXPECT_FALSE(derived->IsaBoolean());
  EXPECT_FALSE(derived->IsNamed());
  EXPECT_EQ(derived->Show(), ZOTUnicodeString());
  // An object without a name of its own shows an empty text and refuses to be renamed, where a
  // term accepts it.
  RaisedAt r = CatchRaised([&] { derived->Rename("x"); });
  EXPECT_EQ(r.kind, ZOTJubRaisedException::InvalidType);
  EXPECT_EQ(r.file, "ZOTJubObject");
  EXPECT_EQ(r.line, 54);
}

TEST(JubExprComponent, NullTypeRaisesNullPointer) {
  // The type is checked during construction, unlike for TestTerm above, which is made with a null
  // type in one of the debuggable cases.
  RaisedAt r = CatchRaised([] { ZOTMakeNew<ZOTJubExprComponent>(nullptr, ZOTUnicodeString("x")); });
  EXPECT_EQ(r.kind, ZOTJubRaisedException::NullPtrAccess);
  EXPECT_EQ(r.file, "ZOTJubExprComponent");
  EXPECT_EQ(r.line, 33);
  auto c = ZOTMakeNew<ZOTJubExprComponent>(ZOTParmDictionary::RealType, ZOTUnicodeString("x"));
  EXPECT_EQ(c->Identify(), ZOTUnicodeString("<Real> x"));
  c->Rename("y");
  // For a plain component Show is just the current name, without the type that Identify puts in
  // front.
  EXPECT_EQ(c->Show(), ZOTUnicodeString("y"));
}

}  // namespace
