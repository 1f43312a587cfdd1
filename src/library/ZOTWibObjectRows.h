// The rows of the object, attribute and query built-ins: the attribute functions of the first
// group of object rows (package "ZOTPackageMethodObject"), and the query rows after the list
// rows (package "ZOTPackageMethodFind").
#pragma once

#include "ZOTJubDicoLibraryRows.h"

void ZOTJubRegisterObjectAttributeRows(ZOTJubDicoRows::Registrar& r);
void ZOTJubRegisterFindRows(ZOTJubDicoRows::Registrar& r);
