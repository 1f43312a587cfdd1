// The object-modeler rows and creation functions of the business rules, registered once on
// their first use, and the flush of the family index with the engine's dictionaries.
#include "ZOTBRFamily.h"

#include "ZOTFillDictionary.h"
#include "ZOTJubExprServices.h"

#include <mutex>

void ZOTBRRegisterFamilyFileRows();   // myXMLtraversal.cpp

void ZOTBRRegisterClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTFillDictionary::RegisterInterface(IID_ZOTIBRGetPLMSolution, "ZOTIBRGetPLMSolution");
    ZOTBRFamily::MetaObject();
    ZOTBRFamily_fillBRids::MetaObject();
    ZOTBRRegisterFamilyFileRows();
    ZOTJubExprServices::SetBusinessRulesFlush(&ZOTBRFamily::delete_brids_root);
  });
}
