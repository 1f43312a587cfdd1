// The version of the engine library: the project's version, given by the build.
#pragma once

extern const char* const zotkl_version;
