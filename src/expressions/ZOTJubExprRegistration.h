// The object-modeler rows of the expression model's base classes: ZOTJubTerm answers
// ZOTIJubTerm itself, ZOTJubArg and ZOTJubArgWithInfo answer their interfaces through forwarding
// adapters, ZOTJubSignature answers ZOTIJubSignature itself and ZOTIJubFunction through an
// adapter. The rows are registered once, on the first construction of one of these classes.
#pragma once

void ZOTJubRegisterExpressionRows();
