// zotkl: the command-line host of the engine (see ZOTKlCommandLine.h for its command line).
#include "ZOTKlMain.h"

#include <iostream>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return ZOTKlMain(args, std::cout, std::cerr);
}
