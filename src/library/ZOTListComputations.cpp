// Compute, the list operators + and -, Intersect, Subtract, Junction and Split.
#include "ZOTListQueries.h"

#include "ZOTFatalError.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubEvalFunction.h"
#include "ZOTListMethods.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibBuiltinArguments.h"
#include "ZOTWibSubExpressions.h"

#include <algorithm>
#include <cfloat>

namespace {

using ZOTWibBuiltins::Parm;
using ZOTWibBuiltins::TextOf;
using namespace ZOTListQueries;

constexpr const char* kSource = "ZOTListComputations";
constexpr const char* kWib = ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName;
constexpr const char* kTessmark = ZOTGoxEvaluationError::ZOTGoxEvaluationErrorsTessmark_CatalogName;
// The mode handed to the lookup, compile and report helpers throughout, except for Junction's
// condition, which is compiled with 1.
constexpr int kRun = 0;

ZOTUnicodeString Number(int value) { return ZOTUnicodeString::BuildFromNum(value, "%d"); }

// Compute's own errors: located by the context's relation (none without a context), line -1.
void RaiseComputeError(const char* key, const std::vector<ZOTUnicodeString>& params, const ZOTJubEvalContext* context) {
  ZOTIJubNaming_var source;
  // Relation is called through a non-const pointer, hence the cast. The context itself is not
  // assigned to.
  if (context) source = ZOTIJubNaming_var(const_cast<ZOTJubEvalContext*>(context)->Relation());
  ZOTGoxEvaluationError_var error = ZOTMakeNew<ZOTGoxEvaluationError>(source, ZOTGetNlsString(kTessmark, key, params),
                                                                      ZOTWIBErrorSeverity::Error, 0, -1);
  // The text is already built from the same key and parameters. They are stored as well so that
  // whoever catches the error can identify it without reading the text, and this has to come
  // before Throw.
  error->SetCatalogAndKey(kTessmark, key);
  error->SetParameters(params);
  error->Throw();
}

// A call of another list built-in on parms; its result is a new list, answered.
ZOTIList_var CallForList(BuiltinEvaluationFunction function, std::initializer_list<ZOTIJubParm_var> parms,
                         const ZOTJubEvalContext* context) {
  ZOTListValZOTBaseUnknown_var arguments;
  // The order of parms becomes the argument positions, so the first one is argument 1 of the
  // called function.
  for (const ZOTIJubParm_var& p : parms) arguments.Append(ZOTBaseUnknown_var(p));
  const ZOTIList_var made = NewList();
  function(&arguments, ZOTIJubParm_var(made), context);
  return made;
}

// The condition argument at position, or a new empty text when the call leaves it out.
ZOTIJubParm_var ConditionOrEmpty(ZOTListValZOTBaseUnknown_var* arguments, int position) {
  if (ZOTIJubParm_var given = Parm(arguments, position)) return given;
  // A real parameter with empty text, and not null, lets the caller pass it on as an argument like
  // a condition that was given.
  return ZOTParmDictionary::GetVolatileFactory()->CreateString(ZOTUnicodeString(), ZOTUnicodeString());
}

// The type and the condition of Intersect and Subtract, compiled to check them; false after a
// report.
bool TypeAndConditionHold(const ZOTIJubParm_var& type, const ZOTIJubParm_var& condition, const char* typeKey,
                          const char* conditionKey, const ZOTJubEvalContext* context) {
  // The type goes first because the condition is compiled against it. When both are wrong, only
  // the type is reported.
  const ZOTIType_var found = FindTypeOrReport(kRun, TextOf(type), typeKey, context);
  if (!found) return false;
  // Only the success of the compilation matters. The expression is dropped on return and the
  // condition is compiled again where it is applied.
  ZOTIJubExpression_var compiled;
  return CreateConditionSubExpression(kRun, found, TextOf(condition), conditionKey, context, compiled, false);
}

// Compute's running values.
struct Fold {
  // The extremes start at the opposite ends so that the first value replaces both: a first value
  // of 5 gives a minimum and a maximum of 5. The lower end is -DBL_MAX, since DBL_MIN is a small
  // positive number.
  double sum = 0.0, minimum = DBL_MAX, maximum = -DBL_MAX;
  ZOTUnicodeString text;
};

}  // namespace

// ---- Compute -------------------------------------------------------------------------------------

void _compute_(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  const ZOTIJubParm_var listParm = Parm(arguments, 1), operationParm = Parm(arguments, 2), typeParm = Parm(arguments, 3),
                        expressionParm = Parm(arguments, 4), output = Parm(arguments, 5);
  // The type, argument 3, is not among the required ones, as an empty type name gets a default
  // below.
  if (!listParm || !operationParm || !expressionParm || !output)
    ZOTFatalError("listeIn != NULL_var && operation != NULL_var && expression != NULL_var && retour != NULL_var",
                  kSource, __LINE__);
  const ZOTIList_var list = ListOfArgument(listParm);
  const ZOTUnicodeString operation = TextOf(operationParm);
  ZOTUnicodeString typeName = TextOf(typeParm), formula = TextOf(expressionParm);
  const ZOTIJubType_var resultType = output->Type();
  if (!resultType) ZOTFatalError("parm != NULL_var", kSource, __LINE__);
  const bool text = resultType->IsaKindOf(ZOTParmDictionary::StringType) == ZOTJub::True;
  if (!CheckComputeOperator(kRun, operation, resultType, context)) return;
  // The defaults make the call work on the items themselves: with no type and no formula, "+" over
  // 2, 3 and 4 gives 9, and over "a" and "b" with a String result gives "ab".
  if (typeName.IsEmpty()) typeName = text ? "String" : "Real";
  if (formula.IsEmpty()) formula = "x";
  // After an error kept by a scope, the Result is written with the neutral value of its kind.
  auto fallback = [&] {
    if (text) output->Valuate(ZOTUnicodeString());
    else output->Valuate(0);
  };
  // A list argument that yields no list is handled as an empty one, with the same error.
  const int size = list ? list->Size() : 0;
  if (size <= 0) {
    RaiseComputeError("ListEmpty", {}, context);
    return fallback();
  }
  const ZOTIType_var type(ZOTParmDictionary::GetParmDictionary()->FindType(typeName));
  if (!type) {
    RaiseComputeError("ErrorInComputeWrongType", {operation, typeName}, context);
    return fallback();
  }
  ZOTIJubExpression_var compiled;
  // The formula is compiled once, before the loop, and the one evaluator is then reused with a new
  // input for each item.
  if (!CreateFormulaSubExpression(kRun, type, ZOTIType_var(resultType), formula, "ErrorInComputeCanNotBeEvaluated",
                                  context, compiled, false))
    return fallback();
  ZOTIJubEvaluator_var evaluator;
  evaluator = ZOTBaseUnknown_var(compiled);
  if (!evaluator) return fallback();
  Fold fold;
  for (int i = 1; i <= size; ++i) {
    ZOTBaseUnknown_var item;
    const int read = ReadListItem(list, i, item);
    // Three outcomes: a negative answer skips the item silently, 1 reports it as null, and
    // anything else goes on to the type check. If a reported error is kept rather than thrown, the
    // loop carries on with the remaining items.
    if (read < 0) continue;
    if (read == 1) {
      RaiseComputeError("ListItemNULL", {Number(i)}, context);
      continue;
    }
    if (!IsItemOfType(type, item)) {
      RaiseComputeError("ErrorInComputeWrongTypeInItems", {operation, Number(i), typeName}, context);
      continue;
    }
    // The current item replaces the previous one as input 0, the formula's only input.
    evaluator->Assign(0, ItemParameter(item));
    evaluator->Evaluate(context);
    const ZOTIJubParm_var computed = evaluator->Result();
    const ZOTIJubInst_var value = computed ? computed->Value() : nullptr;
    // An item whose formula gives no value adds nothing to the fold and raises no error here.
    if (!value) continue;
    if (text) {
      fold.text += value->AsString();
    } else {
      const double v = value->AsReal();
      // All three numbers are kept whatever the operator, and the choice is made after the loop.
      // Values 2, 5 and 3 leave a sum of 10, a minimum of 2 and a maximum of 5.
      fold.sum += v;
      fold.minimum = std::min(fold.minimum, v);
      fold.maximum = std::max(fold.maximum, v);
    }
  }
  if (operation == "+") {
    if (text) output->Valuate(fold.text);
    else output->Valuate(fold.sum);
  } else {
    // Whatever is neither "+" nor "min" is answered with the maximum, so CheckComputeOperator
    // above is the only place that can stop another operator.
    output->Valuate(operation == "min" ? fold.minimum : fold.maximum);
  }
}

// ---- + -------------------------------------------------------------------------------------------

void _addition_list_(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                     const ZOTJubEvalContext* context) {
  if (!arguments || !result) ZOTFatalError("(iList != NULL) && (oResult != NULL_var)", kSource, __LINE__);
  const ZOTIList_var first = ListOfArgument(Parm(arguments, 1)), second = ListOfArgument(Parm(arguments, 2));
  // The result may be a list itself or a parameter that holds one, so both ways are tried before
  // the error is raised.
  ZOTIList_var output(result);
  if (!output) output = ListOfArgument(result);
  if (!output) {
    ZOTGoxEvaluationError::RaiseEvaluationError(kWib, "UnableToCreateList", {}, context);
    return;
  }
  // This test stands before RemoveAll, so a missing operand leaves the output list as it was.
  if (!first || !second) return;
  // Both are read before the output is emptied: the output may be one of them.
  std::vector<std::vector<ZOTBaseUnknown_var>> items(2);
  for (int i = 1; i <= first->Size(); ++i) items[0].push_back(first->Item(i));
  for (int i = 1; i <= second->Size(); ++i) items[1].push_back(second->Item(i));
  output->RemoveAll();
  for (const std::vector<ZOTBaseUnknown_var>& source : items) {
    for (std::size_t i = 0; i < source.size(); ++i) {
      // Position 0 is used to append, which puts the items of the first list before those of the
      // second. The first failure ends the operation, and what was added until then stays in the
      // output.
      if (SUCCEEDED(output->SetItem(0, source[i]))) continue;
      // The position in the list the item comes from.
      ZOTGoxEvaluationError::RaiseEvaluationError(kWib, "UnableToAddItemToNewList",
                                                  {Number(static_cast<int>(i) + 1)}, context);
      return;
    }
  }
}

// ---- Intersect, Subtract -------------------------------------------------------------------------

void IntersectListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                         const ZOTJubEvalContext* context) {
  if (!arguments) ZOTFatalError("iArg != NULL", kSource, __LINE__);
  ZOTIList_var kept = NewList();
  const ZOTIList_var first = ListOfArgument(Parm(arguments, 1)), second = ListOfArgument(Parm(arguments, 2));
  if (first && second) {
    for (int i = 1; i <= first->Size(); ++i) {
      ZOTBaseUnknown_var item;
      // The order and the repetitions come from the first list: (a, b, a) with (a, c) gives (a,
      // a). Repetitions in the second list change nothing.
      if (ReadListItem(first, i, item) == 0 && second->Locate(item, 1) > 0) kept->SetItem(0, item);
    }
    // A condition counts only together with a type. Without argument 3, argument 4 is not looked
    // at.
    if (const ZOTIJubParm_var type = Parm(arguments, 3)) {
      const ZOTIJubParm_var condition = ConditionOrEmpty(arguments, 4);
      // After a report the function leaves before WriteList, so the result is not written.
      if (!TypeAndConditionHold(type, condition, "IntersectError1", "IntersectError2", context)) return;
      // The filter runs on the common items only, and its new list takes the place of the first
      // one.
      kept = CallForList(FilterListMethod, {ZOTIJubParm_var(kept), type, condition}, context);
    }
  }
  WriteList(result, kept);
}

void SubtractListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context) {
  if (!arguments) ZOTFatalError("iList != NULL", kSource, __LINE__);
  const ZOTIJubParm_var left = Parm(arguments, 1);
  if (!left) ZOTFatalError("paramLeftList != NULL_var", kSource, __LINE__);
  // Intersect will check the same type and condition again below. Checking them here first makes
  // the error carry Subtract's own keys.
  if (const ZOTIJubParm_var type = Parm(arguments, 3))
    if (!TypeAndConditionHold(type, ConditionOrEmpty(arguments, 4), "SubtractError1", "SubtractError2", context))
      return;
  ZOTListValZOTBaseUnknown_var same;
  for (int i = 1; i <= arguments->Size(); ++i) same.Append((*arguments)[i]);
  const ZOTIList_var common = NewList();
  // With a type and a condition, only the common items that satisfy them are taken away. For (1,
  // 2, 3, 4) and (2, 3) with a condition that keeps values above 2, the common list is (3) and the
  // result is (1, 2, 4).
  IntersectListMethod(&same, ZOTIJubParm_var(common), context);
  const ZOTIList_var first = ListOfArgument(left);
  ZOTIList_var remaining = NewList();
  if (first && common->Size() == 0) {
    remaining = first;   // List1 itself: writing the result copies its items
  } else if (first) {
    for (int i = 1; i <= first->Size(); ++i) {
      ZOTBaseUnknown_var item;
      // Locate answers 0 for an item it does not find. Each item is tested on its own, so every
      // occurrence of a common item goes: (a, b, a) less (a) gives (b).
      if (ReadListItem(first, i, item) == 0 && common->Locate(item, 1) == 0) remaining->SetItem(0, item);
    }
  }
  WriteList(result, remaining);
}

// ---- Junction ------------------------------------------------------------------------------------

void JunctionListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context) {
  const ZOTIJubParm_var p1 = Parm(arguments, 1), p2 = Parm(arguments, 2), t1 = Parm(arguments, 3),
                        t2 = Parm(arguments, 4), expression = Parm(arguments, 5);
  if (!p1 || !p2 || !t1 || !t2 || !expression)
    ZOTFatalError("(paramList1 != NULL_var) && (paramList2 != NULL_var) && (paramTypeList1 != NULL_var) && "
                  "(paramTypeList2 != NULL_var) && (paramExpression != NULL_var)",
                  kSource, __LINE__);
  const ZOTIList_var first = ListOfArgument(p1), second = ListOfArgument(p2);
  const ZOTUnicodeString condition = TextOf(expression);
  const ZOTIList_var joined = NewList();
  // Both types are looked up before either is tested, so two wrong names can both be reported when
  // the first error does not leave the function.
  const ZOTIType_var firstType = FindTypeOrReport(kRun, TextOf(t1), "JunctionError1", context);
  const ZOTIType_var secondType = FindTypeOrReport(kRun, TextOf(t2), "JunctionError2", context);
  if (first && second && firstType && secondType) {
    // An empty condition leaves the result unwritten, while a missing list or type skips this
    // block and writes an empty list.
    if (condition.IsEmpty()) {
      RaiseSubExpressionError(kRun, kWib, "JunctionError3", {}, context);
      return;
    }
    // Compiled as a call is parsed: a condition that cannot be evaluated is a parse error.
    ZOTIJubExpression_var compiled;
    ZOTIJubEvaluator_var evaluator;
    if (CreateTwoInputConditionSubExpression(1, firstType, secondType, condition, "JunctionError4", context, compiled,
                                             true))
      evaluator = ZOTBaseUnknown_var(compiled);
    // These hide the parameters t1 and t2 of the outer scope: from here to the end of the block
    // the names mean the language types.
    const ZOTIJubType_var t1(firstType), t2(secondType);
    ItemKinds kinds;
    // Without an evaluator the loop does not run at all, and the empty list is written.
    for (int i = 1; evaluator && i <= first->Size(); ++i) {
      ZOTBaseUnknown_var a;
      if (ReadListItem(first, i, a) != 0) continue;
      // The answer is kept because ItemOfType and ItemParameter must treat the item the same way.
      const bool aObject = kinds.IsObject(a);
      const ZOTBaseUnknown_var x = ItemOfType(a, aObject, t1);
      if (!x) continue;
      for (int j = 1; j <= second->Size(); ++j) {
        ZOTBaseUnknown_var b;
        if (ReadListItem(second, j, b) != 0) continue;
        const bool bObject = kinds.IsObject(b);
        const ZOTBaseUnknown_var y = ItemOfType(b, bObject, t2);
        if (!y) continue;
        // Input 0 comes from the first list and input 1 from the second, in the order of the types
        // given to the compilation.
        evaluator->Assign(0, ItemParameter(x, aObject));
        evaluator->Assign(1, ItemParameter(y, bObject));
        evaluator->Evaluate(context);
        // Only the item of the first list is added, once for each partner that satisfies the
        // condition. For (1, 2) and (2, 3) with "first less than second", 1 matches twice and 2
        // once, which gives (1, 1, 2).
        if (Verdict(evaluator)) joined->SetItem(0, x);
      }
    }
  }
  WriteList(result, joined);
}

// ---- Split ---------------------------------------------------------------------------------------

void SplitListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                     const ZOTJubEvalContext* context) {
  const ZOTIJubParm_var listParm = Parm(arguments, 1), typeParm = Parm(arguments, 2),
                        returnParm = Parm(arguments, 3), expression = Parm(arguments, 4);
  if (!listParm || !typeParm || !returnParm || !expression)
    ZOTFatalError("(paramList != NULL_var) && (paramType != NULL_var) && (paramReturnType != NULL_var) && "
                  "(paramExpression != NULL_var)",
                  kSource, __LINE__);
  const ZOTIList_var groups = NewList();
  const ZOTIList_var list = ListOfArgument(listParm);
  if (list) {
    const ZOTIType_var type = FindTypeOrReport(kRun, TextOf(typeParm), "SplitError1", context);
    const ZOTIType_var returned = FindTypeOrReport(kRun, TextOf(returnParm), "SplitError2", context);
    if (!type || !returned) return;
    const ZOTUnicodeString program = TextOf(expression);
    if (program.IsEmpty()) {
      RaiseSubExpressionError(kRun, kWib, "SplitError3", {}, context);
      return;
    }
    // Compiled only to report a faulty program under Split's key. The run below gets the program
    // as text.
    ZOTIJubExpression_var checked;
    if (!CreateProgramSubExpression(kRun, type, returned, program, "SplitError4", context, checked, false)) return;
    // Each output stays with the item it was computed for.
    const ZOTIList_var outputs = NewList();
    std::vector<int> positions;
    // The run fills positions alongside outputs: entry i - 1 holds the place in the list of the
    // item that gave output i. The two must stay the same length, or the lookup below would pair
    // outputs with the wrong items.
    RunListProgramOnItems(list, TextOf(typeParm), TextOf(returnParm), program, outputs, 1, 0, context, &positions);
    const ZOTIList_var distinct = NewList();
    // The list of distinct outputs becomes the first group while still empty and is filled in the
    // loop, which counts on groups keeping this very list and not a copy.
    groups->SetItem(0, ZOTBaseUnknown_var(distinct));
    for (int i = 1; i <= outputs->Size(); ++i) {
      ZOTBaseUnknown_var output;
      if (ReadListItem(outputs, i, output) != 0) continue;
      const ZOTBaseUnknown_var item = list->Item(positions[static_cast<std::size_t>(i - 1)]);
      const int known = distinct->Locate(output, 1);
      if (known > 0) {
        // The group of the distinct output at position n is at n + 1, because the first place is
        // taken by the distinct list. If 1, 2, 3, 4 give "odd", "even", "odd", "even", the result
        // is (("odd", "even"), (1, 3), (2, 4)).
        const ZOTIList_var group(groups->Item(known + 1));
        if (group && item) group->SetItem(0, item);
        continue;
      }
      // A new output and its new group are added in the same pass, which keeps the shift of one
      // between the two lists. Leaving out either would send later items to the wrong group.
      distinct->SetItem(0, output);
      const ZOTIList_var group = NewList();
      // With a null item the group is still added, only empty, so that the numbering holds.
      if (item) group->SetItem(0, item);
      groups->SetItem(0, ZOTBaseUnknown_var(group));
    }
  }
  WriteList(result, groups);
}
