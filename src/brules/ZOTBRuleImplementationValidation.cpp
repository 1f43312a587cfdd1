// ZOTBRuleImplementation: the validation and consolidation services.
#include "ZOTBRuleImplementation.h"

#include "ZOTBRExecutionStructures.h"
#include "ZOTBRUtilities.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubBLTraces.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubSharedServices.h"
#include "ZOTResettableInstanceVolatile.h"
#include "ZOTWibDebugTreeServices.h"

namespace {
using Text = ZOTUnicodeString;
}  // namespace

// Runs rule scripts for two services: validation reduces the scripts' answers to one flag, and
// consolidation runs each script on a resettable instance built from the context and shows it to a
// visitor. Both first reset the shared errors_ record with the opening, then call Prepare, whose
// parameter factory and context type the later steps use. Each script found becomes a program that
// passes CheckProgram before RunProgram runs it. A failure in any of these steps ends the call
// with E_FAIL, and the remaining scripts do not run.
HRESULT ZOTBRuleImplementation::GetValidationSeverity(const ZOTIInstance_var& context, int& severity) {
  // Set before anything can fail, so a caller that gets E_FAIL still reads 1.
  severity = 1;
  const ZOTIJubParm_var value(context ? context->GetValue(ZOTBRUtilities::BRID_INFRABL_Severity) : nullptr);
  if (!value) return E_FAIL;
  // A parameter that is present but unset, or has no value, is no failure: it gives 1 with S_OK. A
  // value of 2 gives 2.
  severity = value->IsSet() && value->Value() ? value->Value()->AsInteger() : 1;
  return S_OK;
}

// Tries the scripts of each type the fact supports until one answers false. The answer is in valid
// and the HRESULT only tells whether scripts could run, so an invalid context still returns S_OK.
// A failure before the type loop leaves valid as the caller passed it.
HRESULT ZOTBRuleImplementation::ExecuteValidationService(const Text& opening, const ZOTIJubObject_var& fact,
                                                         const ZOTIInstance_var& context, unsigned char& valid, int,
                                                         unsigned char) {
  ZOTBRTraceLine("Running validation BL ...");
  // Lives until the method returns, so every early return also takes the indent back.
  const ZOTBRTraceIndent indent;
  errors_.setOpenindId(opening);
  const bool debug = ZOTWibDebugTreeServices::IsDebugEnabled("RYL_BR", nullptr);
  ZOTBRInternalServices services(opening, fact, context, nullptr, ZOTBRInternalServices::Validation, nullptr);
  services.InitTraces();
  ZOTIJubParmFactory_var parms;
  ZOTIType_var contextType;
  if (FAILED(Prepare(opening, context, parms, contextType))) return E_FAIL;

  ZOTIJubParm_var factParm;
  if (fact) {
    factParm = parms->CreateObjectParm(nullptr, "", ZOTBaseUnknown_var(fact));
    factParm->SetUserAccess(ZOTIJubParm::ReadOnly);
  }
  const ZOTIJubParm_var contextParm = parms->CreateObjectParm(nullptr, "", ZOTBaseUnknown_var(context));
  // One output for the whole call: a script that does not write it passes the answer on.
  const ZOTIJubParm_var output = parms->CreateBoolean("booleanY", ZOTJub::False);

  std::vector<ZOTIJubType_var> types;
  if (fact) {
    types = ZOTJubSharedServices::ListSupportedTypes(ZOTBaseUnknown_var(fact));
    if (types.empty()) return E_FAIL;
  } else {
    // Without a fact, one null type makes the loop run once and keeps the count compared at the
    // end at 1.
    types.push_back(nullptr);
  }
  valid = 1;
  std::size_t withoutScript = 0;
  for (const ZOTIJubType_var& type : types) {
    if (!valid) break;
    execution_structure_all receiver;
    if (FAILED(LoadScript(services, ZOTIType_var(type), receiver)) || receiver.scripts().empty()) {
      // A type without scripts is reported and counted but does not stop the other types.
      RaiseScriptNotFound(services);
      ++withoutScript;
      continue;
    }
    // The order is fact (if there is one), context, output. The list is rebuilt per type around
    // the same parameter objects, which is how output carries over from one type to the next.
    ZOTListValZOTBaseUnknown_var arguments;
    if (factParm) arguments.Append(ZOTBaseUnknown_var(factParm));
    arguments.Append(ZOTBaseUnknown_var(contextParm));
    arguments.Append(ZOTBaseUnknown_var(output));
    const Text typeName = type ? type->Name() : Text();
    for (const execution_structure_all::Received& received : receiver.scripts()) {
      if (!valid) break;
      if (!received.script) continue;
      ZOTBRFamily::cache_name_expression& script = *received.script;
      // The last signature argument is true here, where an output is passed; consolidation passes
      // false and has no output.
      const ZOTIJubExpression_var program =
          ProgramFor(script, SignatureText(script.GetKey(), contextType->Name(), true), "ScriptProgram");
      if (!program || !ZOTIJubFunction_var(program)) return E_FAIL;
      if (FAILED(CheckProgram(services, program, script.get_name(), typeName))) return E_FAIL;
      RunOptions options;
      options.preventsModification = true;
      options.enableDebug = false;
      options.valuationFailures = false;
      options.debugNode = debug;
      options.nodeOnType = false;
      const HRESULT ran = RunProgram(services, program, arguments, options, script.get_name(), typeName);
      // An unset or null output counts as false. As output starts False, a first script that
      // leaves it alone gives 0, and both loops then stop.
      valid = output->IsSet() && output->Value() && output->Value()->AsBoolean() ? 1 : 0;
      services.GenerateValidationTraces(valid);
      // Tested only after valid is set and traced, so a failed run leaves its answer in both.
      if (FAILED(ran)) return E_FAIL;
    }
  }
  // With three types, two without scripts still give S_OK and three give E_FAIL. Stopping early on
  // an invalid answer cannot give E_FAIL here, since the type that answered was not counted.
  return withoutScript == types.size() ? E_FAIL : S_OK;
}

// Uses the one fact type that services reports, not the list of supported types, and runs every
// script found, as no answer stops the loop.
HRESULT ZOTBRuleImplementation::ExecuteConsolidationService(const Text& opening, const ZOTIJubObject_var& fact,
                                                            const ZOTIInstance_var& context,
                                                            const ZOTIVisitor_var& visitor) {
  errors_.setOpenindId(opening);
  const bool debug = ZOTWibDebugTreeServices::IsDebugEnabled("RYL_BR", nullptr);
  ZOTBRInternalServices services(opening, fact, context, nullptr, ZOTBRInternalServices::Computation, nullptr);
  const ZOTIType_var factType = services.FactType();
  services.InitTraces();
  ZOTIJubParmFactory_var parms;
  ZOTIType_var contextType;
  if (FAILED(Prepare(opening, context, parms, contextType))) return E_FAIL;

  const auto resettable = ZOTMakeNew<ZOTResettableInstanceVolatile>(context);
  // A second handle on the same object as resettable: Reset, the script arguments and the visitor
  // all work on this one instance, so the argument list can be built once.
  const ZOTIInstance_var copy(static_cast<ZOTBaseUnknown*>(resettable.get()));
  ZOTListValZOTBaseUnknown_var arguments;
  if (fact) arguments.Append(ZOTBaseUnknown_var(parms->CreateObjectParm(nullptr, "", ZOTBaseUnknown_var(fact))));
  arguments.Append(ZOTBaseUnknown_var(parms->CreateObjectParm(nullptr, "", ZOTBaseUnknown_var(copy))));

  execution_structure_all_kindof receiver;
  if (FAILED(LoadScript(services, factType, receiver)) || receiver.scripts().empty()) {
    RaiseScriptNotFound(services);
    return E_FAIL;
  }
  const ZOTIJubExpressionFactory_var expressions(parms);
  const Text typeName = factType ? factType->Name() : Text();
  for (const execution_structure_all::Received& received : receiver.scripts()) {
    if (!received.script) continue;
    ZOTBRFamily::cache_name_expression& script = *received.script;
    // Must come before each run, because the scripts share the instance and the previous one may
    // have changed it.
    resettable->Reset();
    // The call's fact type, also for a sub-type's family: a fresh program, never kept.
    const Text thisType = script.GetKey().IsEmpty() ? Text() : typeName;
    const ZOTIJubExpression_var program = expressions->CreateProgram(
        "ScriptProgram", Text(), SignatureText(thisType, contextType->Name(), false), BodyOf(script));
    if (!program || !ZOTIJubFunction_var(program)) return E_FAIL;
    if (FAILED(CheckProgram(services, program, script.get_name(), typeName))) return E_FAIL;
    RunOptions options;
    options.enableDebug = false;
    options.valuationFailures = false;
    options.debugNode = debug;
    options.nodeOnType = false;
    const HRESULT ran = RunProgram(services, program, arguments, options, script.get_name(), typeName);
    // Visited after each run, even a failed one, and before the next Reset. A null visitor is
    // skipped.
    if (visitor) visitor->Visit(ZOTBaseUnknown_var(copy));
    if (FAILED(ran)) return E_FAIL;
  }
  return S_OK;
}
