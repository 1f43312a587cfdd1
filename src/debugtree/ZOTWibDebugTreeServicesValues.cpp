// ZOTWibDebugTreeServices, values and messages of the current node: records of argument
// values, formal variables, instance and fact attributes in level-0 node infos; texts in
// level-1 (or, also shown live, level-3) node infos; the call's text with its generated
// argument names replaced.
#include "ZOTWibDebugTreeServices.h"

#include "ZOTIAttributesDescription.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTIJubFvar.h"
#include "ZOTILiteralsRoot.h"
#include "ZOTIObjectToContainer.h"
#include "ZOTJubObjectAttrReadServices.h"

namespace {

using Level = ZOTIWibDebugTreeNodeInfoGeneric::Level;
using IOTYPE = ZOTWibAttributeDebugInfoBase::IOTYPE;

// Adopt takes over the reference of the new node info. The result can be null, and the callers
// test it before adding anything.
ZOTIWibDebugTreeNodeInfoDPC_var NewInfo(Level level) {
  return ZOTIWibDebugTreeNodeInfoDPC_var::Adopt(ZOTWibDebugTreeServices::DebugTreeCreateNodeInfoAttMsg(level));
}

// A record of value with no parent and the IO type; null when value makes none.
ZOTWibAttributeDebugInfoBase_var Record(const ZOTBaseUnknown_var& value, int ioType) {
  // The null parent marks a value logged on its own, not as the child of an element.
  ZOTWibAttributeDebugInfoBase_var record = value ? ZOTWibDebugTreeServices::CreateAttInfo(value, nullptr) : nullptr;
  if (record) record->SetIOType(static_cast<IOTYPE>(ioType));
  return record;
}

// Hands the records collected to the tree, when there is one.
void AddCollected(ZOTListPtrZOTWibAttributeDebugInfoBase& records) {
  // DebugTreeAddAttributes releases each record and sets its entry to null, so after a normal
  // hand-over the loop below finds nothing left. If it returns early the entries are still set,
  // and the loop gives up their references. An empty list makes no node info at all.
  if (!records.IsEmpty()) ZOTWibDebugTreeServices::DebugTreeAddAttributes(records);
  for (ZOTWibAttributeDebugInfoBase*& record : records)
    if (record) record->Release();   // the node info could not be made: they go here
}

// The position written after "#" in a generated argument name ("#12_" is 12); -1 when no digit
// follows. Every digit is read, so positions past 9 are understood too.
int GeneratedPosition(const ZOTUnicodeString& name) {
  // The first character is skipped unread, so callers check for "#" themselves. For "#12_"
  // position goes from -1 to 1, then to 1 * 10 + 2 = 12, and "_" ends the loop. For "#_" it stays
  // -1, which PrototypeArgument turns into null.
  int position = -1;
  for (int i = 1; i < name.Length(); ++i) {
    const char32_t c = name[i];
    if (c < U'0' || c > U'9') break;
    position = (position < 0 ? 0 : position) * 10 + static_cast<int>(c - U'0');
    // Stopping here also keeps the multiplication by 10 within the range of int, however many
    // digits the name has.
    if (position > 1000000) return -1;   // no prototype is that long
  }
  return position;
}

// The IO type of a formal argument's passing mode.
int IOTypeOfMode(ZOTIJubArg::Mode mode) {
  // 1 stands for input and 2 for output, the same numbers the ioType parameters carry; any other
  // mode gives 0.
  if (mode == ZOTIJubArg::In) return 1;
  if (mode == ZOTIJubArg::Out) return 2;
  return 0;
}

// The formal argument at position (1-based) of signature; null past its prototype.
ZOTIJubArg_var PrototypeArgument(const ZOTIJubSignature_var& signature, int position) {
  // The position is checked against the signature's own count and again against the list really
  // returned, because the list is indexed directly below. The lower bound also turns away the -1
  // of GeneratedPosition.
  if (!signature || position < 1 || position > signature->PrototypeSize()) return nullptr;
  ZOTListValZOTBaseUnknown_var* prototype = signature->Prototype();
  if (!prototype || position > prototype->Size()) return nullptr;
  return ZOTIJubArg_var((*prototype)[position]);
}

// The word of a signature's notation.
const char* NatureOf(ZOTIJubSignature::Mode notation) {
  // An unlisted notation gives an empty word, not null, so the result can go straight into a meta
  // info text.
  switch (notation) {
    case ZOTIJubSignature::FunctionMode: return "Function";
    case ZOTIJubSignature::MethodMode: return "Method";
    case ZOTIJubSignature::OperatorMode: return "Operator";
    case ZOTIJubSignature::StatementMode: return "Special";
    case ZOTIJubSignature::AttributeMode: return "Attribute";
    case ZOTIJubSignature::EventMode: return "Event";
    default: return "";
  }
}

// The name a parameter bound to a generated argument is shown under: relative to the root of
// the literals of its container, when it has one.
ZOTUnicodeString ShownName(const ZOTIJubParm_var& parm) {
  // Each step may come up empty: no container interface, no container, no literals root, or an
  // empty relative name. All of these fall through to the parameter's full name.
  ZOTIObjectToContainer_var inContainer(parm);
  ZOTBaseUnknown_var container = inContainer ? inContainer->GetContainer() : nullptr;
  ZOTILiteralsRoot_var literals(container);
  if (literals) {
    ZOTUnicodeString relative = parm->RelativeName(literals->GetLiteralsRoot());
    if (!relative.IsEmpty()) return relative;
  }
  return parm->Name();
}

}  // namespace

// ---- Values ----

void ZOTWibDebugTreeServices::DebugTreeAddAttribute(const ZOTBaseUnknown_var& value,
                                                    ZOTIWibDebugTreeNodeInfoDPC* nodeInfo, int ioType,
                                                    const ZOTUnicodeString& icon) {
  // Output values (2) are dropped before a record is made, even when a node info is passed in.
  if (ioType == 2) return;
  ZOTWibAttributeDebugInfoBase_var record = Record(value, ioType);
  if (!record) return;
  if (!icon.IsEmpty()) record->SetMetaInfo("Icon", icon);
  // With a node info given, the record is only added to it, and sending that info to the tree
  // stays with the caller. Without one, a new info is made for this single record and sent at
  // once.
  if (nodeInfo) {
    nodeInfo->addAttributeInfo(record.get());
    return;
  }
  ZOTIWibDebugTreeNodeInfoDPC_var info = NewInfo(ZOTIWibDebugTreeNodeInfoGeneric::E_ATTRIBUTES);
  if (!info) return;
  info->addAttributeInfo(record.get());
  DebugTreeAddInfo(info.get());
}

// On success this uses up the list: its entries are all null afterwards, so the caller must not
// release them again. If no node info can be made, it returns with the records untouched and still
// the caller's to release, which AddCollected relies on.
void ZOTWibDebugTreeServices::DebugTreeAddAttributes(ZOTListPtrZOTWibAttributeDebugInfoBase& records) {
  ZOTIWibDebugTreeNodeInfoDPC_var info = NewInfo(ZOTIWibDebugTreeNodeInfoGeneric::E_ATTRIBUTES);
  if (!info) return;
  for (ZOTWibAttributeDebugInfoBase*& record : records) {
    info->addAttributeInfo(record);
    // The reference that Detach left in the list is given up only after the node info has received
    // the record. Clearing the entry then keeps AddCollected from releasing it twice.
    if (record) record->Release();
    record = nullptr;
  }
  DebugTreeAddInfo(info.get());
}

void ZOTWibDebugTreeServices::LogAllInputVars(const ZOTIJubTerm_var& term) {
  if (!term) return;
  ZOTIJubSignature_var signature = term->Signature();
  ZOTListValZOTBaseUnknown_var variables;
  // Only direct sub-expressions that are formal variables are collected; nested ones are not
  // searched.
  if (ZOTListValZOTIJubTerm_var* subTerms = term->SubExpressions())
    for (const ZOTIJubTerm_var& sub : *subTerms)
      if (ZOTIJubFvar_var variable = ZOTIJubFvar_var(sub)) variables.Append(ZOTBaseUnknown_var(variable));
  // The variables are logged as inputs (1) even without a signature; only the two meta infos below
  // need one.
  LogFormalVars(variables, signature, 1);
  if (!signature) return;
  SetNodeMetaInfo("SIGNATURE", signature->Show());
  SetNodeMetaInfo("NATURE", NatureOf(signature->Notation()));
}

void ZOTWibDebugTreeServices::LogFormalVars(const ZOTListValZOTBaseUnknown_var& variables,
                                            const ZOTIJubSignature_var& signature, int ioType) {
  ZOTListPtrZOTWibAttributeDebugInfoBase records;
  for (const ZOTBaseUnknown_var& item : variables) {
    ZOTIJubFvar_var variable(item);
    if (!variable) continue;
    const ZOTUnicodeString name = variable->Name();
    // Variables with no name or a generated one are left out of the records. The "#" test further
    // down is about the declared argument's name, which may be generated although the variable's
    // own is not.
    if (name.IsEmpty() || name.StartsWith("#")) continue;
    ZOTIJubArg_var declared = variable->Argument();
    ZOTUnicodeString auxName = declared ? declared->Name() : ZOTUnicodeString();
    // Without a declared argument name the variable's own name stands in. That name cannot start
    // with "#" here, so the prototype lookup is then skipped.
    if (auxName.IsEmpty()) auxName = name;
    ZOTWibAttributeDebugInfoBase_var record = Record(ZOTBaseUnknown_var(variable->Result()), ioType);
    if (!record) continue;
    record->SetConst(variable->IsConst() ? 1 : 0);
    if (auxName.StartsWith("#")) {
      // A generated argument: shown as the signature's argument at the position it names.
      if (ZOTIJubArg_var argument = PrototypeArgument(signature, GeneratedPosition(auxName))) {
        auxName = argument->Name();
        // The mode in the prototype replaces the ioType passed in. A variable "x" declared as
        // "#2_", where the signature's second argument is the output "Radius", is recorded as "x"
        // with AuxName "Radius" and IO type 2, even if 1 was asked for.
        record->SetIOType(static_cast<IOTYPE>(IOTypeOfMode(argument->GetMode())));
        if (!auxName.IsEmpty()) record->SetMetaInfo("AuxName", auxName);
      }
    }
    record->SetName(name);
    records.Append(record.Detach());
  }
  AddCollected(records);
}

void ZOTWibDebugTreeServices::LogAttInfo(const ZOTListValZOTBaseUnknown_var* arguments,
                                         const ZOTIJubSignature_var& signature, const ZOTUnicodeString& category,
                                         const ZOTJubEvalContext* context, int ioType) {
  // The check for the category comes before any record is made, so a category that is switched off
  // costs no work on the arguments.
  if (!arguments || !IsDebugEnabled(category, context)) return;
  // Without a signature the call is treated as a function, so nothing is hidden; no names are
  // found either, and the records keep whatever name they were made with.
  const ZOTIJubSignature::Mode notation = signature ? signature->Notation() : ZOTIJubSignature::FunctionMode;
  const bool hidden = notation == ZOTIJubSignature::OperatorMode || notation == ZOTIJubSignature::AttributeMode ||
                      notation == ZOTIJubSignature::StatementMode;
  ZOTListPtrZOTWibAttributeDebugInfoBase records;
  // The same 1-based position picks the value and its formal argument, so a skipped value must not
  // shift the count. Values past the end of the prototype are still recorded, but without a name
  // from it.
  for (int position = 1; position <= arguments->Size(); ++position) {
    ZOTIJubParm_var parm((*arguments)[position]);
    ZOTWibAttributeDebugInfoBase_var record = parm ? Record(ZOTBaseUnknown_var(parm), ioType) : nullptr;
    if (!record) continue;
    ZOTIJubArg_var argument = PrototypeArgument(signature, position);
    const ZOTUnicodeString name = argument ? argument->Name() : ZOTUnicodeString();
    if (!name.IsEmpty()) {
      record->SetMetaInfo("AuxName", name);
      record->SetName(name);
      // The record is still sent, only marked as hidden. An argument that has no name in the
      // prototype is not marked, whatever the notation.
      if (hidden) record->SetMetaInfo("HiddenInDebugger", "TRUE");
    }
    records.Append(record.Detach());
  }
  AddCollected(records);
}

void ZOTWibDebugTreeServices::LogAttObjectInfo(const ZOTListValZOTBaseUnknown_var& objects,
                                               const ZOTUnicodeString& category, const ZOTJubEvalContext* context,
                                               int ioType) {
  if (!IsDebugEnabled(category, context)) return;
  ZOTListPtrZOTWibAttributeDebugInfoBase records;
  for (const ZOTBaseUnknown_var& object : objects) {
    // Objects that are not instances are passed over silently, null entries among them.
    if (!ZOTIInstance_var(object)) continue;
    if (ZOTWibAttributeDebugInfoBase_var record = Record(object, ioType)) records.Append(record.Detach());
  }
  AddCollected(records);
}

void ZOTWibDebugTreeServices::IntrospectAttributesFromZOTIInstance(const ZOTIInstance_var& instance, int ioType,
                                                                   unsigned char modifiedOnly) {
  if (!instance) return;
  ZOTListValZOTUnicodeString names;
  // Either source only fills names, so the reading below is shared. An instance that lacks the
  // interface asked for leaves names empty, and nothing is sent.
  if (modifiedOnly) {
    if (ZOTIInstanceModifiedAttributes_var modified = ZOTIInstanceModifiedAttributes_var(instance))
      modified->GetModifiedAttributes(names, 1);
  } else if (ZOTIAttributesDescription_var described = ZOTIAttributesDescription_var(instance)) {
    ZOTListValZOTAttributeInfos descriptions;
    described->List(&descriptions, 1);
    for (const ZOTAttributeInfos& description : descriptions) names.Append(description.name);
  }
  ZOTListPtrZOTWibAttributeDebugInfoBase records;
  // An attribute without a value gives a null record and is left out, so the node info can hold
  // fewer records than there are names.
  for (const ZOTUnicodeString& name : names)
    if (ZOTWibAttributeDebugInfoBase_var record = Record(ZOTBaseUnknown_var(instance->GetValue(name)), ioType))
      records.Append(record.Detach());
  AddCollected(records);
}

void ZOTWibDebugTreeServices::IntrospectAttributesFromFact(const ZOTIJubObject_var& fact, int ioType) {
  // Only a fact that is an instance has attributes to read.
  if (!fact || !ZOTIInstance_var(fact)) return;
  ZOTListValZOTUnicodeString names;
  ZOTListValZOTIType_var types;
  ZOTListValZOTBaseUnknown_var values;
  // names and types are only there because the read fills three lists together; the records are
  // made from values alone.
  if (FAILED(ZOTJubObjectAttrReadServices::GetListOfAttributes(fact, names, types, values))) return;
  ZOTListPtrZOTWibAttributeDebugInfoBase records;
  for (const ZOTBaseUnknown_var& value : values) {
    // Only values that are parameters are recorded, unlike in
    // IntrospectAttributesFromZOTIInstance, which tries every value it reads.
    if (!ZOTIJubParm_var(value)) continue;
    if (ZOTWibAttributeDebugInfoBase_var record = Record(value, ioType)) records.Append(record.Detach());
  }
  AddCollected(records);
}

// ---- Messages ----

void ZOTWibDebugTreeServices::DebugTreeAddMessage(ZOTIWibDebugTreeNodeInfoDPC* nodeInfo, const ZOTUnicodeString& text,
                                                  unsigned char alsoLive) {
  const ZOTWibMessageDebugInfo message(text);
  // A node info passed in takes the message whatever alsoLive says, since its level was fixed when
  // it was made. Sending it is left to the caller.
  if (nodeInfo) {
    nodeInfo->addMessage(message);
    return;
  }
  // The level belongs to the whole node info, so a message that is also shown live needs an info
  // of its own kind from the start.
  ZOTIWibDebugTreeNodeInfoDPC_var info =
      NewInfo(alsoLive ? ZOTIWibDebugTreeNodeInfoGeneric::E_LIVEMESSAGES : ZOTIWibDebugTreeNodeInfoGeneric::E_MESSAGES);
  if (!info) return;
  info->addMessage(message);
  DebugTreeAddInfo(info.get());
}

void ZOTWibDebugTreeServices::SendMessageW(const ZOTUnicodeString& text, const ZOTUnicodeString& category,
                                           const ZOTJubEvalContext* context) {
  // The category is tested here because DebugTreeAddMessage does not test it; calling that
  // directly sends the text in any case.
  if (IsDebugEnabled(category, context)) DebugTreeAddMessage(nullptr, text, 0);
}

void ZOTWibDebugTreeServices::DebugTreeAddMessageFormalReplace(const ZOTUnicodeString& text,
                                                               const ZOTIJubTerm_var& term) {
  // Generated names are replaced before the text goes into the message, so the tree only receives
  // the finished text. No category is tested on this way.
  DebugTreeAddMessage(nullptr, FormalVarsNameDeref(text, term), 0);
}

ZOTUnicodeString ZOTWibDebugTreeServices::FormalVarsNameDeref(const ZOTUnicodeString& text,
                                                              const ZOTIJubTerm_var& term) {
  // A text without "#" can hold no generated name, so it is returned as it is, without asking the
  // term for its variables.
  if (!text.Contains("#") || !term) return text;
  ZOTListValZOTBaseUnknown_var* variables = term->FormalVars();
  if (!variables) return text;
  // The replacements build up in a copy: each variable works on the text left by the one before,
  // and the caller's text is not changed.
  ZOTUnicodeString shown = text;
  for (const ZOTBaseUnknown_var& item : *variables) {
    ZOTIJubTerm_var variable(item);
    if (!variable) continue;
    const ZOTUnicodeString name = variable->Name();
    if (!name.StartsWith("#")) continue;
    // A variable whose result is not a parameter, or that has none yet, keeps its generated name
    // in the text. With "#1_" bound to a parameter shown as "Length", "f(#1_)" becomes
    // "f(Length)".
    if (ZOTIJubParm_var parm = variable->Result()) shown = shown.ReplaceAll(name, ShownName(parm));
  }
  return shown;
}
