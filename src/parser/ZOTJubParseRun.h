// ZOTJubParseRun: one pass of the grammar over the masked text of a context.
//
// A pass owns its scanner and the state that the grammar's actions share (the pending local
// names). A finished pass leaves its scanner to the next one (its buffers are made only once). The pass that runs is the current one (Current); a pass started from inside another
// becomes current for its lifetime and hands the outer pass back when it ends, so nothing that an
// inner parse changes is seen by the outer one.
//
// Contents
//   pass ............ constructor, Run, Current, Context
//   grammar side .... NextToken, SyntaxError, TokenText, PendingLocalNames
//   scanner side .... ReadInput, ScannerLine and the token actions (ZOTJubScanActions.cpp)
//   tracing ......... SetTrace: tokens and reductions written to a text, for the dump helper
#pragma once

#include "ZOTJubCppParseType.h"
#include "ZOTString.h"
#include "ZOTUnicodeString.h"

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <vector>

class ZOTJubParseActions;

class ZOTJubParseRun {
public:
  ZOTJubParseRun(ZOTJubParseActions& context, std::istream& input);
  ~ZOTJubParseRun();
  ZOTJubParseRun(const ZOTJubParseRun&) = delete;
  ZOTJubParseRun& operator=(const ZOTJubParseRun&) = delete;

  // Runs the grammar: 0 when the text was accepted, non-zero when the pass was abandoned.
  int Run();
  static ZOTJubParseRun* Current();
  // Frees the scanners that finished passes keep for the next ones.
  static void ReleaseIdleScanners();
  ZOTJubParseActions& Context() { return context_; }

  // ---- grammar side ----
  int NextToken(ZOTJubCppParseType* lookahead);
  void SyntaxError(const char* message);
  const char* TokenText() const;
  std::vector<ZOTUnicodeString>& PendingLocalNames() { return pendingLocalNames_; }
  // Storage of the grammar's stacks once they outgrow their first size, kept until the pass ends
  // and then for the next passes: bytes for the states, count values for the values (what a
  // finished pass left in them is read by no one before it is written).
  void* StackStorage(std::size_t bytes);
  ZOTJubCppParseType* ValueStackStorage(std::size_t count);
  // Frees the stack storage that finished passes keep for the next ones.
  static void ReleaseIdleStacks();
  // The storage of one pass's grown stacks.
  struct GrownStacks {
    std::unique_ptr<unsigned char[]> states;
    std::size_t stateBytes = 0;
    std::unique_ptr<ZOTJubCppParseType[]> values;
    std::size_t valueCount = 0;
  };
  // Whether an error rule's report of key is to be made. After an error the generated parser
  // discards a refused look-ahead and shifts `error` again, which reduces the same error rule
  // again before any token is read; yacc keeps its state instead and reports once. A report of
  // the same key with no token read since the previous one is that repetition and is dropped.
  bool TakeRecoveryReport(const char* key);

  // ---- scanner side ----
  int ReadInput(char* buffer, int maximum);
  int ScannerLine() const;
  [[noreturn]] static void ScannerFatal(ZOTJubParseRun* run, const char* message);

  int Keyword(ZOTJubCppParseType* v, int code, int length);
  int LetKeyword(ZOTJubCppParseType* v, int length);
  int ConceptWord(ZOTJubCppParseType* v, int code, const char* text, int length);
  int ControlKeyword(ZOTJubCppParseType* v, int code, const char* word, const char* text, int length);
  int KeywordBeforeParenthesis(ZOTJubCppParseType* v, int code, const char* text, int length);
  int BooleanLiteral(ZOTJubCppParseType* v, int value, int length);
  int Number(ZOTJubCppParseType* v, int code, const char* text, int length, bool integer);
  int Name(ZOTJubCppParseType* v, int code, const char* text, int length, bool resetsOffset);
  int AssignName(ZOTJubCppParseType* v, const char* text, int length);
  int IndexName(ZOTJubCppParseType* v, const char* text, int length);
  int StringLiteral(ZOTJubCppParseType* v, int length);
  int QuotedName(ZOTJubCppParseType* v, const char* text, int length);
  int Brace(ZOTJubCppParseType* v, int code);
  int Character(char c);
  void Skip(int length);
  void BlockComment(void* scanner);

  // ---- tracing ----
  // When set, every token read and every reduction is written to text.
  void SetTrace(std::string* text) { trace_ = text; }
  std::string* Trace() const { return trace_; }

private:
  int Token(ZOTJubCppParseType* v, int code, int length, bool storeLine);
  int NameToken(ZOTJubCppParseType* v, int code, const ZOTUnicodeString& name, int length, bool resetsOffset);
  void TraceToken(int code);
  void TakeIdleStacks();

  ZOTJubParseActions& context_;
  std::istream& input_;
  void* scanner_ = nullptr;
  bool scannerFailed_ = false;        // a fatal scanner error: the scanner is not kept for another pass
  ZOTJubParseRun* previous_;          // the pass that was current before this one
  ZOTJubParseRun* previousOfContext_; // the pass of the same context this one interrupts
  // The context's scan bookkeeping as this pass left it after its last token; a pass of the same
  // context started from inside this one gives it back when it ends.
  struct Bookkeeping {
    int column, lineOffset, literalLine, lastComputedLine, lastTokenLine, lastTokenLineDelay;
  } saved_{};
  void SaveBookkeeping();
  void RestoreBookkeeping();
  std::vector<ZOTUnicodeString> pendingLocalNames_;
  GrownStacks grown_;
  std::string* trace_ = nullptr;
  long tokensRead_ = 0;
  long lastReportTokens_ = -1;
  const char* lastReportKey_ = nullptr;
};

// The pass's tracing of reductions goes through this printf-like sink.
int ZOTJubGrammarTrace(void* ignored, const char* format, ...);
