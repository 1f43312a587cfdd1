// ZOTJub: the Boolean of the language interfaces.
//
// A byte, so that it travels through every interface unchanged; any non-zero value is true.
#pragma once

namespace ZOTJub {
using Boolean = unsigned char;
inline constexpr Boolean False = 0;
inline constexpr Boolean True = 1;
// The language Boolean of a C++ bool.
constexpr Boolean FromBool(bool b) { return b ? True : False; }
}  // namespace ZOTJub
