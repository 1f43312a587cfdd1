// Version of the engine library.
extern const char* const zotkl_version = "0.1.0";
