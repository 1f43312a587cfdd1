// The bound error of the collections.
#include "ZOTListVal.h"
#include "ZOTError.h"

void ZOTRaiseBoundError(int position, int size) {
  ZOTRaiseError("ZOTSysBaseMessages", "BoundError",
                {ZOTUnicodeString::BuildFromNum(position), ZOTUnicodeString::BuildFromNum(size)});
}
