// The model file's federations: {"type": T, "of": W, "attributes": {NAME: WRAPPED NAME}}. The
// host then serves the federations of type T (declared when it is not known yet) over the
// instances of type W: the attribute NAME of the federation is the attribute WRAPPED NAME of
// the wrapped instance; any other name reads nothing and writes nothing.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Registers the accessor of one federation; false with a message naming the element.
bool ZOTKlDeclareFederation(const nlohmann::json& element, std::string& error);
