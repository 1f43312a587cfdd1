// RetrieveCriteriaParameters: the values of one parameter of one criterion of an XML criteria
// file (read by ZOTRetrieveXMLHandler), handed to the program as a String "str", an Integer
// "dec" or a list "ListofParms" of them. The language has it only when the switch
// WIB_COMPLIANCY is defined (any value) at registration.
//
// It raises no error: a missing or unreadable file, a text that does not parse, a criterion or
// key that is not there, an unknown kind or value type, and a "Knowledge..." name that the
// setup data cannot resolve all leave the call's output unset.
#pragma once

#include "ZOTJubBuiltinFunction.h"
#include "ZOTJubDicoLibraryRows.h"
#include "ZOTListVal.h"

#include <string>

void RetrieveCriteriaParametersMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                      const ZOTJubEvalContext* context);

// The texts the handler collects from the criteria file at path for criterion and key: the
// kind first, then pairs (value type, text); none when the file cannot be read or parsed.
// ZOTWibParseCriteriaTexts does the same with the text of a file.
ZOTListValZOTUnicodeString ZOTWibParseCriteriaTexts(const std::string& bytes, const ZOTUnicodeString& criterion,
                                                    const ZOTUnicodeString& key);
ZOTListValZOTUnicodeString ZOTWibReadCriteriaTexts(const ZOTUnicodeString& path, const ZOTUnicodeString& criterion,
                                                   const ZOTUnicodeString& key);
// The parameter the collected texts give (a volatile parameter), or null.
ZOTIJubParm_var ZOTWibCriteriaParameter(const ZOTListValZOTUnicodeString& texts);

// ---- registration (ZOTJubDicoLibrarySystem.cpp) ----
// The last row of the base library, package "ZOTPackageMethodCompliancy": only when the switch
// WIB_COMPLIANCY is defined when the library is added (ZOTJubCompliancyRowsWanted).
bool ZOTJubCompliancyRowsWanted();
void ZOTJubRegisterCompliancyRows(ZOTJubDicoRows::Registrar& registrar);
