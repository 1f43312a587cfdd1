// The host's business-rule and knowledge-folder commands:
//   zotkl rules select --knowledge DIR... --opening ID [--fact-type T[:SUPER]...]
//                      [--condition NAME=VALUE]... [--solution NAME] [--customer DIR]
//                      [--all | --kind-of] [--exists] [--json]
//   zotkl rules run | validate | consolidate  SELECT-OPTIONS [--model FILE] [--object NAME]
//                      [--extension E]... [--param NAME=VALUE]... [--propagate]
//                      [--computation] [--privileged T] (run only) [--json]
//                      (ZOTKlRulesRun.cpp: the fact, the rule context, the call, its writes)
//   zotkl rules index  --knowledge DIR... [--json]
//   zotkl knowledge    [--knowledge DIR]... [--build-path DIR] [--existing] [--json]
//
// --knowledge (repeated, or a ";"-list) is ZOTKnowledgePath for the run; --fact-type Bolt:Fastener
// declares each type it does not know under the next one and asks for the first; --condition
// makes the context instance (String attributes); --solution is the PLM solution the provider
// answers; --customer DIR reads the family files of DIR\scripts as the customer rules of the
// opening (their scripts beside them); --all and --kind-of choose the collecting receivers;
// --exists asks only whether the opening has rules ("yes" or "no").
//
// select prints one chosen script per line and the error report's dumps on stderr; with --json
//   {"ok":true,"scripts":[{"name":N,"origin":"file"|"customer","direct":B}],"report":[R...]}
// where R is {"kind","factType","file","message","line","severity","rules","dump"}. Nothing
// chosen (a conflict among them) is the error of kind "rule", exit status 4, with the report;
// a conflict carries its catalog key and the joined names. index prints the families with the
// texts of their conditions and the number of refused elements of the family files; knowledge
// the folders, then their concatenation. The lines of a family file that does not parse go to
// stderr, or to "notes" with --json. Each command runs as a fresh process would: the index, the
// solution and the switches of one run are not kept for the next.
#pragma once

#include <ostream>
#include <string>
#include <vector>

bool ZOTKlIsRulesCommand(const std::string& word);
// args with the command word first; answers the exit status.
int ZOTKlRulesMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
