// The concept language through a concept context: hooks in text order and the error rules.
#include "ZOTJubRecordingContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ConceptContext : public ZOTJubRecordingContext {
public:
  // With this flag set, words such as "concept" and "rules" act as keywords; the last test parses
  // similar texts without it.
  ConceptContext() { kbeContext = 1; }
};

// The hook calls (concept hooks, recoverable errors, formulas and types) of a concept document.
std::string Hooks(const std::string& document, bool* accepted = nullptr) {
  // The document is wrapped in the concept-language header, parsed in a fresh context, and the
  // recorded calls are filtered by prefix into one line each, in call order. Calls outside the
  // list are dropped, so tests can compare whole strings. The outcome of the parse is reported
  // only to callers that ask for it.
  ConceptContext context;
  const bool ok = context.ParseText("#KbeL {{{ " + document + " }}}");
  if (accepted) *accepted = ok;
  std::string out;
  for (const std::string& c : context.calls)
    for (const char* prefix : {"CreateKBE", "StartKBE", "EndKBE", "AddTo", "SetNext", "RecoverableError", "MakeExprType"})
      if (c.rfind(prefix, 0) == 0) {
        out += c + "\n";
        // Leaving the loop at the first matching prefix keeps a call from being listed twice.
        break;
      }
  return out;
}

TEST(Concepts, EmptyDocumentCallsNothing) {
  // It starts false, so the final check depends on the parse having set it.
  bool accepted = false;
  EXPECT_EQ(Hooks("", &accepted), "");
  EXPECT_TRUE(accepted);
}

TEST(Concepts, GlobalVariableBeforeTheConcept) {
  // The include leaves no line in the filtered list. A concept opens with StartKBEConcept as soon
  // as its name is known, and CreateKBEConcept follows once its body, with the object type, has
  // been read.
  EXPECT_EQ(Hooks("include 'lib' Real g = 1; concept Box : Feature { Object : BoxType; }"),
            "CreateKBEGlobalVariable(Real, g, 1)\n"
            "StartKBEConcept(Box)\n"
            "MakeExprType(BoxType)\n"
            "CreateKBEConcept(Feature, BoxType, 0)\n");
}

TEST(Concepts, ObjectDeclarationErrorsKeepTheConcept) {
  // A wrong word in place of Object is reported without the type being looked up, and the concept
  // is still closed, with a null type.
  EXPECT_EQ(Hooks("concept Box : Feature { Thing : BoxType; }"),
            "StartKBEConcept(Box)\n"
            "RecoverableError(ZOTKbeParseErrors, UnexpectedTokenInsteadOfObject, Thing, 1)\n"
            "CreateKBEConcept(Feature, null, 0)\n");
  // Here the word is right, so the type is looked up first and the error follows from that lookup.
  EXPECT_EQ(Hooks("concept Box : Feature { Object : Unknown; }"),
            "StartKBEConcept(Box)\n"
            "MakeExprType(Unknown)\n"
            "RecoverableError(ZOTKbeParseErrors, UnknownTypeForObject, Unknown, 1)\n"
            "CreateKBEConcept(Feature, null, 0)\n");
}

TEST(Concepts, Attributes) {
  // A literal value lands in the third argument of CreateKBEAttribute, while a formula leaves that
  // null and lands in the sixth. Each bound of a range is followed by 1 if it is included and 0 if
  // not: "[0, 10[" gives 0, 1, 10, 0, and "], 5]" gives null, 0, 5, 1. Enumerated values, ranges
  // and the on-demand mark come before the attribute they apply to.
  struct Case {
    const char* attribute;
    const char* hooks;
  } cases[] = {
      {"outputs { Real v = 2; }", "CreateKBEAttribute(Real, v, 2, Output, , null, )\n"},
      {"outputs { Real v = 2 concrete 'mm'; }", "CreateKBEAttribute(Real, v, 2, Output, mm, null, )\n"},
      {"outputs { Real v = w * 2; }",
       "StartKBESubExpression(0, , 0, 1)\nCreateKBEFormula((w * 2), Real, 0)\n"
       "CreateKBEAttribute(Real, v, null, Output, , formula (w * 2), )\n"},
      {"inputs { Real x {1, 2} [0, 10[ ondemand; }",
       "CreateKBEEnumValue(1)\nCreateKBEEnumValue(2)\nCreateKBERange(0, 1, 10, 0)\nSetNextKBEAttributeOnDemand()\n"
       "CreateKBEAttribute(Real, x, null, Input, , null, )\n"},
      {"inputs { Real x ], 5]; }", "CreateKBERange(null, 0, 5, 1)\nCreateKBEAttribute(Real, x, null, Input, , null, )\n"},
      {"neutrals { Real n(p); }", "CreateKBEAttribute(Real, n, null, Neutral, , null, p)\n"},
  };
  for (const Case& c : cases) {
    const std::string hooks = Hooks(std::string("concept B : F { attributes { ") + c.attribute + " } }");
    // The calls for the enclosing concept are the same in each case, so the table holds just what
    // comes between them.
    EXPECT_EQ(hooks, std::string("StartKBEConcept(B)\n") + c.hooks + "CreateKBEConcept(F, null, 0)\n") << c.attribute;
  }
}

// A value that starts with a name, such as "w * 2", is read as a formula instead. After the errors
// here v is not created, but z, declared after it, is.
TEST(Concepts, LiteralAfterEqualsDecidesAgainstAFormula) {
  // "2" makes "=" start a literal, so "*" is an error; the recovery discards tokens up to the next
  // attribute and reports once per error, as yacc's recovery does.
  EXPECT_EQ(Hooks("concept B : F { attributes { outputs { Real v = 2 * w; Real z; } } }"),
            "StartKBEConcept(B)\n"
            "RecoverableError(ZOTKbeParseErrors, IncorrectSyntaxInAttrOutput, *, 1)\n"
            "RecoverableError(ZOTKbeParseErrors, IncorrectSyntaxInAttrOutput, ;, 1)\n"
            "CreateKBEAttribute(Real, z, null, Output, , null, )\n"
            "CreateKBEConcept(F, null, 0)\n");
}

TEST(Concepts, ChildrenRulesAndProperties) {
  // An inline child concept is named from its type and child name, Hole_c2, and is created with 1
  // as last argument instead of 0. In a constructor even the literal 5 becomes a formula, unlike
  // an attribute's value. In rules, StartKBESubExpression carries the rule's name second and 1
  // third for each else branch. Literal call arguments are recorded as <KBEConstant> with their
  // value, and a rule call without arguments reports an error and makes no rule.
  struct Case {
    const char* part;
    const char* hooks;
  } cases[] = {
      {"children { Hole c1; }", "CreateKBEChildren(Hole, c1, , null)\n"},
      {"children { Hole c2 = { Object : HoleType; }; }",
       "StartKBEConcept(Hole_c2)\nMakeExprType(HoleType)\nCreateKBEConcept(Hole, HoleType, 1)\n"
       "CreateKBEChildren(Hole, , , null)\n"},
      {"children { Hole c3(Depth = 5; Width = 2 * d;); }",
       "StartKBESubExpression(0, , 0, 1)\nCreateKBEFormula(5, ObjectType, 0)\nAddToCurrentKBEConstructor(Depth, formula 5)\n"
       "StartKBESubExpression(0, , 0, 1)\nCreateKBEFormula((2 * d), ObjectType, 0)\n"
       "AddToCurrentKBEConstructor(Width, formula (2 * d))\nCreateKBEChildren(Hole, c3, , null)\n"},
      {"children { ordered split { Hole a; } }",
       "SetNextOrderedSet(1, 1)\nStartKBEOrderedChildrenSet()\nCreateKBEChildren(Hole, a, , null)\n"
       "EndKBEOrderedChildrenSet()\n"},
      {"rules { rule 'r1' on init { x = 1 } }",
       "StartKBESubExpression(1, r1, 0, 0)\nCreateKBEDefinedRule({x = 1}, 1)\n"},
      {"rules { rule on condition a > 1 { x = 1 } else if b { x = 2 } else { x = 3 } }",
       "StartKBESubExpression(1, , 0, 0)\nCreateKBERuleConditionAndBody((a > 1), {x = 1})\n"
       "StartKBESubExpression(1, , 1, 0)\nCreateKBERuleConditionAndBody(b, {x = 2})\n"
       "StartKBESubExpression(1, , 1, 0)\nCreateKBERuleFinalElse({x = 3})\nCreateKBEDefinedRuleOnCondition()\n"},
      {"rules { external rules { R(p, 3); } }",
       "StartKBERule()\nCreateKBERuleArgument(p, null)\nCreateKBERuleArgument(<KBEConstant>, 3)\nCreateKBERule(R)\n"},
      {"rules { external rules { R(); } }", "StartKBERule()\nRecoverableError(ZOTKbeParseErrors, InvalidArgInRuleCall, null, 1)\n"},
      {"rules { dialogs { D(a = b; c = 2;); } filters { F(x); } }",
       "StartKBEDialog()\nAddToCurrentDialogCall(a, b, null)\nAddToCurrentDialogCall(c, <KBEConstant>, 2)\n"
       "CreateKBEDialog(D)\nCreateKBEFilter(F, x)\n"},
      {"properties { Color = 'red'; }", "CreateKBEProperty(Color, 'red')\n"},
      {"properties { }", ""},
  };
  for (const Case& c : cases) {
    const std::string hooks = Hooks(std::string("concept B : F { ") + c.part + " }");
    // Equality over the whole string also catches extra or reordered calls, and an empty
    // properties block must add none.
    EXPECT_EQ(hooks, std::string("StartKBEConcept(B)\n") + c.hooks + "CreateKBEConcept(F, null, 0)\n") << c.part;
  }
}

TEST(Concepts, ErrorRulesReportAndParsingGoesOn) {
  // The number stands where the first concept's name belongs. The checks search for single calls
  // instead of comparing everything, so what recovery records in between is left open.
  const std::string hooks = Hooks("concept 1 concept Box : Feature { }");
  EXPECT_NE(hooks.find("RecoverableError(ZOTKbeParseErrors, InvalidTokenInsteadOfFatherName, null, 1)"),
            std::string::npos) << hooks;
  // The second concept is complete, which shows that parsing picked up again after the bad one.
  EXPECT_NE(hooks.find("CreateKBEConcept(Feature, null, 0)"), std::string::npos) << hooks;
}

TEST(Concepts, OrdinaryContextTakesConceptWordsForNames) {
  // "concept Box" reads as the type and name of a global variable; the ":" is the error.
  ZOTJubRecordingContext ordinary;
  EXPECT_FALSE(ordinary.ParseText("#KbeL {{{ concept Box : Feature { } }}}"));
  // Without concept words there is no recovery rule to help: the parse fails with one plain syntax
  // error instead of a recoverable one.
  EXPECT_EQ(ordinary.CallsNamed("Error"), std::vector<std::string>{"Error(1, syntax error, :)"});
  ZOTJubRecordingContext rules;
  // Here "rules" is read as a name, so the brace after it is the token that does not fit.
  EXPECT_FALSE(rules.ParseText("#KbeL {{{ rules { } }}}"));
  EXPECT_EQ(rules.CallsNamed("Error"), std::vector<std::string>{"Error(1, syntax error, {)"});
}

}  // namespace
