// The debug tree of a run of eval or run (--debug-tree FILE), and the live debugger that follows
// it (--debug-live FILE).
//
// While a ZOTKlDebugRun lives, debugging is allowed and started, the run's context records, and
// the host's own node encloses the evaluation: category "RYL_OTHER" (expressions are recorded
// only under such a node), named after the program (or the formula's text), with "BODY" (the
// text) and "IsRelation" "TRUE", its element an identifier of the host (Name; FileName for a
// run). Finish ends that node with the run's status and writes the files; the recording stops
// with the object.
//
// The tree file is one XML document, without indentation, so that every record keeps the exact
// text its own writer gives it:
//   <DebugTree Valid="true|false" Description="...">
//     <Node Name Path Depth Status="0x%08X" Visibility>
//       <Meta Key="...">value</Meta>...          the node's meta infos, in key order
//       <NodeInfo Level="n">                      each node info, in order
//         <Meta Key="...">value</Meta>...        its meta infos, in key order
//         <Message>text</Message>...             its messages
//         <Attribute .../>...                    its records, as they write themselves
//       </NodeInfo>
//       <Node ...>...</Node>...                   the children
//     </Node>
//   </DebugTree>
// The live file holds the calls the recording live debugger received, one a line.
#pragma once

#include "ZOTKlResult.h"

#include "ZOTJubEvalContext.h"
#include "ZOTMetaClass.h"

#include <string>

struct ZOTKlRunOptions;

class ZOTKlDebugRun {
public:
  // Nothing is recorded unless the options name a tree file or a live file.
  ZOTKlDebugRun(const ZOTKlRunOptions& options, const std::string& name, const std::string& body,
                const std::string& fileName);
  ~ZOTKlDebugRun();
  ZOTKlDebugRun(const ZOTKlDebugRun&) = delete;
  ZOTKlDebugRun& operator=(const ZOTKlDebugRun&) = delete;

  bool Active() const { return active_; }
  // Enables debugging on context and opens the host's node.
  void Begin(const ZOTJubEvalContext* context);
  // Ends the host's node (0, or E_FAIL for a failed run) and writes the files; false with a
  // message when one cannot be written. Once only; nothing when Begin was not called.
  bool Finish(bool failed, std::string& problem);

private:
  bool active_ = false;
  bool begun_ = false;
  ZOTBaseUnknown_var element_;   // the host node's element, alive as long as the node
  std::string treeFile_, liveFile_, name_, body_, fileName_;
};

// The tree of the process as the document above.
std::string ZOTKlDebugTreeXml();
// A file that could not be written makes a successful result a host error (problem); a failed
// result keeps its own error.
void ZOTKlDebugFileFailure(const std::string& problem, ZOTKlResult& result);
