// ZOTWibDebugTreeServices: the static facade of the debug tree, which every evaluator calls.
//
// One header, one source file per concern:
//   ZOTWibDebugTreeServices.cpp            nodes, meta infos, values and messages of the current
//                                          node: forwarded to the installed sink while the
//                                          debug tree itself is not built
//   ZOTWibDebugTreeServicesAttributes.cpp  attribute records: made for a value, the children of
//                                          an element, the value at a path, records read back
//                                          from XML
//   ZOTWibDebugTreeServicesDID.cpp         identifiers of an attribute and of its element
//   ZOTWibDebugTreeServicesIcons.cpp       the icon name of a parameter or relation
//   ZOTWibDebugTreeServicesContext.cpp     the one live debug context of the process, its stop
//                                          request, the memory figure
//
// Process-wide state, unlocked (one evaluation at a time): the sink, the live debug context.
//
// Callers test DebugSessionActive() first: one load of a global, so that a call that is not
// debugged pays nothing more.
#pragma once

#include "ZOTIJubTerm.h"
#include "ZOTIWibDebugContext.h"
#include "ZOTIWibDebugTreeNodeInfo.h"
#include "ZOTWibAttributeDebugInfo.h"

#include <cstdint>

class ZOTJubEvalContext;

// What receives the node operations while installed.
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
};

class ZOTWibDebugTreeServices {
public:
  // ---- Nodes (ZOTWibDebugTreeServices.cpp) ----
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
  // Sets "LineNumber" and "EndLineNumber" of the current node from an evaluator element.
  static void ExtractAndLogLineNumbersFromEvalTerm(const ZOTBaseUnknown_var& element, const ZOTUnicodeString& category,
                                                   const ZOTJubEvalContext* context);

  // ---- Attribute records (ZOTWibDebugTreeServicesAttributes.cpp) ----
  // A new record of value found under parent, by GetTypeForObject: a value record, a pointer
  // record, or a list record on the value's list; null for a null value.
  static ZOTWibAttributeDebugInfoBase_var CreateAttInfo(const ZOTBaseUnknown_var& value, const ZOTBaseUnknown_var& parent);
  // Whether element has children: a list an item; an instance (or the object a parameter's
  // value designates) an attribute with a value. False for null.
  static unsigned char HasElementChildren(const ZOTBaseUnknown_var& element);
  // The records of element's children; the caller owns one reference on each.
  //   A list parameter: one record per item that is not null, named the prefix followed by its
  //   position between "[" and "]", where the prefix is path, or path "->" and the part after
  //   its last "->" when it has one.
  //   An instance (or the object a parameter's value designates): one record per valued
  //   attribute, holding a strong reference on the value; a parameter's record is named path
  //   "->" (nothing for an empty path) followed by its name relative to that object (to no
  //   publisher when element is the instance itself).
  // Anything else: none.
  static ZOTListPtrZOTWibAttributeDebugInfoBase GetChildrenOfElement(const ZOTBaseUnknown_var& element,
                                                                     const ZOTUnicodeString& path);
  // The record of the value reached from element by path: names of attributes joined by "->",
  // a list item written as its position between "[" and "]". The walk of an instance's
  // attributes stops at the first that has no value. Null when nothing is reached.
  static ZOTWibAttributeDebugInfoBase_var GetSpecificAttribute(const ZOTBaseUnknown_var& element,
                                                               const ZOTUnicodeString& path);
  // A record read from an "Attribute" element by its internal-type text ("E_TYPEVALUE",
  // "E_TYPEPOINTER", "E_TYPELIST"); null for any other text.
  static ZOTWibAttributeDebugInfoBase_var GetAttributeFromXMLBasedOntype(const ZOTIDOMNode_var& node,
                                                                         const ZOTUnicodeString& internalType,
                                                                         const ZOTBaseUnknown_var& parent);
  // The record an "Attribute" text describes, by its "InternalType", with its "Icon"; its
  // "ADID" goes to adid. Null when the text does not read or names no kind.
  static ZOTWibAttributeDebugInfoBase_var GetAttributeFromXML(const ZOTUnicodeString& xml, ZOTUnicodeString& adid);

  // ---- Identifiers (ZOTWibDebugTreeServicesDID.cpp) ----
  // The identifier of attribute name of the element did names: did's empty OPT filled with the
  // name (written as the identifier's writer writes a field). An identifier whose OPT is filled
  // comes back unchanged.
  static ZOTWibDID CalculateAttributeDID(const ZOTWibDID& did, const ZOTUnicodeString& name);
  // The identifier of the element that owns the attribute did names: did with OPT emptied.
  static ZOTWibDID ExtractRelationalDID(const ZOTWibDID& did);

  // ---- Icons (ZOTWibDebugTreeServicesIcons.cpp) ----
  // The debugger's icon for parameter, by the kind of the object behind it, else by its type;
  // "" for none.
  static ZOTUnicodeString GetIconName(const ZOTIJubParm_var& parameter);

  // ---- The live debug context and the memory figure (ZOTWibDebugTreeServicesContext.cpp) ----
  // The context as a client of peer: createDebugContext(context, 0, peer, 1).
  static HRESULT CreateDebugContextClient(ZOTIWibDebugContext_var& context, const ZOTUnicodeString& peer);
  // The context as the server: createDebugContext(context, 1, "", flag).
  static HRESULT CreateDebugContextServer(ZOTIWibDebugContext_var& context, unsigned char flag);
  // The context held, unless there is none or it is finished (E_FAIL then).
  static HRESULT GetDebugContext(ZOTIWibDebugContext_var& context);
  // Shuts the context held down and drops it.
  static void DestroyDebugContext();
  // 1 when the context held asks to stop and context is not null: context is then told to exit,
  // as if the program had executed "exit". 0 otherwise.
  static int StopEvaluationIfRequested(const ZOTJubEvalContext* context);
  // The private bytes of the process in whole KiB.
  static std::uint64_t GetMyMemoryFootprint();

private:
  // A new context of the late type "ZOTWibDebugContextLateType", initialised with (server,
  // peer, flag) and held; a finished context held is initialised again. E_FAIL when the late
  // type gives no context.
  static HRESULT createDebugContext(ZOTIWibDebugContext_var& context, unsigned char server,
                                    const ZOTUnicodeString& peer, unsigned char flag);
  static ZOTIWibDebugContext_var& DebugContextSlot() {
    static ZOTIWibDebugContext_var _hDebugContext;
    return _hDebugContext;
  }

  static inline ZOTWibDebugTreeSink* sink_ = nullptr;
};
