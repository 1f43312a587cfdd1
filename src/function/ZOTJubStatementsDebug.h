// What the statement functions record while a host debugs: debug-tree nodes (category
// "RYL_EXP", names from the catalog "ZOTEvaluatorDebugTree") and execution steps of loop
// iterations and conditions. Both guards close what they opened on every way out: status 0
// normally, E_FAIL while an error unwinds through them.
#pragma once

#include "ZOTIJubEvalTerm.h"
#include "ZOTJubExecutionManager.h"
#include "ZOTWibDebugTreeServices.h"

#include <exception>

class ZOTJubEvalContext;
class ZOTJubExecutionStep;

class ZOTJubStatementNode {
public:
  // Opens the node key with icon under the current node and logs the evaluator's lines, when
  // the category is enabled.
  // Without a debug session: one load of a global (inline, as loops make one a pass).
  ZOTJubStatementNode(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context, const char* key,
                      const char* icon)
      : key_(key) {
    if (ZOTWibDebugTreeServices::DebugSessionActive()) Open(evaluator, context, icon);
  }
  ~ZOTJubStatementNode() {
    if (open_) Close();
  }
  ZOTJubStatementNode(const ZOTJubStatementNode&) = delete;
  ZOTJubStatementNode& operator=(const ZOTJubStatementNode&) = delete;

  // Ends the node now with status (once; later calls and the destructor do nothing).
  void End(HRESULT status);
  // Sets a meta information of the node while it is open.
  void SetMetaInfo(const char* key, const ZOTUnicodeString& value);
  // Whether the node was opened (a debug session is active), so that a caller builds the texts
  // of its meta information only then.
  bool Open() const { return open_; }

private:
  void Open(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context, const char* icon);
  void Close();

  const char* key_;
  bool open_ = false;
  // The exceptions in flight when the node opened (read only then: a node that is not opened
  // has nothing to end).
  int unwinding_ = 0;
};

// A level-2 execution step of source (a term, a procedure, a debug information), registered
// when level 2 and relations are recorded and closed on every way out.
class ZOTJubRelationStep {
public:
  explicit ZOTJubRelationStep(const ZOTBaseUnknown_var& source);
  // No step yet (what a null source gives); Start registers one.
  ZOTJubRelationStep() = default;
  void Start(const ZOTBaseUnknown_var& source);
  ~ZOTJubRelationStep();
  ZOTJubRelationStep(const ZOTJubRelationStep&) = delete;
  ZOTJubRelationStep& operator=(const ZOTJubRelationStep&) = delete;

private:
  ZOTJubExecutionStep* step_ = nullptr;
};

class ZOTJubStatementStep {
public:
  // Registers a level-2 step whose source is an indented debug information titled by the text
  // of titleKey (catalog "ZOTJubDebugInfo"), number and a line break; nothing is recorded unless
  // level 2 and relations are.
  ZOTJubStatementStep(const char* titleKey, int number) {
    // Level 2 is asked first, in one load: the relations' switch only then.
    if (ZOTJubExecutionManager::NeedToRegister(2)) Start(titleKey, number);
  }
  ZOTJubStatementStep(const ZOTJubStatementStep&) = delete;
  ZOTJubStatementStep& operator=(const ZOTJubStatementStep&) = delete;

private:
  void Start(const char* titleKey, int number);
  static ZOTBaseUnknown_var Info(const char* titleKey, int number);
  ZOTJubRelationStep step_;
};
