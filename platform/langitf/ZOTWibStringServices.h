// ZOTWibStringServices: static text services of the language interfaces.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTUnicodeString.h"

class ZOTWibStringServices {
public:
  // Splits text at separator into the part before it and the part after it: mode 1 at the
  // first separator, mode 2 at the last. A text without separator (or an empty separator)
  // gives the text itself and "". S_OK; E_INVALIDARG for another mode (both parts empty).
  static HRESULT SplitAtString(const ZOTUnicodeString& text, const ZOTUnicodeString& separator, int mode,
                               ZOTUnicodeString& first, ZOTUnicodeString& second);
  // The index written between "[" and "]" at the end of text ("Lengths[3]" gives 3): decimal
  // digits only, at most what an int holds; -1 when text does not end that way.
  static int GetListIndex(const ZOTUnicodeString& text);
};
