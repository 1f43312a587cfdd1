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

void execution_structure_all::Append(ZOTBRFamily::cache_name_expression* script, bool direct) {
  if (!script) return;
  script->AddRef();
  scripts_.push_back({script, direct});
}
