// The registration table of the library: the families of rows in link order.
//
// Each line runs one family's registration, defined with its classes, at the place of its rows
// in the table (the row numbers are the table's). A family that is not built yet is a comment
// at its place: adding it is writing its line there. In link order the debug tree and the
// knowledge folders come first, then the business rules, the expression model with the
// evaluation and instance classes, the built-in library and functions, and the parser last.
#include "ZOTJubRegistration.h"

#include "ZOTJubGlobalFunctions.h"

#include <atomic>
#include <mutex>

// Declares the family's registration (defined in the family's own file) and runs it.
#define ZOTJUB_FAMILY(Family) \
  do {                        \
    void Family();            \
    Family();                 \
  } while (false)

// At namespace scope, so that the families' declarations name the functions of their files.
static void RegisterInLinkOrder() {
  // Interfaces 4 to 7 and rows 1 to 3, the debug tree and its nodes; their two creation functions.
  ZOTJUB_FAMILY(ZOTWibRegisterDebugTreeRows);            // interfaces 1 to 3, 8, 9, row 4 and a creation function
  ZOTJUB_FAMILY(ZOTBRRegisterAttributeAccessRows);       // row 5 and a creation function
  ZOTJUB_FAMILY(ZOTBRRegisterFamilyFileRows);            // rows 6, 7, interface 10, a creation function
  ZOTJUB_FAMILY(ZOTBRRegisterExecutionServicesRows);     // row 8
  ZOTJUB_FAMILY(ZOTBRRegisterResettableInstanceRows);    // row 9
  ZOTJUB_FAMILY(ZOTJubRegisterEvalTermInterface);        // interface 11
  ZOTJUB_FAMILY(ZOTJubRegisterCheckFeatRows);            // rows 10 to 14
  ZOTJUB_FAMILY(ZOTJubRegisterDebugInfoRows);            // row 15
  ZOTJUB_FAMILY(ZOTJubRegisterEvaluatorExpRows);         // rows 16, 17
  ZOTJUB_FAMILY(ZOTJubRegisterFunctionEvaluatorRows);    // rows 18 to 23
  ZOTJUB_FAMILY(ZOTJubRegisterExpressionFeatRows);       // rows 24 to 28
  ZOTJUB_FAMILY(ZOTJubRegisterFctExprRows);              // row 29
  ZOTJUB_FAMILY(ZOTJubRegisterFvarRows);                 // rows 30, 31
  ZOTJUB_FAMILY(ZOTJubRegisterListInstanceRows);         // row 32
  ZOTJUB_FAMILY(ZOTJubRegisterListValueRows);            // row 33
  ZOTJUB_FAMILY(ZOTJubRegisterParmAttrRows);             // row 34
  ZOTJUB_FAMILY(ZOTJubRegisterParmPointerVolatileRows);  // rows 35 to 39
  ZOTJUB_FAMILY(ZOTJubRegisterParmPointerVolatileInstanceRows);   // rows 40, 41
  ZOTJUB_FAMILY(ZOTJubRegisterProgramFeatRows);          // rows 42 to 46
  ZOTJUB_FAMILY(ZOTJubRegisterTermRows);                 // row 47
  ZOTJUB_FAMILY(ZOTJubRegisterIncludesSourceRows);       // row 48
  ZOTJUB_FAMILY(ZOTWibRegisterLightListRows);            // rows 49 to 52
  ZOTJUB_FAMILY(ZOTJubRegisterLanguageSettingRows);      // rows 53 to 55
  ZOTJUB_FAMILY(ZOTJubRegisterArgRows);                  // rows 56, 57
  ZOTJUB_FAMILY(ZOTJubRegisterIndexHandlerRows);         // rows 58 to 61
  ZOTJUB_FAMILY(ZOTJubRegisterVolatileFactoryRows);      // row 62
  ZOTJUB_FAMILY(ZOTJubRegisterFunctionFactoryRows);      // rows 63, 64
  ZOTJUB_FAMILY(ZOTJubRegisterSignatureRows);            // rows 65, 66
  ZOTJUB_FAMILY(ZOTJubRegisterInstanceFederationRows);   // rows 67 to 69
  ZOTJUB_FAMILY(ZOTJubRegisterPLMProxyRows);             // rows 70 to 77 and the language's name
  ZOTJUB_FAMILY(ZOTJubRegisterParmUndefinedRows);        // rows 78, 79
  ZOTJUB_FAMILY(ZOTJubRegisterVolatileInstanceRows);     // rows 80 to 87
  ZOTJUB_FAMILY(ZOTJubRegisterPLMREProxyRows);           // rows 88 to 95 and the language's name
  ZOTJUB_FAMILY(ZOTJubRegisterPathElementRows);          // row 96
  ZOTJUB_FAMILY(ZOTJubRegisterTypeLibraryRows);          // rows 97, 98 and two creation functions
  ZOTJUB_FAMILY(ZOTJubRegisterLibraryEvaluatorRows);     // rows 99 to 102
  ZOTJUB_FAMILY(ZOTJubRegisterPreferenceInstanceRows);   // rows 103 to 108
  ZOTJUB_FAMILY(ZOTJubRegisterTypeAsInstanceRows);       // rows 109, 110
  ZOTJUB_FAMILY(ZOTJubRegisterAllowUserInfoVolatileRows);  // row 111
  ZOTJUB_FAMILY(ZOTWibRegisterPathVisitorRows);          // row 112
  ZOTJUB_FAMILY(ZOTWibRegisterQueryVisitorRows);         // row 113
  ZOTJUB_FAMILY(ZOTJubRegisterRegexInstanceRows);        // rows 114, 115
  ZOTJUB_FAMILY(ZOTJubRegisterAttributeAccessRows);      // rows 116, 117 and two creation functions
  ZOTJUB_FAMILY(ZOTJubRegisterErrorInstanceRows);        // row 118
  ZOTJUB_FAMILY(ZOTJubRegisterRetrieveXMLHandlerRows);   // rows 119, 120
  ZOTJUB_FAMILY(ZOTJubRegisterTextFileInstanceRows);     // row 121
}

namespace {

// Set once the registration has run: the test of every later entry.
std::atomic<bool> registered{false};
// A registration asked for by the running one (a family that makes one of the library's
// objects) returns at once.
thread_local bool registering = false;

}  // namespace

void ZOTJubRegisterLibrary() {
  if (registered.load(std::memory_order_acquire) || registering) return;
  static std::once_flag once;
  std::call_once(once, [] {
    struct Running {
      Running() { registering = true; }
      ~Running() { registering = false; }
    } running;
    RegisterInLinkOrder();
    registered.store(true, std::memory_order_release);
  });
}

namespace {
// The platform's accessors of the engine's factories (ZOTJubGlobalFunctions) register the
// library before they answer: a host may ask for them before any other call of the library.
// The initialiser only hands the platform the function to call later.
[[maybe_unused]] const bool kRegistrationInstalled =
    (ZOTJubGlobalFunctions::SetEngineRegistration(&ZOTJubRegisterLibrary), true);
}  // namespace
