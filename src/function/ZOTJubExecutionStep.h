// ZOTJubExecutionStep: one node of the execution-step tree recorded while a host debugs
// knowledge (an evaluated expression, term, procedure, loop iteration, input, result or error).
//
// A step owns its first son and its next brother, so the root owns the whole tree. Each step also
// keeps its last son, so that appending a son does not walk the brother chain, and the tree is
// destroyed without recursion: a loop of a million iterations makes a million brothers.
#pragma once

#include "ZOTIType.h"

class ZOTJubExecutionStep {
public:
  enum Status { Running = 0, Ended = 1, Interrupted = 2 };

  // Depth 0 without father, else the father's depth plus 1. The step is not linked into the
  // father's sons: the caller appends it with SetSon or SetBrother.
  ZOTJubExecutionStep(ZOTJubExecutionStep* father, const ZOTIType_var& type, const ZOTBaseUnknown_var& source);
  // Destroys the son subtree and the following brothers.
  ~ZOTJubExecutionStep();
  ZOTJubExecutionStep(const ZOTJubExecutionStep&) = delete;
  ZOTJubExecutionStep& operator=(const ZOTJubExecutionStep&) = delete;

  ZOTJubExecutionStep* GetFather() const { return father_; }
  ZOTJubExecutionStep* GetSon() const { return son_; }
  ZOTJubExecutionStep* GetBrother() const { return brother_; }
  int GetDepth() const { return depth_; }
  Status GetStatus() const { return status_; }
  void GetSource(ZOTIType_var& type, ZOTBaseUnknown_var& source) const { type = type_; source = source_; }

  // Appends step as the last son; null destroys all the sons.
  void SetSon(ZOTJubExecutionStep* step);
  // Appends step at the end of this step's brother chain; null destroys the brothers that
  // follow this step.
  void SetBrother(ZOTJubExecutionStep* step);
  // Changes the status only while it is Running: an ended or interrupted step keeps its status.
  void SetStatus(Status status) { if (status_ == Running) status_ = status; }

private:
  // Deletes chain and everything it owns, iteratively.
  static void DestroyChain(ZOTJubExecutionStep* chain);

  ZOTJubExecutionStep* father_;
  ZOTJubExecutionStep* son_ = nullptr;
  ZOTJubExecutionStep* brother_ = nullptr;
  ZOTJubExecutionStep* lastSon_ = nullptr;   // not owned: the end of son_'s brother chain
  ZOTIType_var type_;
  ZOTBaseUnknown_var source_;
  Status status_ = Running;
  int depth_;
};
