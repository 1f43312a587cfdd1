// ZOTWibDebugTreeServices: the static facade of the debug tree, which every evaluator calls.
//
// One header, one source file per concern:
//   ZOTWibDebugTreeServices.cpp            the switches, the one tree of the process, its nodes
//                                          and the meta infos of the current node
//   ZOTWibDebugTreeServicesValues.cpp      values and messages of the current node: argument
//                                          values, formal variables, instance and fact
//                                          attributes, texts, the call's text with its
//                                          generated argument names replaced
//   ZOTWibDebugTreeServicesAttributes.cpp  attribute records: made for a value, the children of
//                                          an element, the value at a path, records read back
//                                          from XML
//   ZOTWibDebugTreeServicesDID.cpp         identifiers of an attribute and of its element
//   ZOTWibDebugTreeServicesIcons.cpp       the icon name of a parameter or relation
//   ZOTWibDebugTreeServicesContext.cpp     the one live debug context of the process, its stop
//                                          request, the memory figure
//
// Process-wide state, unlocked (one evaluation at a time): the debug-started flag, the unique
// tree and its viewer handle, the live debug context. ResetForTests forgets all of it.
//
// Nothing but the category "QEX" is recorded while the started flag is down. Callers test
// DebugSessionActive() first: one load of the flag, so that a call that is not debugged pays
// nothing more.
#pragma once

#include "ZOTIJubNaming.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTIJubTerm.h"
#include "ZOTIWibDebugContext.h"
#include "ZOTIWibDebugTree.h"
#include "ZOTIWibDebugTreeNodeInfo.h"
#include "ZOTWibAttributeDebugInfo.h"

#include <cstdint>

class ZOTJubEvalContext;

class ZOTWibDebugTreeServices {
public:
  // The visibility state of a debug category; the order is a strength (see
  // IsStateAllowedForCategory).
  enum ZOTWibDebugStates : int { E_ENABLED = 0, E_INHERITS = 1, E_DISABLED = 2, E_HIDE_CHILDREN = 3 };

  // ---- Switches (ZOTWibDebugTreeServices.cpp) ----
  // The cheap test: the started flag, one load.
  static bool DebugSessionActive() { return _IsDebugStarted != 0; }
  static void AllowDebugging(unsigned char allow);
  static unsigned char IsDebuggingAllowed();
  static void SetDebugStarted(unsigned char started) { _IsDebugStarted = started ? 1 : 0; }
  static unsigned char IsDebugStarted() { return _IsDebugStarted; }
  // Raises the started flag, then stores state as category's visibility when its limit allows
  // it; a state outside the four changes nothing else.
  static void SetDebugState(const ZOTUnicodeString& category, ZOTWibDebugStates state);
  // Whether state is not below category's limit (any state when it has none).
  static unsigned char IsStateAllowedForCategory(const ZOTUnicodeString& category, ZOTWibDebugStates state);
  // "E_ENABLED" ... "E_HIDE_CHILDREN"; "" for another value.
  static ZOTUnicodeString stateToString(ZOTWibDebugStates state);
  // The state of a text; -1 for another text.
  static ZOTWibDebugStates stringToState(const ZOTUnicodeString& text);
  // Whether a node, value or message of category is to be recorded now (context may be null).
  static unsigned char IsDebugEnabled(const ZOTUnicodeString& category, const ZOTJubEvalContext* context);

  // ---- The tree and its nodes (ZOTWibDebugTreeServices.cpp) ----
  // The unique tree with one reference for the caller, made first when there is none. E_FAIL
  // (tree untouched) when no tree could be made, the failure of its making when it failed.
  static HRESULT GetUniqueDebugTreeInstanceInterface(ZOTIWibDebugTree** tree);
  // Opens a child of the current node and makes it current, with its "Icon" and "Hidden";
  // E_FAIL when the category is not enabled.
  static HRESULT Start(const ZOTUnicodeString& category, const ZOTJubEvalContext* context,
                       const ZOTBaseUnknown_var& element, const ZOTUnicodeString& nodeName,
                       const ZOTUnicodeString& icon, unsigned char hidden);
  // Like Start, but S_OK when the category is not enabled.
  static HRESULT StartNode(const ZOTUnicodeString& category, const ZOTJubEvalContext* context,
                           const ZOTBaseUnknown_var& element, const ZOTUnicodeString& nodeName,
                           const ZOTUnicodeString& icon, unsigned char hidden);
  // Ends the current node, which must have been started as nodeName (the tree reports it
  // otherwise). No category test: callers end only the nodes they started.
  static HRESULT DebugTreeEnd(const ZOTUnicodeString& nodeName, HRESULT status);
  static void SetNodeMetaInfo(const ZOTUnicodeString& key, const ZOTUnicodeString& value);
  // "LineNumber" and, when end is not negative, "EndLineNumber".
  static void SetLineNumbers(int start, int end);
  // "EndLineNumber" and "LineNumber" of the current node from an evaluator element, when the
  // category is enabled.
  static void ExtractAndLogLineNumbersFromEvalTerm(const ZOTBaseUnknown_var& element, const ZOTUnicodeString& category,
                                                   const ZOTJubEvalContext* context);
  // A clone of info goes to the current node; the caller keeps its reference.
  static HRESULT DebugTreeAddInfo(ZOTIWibDebugTreeNodeInfoGeneric* info);
  // The same, when the category is enabled; E_FAIL otherwise.
  static HRESULT DebugTreeAddInfo(ZOTIWibDebugTreeNodeInfoGeneric* info, const ZOTUnicodeString& category,
                                  const ZOTJubEvalContext* context);
  // A new node info of level, with one reference for the caller; null when none can be made.
  static ZOTIWibDebugTreeNodeInfoDPC* DebugTreeCreateNodeInfoAttMsg(ZOTIWibDebugTreeNodeInfoGeneric::Level level);
  // Drops the live debug context and empties the tree (a new root); E_FAIL without a tree.
  static HRESULT ResetDebugTree();
  // ResetDebugTree, then forgets the tree: the next operation makes a new one.
  static void DestroyDebugTree();
  // Tests: no tree, not started, no live context, the categories read again.
  static void ResetForTests();

  // ---- Values and messages (ZOTWibDebugTreeServicesValues.cpp) ----
  // A record of value (IO type 1 in, 2 out, 0 other) in nodeInfo, or in a new level-0 node info
  // of the current node. Results (IO type 2) are not recorded.
  static void DebugTreeAddAttribute(const ZOTBaseUnknown_var& value, ZOTIWibDebugTreeNodeInfoDPC* nodeInfo,
                                    int ioType, const ZOTUnicodeString& icon);
  // The records in one new level-0 node info, in order; the list's records are released and
  // its entries set to null (kept when no node info can be made).
  static void DebugTreeAddAttributes(ZOTListPtrZOTWibAttributeDebugInfoBase& records);
  // The formal-variable arguments of a call as inputs, and the call's "SIGNATURE" and "NATURE".
  static void LogAllInputVars(const ZOTIJubTerm_var& term);
  static void LogFormalVars(const ZOTListValZOTBaseUnknown_var& variables, const ZOTIJubSignature_var& signature,
                            int ioType);
  // The parameters of arguments, named after the signature's formal arguments, when the
  // category is enabled.
  static void LogAttInfo(const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubSignature_var& signature,
                         const ZOTUnicodeString& category, const ZOTJubEvalContext* context, int ioType);
  // The items of objects that are instances, when the category is enabled.
  static void LogAttObjectInfo(const ZOTListValZOTBaseUnknown_var& objects, const ZOTUnicodeString& category,
                               const ZOTJubEvalContext* context, int ioType);
  // The valued attributes of instance (only those it reports modified, with modifiedOnly).
  static void IntrospectAttributesFromZOTIInstance(const ZOTIInstance_var& instance, int ioType,
                                                   unsigned char modifiedOnly);
  // The attribute parameters of a fact.
  static void IntrospectAttributesFromFact(const ZOTIJubObject_var& fact, int ioType);
  // A message in nodeInfo, or in a new node info of the current node: level 3 (also shown by a
  // live debugger) with alsoLive, else level 1.
  static void DebugTreeAddMessage(ZOTIWibDebugTreeNodeInfoDPC* nodeInfo, const ZOTUnicodeString& text,
                                  unsigned char alsoLive);
  // A level-1 message, when the category is enabled.
  static void SendMessageW(const ZOTUnicodeString& text, const ZOTUnicodeString& category,
                           const ZOTJubEvalContext* context);
  // A level-1 message of text with its generated argument names replaced.
  static void DebugTreeAddMessageFormalReplace(const ZOTUnicodeString& text, const ZOTIJubTerm_var& term);
  // text with the names of the term's formal variables that begin with "#" replaced by the
  // names of the parameters bound to them; unchanged when it holds no "#".
  static ZOTUnicodeString FormalVarsNameDeref(const ZOTUnicodeString& text, const ZOTIJubTerm_var& term);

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

  static inline unsigned char _IsDebugStarted = 0;
};
