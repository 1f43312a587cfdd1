// zotkl eval: not wired yet.
#include "ZOTKlCommands.h"

ZOTKlResult ZOTKlEval(const std::string&, const std::vector<ZOTKlParam>&) {
  return ZOTKlHostError(ZOTKlResult::Eval, "not available yet: the light formula factory");
}
