// The host's model file (--model FILE): types and objects of the product structure, in JSON.
//
//   {"types":   [{"name": "Part", "parent": "Feature", "attributes": {"Length": "Length", ...}}],
//    "objects": [{"name": "Bolt", "type": "Part", "values": {"Length": "12mm", ...},
//                 "geometry": false, "children": [ ...objects... ]}]}
//
// and the host's system preferences and settings, group -> entry -> declared type and value:
//
//   {"preferences": {"Units": {"Decimals": {"type": "int", "value": 3}, ...}, ...},
//    "settings":    {"Display": {"Zoom": {"type": "double", "value": 1.5}, ...}, ...}}
//
// The declared type name is "ZOTUnicodeString" (a text), "int" (a 32-bit integer), "short" (a
// 16-bit integer, or true and false as 1 and 0), "double" (a number) or any other name, whose
// value is kept as the JSON value's kind (a text, an integer, a number, a Boolean as 16 bits).
//
// A type may carry PLM marks: "plm" (true), "extension" ("deployment", "applicative",
// "customer"), "discipline" (the value it gives), "subDiscipline", "modelerType", "nature" (a
// number), "related" and "extends" (names of types). An attribute is the name of its type, or
// {"type": T, "default": a --param VALUE, "computed": B, "writable": B (true unless false),
// "allowed": [texts]}. "settings" also holds the session's own
// "user", "securityContext" (texts), "offline" and "newTyping" (true or false), which the rule
// context reads; any other member is a setting group.
//
// Every member may be left out. A type derives from "parent" (Feature when left out; it must be
// a kind of Feature) and describes its attributes, each named with the name of its type. An
// object of a type with an instantiation function (VolatileInstance) is made by that function
// under its father and gets its values as added attributes (Add); any other object is a host
// object (ZOTModelObject) whose values are written into the attributes its type describes (a
// List attribute is a list the object stores). A value is a --param VALUE text, a JSON number or
// Boolean, "@NAME" for an object of the model, or an array for a list (items as values, arrays
// for nested lists). "geometry" marks a host object shown in 3D.
//
// Every fault (not JSON, an unknown member or type, a name given twice, a value that does not
// fit, a creation refused) is refused with a message naming the element; nothing is kept then
// (the entries of the groups are filled only once the whole model is read).
#pragma once

#include "ZOTKlParamDecoder.h"

#include "ZOTModelObject.h"

#include <string>

// The session's user and security context as the host's setup data gives them; ZOTKlResetSession
// removes them and puts the offline switch and the typing back.
void ZOTKlInstallSecurity(const ZOTUnicodeString& user, const ZOTUnicodeString& securityContext);
void ZOTKlResetSession();

// Reads text (a JSON document) into model; false with a message.
bool ZOTKlLoadModel(const std::string& text, ZOTModel& model, std::string& error);
// The same for the file at path (read as the host reads its files).
bool ZOTKlLoadModelFile(const std::string& path, ZOTModel& model, std::string& error);
// A text "@NAME" (not quoted) becomes the object of that name (kind Object); "@OBJ:ATTR", when
// no object is named so, the parameter of the attribute ATTR of the object OBJ itself (kind
// Object, parameter set). False with a message when the model has none. Other values are left as
// they are. A value of the model file may be given as an object that also says the parameter's
// range, tolerance, authorized values, flags and comment (ZOTKlModelLimits.h).
bool ZOTKlResolveObject(const ZOTModel& model, ZOTKlParamValue& value, std::string& error);
