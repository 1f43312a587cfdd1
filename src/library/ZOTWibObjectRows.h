// The rows of the object, attribute, query and pointer built-ins: the attribute functions of the
// first group of object rows (package "ZOTPackageMethodObject"), the attribute functions of
// parameters (package "ZOTPackageMethodAttribute"), and after the list rows the query rows
// (package "ZOTPackageMethodFind"), the pointer rows (package "ZOTPackageMethodPointer") and
// the second group of object rows.
#pragma once

#include "ZOTJubDicoLibraryRows.h"

void ZOTJubRegisterObjectAttributeRows(ZOTJubDicoRows::Registrar& r);
void ZOTJubRegisterParameterAttributeRows(ZOTJubDicoRows::Registrar& r);
void ZOTJubRegisterFindRows(ZOTJubDicoRows::Registrar& r);
void ZOTJubRegisterPointerRows(ZOTJubDicoRows::Registrar& r);
// The second group of object rows (AddExtension, RemoveExtension, new, Delete, newInit), after
// the pointer rows.
void ZOTJubRegisterObjectCreationRows(ZOTJubDicoRows::Registrar& r);
// GetPLMOwner (package "ZOTPackageMethodString"), after the type VolatileInstance.
void ZOTJubRegisterOwnerRow(ZOTJubDicoRows::Registrar& r);
