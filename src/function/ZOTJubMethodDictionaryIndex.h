// Signatures loaded on demand from the type dictionary's index, for the method dictionary's
// look-ups (FindMethodByName, FindBestMethod) when nothing registered answers a name.
#pragma once

#include "ZOTListVal.h"
#include "ZOTUnicodeString.h"

// Visits the index with a ZOTJubDictionaryIndexVisitorMethod on name (8-bit form), loading the
// libraries of its elements: the signatures of name arrive in signatures, in the index's order.
// The visit's HRESULT; E_FAIL without a type dictionary.
HRESULT ZOTJubLoadSignaturesFromIndex(const ZOTUnicodeString& name, ZOTListValZOTBaseUnknown_var& signatures);
