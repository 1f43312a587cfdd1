// Version of the engine library.
#include "zotkl_version.h"

#ifndef ZOTKL_VERSION
#define ZOTKL_VERSION "unknown"
#endif

extern const char* const zotkl_version = ZOTKL_VERSION;
