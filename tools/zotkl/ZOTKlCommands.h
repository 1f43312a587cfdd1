// The host's commands over the engine.
//
// Contents and sources
//   engine preparation, errors of the engine as the host reports them ...... ZOTKlEngine.cpp
//   the places of a run's errors in its files ............................... ZOTKlPlaces.cpp
//   parse: a text with its header word through the term factory ........... ZOTKlParse.cpp
//   parse --restrict: the same, then the check against a restriction ...... ZOTKlParseRestricted.cpp
//   tokens: the coloured pieces of a text, or a selection's occurrences .... ZOTKlTokens.cpp
//   eval: a formula body over host parameters (light formulas) ............. ZOTKlEval.cpp
//   run: a program file through the volatile expression factory ........... ZOTKlRun.cpp
//   what a run of eval or run sends: messages, questions, reports, traces ... ZOTKlMessages.cpp
//   the debug tree of a run, the live debugger following it (ZOTKlDebugTree.h) ZOTKlDebugTree.cpp
//   rules select, rules index, knowledge (ZOTKlRules.h) ..................... ZOTKlRules.cpp
//
// Each command answers a result and never lets an engine error, a fatal assertion or a C++
// exception escape: whatever goes wrong is one error of the result.
#pragma once

#include "ZOTKlParamDecoder.h"
#include "ZOTKlResult.h"

#include "ZOTError.h"
#include "ZOTIJubEvalFunction.h"
#include "ZOTIJubExpression.h"
#include "ZOTJubEvalContext.h"
#include "ZOTJubParseException.h"
#include "ZOTWIBError.h"

#include <functional>
#include <string>
#include <vector>

// ==== engine (ZOTKlEngine.cpp) ===================================================================
// Prepares the engine once per process: type libraries, volatile expression factory, method
// dictionary.
void ZOTKlInitEngine();
// An engine error as a host error of kind: catalog, key, parameters, message and its line.
ZOTKlError ZOTKlErrorOf(const ZOTError* error, ZOTKlError::Kind kind);
// A parse error record as a host error of kind parse, with the record's catalog, key and parameters.
ZOTKlError ZOTKlParseErrorOf(const ZOTJubParseError& record);
// The first error of severity Error the error manager kept among its last errors since mark
// (taken with ZOTKlErrorMark), or false.
bool ZOTKlLastError(std::size_t mark, ZOTKlError::Kind kind, ZOTKlError& error);
// The error object itself, or null.
ZOTWIBError_var ZOTKlLastErrorObject(std::size_t mark);
std::size_t ZOTKlErrorMark();
// Runs work, turning an escaping engine error into an error of kind, a fatal assertion or any
// other exception into a host error. Answers whether work returned normally.
bool ZOTKlGuarded(ZOTKlResult& result, ZOTKlError::Kind kind, const std::function<void()>& work);

// The magnitudes of an expression checked before it is evaluated, as a host does before it
// keeps a formula: false with the unit error (kind parse, the error's key) when they do not fit.
bool ZOTKlCheckUnits(const ZOTIJubEvaluator_var& evaluator, const ZOTJubEvalContext& context, const char* what,
                     ZOTKlError& error);

// The type names and texts that the built-in calls of expression write as literals, checked as
// the calls were parsed (the expression's ParseSubExpression): false with the refusal, a parse
// error that keeps the check's catalog, key and parameters.
bool ZOTKlCheckSubExpressions(const ZOTIJubExpression_var& expression, ZOTKlError& error);

// ==== texts with a header word (ZOTKlParse.cpp) ==================================================
// The header word of text (its first word, "#" included), the offset after it and the number of
// line feeds before it; false for an empty text.
bool ZOTKlCutHeader(const std::string& text, std::string& header, std::size_t& afterHeader, int& lead);
// The pieces of "HEADER NAME PARAMETERS { BODY }" after the header; false when it has none of
// that shape.
struct ZOTKlFramedText {
  std::string name, params, body;
  std::size_t nameStart = 0, open = 0, close = 0;   // offsets of the name and of the two braces
};
bool ZOTKlCutFramed(const std::string& text, std::size_t afterHeader, ZOTKlFramedText& framed);
// A parse failure of the host itself (not the engine's) at line.
ZOTKlResult ZOTKlParseFailure(int line, const std::string& message);

// ==== what a run sends (ZOTKlMessages.cpp) ========================================================
// The host's choices for a run: the answer of every question, the trace file.
struct ZOTKlRunOptions {
  bool answerYes = false;
  std::string traceFile;   // as ZOTKnowledgeTracePath would name it; empty: the environment's
  std::string debugTree;   // the file of the run's debug tree (ZOTKlDebugTree.h); empty: none
  std::string debugLive;   // the file of the live debugger's calls; empty: none
};

// While it lives, the host's message sink collects the messages, pop-ups, notifications,
// questions (answered as the options say) and delayed messages of the run, and the trace file
// of the options stands for ZOTKnowledgeTracePath; it puts back what was there before when it
// goes. Collect gives the result what the run sent: the messages in the order they came, the
// warnings and informations handed to the error manager since mark, then the delayed messages.
class ZOTKlRunMessages {
public:
  explicit ZOTKlRunMessages(const ZOTKlRunOptions& options);
  ~ZOTKlRunMessages();
  ZOTKlRunMessages(const ZOTKlRunMessages&) = delete;
  ZOTKlRunMessages& operator=(const ZOTKlRunMessages&) = delete;
  void Collect(std::size_t mark, ZOTKlResult& result) const;

private:
  struct Sink;
  ZOTVar<Sink> sink_;
  ZOTBaseUnknown_var previous_;
  bool traced_;
};

// ==== commands ===================================================================================
ZOTKlResult ZOTKlParse(const std::string& text);
// text parsed, then checked against the restriction of file (ZOTKlRestriction.h).
ZOTKlResult ZOTKlParseRestricted(const std::string& text, const std::string& file);
// The pieces of text, or with selection the occurrences of the selection.
ZOTKlResult ZOTKlTokens(const std::string& text, const std::string* selection);
ZOTKlResult ZOTKlEval(const std::string& text, const std::vector<ZOTKlParam>& params,
                      const ZOTKlRunOptions& options = {});
// The program's folder gives the libraries it includes (.zlib files) and the message catalogs it
// names (.nls files), while it runs.
ZOTKlResult ZOTKlRun(const std::string& path, const std::vector<ZOTKlParam>& params,
                     const ZOTKlRunOptions& options = {});
