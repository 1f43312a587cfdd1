// Node infos: the records hung on a node of the debug tree, as a debugger in another library
// reads them.
//   ZOTIWibDebugTreeNodeInfoGeneric   a level and free text meta infos
//   ZOTIWibDebugTreeNodeInfoDPC       and the attribute records and message records it holds
//   ZOTWibMessageDebugInfo            one message (a plain object, owned by whoever holds it)
//   ZOTListPtrZOTWibMessageDebugInfo, ZOTListPtrZOTWibAttributeDebugInfoBase
//                                     1-based lists of pointers, owning nothing themselves
#pragma once

#include "ZOTListVal.h"
#include "ZOTMetaClass.h"

class ZOTWibAttributeDebugInfoBase;
class ZOTWibMessageDebugInfo;

using ZOTListPtrZOTWibAttributeDebugInfoBase = ZOTListVal<ZOTWibAttributeDebugInfoBase*>;
using ZOTListPtrZOTWibMessageDebugInfo = ZOTListVal<ZOTWibMessageDebugInfo*>;

class ZOTIWibDebugTreeNodeInfoGeneric : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibDebugTreeNodeInfoGeneric);
  // What an info holds. A new info holds messages.
  enum Level {
    E_ATTRIBUTES = 0,     // attribute records
    E_MESSAGES = 1,       // messages
    E_STACKTRACE = 2,     // a stack trace, as one message
    E_LIVEMESSAGES = 3,   // messages that a live debugger also shows to its user
  };
  // A new info holding copies of what this one holds (the caller holds its one reference);
  // null when it cannot be made.
  virtual ZOTVar<ZOTIWibDebugTreeNodeInfoGeneric> clone() = 0;
  virtual Level getInfoLevel() = 0;
  virtual void setInfoLevel(Level level) = 0;
  // Adds key with a copy of value, or gives key the new value.
  virtual void SetMetaInfo(const ZOTUnicodeString& key, const ZOTUnicodeString& value) = 0;
  // The value of key; "" when it was never set.
  virtual ZOTUnicodeString GetMetaInfo(const ZOTUnicodeString& key) = 0;
};
// {5A4F389E-BAF6-4E88-8835-67934444F2F3}
ZOT_DEFINE_IID(ZOTIWibDebugTreeNodeInfoGeneric, 0x5A4F389E, 0xBAF6, 0x4E88, 0x88, 0x35, 0x67, 0x93, 0x44, 0x44, 0xF2,
               0xF3)
using ZOTIWibDebugTreeNodeInfoGeneric_var = ZOTVar<ZOTIWibDebugTreeNodeInfoGeneric>;

class ZOTIWibDebugTreeNodeInfoDPC : public ZOTIWibDebugTreeNodeInfoGeneric {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibDebugTreeNodeInfoDPC);
  // Appends a copy of message.
  virtual void addMessage(const ZOTWibMessageDebugInfo& message) = 0;
  // Appends a copy of record, made by its kind (value, pointer or list record); a null record,
  // or one of another kind, adds nothing. The caller keeps its record and its reference.
  virtual void addAttributeInfo(ZOTWibAttributeDebugInfoBase* record) = 0;
  // Copies of the lists; the records stay the info's.
  virtual ZOTListPtrZOTWibAttributeDebugInfoBase GetListOfAttributeInfo() = 0;
  virtual ZOTListPtrZOTWibMessageDebugInfo getListOfMessageInfo() = 0;
};
// {17459084-31CA-4746-A8A2-0E4EE42A13E0}
ZOT_DEFINE_IID(ZOTIWibDebugTreeNodeInfoDPC, 0x17459084, 0x31CA, 0x4746, 0xA8, 0xA2, 0x0E, 0x4E, 0xE4, 0x2A, 0x13, 0xE0)
using ZOTIWibDebugTreeNodeInfoDPC_var = ZOTVar<ZOTIWibDebugTreeNodeInfoDPC>;

class ZOTWibMessageDebugInfo : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTWibMessageDebugInfo);
  ZOTWibMessageDebugInfo() = default;
  explicit ZOTWibMessageDebugInfo(const ZOTUnicodeString& message) : message_(message) {}
  ZOTWibMessageDebugInfo(const ZOTWibMessageDebugInfo& other) : ZOTBaseUnknown(other), message_(other.message_) {}
  ZOTWibMessageDebugInfo& operator=(const ZOTWibMessageDebugInfo& other) {
    if (this != &other) message_ = other.message_;
    return *this;
  }
  ~ZOTWibMessageDebugInfo() override = default;

  ZOTUnicodeString getMessage() const { return message_; }
  void setMessage(const ZOTUnicodeString& message) { message_ = message; }
  bool operator!=(const ZOTWibMessageDebugInfo& other) const { return this != &other && message_ != other.message_; }
  bool operator==(const ZOTWibMessageDebugInfo& other) const { return !(*this != other); }

private:
  ZOTUnicodeString message_;
};
