// The error manager: scopes of kept errors.
//
// While at least one scope is open, errors raised through ZOTGoxError::Throw and errors handed
// over with ErrorThrow are kept in the innermost scope instead of unwinding. Closing a scope:
//   mode 2 (CloseDiscard)   the scope's errors are dropped (an error-silencing scope closed
//                           normally; any mode other than 4 does the same)
//   mode 4 (CloseForward)   the scope's errors move to the enclosing scope, or to the last
//                           errors when it was the outermost one
// ErrorThrow outside any scope keeps the error among the last errors (the 32 most recent).
//
// Two kinds of scopes, each named by an identifier that is never given twice:
//   collecting scopes   opened and closed around a piece of work (ZOTGoxErrorScope); closing
//                       one also closes the collecting scopes opened inside it and left open
//   silencing scopes    the error-silencing scopes of an evaluation context: they live from
//                       DisableErrors to EnableErrors, across the collecting scopes that the
//                       calls of the evaluation open and close on the way. A collecting scope
//                       that closes under one leaves it open (it takes the closed scope's
//                       place); only EndSilencingScope closes it.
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

  // Opens a collecting scope; answers its identifier.
  int BeginErrorScope();
  // Closes the innermost scope, whatever its kind; nothing when none is open.
  void EndErrorScope(int mode);
  // Closes the collecting scope id: first the collecting scopes opened after it and still open,
  // then itself (its errors go to the scope under it when forwarded); the silencing scopes
  // opened after it stay open. Nothing when no such scope is open.
  void CloseErrorScope(int id, int mode);
  // Opens a silencing scope; answers its identifier.
  int BeginSilencingScope();
  // Closes the scope id alone: the scopes opened after it belong to work still running.
  void EndSilencingScope(int id, int mode);
  // Removes and answers the errors kept in the scope id and in the scopes opened after it, in
  // the order they came; none when no such scope is open.
  std::vector<ZOTWIBError_var> TakeKeptErrorsFrom(int id);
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
  // Whether the innermost scope kept an error (KeptErrors() not empty), in two loads.
  bool HasKeptErrors() const { return !scopes_.empty() && !scopes_.back().errors.empty(); }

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
  struct Scope {
    int id;
    bool silencing;
    std::vector<ZOTWIBError_var> errors;
  };
  void AddLast(const ZOTWIBError_var& error);
  int Open(bool silencing);
  // The position of the scope id in scopes_, or -1.
  int Find(int id) const;
  void CloseAt(int position, int mode);
  std::vector<Scope> scopes_;
  int lastId_ = 0;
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
  int id_;
  int mode_;
};
