// The global accessors of the language platform.
//
//   ZOTJubGlobalFunctions   the parameter dictionary, the volatile parameter factory and the
//                           user-factory component that the engine's factories extend
//   ZOTGlobalFunctions      the type dictionary
// They are defined by the parameter library (zot_parmcore): link it to use them.
#pragma once

#include "ZOTIJubParmFactory.h"
#include "ZOTITypeDictionary.h"

class ZOTParmDictionary;

class ZOTJubGlobalFunctions {
public:
  // The process-wide parameter dictionary (never null).
  static ZOTParmDictionary* GetParmDictionary();
  // The volatile parameter factory (never null).
  static ZOTIJubParmFactory_var GetVolatileFactory();
  // The user-factory component (the volatile factory) on which the engine's factories answer
  // as code extensions of the late type "ZOTJubUsrFactory": assign the result to the handle
  // of the wanted interface (ZOTIJubExpressionFactory, ZOTIJubFunctionFactory,
  // ZOTIWibErrorManager); that handle stays null while no extension answers it.
  static ZOTBaseUnknown_var GetVolatileExpressionFactory();
  static ZOTBaseUnknown_var GetFunctionFactory();
  static ZOTBaseUnknown_var GetErrorManager();
  // The engine's registration of those extensions: the engine installs it when it is linked in,
  // and the three accessors above run it before they answer (it registers once).
  using EngineRegistration = void (*)();
  static void SetEngineRegistration(EngineRegistration registration);
  // The host's model services (ZOTIJubModelServices.h): what the host installed, null by default.
  static ZOTBaseUnknown_var GetModelServices();
  static void SetModelServices(const ZOTBaseUnknown_var& services);
};

class ZOTGlobalFunctions {
public:
  // The process-wide type dictionary (never null); it also answers ZOTITypeDictionaryInternal.
  static ZOTITypeDictionary_var GetTypeDictionary();
};
