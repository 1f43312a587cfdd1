// Signals that end a parse pass.
//
// ZOTJubParseStop: an error has been stored in the context and the pass must end (the context's
// Error, the scanner's fatal errors). ZOTJubScanAssertion: the scanner met a number text that
// cannot be converted; the driver turns it into a stored "not parsable" failure like any other
// unexpected error of a pass.
#pragma once

#include <exception>

class ZOTJubParseStop : public std::exception {
public:
  const char* what() const noexcept override { return "parse stop"; }
};

class ZOTJubScanAssertion : public std::exception {
public:
  const char* what() const noexcept override { return "scanner assertion failed"; }
};
