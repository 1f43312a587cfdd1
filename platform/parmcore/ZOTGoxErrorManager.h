// The error manager: scopes of kept errors.
//
// While at least one scope is open, errors raised through ZOTGoxError::Throw and errors handed
// over with ErrorThrow are kept in the innermost scope instead of unwinding. Closing a scope:
//   mode 2 (CloseDiscard)   the scope's errors are dropped (an error-silencing scope closed
//                           normally; any mode other than 4 does the same)
//   mode 4 (CloseForward)   the scope's errors move to the enclosing scope, or to the last
//                           errors when it was the outermost one
// ErrorThrow outside any scope keeps the error among the last errors (the 32 most recent).
// A caller that wants the errors of its own work takes LastErrorsMark() before it and reads
// LastErrorsSince(mark) after: a mark counts every error recorded, so it stays true when the
// bound drops the oldest ones or the record is cleared (the size of the record does not).
//
// ZOTGoxErrorManager::Instance() may be null: tests switch the manager off with SetAvailable.
// Callers test for null and skip the manager's part of their work. Scopes are closed on every
// path with ZOTGoxErrorScope.
#pragma once

#include "ZOTWIBError.h"

#include <vector>

class ZOTWIBErrorManagerBase {
public:
  virtual ~ZOTWIBErrorManagerBase() = default;
  // Hands error to the manager without unwinding (the manager takes its own reference).
  virtual void ErrorThrow(ZOTWIBError* error) = 0;
};

class ZOTGoxErrorManager : public ZOTWIBErrorManagerBase {
public:
  enum CloseMode { CloseDiscard = 2, CloseForward = 4 };

  // The process-wide manager, or null when switched off.
  static ZOTGoxErrorManager* Instance();
  static void SetAvailable(bool available);
  // Tests only: closes every scope, forgets every error, makes the manager available again.
  static void ResetForTests();

  void BeginErrorScope();
  // Closes the innermost scope; nothing when none is open.
  void EndErrorScope(int mode);
  int ScopeDepth() const { return static_cast<int>(scopes_.size()); }
  bool IsInScope() const { return !scopes_.empty(); }

  // Appends to errors the kept errors of the innermost scope whose class is className or
  // derives from it (and whose source is object, when object is not null); answers their
  // number. 0 when no scope is open.
  int GetKeptErrors(std::vector<ZOTWIBError_var>& errors, const char* className,
                    const ZOTBaseUnknown* object = nullptr) const;
  // The per-kind handling of a kept error: the first error of the innermost scope whose class
  // is className or derives from it (and whose source is object, when object is not null) and
  // whose severity is below level takes the severity level. Answers 1 when one was raised so,
  // else 0. A look-up that gives up calls it once per kept error of its kind, so that what was
  // a warning while it could still succeed becomes an error.
  int EscalateKeptError(const char* className, int level, const ZOTBaseUnknown* object = nullptr);
  // Every error kept in the innermost scope, in the order they came.
  const std::vector<ZOTWIBError_var>& KeptErrors() const;

  // Keeps error in the innermost scope; false (nothing kept) when no scope is open.
  bool Keep(ZOTWIBError* error);
  void ErrorThrow(ZOTWIBError* error) override;

  const std::vector<ZOTWIBError_var>& LastErrors() const { return last_; }
  void ClearLastErrors() { last_.clear(); }
  // The number of errors ever recorded among the last errors (0 after ResetForTests).
  std::size_t LastErrorsMark() const { return recorded_; }
  // The last errors recorded after mark was taken, oldest first; those the bound dropped are gone.
  std::vector<ZOTWIBError_var> LastErrorsSince(std::size_t mark) const;

private:
  void AddLast(const ZOTWIBError_var& error);
  std::vector<std::vector<ZOTWIBError_var>> scopes_;
  std::vector<ZOTWIBError_var> last_;
  std::size_t recorded_ = 0;
};

// Opens a scope on the manager (when there is one) and closes it with mode when it goes away.
class ZOTGoxErrorScope {
public:
  explicit ZOTGoxErrorScope(int closeMode = ZOTGoxErrorManager::CloseDiscard);
  ~ZOTGoxErrorScope();
  ZOTGoxErrorScope(const ZOTGoxErrorScope&) = delete;
  ZOTGoxErrorScope& operator=(const ZOTGoxErrorScope&) = delete;
  ZOTGoxErrorManager* Manager() const { return manager_; }
  void SetCloseMode(int mode) { mode_ = mode; }
private:
  ZOTGoxErrorManager* manager_;
  int depth_;
  int mode_;
};
