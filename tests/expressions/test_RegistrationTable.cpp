// The library's registration with the object modeler, checked against its table: the 121
// class -> interface rows with their adapters and descriptors (kind, base, late type and the
// second late type), the 11 interfaces by identifier and the 9 creation functions, in link
// order. A family of classes not built yet has no row registered; every row of a family that
// is registered must be there with its adapter, and nothing the library registers may be
// outside the table or answer by the other adapter but the deviations named below.
#include "ZOTFillDictionary.h"
#include "ZOTIJubEvalTerm.h"
#include "ZOTIJubFvar.h"
#include "ZOTIJubTermAnalysis.h"
#include "ZOTITypeDictionary.h"
#include "ZOTJubFvar.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubTerm.h"
#include "ZOTMetaClass.h"
#include "ZOTParmDictionary.h"
#include "ZOTTie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Shorthand that keeps the table rows short. What the two adapters mean to a caller shows in the
// last test: a query answered through TIE hands out a separate adapter object that leads back to
// the implementation, while one answered through BOA hands out the object itself.
constexpr ZOTFillDictionary::Adapter TIE = ZOTFillDictionary::TIE;
constexpr ZOTFillDictionary::Adapter BOA = ZOTFillDictionary::BOA;

// One expected registration. The pair className and interfaceName is the key the tests look up, so
// a pair may appear only once in kRows. The columns from kind onward describe the class rather
// than the row, so they are repeated on each row of that class and have to stay the same there.
struct TableRow {
  // Position in link order, counted from 1. The order check starts its comparison at 0 and relies
  // on this.
  int row;
  const char* className;
  const char* interfaceName;
  ZOTFillDictionary::Adapter adapter;
  // Compared with the kind the metaclass reports. In this table kind 1 goes with a null late type,
  // while kinds 2, 3 and 4 name the type the class extends.
  int kind;
  const char* base;
  // Compared as exact text, including case. Rows 98, 112, 113 and 118 expect "ZOTnull" where the
  // other rows without a late type expect "ZOTNull", so making the spelling uniform would fail the
  // descriptor test once those classes are registered.
  const char* lateType;
  const char* alsoExtends;   // "" when the class extends no second late type
};

// Keep the rows in link order with rising numbers, because the order test compares the row fields
// of successive registrations. A change here also has to be carried into the totals of the first
// test: 121 rows, 104 TIE, 17 BOA and 56 distinct classes.
const TableRow kRows[] = {
    {1, "ZOTWibDebugTreeImplDebugTreeExt", "ZOTIWibDebugTreeForViewer", TIE, 2, "ZOTIWibDebugTree", "ZOTWibDebugTreeImpl", ""},
    {2, "ZOTWibDebugTreeImplDebugTreeExt", "ZOTIWibDebugTree", BOA, 2, "ZOTIWibDebugTree", "ZOTWibDebugTreeImpl", ""},
    {3, "ZOTWibDebugTreeNodeImplDebugTreeNodeExt", "ZOTIWibDebugTreeNode", TIE, 2, "ZOTBaseUnknown", "ZOTWibDebugTreeNodeImpl", ""},
    {4, "ZOTWibNodeInfoDPCNodeInfoDPCExt", "ZOTIWibDebugTreeNodeInfoDPC", BOA, 2, "ZOTIWibDebugTreeNodeInfoDPC", "ZOTWibNodeInfoDPCImpl", ""},
    {5, "ZOTBRAttributeAccess", "ZOTIAttributeAccess", BOA, 1, "ZOTIAttributeAccess", "ZOTNull", ""},
    {6, "myXMLtraversal_Parser", "ZOTISAXContentHandler", TIE, 2, "ZOTSAXDefaultHandler", "myXMLtraversal", ""},
    {7, "myXMLtraversal_Parser", "ZOTISAXErrorHandler", TIE, 2, "ZOTSAXDefaultHandler", "myXMLtraversal", ""},
    {8, "ZOTBRuleImplementation", "ZOTIBRExecutionServices", TIE, 2, "ZOTBaseUnknown", "ZOTJubUsrFactory", ""},
    {9, "ZOTResettableInstanceVolatile", "ZOTIInstance", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {10, "ZOTJubCheckFeat", "ZOTIAllowUserInfo", TIE, 2, "ZOTJubExpressionFeat", "Check", "ZOTJubCheckVol"},
    {11, "ZOTJubCheckFeat", "ZOTIJubEvaluator", TIE, 2, "ZOTJubExpressionFeat", "Check", "ZOTJubCheckVol"},
    {12, "ZOTJubCheckFeat", "ZOTIJubExpression", TIE, 2, "ZOTJubExpressionFeat", "Check", "ZOTJubCheckVol"},
    {13, "ZOTJubCheckFeat", "ZOTIJubExpressionTree", TIE, 2, "ZOTJubExpressionFeat", "Check", "ZOTJubCheckVol"},
    {14, "ZOTJubCheckFeat", "ZOTIJubFunction", TIE, 2, "ZOTJubExpressionFeat", "Check", "ZOTJubCheckVol"},
    {15, "ZOTJubDebugInfoExt", "ZOTIDebugEvaluation", TIE, 1, "ZOTBaseUnknown", "ZOTNull", ""},
    {16, "ZOTJubEvaluatorExp", "ZOTIJubEvalFunction", TIE, 1, "ZOTIJubEvaluator", "ZOTNull", ""},
    {17, "ZOTJubEvaluatorExp", "ZOTIJubEvaluator", BOA, 1, "ZOTIJubEvaluator", "ZOTNull", ""},
    {18, "ZOTJubEvaluatorFct", "ZOTIJubEvalFunction", TIE, 1, "ZOTJubEvaluator", "ZOTNull", ""},
    {19, "ZOTJubEvaluatorFct", "ZOTIJubEvalTerm", BOA, 1, "ZOTJubEvaluator", "ZOTNull", ""},
    {20, "ZOTJubEvaluatorSubFunction", "ZOTIJubEvalFunction", TIE, 1, "ZOTJubEvaluator", "ZOTNull", ""},
    {21, "ZOTJubEvaluatorSubFunction", "ZOTIJubEvalTerm", BOA, 1, "ZOTJubEvaluator", "ZOTNull", ""},
    {22, "ZOTJubEvaluatorSubTerm", "ZOTIJubEvalFunction", TIE, 1, "ZOTJubEvaluator", "ZOTNull", ""},
    {23, "ZOTJubEvaluatorSubTerm", "ZOTIJubEvalTerm", BOA, 1, "ZOTJubEvaluator", "ZOTNull", ""},
    {24, "ZOTJubExpressionFeat", "ZOTIAllowUserInfo", TIE, 2, "ZOTBaseUnknown", "Expression", "ZOTJubExpressionVol"},
    {25, "ZOTJubExpressionFeat", "ZOTIJubEvaluator", TIE, 2, "ZOTBaseUnknown", "Expression", "ZOTJubExpressionVol"},
    {26, "ZOTJubExpressionFeat", "ZOTIJubExpression", TIE, 2, "ZOTBaseUnknown", "Expression", "ZOTJubExpressionVol"},
    {27, "ZOTJubExpressionFeat", "ZOTIJubExpressionTree", TIE, 2, "ZOTBaseUnknown", "Expression", "ZOTJubExpressionVol"},
    {28, "ZOTJubExpressionFeat", "ZOTIJubFunction", TIE, 2, "ZOTBaseUnknown", "Expression", "ZOTJubExpressionVol"},
    {29, "ZOTJubFctExpr", "ZOTIJubTermAnalysis", TIE, 1, "ZOTJubTerm", "ZOTNull", ""},
    {30, "ZOTJubFvar", "ZOTIJubFvar", TIE, 1, "ZOTJubTerm", "ZOTNull", ""},
    {31, "ZOTJubFvar", "ZOTIJubTermAnalysis", TIE, 1, "ZOTJubTerm", "ZOTNull", ""},
    {32, "ZOTJubListInstance", "ZOTIInstance", TIE, 2, "ZOTIParmPublisher", "ZOTJubList", "ZOTWibLightList"},
    {33, "ZOTJubListValue", "ZOTIValue", BOA, 4, "ZOTIValue", "ZOTJubList", "ZOTWibLightList"},
    {34, "ZOTJubParmAttr", "ZOTIParmVariable", TIE, 1, "ZOTJubParm", "ZOTNull", ""},
    {35, "ZOTJubParmPointerVolatile", "ZOTIJubMKS", TIE, 1, "ZOTJubParmSpec", "ZOTNull", ""},
    {36, "ZOTJubParmPointerVolatile", "ZOTIJubParm", TIE, 1, "ZOTJubParmSpec", "ZOTNull", ""},
    {37, "ZOTJubParmPointerVolatile", "ZOTIParmAsStored", TIE, 1, "ZOTJubParmSpec", "ZOTNull", ""},
    {38, "ZOTJubParmPointerVolatile", "ZOTIParmEvents", TIE, 1, "ZOTJubParmSpec", "ZOTNull", ""},
    {39, "ZOTJubParmPointerVolatile", "ZOTIParmVariable", TIE, 1, "ZOTJubParmSpec", "ZOTNull", ""},
    {40, "ZOTJubParmPointerVolatileInstance", "ZOTIInstance", TIE, 2, "ZOTIParmPublisher", "ZOTJubParmPointerVolatile", ""},
    {41, "ZOTJubParmPointerVolatileInstance", "ZOTIVolatileInstance", TIE, 2, "ZOTIParmPublisher", "ZOTJubParmPointerVolatile", ""},
    {42, "ZOTJubProgramFeat", "ZOTIAllowUserInfo", TIE, 2, "ZOTJubExpressionFeat", "Program", "ZOTJubRuleVol"},
    {43, "ZOTJubProgramFeat", "ZOTIJubEvaluator", TIE, 2, "ZOTJubExpressionFeat", "Program", "ZOTJubRuleVol"},
    {44, "ZOTJubProgramFeat", "ZOTIJubExpression", TIE, 2, "ZOTJubExpressionFeat", "Program", "ZOTJubRuleVol"},
    {45, "ZOTJubProgramFeat", "ZOTIJubExpressionTree", TIE, 2, "ZOTJubExpressionFeat", "Program", "ZOTJubRuleVol"},
    {46, "ZOTJubProgramFeat", "ZOTIJubFunction", TIE, 2, "ZOTJubExpressionFeat", "Program", "ZOTJubRuleVol"},
    {47, "ZOTJubTerm", "ZOTIJubTerm", BOA, 1, "ZOTIJubTerm", "ZOTNull", ""},
    {48, "ZOTWibIncludesSourceGeneric", "ZOTIWibIncludesSource", TIE, 1, "ZOTBaseUnknown", "ZOTNull", ""},
    {49, "ZOTWibLightList", "ZOTIJubInst", TIE, 1, "ZOTBaseUnknown", "ZOTNull", ""},
    {50, "ZOTWibLightList", "ZOTIJubParm", TIE, 1, "ZOTBaseUnknown", "ZOTNull", ""},
    {51, "ZOTWibLightList", "ZOTIList", TIE, 1, "ZOTBaseUnknown", "ZOTNull", ""},
    {52, "ZOTWibLightList", "ZOTIParmVariable", TIE, 1, "ZOTBaseUnknown", "ZOTNull", ""},
    {53, "ZOTYolLanguageSheetSettingCtrlExt", "ZOTICreateInstance", TIE, 3, "ZOTBaseUnknown", "ZOTYolLanguageSheetSettingCtrl", ""},
    {54, "ZOTYolLanguageSheetSettingCtrl", "ZOTIYolLanguageSheetSettingAtt", TIE, 1, "ZOTSysSettingController", "ZOTNull", ""},
    {55, "ZOTYolLanguageSheetSettingCtrl", "ZOTISysSettingController", TIE, 1, "ZOTSysSettingController", "ZOTNull", ""},
    {56, "ZOTJubArg", "ZOTIJubArg", TIE, 1, "ZOTEventSubscriber", "ZOTNull", ""},
    {57, "ZOTJubArgWithInfo", "ZOTIJubArgWithInfo", TIE, 1, "ZOTJubArg", "ZOTNull", ""},
    {58, "myDictIndexVisitorDocHandler", "ZOTISAXContentHandler", TIE, 1, "ZOTBaseUnknown", "ZOTNull", ""},
    {59, "myDictIndexVisitorDocHandler", "ZOTISAXErrorHandler", TIE, 1, "ZOTBaseUnknown", "ZOTNull", ""},
    {60, "monDocHandler", "ZOTISAXContentHandler", TIE, 1, "ZOTBaseUnknown", "ZOTNull", ""},
    {61, "monDocHandler", "ZOTISAXErrorHandler", TIE, 1, "ZOTBaseUnknown", "ZOTNull", ""},
    {62, "ZOTJubExpressionVolatileFactory", "ZOTIJubExpressionFactory", TIE, 3, "ZOTBaseUnknown", "ZOTJubUsrFactory", ""},
    {63, "ZOTJubFunctionFactory", "ZOTIJubFunctionFactory", TIE, 3, "ZOTBaseUnknown", "ZOTJubUsrFactory", "ZOTJubRuse"},
    {64, "ZOTJubFunctionFactory", "ZOTIWibErrorManager", TIE, 3, "ZOTBaseUnknown", "ZOTJubUsrFactory", "ZOTJubRuse"},
    {65, "ZOTJubSignature", "ZOTIJubFunction", TIE, 1, "ZOTIJubSignature", "ZOTNull", ""},
    {66, "ZOTJubSignature", "ZOTIJubSignature", BOA, 1, "ZOTIJubSignature", "ZOTNull", ""},
    {67, "ZOTJubInstanceFederation", "ZOTIAlias", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {68, "ZOTJubInstanceFederation", "ZOTIInstance", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {69, "ZOTJubInstanceFederation", "ZOTIVolatileInstance", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {70, "ZOTJubPLMProxy", "ZOTIAlias", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {71, "ZOTJubPLMProxy", "ZOTIAttributesDescription", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {72, "ZOTJubPLMProxy", "ZOTIChildrenAccess", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {73, "ZOTJubPLMProxy", "ZOTIDynamicAttributes", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {74, "ZOTJubPLMProxy", "ZOTIInstance", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {75, "ZOTJubPLMProxy", "ZOTIInstanceModifiedAttributes", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {76, "ZOTJubPLMProxy", "ZOTIKbeObject", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {77, "ZOTJubPLMProxy", "ZOTIVolatileInstance", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {78, "ZOTJubParmUndefined", "ZOTIJubParm", TIE, 1, "ZOTJubParmSpec", "ZOTNull", ""},
    {79, "ZOTJubParmUndefined", "ZOTIParmVariable", TIE, 1, "ZOTJubParmSpec", "ZOTNull", ""},
    {80, "ZOTJubVolatileInstance", "ZOTIAlias", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {81, "ZOTJubVolatileInstance", "ZOTIAttributesDescription", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {82, "ZOTJubVolatileInstance", "ZOTIChildrenAccess", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {83, "ZOTJubVolatileInstance", "ZOTIDynamicAttributes", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {84, "ZOTJubVolatileInstance", "ZOTIInstance", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {85, "ZOTJubVolatileInstance", "ZOTIInstanceModifiedAttributes", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {86, "ZOTJubVolatileInstance", "ZOTIKbeObject", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {87, "ZOTJubVolatileInstance", "ZOTIVolatileInstance", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {88, "ZOTPLMREJubPLMProxy", "ZOTIAlias", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {89, "ZOTPLMREJubPLMProxy", "ZOTIAttributesDescription", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {90, "ZOTPLMREJubPLMProxy", "ZOTIChildrenAccess", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {91, "ZOTPLMREJubPLMProxy", "ZOTIDynamicAttributes", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {92, "ZOTPLMREJubPLMProxy", "ZOTIInstance", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {93, "ZOTPLMREJubPLMProxy", "ZOTIInstanceModifiedAttributes", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {94, "ZOTPLMREJubPLMProxy", "ZOTIKbeObject", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {95, "ZOTPLMREJubPLMProxy", "ZOTIVolatileInstance", TIE, 1, "ZOTJubInstance", "ZOTNull", ""},
    {96, "ZOTPathElementAsInstance", "ZOTIInstance", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {97, "ZOTJubDicoBaseMath", "ZOTIAddTypeLibrary", TIE, 1, "ZOTBaseUnknown", "ZOTNull", ""},
    {98, "ZOTJubDicoLibraryUserType", "ZOTIAddTypeLibrary", TIE, 1, "ZOTBaseUnknown", "ZOTnull", ""},
    {99, "ZOTJubEvaluatorBase", "ZOTIJubEvalFunction", TIE, 1, "ZOTJubEvaluator", "ZOTNull", ""},
    {100, "ZOTJubEvaluatorBase", "ZOTIJubEvalTerm", BOA, 1, "ZOTJubEvaluator", "ZOTNull", ""},
    {101, "ZOTJubEvaluatorMath", "ZOTIJubEvalFunction", TIE, 1, "ZOTJubEvaluator", "ZOTNull", ""},
    {102, "ZOTJubEvaluatorMath", "ZOTIJubEvalTerm", BOA, 1, "ZOTJubEvaluator", "ZOTNull", ""},
    {103, "ZOTJubPreferenceInstance", "ZOTIAlias", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {104, "ZOTJubPreferenceInstance", "ZOTIDynamicAttributes", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {105, "ZOTJubPreferenceInstance", "ZOTIInstance", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {106, "ZOTJubSettingInstance", "ZOTIAlias", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {107, "ZOTJubSettingInstance", "ZOTIDynamicAttributes", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {108, "ZOTJubSettingInstance", "ZOTIInstance", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {109, "ZOTJubTypeAsInstance", "ZOTIAlias", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {110, "ZOTJubTypeAsInstance", "ZOTIInstance", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {111, "ZOTWibAllowUserInfoVolatile", "ZOTIAllowUserInfo", BOA, 2, "ZOTIAllowUserInfo", "ZOTJubParm", ""},
    {112, "ZOTWibPathVisitor", "ZOTIVisitor", BOA, 1, "ZOTIVisitor", "ZOTnull", ""},
    {113, "ZOTWibQueryVisitor", "ZOTIVisitor", BOA, 1, "ZOTIVisitor", "ZOTnull", ""},
    {114, "ZOTWibRegexInstance", "ZOTIAlias", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {115, "ZOTWibRegexInstance", "ZOTIInstance", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
    {116, "ZOTGoxAttributeAccess", "ZOTIAttributeAccess", BOA, 1, "ZOTIAttributeAccess", "ZOTNull", ""},
    {117, "ZOTGoxComputedAttribute", "ZOTIAttributeComputed", BOA, 1, "ZOTIAttributeComputed", "ZOTNull", ""},
    {118, "ZOTGoxErrorInstance", "ZOTIInstance", TIE, 1, "ZOTIParmPublisher", "ZOTnull", ""},
    {119, "ZOTRetrieveXMLHandler", "ZOTISAXContentHandler", TIE, 1, "ZOTBaseUnknown", "ZOTNull", ""},
    {120, "ZOTRetrieveXMLHandler", "ZOTISAXErrorHandler", TIE, 1, "ZOTBaseUnknown", "ZOTNull", ""},
    {121, "ZOTTextFileInstance", "ZOTIInstance", TIE, 1, "ZOTIParmPublisher", "ZOTNull", ""},
};

// An interface the library may enter by identifier. The identifier is hexadecimal text in the
// 8-4-4-4-12 grouping, the form that Identifier() parses.
struct TableInterface {
  const char* name;
  const char* identifier;
};

// The sequence matters: the test walks this list with a cursor that only moves forward, so an
// interface may be absent from the library but may not come before one listed above it.
const TableInterface kInterfaces[] = {
    {"ZOTIWibDebugContext", "6D9E1F2D-DC16-488B-B92C-525ECFEB3765"},
    {"ZOTIWibDebugElement", "FE7D520F-46E4-4135-9D21-9B8721EB1978"},
    {"ZOTIWibDebugID", "49E15111-256D-4013-9530-77B43A7319D7"},
    {"ZOTIWibDebugTree", "DBF34E62-880B-4211-AC96-1EEE3338316B"},
    {"ZOTIWibDebugTreeForViewer", "820D4315-B21D-487E-A70B-2AE6FEF7BA57"},
    {"ZOTIWibDebugTreeListener", "2C74B52A-5020-4319-8B1B-090317910802"},
    {"ZOTIWibDebugTreeNode", "9DAB678F-B23F-47DA-A78C-E44B0A807B4C"},
    {"ZOTIWibDebugTreeNodeInfoDPC", "17459084-31CA-4746-A8A2-0E4EE42A13E0"},
    {"ZOTIWibDebugTreeNodeInfoGeneric", "5A4F389E-BAF6-4E88-8835-67934444F2F3"},
    {"ZOTIBRGetPLMSolution", "1B8E3B2F-CBC3-4FEA-BFB9-AB36D3AF2603"},
    {"ZOTIJubEvalTerm", "7DF57F80-47D4-0000-0280-020A5C000000"},
};

// Names under which components can be created, matched by the same forward-only walk as
// kInterfaces, so their order counts as well.
const char* const kCreationFunctions[] = {
    "ZOTWibDebugTreeImpl", "ZOTWibDebugTreeNodeImpl", "ZOTWibNodeInfoDPCImpl", "ZOTBRAttributeAccess",
    "myXMLtraversal",      "ZOTJubDicoBaseMath",      "ZOTJubDicoLibraryUserType", "ZOTGoxAttributeAccess",
    "ZOTGoxComputedAttribute",
};

// Rows the library registers outside the table, each with the reason it keeps it.
struct Deviation {
  const char* className;
  const char* interfaceName;
  const char* reason;
};
// An entry permits a row but does not demand it. Each one concerns ZOTIJubObject, an interface
// that no row of kRows mentions, on a class that does have rows there. The match is on the pair,
// so any other interface added to one of these classes still fails as a row outside the table.
const Deviation kDeviations[] = {
    {"ZOTJubVolatileInstance", "ZOTIJubObject",
     "the volatile instances a program makes are handed to the host as its objects"},
    {"ZOTGoxErrorInstance", "ZOTIJubObject",
     "a program reads the attributes of the evaluation errors EnableErrors hands it (e.Severity)"},
    {"ZOTJubPreferenceInstance", "ZOTIJubObject",
     "a program writes the entries of a preference group as attributes (SetAttributeInteger)"},
    {"ZOTJubSettingInstance", "ZOTIJubObject", "the same, for a setting group"},
    {"ZOTJubPLMProxy", "ZOTIJubObject",
     "a rule reads and writes the attributes of the proxy it is given as its fact (ThisObject.Length)"},
    {"ZOTPLMREJubPLMProxy", "ZOTIJubObject", "the same, for the proxies host code fills"},
    {"ZOTResettableInstanceVolatile", "ZOTIJubObject",
     "a consolidation rule reads and writes the context through it (Parameters.Total)"},
};

// Rows of the table the library registers with the other adapter, each with its reason.
const Deviation kAdapterDeviations[] = {
    {"ZOTWibLightList", "ZOTIJubParm",
     "the list is a parameter of the platform: a query by identifier, from an adapter or an extension of "
     "the list, reaches the list itself"},
    {"ZOTWibLightList", "ZOTIList", "the same"},
    {"ZOTWibLightList", "ZOTIParmVariable", "the same"},
    {"ZOTJubParmUndefined", "ZOTIJubParm", "a parameter of the platform answers its interfaces itself"},
    {"ZOTJubParmUndefined", "ZOTIParmVariable", "the same"},
};

// Turns the text form of an identifier into the binary one, so that the table can be compared with
// what the dictionary holds. For "7DF57F80-47D4-0000-0280-020A5C000000" the result is d1 =
// 0x7DF57F80, d2 = 0x47D4, d3 = 0 and d4 = 02 80 02 0A 5C 00 00 00.
ZOTIID Identifier(const char* text) {
  // The %x conversions write through pointers to unsigned, so the narrower fields of ZOTIID cannot
  // be scanned into directly. Starting from zero gives a defined value to any field the scan does
  // not reach.
  unsigned d1 = 0, d2 = 0, d3 = 0, b[8] = {};
  // The widths do the splitting. Nothing separates the bytes inside the last two groups, so each
  // %2x takes exactly two digits: "0280" gives 02 and 80, and the twelve digits of the final group
  // give six bytes.
  std::sscanf(text, "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x", &d1, &d2, &d3, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5],
              &b[6], &b[7]);
  // The casts are required because list initialization rejects a narrowing conversion from a value
  // that is not a constant. They lose nothing, since %4x reads at most four hexadecimal digits,
  // which fit in 16 bits.
  ZOTIID iid{d1, static_cast<std::uint16_t>(d2), static_cast<std::uint16_t>(d3), {}};
  // The bytes keep the order in which they are written in the text; no byte order conversion
  // applies to this part.
  for (int i = 0; i < 8; ++i) iid.d4[i] = static_cast<std::uint8_t>(b[i]);
  return iid;
}

// A row the library registered: its class, its interface's name and its adapter.
struct Registered {
  // Held as strings so that comparing them with the table's character pointers compares the text
  // and not the addresses.
  std::string className, interfaceName;
  ZOTFillDictionary::Adapter adapter;
};

// The rows of the library's classes (module "ZOTFormulary"), in registration order.
std::vector<Registered> LibraryRows() {
  // Registering here lets any test run alone or in any order. The call is therefore repeated
  // within one process, and a repeat must not add a second row for a pair, or the check for
  // exactly one registration would depend on which tests ran before.
  ZOTJubRegisterLibrary();
  std::vector<Registered> rows;
  for (const ZOTFillDictionary::RowRecord& r : ZOTFillDictionary::Rows()) {
    // The dictionary is shared with other modules, whose rows the table does not describe; without
    // this filter they would be reported as rows outside the table. Building a string makes this a
    // comparison of text.
    if (std::string(r.meta->GetModuleName()) != "ZOTFormulary") continue;
    const char* name = ZOTFillDictionary::FindInterfaceName(r.iid);
    // An identifier with no known name gives null, which must not reach the string constructor.
    // The "?" put in its place matches neither the table nor the deviations, so such a row ends up
    // as a failure in the order test instead of disappearing.
    rows.push_back({r.meta->GetName(), name ? name : "?", r.adapter});
  }
  return rows;
}

// Finds a row by its class and interface together, since neither is unique alone: ZOTJubFvar has
// rows 30 and 31, and ZOTIInstance is listed for many classes. The result points into kRows and
// stays valid for the whole run; null means the pair is not in the table.
const TableRow* InTable(const std::string& className, const std::string& interfaceName) {
  for (const TableRow& t : kRows)
    if (className == t.className && interfaceName == t.interfaceName) return &t;
  return nullptr;
}

// Searches the half-open range from begin to end. Taking the bounds as pointers lets one function
// serve both deviation lists, which have different lengths.
bool Named(const Deviation* begin, const Deviation* end, const std::string& className,
           const std::string& interfaceName) {
  for (const Deviation* d = begin; d != end; ++d)
    if (className == d->className && interfaceName == d->interfaceName) return true;
  return false;
}

// Looks only at the rows allowed outside the table. Differences of adapter are looked up
// separately, because those rows are in the table.
bool Deviates(const Registered& r) {
  return Named(std::begin(kDeviations), std::end(kDeviations), r.className, r.interfaceName);
}

// Checks the table against itself without calling the library, so an accidental edit, such as a
// dropped row or a changed adapter, shows up here even when the class concerned is not registered
// yet.
TEST(RegistrationTable, HoldsTheTableRows) {
  ASSERT_EQ(std::size(kRows), 121u);
  int tie = 0, boa = 0;
  std::set<std::string> classes;
  // The conditional in the loop selects the counter itself, so each row increments exactly one of
  // the two and their sum is the row count: 104 + 17 = 121.
  for (const TableRow& t : kRows) {
    (t.adapter == TIE ? tie : boa) += 1;
    // The set folds the rows of one class into one entry. Rows 10 to 14, for example, add only
    // ZOTJubCheckFeat.
    classes.insert(t.className);
  }
  EXPECT_EQ(tie, 104);
  EXPECT_EQ(boa, 17);
  EXPECT_EQ(classes.size(), 56u);
}

// Compares in both directions. The first loop goes from the table to the library and finds
// missing, duplicated or wrongly adapted rows; the second goes from the library to the table and
// finds extra or misplaced ones.
TEST(RegistrationTable, EveryRowOfARegisteredClassIsThereWithItsAdapterInLinkOrder) {
  const std::vector<Registered> rows = LibraryRows();
  // One registered row is enough to put a class in this set and so to require all its table rows.
  // Even a row that is only a deviation counts: ZOTJubVolatileInstance registered for
  // ZOTIJubObject alone would make rows 80 to 87 mandatory.
  std::set<std::string> registered;
  for (const Registered& r : rows) registered.insert(r.className);
  // With nothing registered, the first loop would skip each row and the second would have nothing
  // to visit, so the test would pass without having checked anything.
  ASSERT_FALSE(registered.empty());
  for (const TableRow& t : kRows) {
    if (!registered.count(t.className)) continue;
    SCOPED_TRACE("row " + std::to_string(t.row));
    auto found = std::find_if(rows.begin(), rows.end(), [&](const Registered& r) {
      return r.className == t.className && r.interfaceName == t.interfaceName;
    });
    // Has to stop the test here, because the adapter checks that follow dereference the iterator.
    ASSERT_NE(found, rows.end()) << t.className << " " << t.interfaceName;
    // For a pair listed as an adapter deviation the expectation is reversed: the adapter must
    // differ from the table, so an entry that no longer applies fails and has to be removed.
    // ZOTWibLightList shows both cases: its ZOTIList row must not be TIE, while its ZOTIJubInst
    // row is not listed and must be.
    if (!Named(std::begin(kAdapterDeviations), std::end(kAdapterDeviations), t.className, t.interfaceName))
      EXPECT_EQ(found->adapter, t.adapter) << t.className << " " << t.interfaceName;
    else
      EXPECT_NE(found->adapter, t.adapter) << "a deviation no longer: " << t.className << " " << t.interfaceName;
    // The search above stops at the first match and would not notice a second registration of the
    // same pair, hence the count.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const Registered& r) {
                return r.className == t.className && r.interfaceName == t.interfaceName;
              }),
              1);
  }
  // Nothing outside the table, and the rows come in the table's order.
  int previous = 0;
  // Gaps are allowed but steps back are not. Registrations at rows 30, 31 and 47 pass, since each
  // number exceeds the one before; 47 followed by 31 fails. The comparison is strict, so a
  // repeated row fails here too.
  for (const Registered& r : rows) {
    const TableRow* t = InTable(r.className, r.interfaceName);
    // A permitted deviation has no position in the table, so it is skipped without touching
    // previous and may stand anywhere among the other rows.
    if (!t) {
      EXPECT_TRUE(Deviates(r)) << "a row outside the table: " << r.className << " " << r.interfaceName;
      continue;
    }
    EXPECT_GT(t->row, previous) << r.className << " " << r.interfaceName;
    previous = t->row;
  }
}

// Visits a class once for each of its table rows, which also verifies that the repeated descriptor
// columns agree with each other. Classes with nothing registered are passed over, as in the row
// test.
TEST(RegistrationTable, DescriptorsOfTheRegisteredClasses) {
  const std::vector<Registered> rows = LibraryRows();
  std::set<std::string> registered;
  for (const Registered& r : rows) registered.insert(r.className);
  for (const TableRow& t : kRows) {
    if (!registered.count(t.className)) continue;
    SCOPED_TRACE(t.className);
    // Looks the metaclass up by name instead of taking the one recorded with a row, so the test
    // also shows that the class can be found that way.
    const ZOTMetaClass* meta = fct_FindMetaObject(t.className);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->GetKind(), t.kind);
    // Each row names a base, with ZOTBaseUnknown as the plainest case, so null is an error; the
    // test must stop before the name is read through the pointer.
    ASSERT_NE(meta->GetBase(), nullptr);
    EXPECT_STREQ(meta->GetBase()->GetName(), t.base);
    EXPECT_STREQ(meta->GetLateType(), t.lateType);
    EXPECT_STREQ(meta->GetModuleName(), "ZOTFormulary");
    const std::vector<std::string>& extended = meta->GetExtendedTypes();
    // Tests the first character, which is the terminator when the column is empty. With a second
    // type, as for ZOTJubListInstance, ZOTWibLightList must be among the extended types, at any
    // position. Without one, the list may hold at most one entry, so an undeclared second type is
    // caught.
    if (*t.alsoExtends)
      EXPECT_NE(std::find(extended.begin(), extended.end(), t.alsoExtends), extended.end()) << t.alsoExtends;
    else
      EXPECT_LE(extended.size(), 1u);
  }
}

// Checks that what the library enters is an ordered subset of the two lists. Names that are listed
// but not entered are tolerated, apart from the two this test asks for explicitly.
TEST(RegistrationTable, InterfacesByIdentifierAndCreationFunctionsInLinkOrder) {
  ZOTJubRegisterLibrary();
  // The interfaces the library enters by identifier are the table's, in its order.
  std::size_t next = 0;
  bool evalTerm = false;
  // Unlike LibraryRows(), this walk has no module filter, so any interface entered by identifier
  // in the process has to be in the list.
  for (const ZOTFillDictionary::InterfaceRecord& i : ZOTFillDictionary::Interfaces()) {
    if (!i.byIdentifier) continue;
    while (next < std::size(kInterfaces) && i.name != kInterfaces[next].name) ++next;
    // The cursor never goes back. Entering ZOTIWibDebugTree and then ZOTIJubEvalTerm moves it from
    // 0 to 3 to 10; the reverse order would run it to 11, the end of the list, and fail here.
    // Stopping also keeps the next line from indexing past the array.
    ASSERT_LT(next, std::size(kInterfaces)) << i.name << " is not among the table's interfaces, or out of order";
    EXPECT_TRUE(i.iid == Identifier(kInterfaces[next].identifier)) << i.name;
    evalTerm = evalTerm || i.name == "ZOTIJubEvalTerm";
  }
  // Guards against an empty walk: if no interface were entered by identifier, the loop would pass
  // without comparing anything.
  EXPECT_TRUE(evalTerm);
  // Callers query with this constant, not with the dictionary entry, so it has to carry the same
  // identifier as the table.
  EXPECT_TRUE(IID_ZOTIJubEvalTerm == Identifier("7DF57F80-47D4-0000-0280-020A5C000000"));
  // The creation functions likewise.
  next = 0;
  std::vector<std::string> names = ZOTFillDictionary::FunctionCreationNames();
  for (const std::string& name : names) {
    while (next < std::size(kCreationFunctions) && name != kCreationFunctions[next]) ++next;
    ASSERT_LT(next, std::size(kCreationFunctions)) << name << " is not among the table's creation functions";
  }
  // An empty list of names would satisfy the loop, so one name is required outright. It is the
  // component the next test creates by name.
  EXPECT_NE(std::find(names.begin(), names.end(), "ZOTJubDicoBaseMath"), names.end());
}

// Exercises the registrations at run time through three routes: a TIE row, a BOA row inherited
// from a base class, and creation of a component from its name.
TEST(RegistrationTable, QueriesAnsweredByAdapterByTheObjectAndByName) {
  ZOTJubRegisterLibrary();
  // The new object is passed as a plain ZOTBaseUnknown, so the typed handle has to be obtained
  // from it through the interface. The temporaries end with this statement, and from then on the
  // test works through variable alone.
  ZOTIJubFvar_var variable = ZOTIJubFvar_var(
      ZOTBaseUnknown_var(ZOTMakeNew<ZOTJubFvar>(ZOTIJubType_var(ZOTParmDictionary::RealType), ZOTUnicodeString("x"), ZOTJub::False).get()));
  ASSERT_TRUE(variable);
  void* analysis = nullptr;
  // Row 31 is at work here: ZOTJubFvar answers ZOTIJubTermAnalysis through TIE.
  ASSERT_EQ(variable.get()->QueryInterface(IID_ZOTIJubTermAnalysis, &analysis), S_OK);
  // The untyped pointer may only be cast to the interface that was requested; conversion to
  // ZOTBaseUnknown has to start from there.
  auto* adapter = static_cast<ZOTIJubTermAnalysis*>(analysis);
  // An adapter: another object, which leads to the variable.
  EXPECT_NE(static_cast<ZOTBaseUnknown*>(adapter), variable.get()->GetImpl(0));
  EXPECT_EQ(static_cast<ZOTBaseUnknown*>(adapter)->GetImpl(1), variable.get()->GetImpl(0));
  // A successful QueryInterface hands its caller a counted reference, which is given back here.
  // The adapter must not be used after this point.
  adapter->Release();

  // Kept under its concrete class this time, so that the address of the object itself is available
  // for the comparison below.
  ZOTVar<ZOTJubFvar> term = ZOTMakeNew<ZOTJubFvar>(ZOTIJubType_var(ZOTParmDictionary::RealType), ZOTUnicodeString("y"), ZOTJub::False);
  void* asTerm = nullptr;
  // ZOTJubFvar has no row of its own for ZOTIJubTerm. The answer comes from row 47, the BOA row of
  // ZOTJubTerm, which rows 30 and 31 give as its base.
  ASSERT_EQ(static_cast<ZOTBaseUnknown*>(term.get())->QueryInterface(IID_ZOTIJubTerm, &asTerm), S_OK);
  // Both sides are taken as ZOTIJubTerm because one object can have different addresses when seen
  // through different base classes.
  EXPECT_EQ(static_cast<ZOTIJubTerm*>(asTerm), static_cast<ZOTIJubTerm*>(term.get()));   // the term itself
  static_cast<ZOTIJubTerm*>(asTerm)->Release();

  void* library = nullptr;
  // Needs two registrations to work together: the creation function found under the class name,
  // and row 97, which gives that class its ZOTIAddTypeLibrary interface.
  ASSERT_EQ(ZOTInstantiateComponent("ZOTJubDicoBaseMath", IID_ZOTIAddTypeLibrary, &library), S_OK);
  // Success alone does not prove that the pointer was filled in, and the release that follows
  // calls through it.
  ASSERT_NE(library, nullptr);
  static_cast<ZOTIAddTypeLibrary*>(library)->Release();
}

}  // namespace
