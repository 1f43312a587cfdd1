// ZOTWibDebugTreeServices: the debug tree as the terms and evaluators see it (all static).
//
// The debug tree itself is not built yet: debugging is reported as not enabled and nothing is
// recorded. A test (or, later, the debug tree) installs a sink; while one is installed,
// IsDebugEnabled asks it and every operation is forwarded to it.
//
// Callers test DebugSessionActive() first: one load of a global, so that a call that is not
// debugged pays nothing more.
#pragma once

#include "ZOTIJubTerm.h"

class ZOTJubEvalContext;

// What receives the debug-tree operations while installed.
class ZOTWibDebugTreeSink {
public:
  virtual ~ZOTWibDebugTreeSink() = default;
  virtual bool IsDebugEnabled(const ZOTUnicodeString& category, const ZOTJubEvalContext* context) = 0;
  virtual HRESULT Start(const ZOTUnicodeString& category, const ZOTJubEvalContext* context,
                        const ZOTBaseUnknown_var& element, const ZOTUnicodeString& nodeName,
                        const ZOTUnicodeString& icon, bool hidden) = 0;
  virtual HRESULT DebugTreeEnd(const ZOTUnicodeString& nodeName, HRESULT status) = 0;
  virtual void SetNodeMetaInfo(const ZOTUnicodeString& key, const ZOTUnicodeString& value) = 0;
  virtual void DebugTreeAddAttribute(const ZOTBaseUnknown_var& value, int ioType) = 0;
  virtual void DebugTreeAddMessage(const ZOTUnicodeString& text, bool level) = 0;
  virtual void SendMessageW(const ZOTUnicodeString& text) = 0;
  virtual int StopEvaluationIfRequested(const ZOTJubEvalContext* context) = 0;
};

class ZOTWibDebugTreeServices {
public:
  // The cheap test: false unless a sink is installed.
  static bool DebugSessionActive() { return sink_ != nullptr; }
  // Installs sink (null removes it); not owned.
  static void SetSink(ZOTWibDebugTreeSink* sink) { sink_ = sink; }

  // Whether a node may be opened for category in context.
  static bool IsDebugEnabled(const ZOTUnicodeString& category, const ZOTJubEvalContext* context);
  // Opens a child node of the current node; E_FAIL when the category is not enabled.
  static HRESULT Start(const ZOTUnicodeString& category, const ZOTJubEvalContext* context,
                       const ZOTBaseUnknown_var& element, const ZOTUnicodeString& nodeName,
                       const ZOTUnicodeString& icon, bool hidden);
  // Like Start, but S_OK when the category is not enabled.
  static HRESULT StartNode(const ZOTUnicodeString& category, const ZOTJubEvalContext* context,
                           const ZOTBaseUnknown_var& element, const ZOTUnicodeString& nodeName,
                           const ZOTUnicodeString& icon, bool hidden);
  // Ends the current node, which must have been started as nodeName; E_FAIL with no node.
  static HRESULT DebugTreeEnd(const ZOTUnicodeString& nodeName, HRESULT status);
  static void SetNodeMetaInfo(const ZOTUnicodeString& key, const ZOTUnicodeString& value);
  // "LineNumber" and, when end is not negative, "EndLineNumber".
  static void SetLineNumbers(int start, int end);
  static void LogAllInputVars(const ZOTIJubTerm_var& term);
  static void DebugTreeAddAttribute(const ZOTBaseUnknown_var& value, const void* nodeInfo, int ioType,
                                    const ZOTUnicodeString& icon);
  static void DebugTreeAddMessage(const void* nodeInfo, const ZOTUnicodeString& text, bool level);
  static void SendMessageW(const ZOTUnicodeString& text, const ZOTUnicodeString& category,
                           const ZOTJubEvalContext* context);
  // The text with the formal variable names of the term's signature replaced by the actual
  // argument names; unchanged while there is no debug tree.
  static ZOTUnicodeString FormalVarsNameDeref(const ZOTUnicodeString& text, const ZOTIJubTerm_var& term);
  // 1 when a live debugger asks to stop (the context is then told to exit).
  static int StopEvaluationIfRequested(const ZOTJubEvalContext* context);
  // Sets "LineNumber" and "EndLineNumber" of the current node from an evaluator element.
  static void ExtractAndLogLineNumbersFromEvalTerm(const ZOTBaseUnknown_var& element, const ZOTUnicodeString& category,
                                                   const ZOTJubEvalContext* context);

private:
  static inline ZOTWibDebugTreeSink* sink_ = nullptr;
};
