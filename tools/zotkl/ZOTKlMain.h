// The host's entry: the command line, the command, its rendering and the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// args without the program name. Writes the result on out (one JSON object with --json) and
// the errors on err; answers the exit status.
int ZOTKlMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
