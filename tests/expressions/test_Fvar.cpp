// Formal variables: value layers, modes, texts, Assign and Clear; the expression factory's
// parameters and trace switches.
#include "../function/EvaluatorTestSupport.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTIList.h"
#include "ZOTJubArg.h"
#include "ZOTJubParm.h"
#include "ZOTJubRaiseExc.h"

#include <functional>

using namespace zot_eval_test;

namespace {

ZOTIJubArg_var Arg(const char* name, ZOTIJubArg::Mode mode, const ZOTIJubType_var& type = Integer()) {
  return Factory().CreateArg(type, name, mode);
}

ZOTIJubType_var Real() { return ZOTParmDictionary::RealType; }

ZOTIJubParm_var IntParm(int value) {
  ZOTIJubParm_var p = Factory().CreateParm(Integer(), "p", 0);
  p->Valuate(value);
  return p;
}

TEST(Fvar, LayersStackAndKeepOneValueEach) {
  ZOTIJubFvar_var x = Factory().CreateFormalVar(Arg("x", ZOTIJubArg::In), 1, "x");
  EXPECT_EQ(x->Layers(), 1);
  EXPECT_EQ(x->CurrentLayer(), 0);
  x->Valuate(ZOTJubUsrFactory::Current()->Bind(10));

  struct Step { const char* op; int n; int layers; int current; };
  const Step steps[] = {
      {"new", 1, 2, 1}, {"new", 1, 2, 1},       // a second NewLayer of the current layer does nothing
      {"new", 2, 3, 2}, {"remove", 1, 3, 2},    // 1 is not the current layer
      {"remove", 2, 2, 1}, {"remove", 0, 2, 1}, // layer 0 is never removed
      {"remove", 1, 1, 0}, {"remove", 0, 1, 0},
  };
  for (const Step& s : steps) {
    if (std::string(s.op) == "new") x->NewLayer(s.n);
    else x->RemoveLayer(s.n);
    EXPECT_EQ(x->Layers(), s.layers) << s.op << " " << s.n;
    EXPECT_EQ(x->CurrentLayer(), s.current) << s.op << " " << s.n;
    if (s.op == std::string("new") && s.current == 1) x->Valuate(ZOTJubUsrFactory::Current()->Bind(20));
  }
  // Back on layer 0 the value of layer 0 is there again.
  EXPECT_EQ(x->Value()->AsInteger(), 10);

  x->NewLayer(1);
  EXPECT_FALSE(x->IsSet()) << "a new layer starts with a fresh value";
  x->DeleteLayers();
  EXPECT_EQ(x->Layers(), 1);
  EXPECT_FALSE(x->IsSet());
}

// A removed layer's parameter that nobody else holds comes back for the next layer made as new
// (unset, unnamed, counting no change); one that someone still holds keeps its value and is
// never handed out again.
TEST(Fvar, ANewLayerReusesOnlyAParameterNobodyHolds) {
  ZOTIJubFvar_var x = Factory().CreateFormalVar(Arg("x", ZOTIJubArg::In), 1, "x");
  x->NewLayer(1);
  const ZOTIJubParm* first = x->Result().get();
  const ZOTIJubType* type = x->Result()->Type().get();
  x->Result()->Valuate(ZOTJubUsrFactory::Current()->Bind(20));
  x->Result()->SetName("named");
  x->RemoveLayer(1);
  x->NewLayer(1);
  ZOTIJubParm_var second = x->Result();
  EXPECT_EQ(second.get(), first) << "nobody held it: it is reused";
  EXPECT_FALSE(second->IsSet());
  EXPECT_EQ(second->Name(), "");
  EXPECT_EQ(second->Type().get(), type);

  // Held from outside when its layer goes: it keeps its value, the next layer gets another.
  second->Valuate(ZOTJubUsrFactory::Current()->Bind(30));
  ZOTIJubParm_var held = second;
  second = nullptr;
  x->RemoveLayer(1);
  x->NewLayer(1);
  EXPECT_NE(x->Result().get(), held.get());
  EXPECT_FALSE(x->IsSet());
  ASSERT_TRUE(held->IsSet());
  EXPECT_EQ(held->Value()->AsInteger(), 30);
}

// A new layer's parameter has the type the own argument has when the layer opens: a type
// settled after the variable was made (a light formula's argument) is the one taken, whether
// a parameter of a removed layer is made as new or a new one is made.
TEST(Fvar, ANewLayerTakesTheOwnArgumentsTypeAsItIsThen) {
  ZOTIJubFvar_var x = Factory().CreateFormalVar(Arg("x", ZOTIJubArg::In), 1, "x");
  x->NewLayer(1);
  x->RemoveLayer(1);
  auto* own = ZOTDynamicCast<ZOTJubArg>(x->ReturnedArg()->GetImpl(1));
  ASSERT_NE(own, nullptr);
  own->SetType(Real());
  x->NewLayer(1);
  ASSERT_TRUE(x->Result());
  EXPECT_EQ(x->Result()->Type().get(), Real().get());
  x->Result()->Valuate(ZOTJubUsrFactory::Current()->Bind(2.5));
  EXPECT_DOUBLE_EQ(x->Value()->AsReal(), 2.5);
  x->RemoveLayer(1);
  own->SetType(Integer());
  x->NewLayer(1);
  EXPECT_EQ(x->Result()->Type().get(), Integer().get());
  EXPECT_FALSE(x->IsSet());
}

// A layer bound to an argument gives up its own parameter: nobody else holding it, the next new
// layer gets it back made as new; held from outside, it keeps its value and is not handed out.
TEST(Fvar, ALayerBoundToAnArgumentGivesUpItsOwnParameter) {
  for (bool heldOutside : {false, true}) {
    ZOTIJubFvar_var x = Factory().CreateFormalVar(Arg("x", ZOTIJubArg::In), 1, "x");
    x->NewLayer(1);
    ZOTIJubParm_var own = x->Result();
    own->Valuate(ZOTJubUsrFactory::Current()->Bind(5));
    const ZOTIJubParm* ownAddress = own.get();
    if (!heldOutside) own = nullptr;
    ZOTIJubParm_var argument = IntParm(20);
    x->Assign(argument);
    // Had the own parameter gone, this one would likely take its place in memory.
    ZOTIJubParm_var other = IntParm(1);
    EXPECT_EQ(x->Result().get(), argument.get()) << heldOutside;
    EXPECT_EQ(x->Value()->AsInteger(), 20) << heldOutside;
    x->RemoveLayer(1);
    EXPECT_EQ(argument->Value()->AsInteger(), 20) << "the argument is the caller's, untouched";
    x->NewLayer(1);
    EXPECT_FALSE(x->IsSet()) << heldOutside;
    if (heldOutside) {
      EXPECT_NE(x->Result().get(), ownAddress);
      ASSERT_TRUE(own->IsSet());
      EXPECT_EQ(own->Value()->AsInteger(), 5);
    } else {
      EXPECT_EQ(x->Result().get(), ownAddress) << "nobody held it: it is reused";
    }
  }
}

// Leaving a layer in one step ends where removing it and selecting the caller's layer ends:
// the same layers, current layer and value, whether the layer is the current one or not, and
// whatever the caller's layer is.
TEST(Fvar, LeavingALayerIsRemovingItAndSelectingTheCallers) {
  struct Case { int depth; int layer; int caller; };
  const Case cases[] = {
      {2, 2, 1}, {2, 2, 0}, {3, 3, 1}, {2, 1, 0},   // the current layer, to the one below or lower
      {2, 0, 1}, {2, 1, 1}, {0, 0, 0},               // layer 0, or a layer that is not the current one
  };
  for (const Case& c : cases) {
    ZOTIJubFvar_var one = Factory().CreateFormalVar(Arg("x", ZOTIJubArg::In), 1, "x");
    ZOTIJubFvar_var two = Factory().CreateFormalVar(Arg("x", ZOTIJubArg::In), 1, "x");
    for (int layer = 0; layer <= c.depth; ++layer) {
      for (ZOTIJubFvar* v : {one.get(), two.get()}) {
        v->NewLayer(layer);
        v->Valuate(ZOTJubUsrFactory::Current()->Bind(100 + layer));
      }
    }
    ZOTJubFvarImpl(one.get())->LeaveLayer(c.layer, c.caller);
    two->RemoveLayer(c.layer);
    two->SelectLayer(c.caller);
    const std::string at = "leaving " + std::to_string(c.layer) + " for " + std::to_string(c.caller);
    EXPECT_EQ(one->Layers(), two->Layers()) << at;
    EXPECT_EQ(one->CurrentLayer(), two->CurrentLayer()) << at;
    ASSERT_TRUE(one->IsSet()) << at;
    EXPECT_EQ(one->Value()->AsInteger(), two->Value()->AsInteger()) << at;
    // The removed layer's parameter, held by nobody, is the next new layer's in both.
    const int next = one->CurrentLayer() + 1;
    one->NewLayer(next);
    two->NewLayer(next);
    EXPECT_EQ(one->IsSet(), two->IsSet()) << at;
    EXPECT_EQ(one->Layers(), two->Layers()) << at;
  }
}

// A new layer makes its parameter when it is first used, not when it opens: it takes the own
// argument's type as it is then; a layer never used, or bound at once to an argument, makes
// none, and every way of reading a waiting layer sees what a fresh parameter gives.
TEST(Fvar, ALayerMakesItsParameterWhenFirstUsed) {
  ZOTIJubFvar_var x = Factory().CreateFormalVar(Arg("x", ZOTIJubArg::In), 1, "x");
  x->Valuate(ZOTJubUsrFactory::Current()->Bind(10));
  x->NewLayer(1);
  auto* own = ZOTDynamicCast<ZOTJubArg>(x->ReturnedArg()->GetImpl(1));
  ASSERT_NE(own, nullptr);
  own->SetType(Real());
  ASSERT_TRUE(x->Result());
  EXPECT_EQ(x->Result()->Type().get(), Real().get()) << "made when first used";
  x->RemoveLayer(1);
  own->SetType(Integer());

  // Each reading of a waiting layer, on a variable of its own.
  struct Reading { const char* what; std::function<void(ZOTIJubFvar*)> check; };
  const Reading readings[] = {
      {"IsSet", [](ZOTIJubFvar* v) { EXPECT_FALSE(v->IsSet()); }},
      {"Value", [](ZOTIJubFvar* v) { EXPECT_FALSE(v->Value()); }},
      {"Content", [](ZOTIJubFvar* v) { EXPECT_EQ(v->Content(), "NULL"); }},
      {"Result", [](ZOTIJubFvar* v) {
         ASSERT_TRUE(v->Result());
         EXPECT_EQ(v->Result()->Type().get(), Integer().get());
         EXPECT_FALSE(v->Result()->IsSet());
       }},
      {"Valuate", [](ZOTIJubFvar* v) {
         v->Valuate(ZOTJubUsrFactory::Current()->Bind(7));
         ASSERT_TRUE(v->IsSet());
         EXPECT_EQ(v->Value()->AsInteger(), 7);
       }},
      {"SetResult", [](ZOTIJubFvar* v) {
         ZOTIJubParm_var given = IntParm(3);
         v->SetResult(given);
         EXPECT_EQ(v->Result().get(), given.get());
         // The layer's own parameter comes back when the layer is selected again.
         v->SelectLayer(1);
         ASSERT_TRUE(v->Result());
         EXPECT_NE(v->Result().get(), given.get());
         EXPECT_FALSE(v->IsSet());
       }},
  };
  for (const Reading& r : readings) {
    ZOTIJubFvar_var v = Factory().CreateFormalVar(Arg("v", ZOTIJubArg::In), 1, "v");
    v->Valuate(ZOTJubUsrFactory::Current()->Bind(10));
    v->NewLayer(1);
    v->NewLayer(2);   // waits too, and goes unused
    v->RemoveLayer(2);
    r.check(v.get());
    v->RemoveLayer(1);
    ASSERT_TRUE(v->IsSet()) << r.what;
    EXPECT_EQ(v->Value()->AsInteger(), 10) << r.what << ": layer 0 keeps its value";
  }

  // Bound at once: the caller's argument is the layer's, and the layer leaves it untouched.
  ZOTIJubParm_var argument = IntParm(20);
  x->NewLayer(1);
  x->Assign(argument);
  EXPECT_EQ(x->Result().get(), argument.get());
  ZOTJubFvarImpl(x.get())->LeaveLayer(1, 0);
  EXPECT_EQ(argument->Value()->AsInteger(), 20);
  EXPECT_EQ(x->Value()->AsInteger(), 10);
}

// A pass over a call's list of variables opens and leaves the layers each variable's own
// operations open and leave: the same layers, current layer, values and kept parameters, for a
// variable left unused, valuated, bound to an argument, already that deep, deeper than the
// layers that wait, or constant; and the value handles are counted as changed exactly when a
// variable's own operations would count a change.
TEST(Fvar, APassOverAListOfVariablesIsEachVariablesOwnOperation) {
  enum Use { Unused, Valuated, Bound };
  struct Case { const char* what; int depth; bool constant; Use use; };
  const Case cases[] = {
      {"unused", 0, false, Unused},         {"valuated", 0, false, Valuated},
      {"bound", 0, false, Bound},           {"deeper, valuated", 3, false, Valuated},
      {"past the waiting layers", 66, false, Valuated}, {"past them, unused", 66, false, Unused},
      {"constant", 0, true, Valuated},
  };
  ZOTIJubParm_var argument = IntParm(77);
  auto make = [](const Case& c) {
    ZOTIJubFvar_var v = c.constant ? Const(5) : Var("v");
    if (!c.constant) v->Valuate(ZOTJubUsrFactory::Current()->Bind(1));
    for (int layer = 1; layer <= c.depth; ++layer) {
      v->NewLayer(layer);
      v->Valuate(ZOTJubUsrFactory::Current()->Bind(100 + layer));
    }
    return v;
  };
  auto use = [&](ZOTIJubFvar* v, Use how) {
    if (how == Valuated && !v->IsConst()) v->Valuate(ZOTJubUsrFactory::Current()->Bind(9));
    if (how == Bound) v->Assign(argument);
  };
  std::vector<ZOTIJubFvar_var> held, alone;
  std::vector<ZOTJubFvar*> list;
  for (const Case& c : cases) {
    held.push_back(make(c));
    alone.push_back(make(c));
    list.push_back(ZOTJubFvarImpl(held.back().get()));
  }
  auto same = [&](const char* when) {
    for (std::size_t i = 0; i < held.size(); ++i) {
      const std::string at = std::string(cases[i].what) + " " + when;
      EXPECT_EQ(held[i]->Layers(), alone[i]->Layers()) << at;
      EXPECT_EQ(held[i]->CurrentLayer(), alone[i]->CurrentLayer()) << at;
      ASSERT_EQ(held[i]->IsSet(), alone[i]->IsSet()) << at;
      if (held[i]->IsSet()) {
        EXPECT_EQ(held[i]->Value()->AsInteger(), alone[i]->Value()->AsInteger()) << at;
      }
    }
  };
  // Layer 1 is opened on each (one already deeper opens the next of its own, as NewLayer does).
  const int layer = 1;
  ZOTJubFvar::OpenLayers(list, layer);
  for (std::size_t i = 0; i < alone.size(); ++i) alone[i]->NewLayer(layer);
  same("opened");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    use(held[i].get(), cases[i].use);
    use(alone[i].get(), cases[i].use);
  }
  same("used");
  for (std::size_t i = 0; i < held.size(); ++i) {
    const int top = held[i]->CurrentLayer();
    ZOTJubFvar::LeaveLayers({list[i]}, top, top == 0 ? 0 : top - 1);
    ZOTJubFvarImpl(alone[i].get())->LeaveLayer(top, top == 0 ? 0 : top - 1);
  }
  same("left");
  EXPECT_EQ(argument->Value()->AsInteger(), 77) << "the argument is the caller's, untouched";
  // The parameters kept for reuse are the same: the next layers start alike.
  for (std::size_t i = 0; i < held.size(); ++i) {
    ZOTJubFvar::OpenLayers({list[i]}, held[i]->CurrentLayer() + 1);
    alone[i]->NewLayer(alone[i]->CurrentLayer() + 1);
  }
  same("opened again");

  // The count: a pass that changes nothing counts nothing, one that opens or leaves a waiting
  // layer counts, as the variables' own operations do.
  ZOTIJubFvar_var constant = Const(3), variable = Var("w");
  std::uint64_t before = ZOTJubFvar::HandleChanges();
  ZOTJubFvar::OpenLayers({ZOTJubFvarImpl(constant.get())}, 1);
  ZOTJubFvar::LeaveLayers({}, 1, 0);
  EXPECT_EQ(ZOTJubFvar::HandleChanges(), before);
  ZOTJubFvar::OpenLayers({ZOTJubFvarImpl(variable.get())}, 1);
  EXPECT_NE(ZOTJubFvar::HandleChanges(), before);
  before = ZOTJubFvar::HandleChanges();
  ZOTJubFvar::LeaveLayers({ZOTJubFvarImpl(variable.get())}, 1, 0);
  EXPECT_NE(ZOTJubFvar::HandleChanges(), before);
}

// Deep layers (past those that may wait for their parameter) keep one value each as well,
// whether each layer was used or not.
TEST(Fvar, DeepLayersKeepTheirValues) {
  for (bool everyOther : {false, true}) {
    ZOTIJubFvar_var x = Var("x");
    x->Valuate(ZOTJubUsrFactory::Current()->Bind(0));
    const int depth = 70;
    for (int layer = 1; layer <= depth; ++layer) {
      x->NewLayer(layer);
      ASSERT_EQ(x->CurrentLayer(), layer);
      if (!everyOther || layer % 2 == 0) x->Valuate(ZOTJubUsrFactory::Current()->Bind(layer));
    }
    for (int layer = depth; layer >= 1; --layer) {
      if (!everyOther || layer % 2 == 0) {
        ASSERT_TRUE(x->IsSet()) << layer;
        EXPECT_EQ(x->Value()->AsInteger(), layer);
      } else {
        EXPECT_FALSE(x->IsSet()) << layer;
      }
      ZOTJubFvarImpl(x.get())->LeaveLayer(layer, layer - 1);
      EXPECT_EQ(x->Layers(), layer);
    }
    EXPECT_EQ(x->Value()->AsInteger(), 0);
  }
}

TEST(Fvar, ConstantIgnoresLayersAndClear) {
  ZOTIJubFvar_var c = Const(7);
  c->NewLayer(1);
  c->DeleteLayers();
  c->Clear();
  c->SelectLayer(0);
  EXPECT_EQ(c->Layers(), 1);
  EXPECT_TRUE(c->IsConst());
  EXPECT_EQ(c->Value()->AsInteger(), 7);
  EXPECT_EQ(c->Show(), "7");
  EXPECT_EQ(c->ReturnedArg()->GetMode(), ZOTIJubArg::Out);
}

TEST(Fvar, OwnArgumentTakesTheModeSeenFromTheBody) {
  const std::pair<int, int> cases[] = {{1, 2}, {2, 1}, {3, 3}, {0, 0}, {7, 7}};
  for (auto [declared, seen] : cases) {
    ZOTIJubFvar_var v = Factory().CreateFormalVar(Arg("x", ZOTIJubArg::Mode(declared)), 1, "x");
    EXPECT_EQ(v->ReturnedArg()->GetMode(), seen) << "declared " << declared;
    EXPECT_EQ(v->Argument()->GetMode(), declared) << "the declared argument is untouched";
  }
}

TEST(Fvar, OwnArgumentIsAPlainCopyOfTheDeclaredOne) {
  // An argument with information gives a plain argument of its type and name: the information
  // stays with the declaration, and the copy is the variable's own.
  ZOTIJubArg_var declared(Factory().CreateArgWithInfo(Real(), "x", "the length", ZOTIJubArg::In));
  ZOTIJubFvar_var v = Factory().CreateFormalVar(declared, 1, "x");
  ZOTIJubArg_var own = v->ReturnedArg();
  ASSERT_TRUE(own);
  EXPECT_NE(own->GetImpl(1), declared->GetImpl(1));
  EXPECT_STREQ(own->GetImpl(1)->IsA(), "ZOTJubArg");
  EXPECT_EQ(own->Name(), "x");
  EXPECT_EQ(own->Type()->GetImpl(1), Real()->GetImpl(1));
  EXPECT_EQ(own->GetMode(), ZOTIJubArg::Out);
  // Changing the copy leaves the declaration as it is.
  own->SetMode(ZOTIJubArg::InOut);
  EXPECT_EQ(declared->GetMode(), ZOTIJubArg::In);
}

TEST(Fvar, NameAndRenameGoThroughTheDeclaredArgument) {
  ZOTIJubArg_var a = Arg("x", ZOTIJubArg::In);
  ZOTIJubFvar_var v = Factory().CreateFormalVar(a, 1, "other");
  EXPECT_EQ(v->Name(), "x");
  v->Rename("y");
  EXPECT_EQ(a->Name(), "y");
  EXPECT_EQ(v->Identify(), "<Integer> y");
  ZOTIJubFvar_var local = Var("z");
  local->Rename("w");
  EXPECT_EQ(local->Name(), "w");
  EXPECT_TRUE(Raised([] { Factory().CreateFormalVar(ZOTIJubArg_var(), 1, "x"); }));
}

TEST(Fvar, ContentAndShowWithTheEditorContext) {
  ZOTIJubFvar_var s = Var("s", ZOTParmDictionary::StringType);
  EXPECT_EQ(s->Content(), "NULL");
  s->Valuate(ZOTJubUsrFactory::Current()->Bind(ZOTUnicodeString("abc")));
  EXPECT_EQ(s->Content(), "abc");
  EXPECT_EQ(s->Show(), "s");

  ZOTJubExpressionContextForShow::showExpression = true;
  ZOTJubExpressionContextForShow::AddTopEditorVariable("s");
  EXPECT_EQ(s->Content(), "\\\"abc\\\"");
  EXPECT_EQ(s->Show(), "\\\"\"+s+\"\\\"");
  ZOTIJubFvar_var n = Var("n");
  n->Valuate(ZOTJubUsrFactory::Current()->Bind(3));
  EXPECT_EQ(n->Show(), "n") << "not a top editor variable";
  ZOTJubExpressionContextForShow::ResetForTests();
  EXPECT_EQ(s->Show(), "s");
}

TEST(Fvar, AssignOfTheWrongTypeRaisesBadTypeAndKeepsTheLayer) {
  ZOTIJubFvar_var s = Var("s", ZOTParmDictionary::StringType);
  ZOTIJubParm_var before = s->Result();
  ZOTError_var error = Raised([&] { s->Assign(IntParm(3)); });
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->IsAKindOf("ZOTGoxEvaluationError"));
  EXPECT_EQ(error->GetKey().str(), "BadTypeError");
  ASSERT_EQ(error->GetParameters().size(), 2u);
  EXPECT_EQ(error->GetParameters()[0], "Integer");
  EXPECT_EQ(error->GetParameters()[1], "String");
  EXPECT_EQ(s->Result().get(), before.get());

  // Kept by an open error scope: the raise returns and the variable is still unchanged.
  {
    ZOTGoxErrorScope scope;
    s->Assign(IntParm(3));
    EXPECT_EQ(s->Result().get(), before.get());
    EXPECT_EQ(ZOTGoxErrorManager::Instance()->KeptErrors().size(), 1u);
  }

  // The right type: the parameter itself is shared, in the current layer.
  ZOTIJubFvar_var i = Var("i");
  ZOTIJubParm_var p = IntParm(5);
  i->NewLayer(1);
  i->Assign(p);
  EXPECT_EQ(i->Result().get(), p.get());
  i->RemoveLayer(1);
  EXPECT_NE(i->Result().get(), p.get());
}

// Assign takes a parameter exactly when the kind test of the expression services takes it,
// whatever its type, and whether it holds a value or not.
TEST(Fvar, AssignTakesWhatTheKindTestTakes) {
  const ZOTIJubType_var types[] = {Integer(), Real(), ZOTParmDictionary::StringType, ZOTParmDictionary::BooleanType};
  for (const ZOTIJubType_var& own : types) {
    for (const ZOTIJubType_var& given : types) {
      for (bool set : {false, true}) {
        ZOTIJubFvar_var v = Var("v", own);
        ZOTIJubParm_var p = Factory().CreateParm(given, "p", 0);
        if (set) p->Valuate(ZOTJubUsrFactory::Current()->Bind(1));
        const bool takes = ZOTJubExprServices::IsaKindOf(p, own) != 0;
        const std::string at = std::string(given->Name().c_str()) + (set ? " set" : " unset") + " into " + own->Name().c_str();
        ZOTGoxErrorScope scope;
        v->Assign(p);
        EXPECT_EQ(v->Result().get() == p.get(), takes) << at;
        EXPECT_EQ(ZOTGoxErrorManager::Instance()->KeptErrors().size(), takes ? 0u : 1u) << at;
      }
    }
  }
}

// Bound again to the parameter it holds (a function's "ToReturn" at every call), a variable
// keeps it with its value, and no value handle changes; bound to another, the handle changes.
TEST(Fvar, AssignOfTheHeldParameterChangesNothing) {
  ZOTIJubFvar_var x = Var("x");
  x->NewLayer(1);
  ZOTIJubParm_var own = x->Result();
  own->Valuate(ZOTJubUsrFactory::Current()->Bind(4));
  const std::uint64_t before = ZOTJubFvar::HandleChanges();
  x->Assign(own);
  EXPECT_EQ(ZOTJubFvar::HandleChanges(), before);
  EXPECT_EQ(x->Result().get(), own.get());
  EXPECT_EQ(x->Value()->AsInteger(), 4);
  ZOTIJubParm_var other = IntParm(9);
  x->Assign(other);
  EXPECT_NE(ZOTJubFvar::HandleChanges(), before);
  EXPECT_EQ(x->Value()->AsInteger(), 9);
  EXPECT_EQ(own->Value()->AsInteger(), 4) << "held from outside, it keeps its value";
}

TEST(Fvar, ConstantAcceptsOnlyConstantParameters) {
  ZOTIJubFvar_var c = Const(1);
  ZOTError_var error = Raised([&] { c->Assign(IntParm(2)); });
  ASSERT_TRUE(error);
  auto* raised = dynamic_cast<ZOTJubRaisedException*>(error.get());
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->GetKind(), ZOTJubRaisedException::ConstObject);
  EXPECT_EQ(c->Value()->AsInteger(), 1);
  ZOTIJubParm_var constant = IntParm(2);
  constant->SetConst(ZOTJub::True);
  c->Assign(constant);
  EXPECT_EQ(c->Value()->AsInteger(), 2);
}

TEST(Fvar, ClearUnsetsInsideVolatileValuesOnly) {
  ZOTIJubFvar_var inside = Var("v");
  inside->Valuate(ZOTJubUsrFactory::Current()->Bind(4));
  inside->Clear();
  EXPECT_FALSE(inside->IsSet());

  ZOTIJubFvar_var outside = Factory().CreateFormalVar(Integer(), "o", ZOTJub::True);
  outside->Valuate(ZOTJubUsrFactory::Current()->Bind(4));
  outside->Clear();
  EXPECT_TRUE(outside->IsSet()) << "outside values are not intermediate";
}

TEST(Fvar, AddVarsAddsTheVariableToTheTerm) {
  SigSpec spec{"g"};
  ZOTIJubSignature_var sig = MakeSignature(spec, nullptr);
  ZOTIJubTerm_var call = Factory().CreateFctExpr(sig, ZOTJubContext::FunctionnalExprType, 0);
  ZOTIJubFvar_var v = Var("v");
  v->AddVars(call);
  v->AddVars(call);
  Const(3)->AddVars(call);
  ASSERT_EQ(call->FormalVars()->Size(), 1) << "one entry per variable, no constant";
  v->AddVars(nullptr);
}

// ---- The factory ----

TEST(ExprFactory, ParametersByTypeAndKind) {
  ZOTIJubParm_var list = Factory().CreateParm(ZOTParmDictionary::ListType, "l", 0);
  ASSERT_TRUE(list);
  EXPECT_TRUE(ZOTIList_var(list));
  EXPECT_EQ(list->Name(), "l");
  ZOTIJubParm_var feature = Factory().CreateParm(ZOTParmDictionary::FeatureType, "f", 1);
  ASSERT_TRUE(feature);
  EXPECT_FALSE(ZOTIList_var(feature));
  EXPECT_TRUE(feature->GetImpl(1)->IsAKindOf("ZOTJubParmSpec"));
  ZOTIJubParm_var real = Factory().CreateParm(ZOTParmDictionary::RealType, "r", 0);
  EXPECT_EQ(real->Type().get(), ZOTParmDictionary::RealType.get());
}

// A value that has lost its type.
class Typeless : public ZOTIJubInst {
public:
  ZOTJubValueKind Kind() const override { return ZOTJubValueKind::Integer; }
  int AsInteger() const override { return 1; }
  double AsReal() const override { return 1; }
  ZOTUnicodeString AsString() const override { return "1"; }
  ZOTJub::Boolean AsBoolean() const override { return ZOTJub::True; }
  ZOTBaseUnknown_var AsObject() const override { return nullptr; }
  ZOTIJubType_var Type() const override { return nullptr; }
  ZOTUnicodeString AsDisplayString() const override { return "1"; }
  ZOTIJubType_var AsType() const override { return nullptr; }
  int EnumRank() const override { return 0; }
  ZOTIJubInst_var Copy() const override { return nullptr; }
};

TEST(ExprFactory, ConstantParametersNeedATypeAndCopyListElements) {
  EXPECT_FALSE(Factory().CreateConstantParm(nullptr, "x", ZOTJub::False));
  ZOTIJubInst_var typeless(ZOTMakeNew<Typeless>().get());
  EXPECT_FALSE(Factory().CreateConstantParm(typeless, "x", ZOTJub::False)) << "a null handle, and no message";
  EXPECT_FALSE(Factory().CreateParmFromInst(typeless, "x"));

  ZOTIList_var source = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateList("src");
  ZOTIJubParm_var element = IntParm(8);
  source->SetItem(0, ZOTBaseUnknown_var(element));
  ZOTIJubInst_var listValue = ZOTIJubParm_var(source)->Value();
  ZOTIJubParm_var constant = Factory().CreateConstantParm(listValue, "k", ZOTJub::False);
  ZOTIList_var copy(constant);
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->Size(), 1);
  ZOTBaseUnknown_var item;
  copy->GetItem(1, item);
  ZOTIJubParm_var copied(item);
  ASSERT_TRUE(copied);
  EXPECT_NE(copied.get(), element.get()) << "the element is copied";
  EXPECT_EQ(copied->Value()->AsInteger(), 8);
  element->Valuate(9);
  source->RemoveAll();
  EXPECT_EQ(copy->Size(), 1);
  EXPECT_EQ(copied->Value()->AsInteger(), 8);
}

TEST(ExprFactory, ExpressionResultParameters) {
  ZOTIJubParm_var unsetReal = Factory().CreateParm(ZOTParmDictionary::RealType, "r", 0);
  ZOTIJubParm_var r = Factory().CreateExprResultParm(ZOTBaseUnknown_var(unsetReal));
  ASSERT_TRUE(r);
  EXPECT_NE(r.get(), unsetReal.get());
  EXPECT_EQ(r->Type().get(), ZOTParmDictionary::RealType.get());
  EXPECT_FALSE(r->IsSet());
  ZOTIJubParm_var three = Factory().CreateExprResultParm(ZOTBaseUnknown_var(IntParm(3)));
  EXPECT_EQ(three->Value()->AsInteger(), 3);
  EXPECT_FALSE(Factory().CreateExprResultParm(nullptr));
  ZOTIJubArg_var a = Factory().CreateArgWithValue(Integer(), "a", ZOTIJubArg::In, nullptr);
  ZOTIJubArgWithInfo_var info(a);
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->GetValue());
}

TEST(ExprFactory, TraceSwitches) {
  const std::pair<const char*, int> cases[] = {{"0", 0}, {"abc", 0}, {"2", 2}, {"1", 1}};
  for (auto [text, level] : cases) {
    EnvScope env(std::map<std::string, std::string>{{"JUB_EVAL_TRACES", text}, {"JUB_PARSE_TRACES", text}});
    EXPECT_EQ(Factory().EvaluationTrace(), level) << text;
    EXPECT_EQ(Factory().ParseTrace(), ZOTJub::FromBool(level != 0)) << text;
    Factory().SetHiddenExpression(1);
    EXPECT_EQ(Factory().EvaluationTrace(), 0);
    EXPECT_EQ(Factory().ParseTrace(), ZOTJub::False);
    Factory().SetHiddenExpression(0);
    EXPECT_EQ(Factory().EvaluationTrace(), level);
  }
  EnvScope env(std::map<std::string, std::string>{{"JUB_EVAL_TRACES", "1"}});
  Factory().EvaluationTrace(0);
  EXPECT_EQ(Factory().EvaluationTrace(), 0) << "the setter wins over the environment";
}

}  // namespace
