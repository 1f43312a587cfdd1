// What a value of the model file may say of its parameter beside its value, when it is given as
// a JSON object: {"value": V, "range": [min or null, max or null], "tolerance": [min, max],
// "authorized": [values], "hidden": true, "constant": true, "comment": "text"}. Bounds,
// tolerances and authorized values are values of the parameter's type ("10mm"); the parameter
// keeps them in its stored units.
#pragma once

#include "ZOTIJubParm.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

// The parameter of type a JSON value makes (null, with the message given, when it does not fit).
using ZOTKlValueMaker =
    std::function<ZOTIJubParm_var(const nlohmann::json& element, const ZOTIJubType_var& type, const std::string& what)>;

// The members of a value given as an object; false with a message for any other.
bool ZOTKlCheckValueMembers(const nlohmann::json& element, const std::string& what, std::string& error);
// The value itself: element, or its "value" member when it is an object (null JSON when it has
// none).
const nlohmann::json& ZOTKlValueOf(const nlohmann::json& element);
// Gives parm what element says beside its value (nothing for a plain value); false with a
// message (error, or the maker's) when a member does not fit.
bool ZOTKlGiveLimits(const nlohmann::json& element, const ZOTIJubParm_var& parm, const ZOTKlValueMaker& make,
                     const std::string& what, std::string& error);
