// zotkl: the command-line host of the engine (see ZOTKlCommandLine.h for its command line).
#include "ZOTKlMain.h"

#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // The command runs on a thread of its own (ZOTKlMain.cpp) while this one waits: one heap for
  // both. A thread's own heap grows a page range at a time, one system call each, where the
  // process's heap grows by larger steps.
  mallopt(M_ARENA_MAX, 1);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  return ZOTKlMain(args, std::cout, std::cerr);
}
