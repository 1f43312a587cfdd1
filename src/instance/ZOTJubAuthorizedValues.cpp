// The authorized values of parameters, to and from lists.
#include "ZOTJubAuthorizedValues.h"

#include "ZOTWibListServices.h"

// The old manipulator is dropped before the new one is asked for, so the order of the two calls
// matters. The parameter must not be null.
ZOTIParmManipulator_var ZOTJubAuthorizedValues::FreshManipulator(const ZOTIJubParm_var& parm) {
  parm->SetManipulator(nullptr);
  return parm->CreateManipulator();
}

void ZOTJubAuthorizedValues::Fill(const ZOTIParmManipulator_var& manipulator, bool texts, const ZOTIJubType_var& type,
                                  const ZOTIList_var& list) {
  // The type of the local collection picks the overload of GetAuthorizedValues. Only the reals
  // need the parameter's type to be converted.
  if (texts) {
    ZOTListValZOTUnicodeString values;
    manipulator->GetAuthorizedValues(values);
    ZOTWibListServices::FillZOTIListWith(list, values);
  } else {
    ZOTRawColldouble values;
    manipulator->GetAuthorizedValues(values);
    ZOTWibListServices::FillZOTIListWith(list, values, type);
  }
}

// Mirrors Fill: the list is read completely into a local collection, then handed over in one call.
void ZOTJubAuthorizedValues::Take(const ZOTIParmManipulator_var& manipulator, bool texts, const ZOTIJubType_var& type,
                                  const ZOTIList_var& list) {
  if (texts) {
    ZOTListValZOTUnicodeString values;
    ZOTWibListServices::FillListWithZOTIList(values, list);
    manipulator->SetAuthorizedValues(values);
  } else {
    ZOTRawColldouble values;
    ZOTWibListServices::FillListWithZOTIList(values, list, type);
    manipulator->SetAuthorizedValues(values);
  }
}
