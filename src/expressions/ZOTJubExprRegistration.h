// The object-modeler rows of the expression model's base classes: ZOTJubTerm answers
// ZOTIJubTerm itself, ZOTJubArg and ZOTJubArgWithInfo answer their interfaces through forwarding
// adapters, ZOTJubSignature answers ZOTIJubSignature itself and ZOTIJubFunction through an
// adapter. The library's registration (ZOTJubRegistration.h) enters them; these classes run it
// when they are made.
#pragma once

#include "ZOTJubRegistration.h"
