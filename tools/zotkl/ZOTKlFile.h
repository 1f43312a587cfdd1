// Reading the host's FILE: a regular file of at most ZOTKlMaxFileBytes, UTF-8 text without NUL.
// Anything else is refused with a message (a host error), never read past.
#pragma once

#include <cstddef>
#include <string>

inline constexpr std::size_t ZOTKlMaxFileBytes = 1u << 20;

bool ZOTKlReadTextFile(const std::string& path, std::string& text, std::string& error);
