// Binding the host's --param values to the arguments of a signature: a parameter of the
// argument's type for each argument, holding the value given for its name (unset when none).
//
// A value fits an argument of its own type; an Integer also fits a Real; a magnitude fits an
// argument of the same magnitude; any value but an object fits a String argument as the text it
// was written with; an object fits an argument whose type it is a kind of. An argument without a
// type takes the value with the value's own type.
#pragma once

#include "ZOTKlParamDecoder.h"

#include "ZOTIJubArg.h"
#include "ZOTIJubSignature.h"
#include "ZOTListVal.h"

#include <string>
#include <vector>

// Valuates parm, of type, with v when v fits the type (the rules above; an object fits a type it
// is a kind of, and fits no other type, String included); false, parm unchanged, otherwise.
bool ZOTKlValuateAs(const ZOTIJubParm_var& parm, const ZOTIJubType_var& type, const ZOTKlParamValue& v);
// A parameter for arg holding given's value (given may be null); null with a message when the
// value does not fit. List and object arguments are made as the engine makes them; a list
// object of the host given for a list argument, and an attribute's parameter given itself
// ("@OBJ:ATTR") for an argument of its type or a type it is a kind of, are handed over
// themselves.
ZOTIJubParm_var ZOTKlBindArgument(const ZOTIJubArg_var& arg, const ZOTKlParam* given, std::string& error);

// The arguments of signature, in order, and one parameter per argument; false with a message
// when a value does not fit or a --param names no argument.
bool ZOTKlBindSignature(const ZOTIJubSignature_var& signature, const std::vector<ZOTKlParam>& params,
                        std::vector<ZOTIJubArg_var>& args, std::vector<ZOTIJubParm_var>& parms, std::string& error);
