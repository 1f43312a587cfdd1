// The execution-step tree: appending and iterative destruction.
#include "ZOTJubExecutionStep.h"

#include <vector>

ZOTJubExecutionStep::ZOTJubExecutionStep(ZOTJubExecutionStep* father, const ZOTIType_var& type,
                                         const ZOTBaseUnknown_var& source)
    : father_(father), type_(type), source_(source), depth_(father ? father->depth_ + 1 : 0) {}

ZOTJubExecutionStep::~ZOTJubExecutionStep() {
  father_ = nullptr;
  ZOTJubExecutionStep* son = son_;
  ZOTJubExecutionStep* brother = brother_;
  son_ = brother_ = lastSon_ = nullptr;
  DestroyChain(son);
  DestroyChain(brother);
}

void ZOTJubExecutionStep::DestroyChain(ZOTJubExecutionStep* chain) {
  // Every step taken off the work list has its links cut before it is deleted, so its own
  // destructor finds nothing to destroy and the recursion depth stays at one.
  std::vector<ZOTJubExecutionStep*> work;
  if (chain) work.push_back(chain);
  while (!work.empty()) {
    ZOTJubExecutionStep* step = work.back();
    work.pop_back();
    if (step->son_) work.push_back(step->son_);
    if (step->brother_) work.push_back(step->brother_);
    step->son_ = step->brother_ = step->lastSon_ = nullptr;
    delete step;
  }
}

void ZOTJubExecutionStep::SetSon(ZOTJubExecutionStep* step) {
  if (!step) {
    ZOTJubExecutionStep* sons = son_;
    son_ = lastSon_ = nullptr;
    DestroyChain(sons);
    return;
  }
  if (!son_) {
    son_ = step;
  } else {
    lastSon_->brother_ = step;
  }
  // The appended step may bring brothers of its own: the last son is the end of its chain.
  ZOTJubExecutionStep* last = step;
  while (last->brother_) last = last->brother_;
  lastSon_ = last;
}

void ZOTJubExecutionStep::SetBrother(ZOTJubExecutionStep* step) {
  if (!step) {
    ZOTJubExecutionStep* following = brother_;
    brother_ = nullptr;
    if (father_) father_->lastSon_ = this;
    DestroyChain(following);
    return;
  }
  if (father_ && father_->son_) {
    // This step is one of the father's sons: the end of its chain is the father's last son.
    father_->SetSon(step);
    return;
  }
  ZOTJubExecutionStep* last = this;
  while (last->brother_) last = last->brother_;
  last->brother_ = step;
}
