// The receivers of the selection.
#include "ZOTBRExecutionStructures.h"

execution_structure_single::~execution_structure_single() {
  if (script_) script_->Release();
}

void execution_structure_single::Hold(ZOTBRFamily::cache_name_expression* script, bool direct) {
  if (script) script->AddRef();
  if (script_) script_->Release();
  script_ = script;
  direct_ = direct;
}

execution_structure_all::~execution_structure_all() {
  for (const Received& r : scripts_) r.script->Release();
}

// A script is received once: a family whose rule names the opening's own script would hand it
// again after the direct one (filed under its own type, it is another cached script of the same
// name), and a call would run it twice.
void execution_structure_all::Append(ZOTBRFamily::cache_name_expression* script, bool direct) {
  if (!script) return;
  const ZOTUnicodeString name = script->get_name();
  for (const Received& r : scripts_)
    if (r.script->get_name() == name) return;
  script->AddRef();
  scripts_.push_back({script, direct});
}
