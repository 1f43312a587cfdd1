// The authorized values of a parameter, as the value pointers and the attribute functions of
// parameters read and write them: through a manipulator taken afresh (the one handed out before
// is dropped first), as texts or as reals of the parameter's type, to and from a list.
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTIList.h"

namespace ZOTJubAuthorizedValues {
// parm's manipulator after dropping the one it handed out; null when it has none.
ZOTIParmManipulator_var FreshManipulator(const ZOTIJubParm_var& parm);
// Appends manipulator's authorized values to list: String parameters for texts, else Real
// parameters of type's values.
void Fill(const ZOTIParmManipulator_var& manipulator, bool texts, const ZOTIJubType_var& type, const ZOTIList_var& list);
// Makes the items of list (String items for texts, else Real items read in type's units) the
// manipulator's authorized values; a null list gives none.
void Take(const ZOTIParmManipulator_var& manipulator, bool texts, const ZOTIJubType_var& type, const ZOTIList_var& list);
}  // namespace ZOTJubAuthorizedValues
