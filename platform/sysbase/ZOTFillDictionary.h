// ZOTFillDictionary: the object modeler's registry.
//
//   interfaces        identifier -> interface name (queries by identifier find the interface)
//   rows              (class descriptor, interface identifier) -> creation function of the
//                     object through which the class answers (TIE adapter or BOA itself)
//   late-type names   name -> creation function of a new object (ZOTInstantiateComponent)
//
// How a query is answered (ZOTBaseUnknown::QueryInterface, always on the component):
//   1. ZOTBaseUnknown's identifier answers the component itself;
//   2. a live adapter cached on the component for that identifier answers again;
//   3. a row of the component's class, or of a class of its declared base chain;
//   4. a row of an extension of one of the component's late types (its class names along the
//      declared chain, the late type of a carrier ZOTObject). A data extension is created on
//      the first query and owned by the component; a code extension likewise.
// Rows are searched in registration order. Registration happens once, explicitly, from the
// library's own ordered registration; Reset (tests only) forgets rows, interfaces and creation
// functions, never the descriptors.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTMetaClass.h"

#include <cstddef>
#include <string>
#include <vector>

// Makes the object through which impl answers one interface for component (the object queried;
// impl is the component or one of its extensions). Returns it with one reference for the caller
// and sets *asInterface to it converted to the interface pointer; null when impl is not of the
// row's class.
using ZOTCreateFunction = ZOTBaseUnknown* (*)(ZOTBaseUnknown* component, ZOTBaseUnknown* impl,
                                              void** asInterface);
// Makes a new object for a late-type name, with one reference for the caller.
using ZOTCreateObjectFunction = ZOTBaseUnknown* (*)();

// Class identifier of the descriptor class, which interface registrations name.
inline constexpr ZOTIID CLSID_ZOTMetaClass = {0x5a4f5445, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 1}};

class ZOTFillDictionary {
public:
  enum Adapter { BOA = 0, TIE = 1 };

  // The name of an interface that rows name (the name of its descriptor).
  static void RegisterInterface(const ZOTIID& iid, const char* interfaceName);
  // The registration record's form, with which a library enters an interface of its own by
  // identifier: identifier, descriptor class, the interface's descriptor.
  static void RegisterInterface(const ZOTIID& iid, const ZOTIID& clsid, const ZOTMetaClass* interfaceMeta);
  static void RegisterRow(const ZOTMetaClass* classMeta, const ZOTIID& iid, ZOTCreateFunction fn,
                          Adapter adapter, int flag = 1);
  static int RegisterFunctionCreation(const char* lateType, ZOTCreateObjectFunction fn);

  // Look-ups
  static const char* FindInterfaceName(const ZOTIID& iid);   // null when not registered
  // The identifier registered under interfaceName: true and iid, or false.
  static bool FindInterfaceId(const char* interfaceName, ZOTIID& iid);
  static ZOTCreateObjectFunction FindFunctionCreation(const char* lateType);
  static std::size_t RowCount();

  // What is registered, in registration order (for the library's checks of its own table).
  struct InterfaceRecord {
    ZOTIID iid;
    std::string name;
    bool byIdentifier;   // entered with the descriptor form
  };
  struct RowRecord {
    const ZOTMetaClass* meta;
    ZOTIID iid;
    Adapter adapter;
    int flag;
  };
  static std::vector<InterfaceRecord> Interfaces();
  static std::vector<RowRecord> Rows();
  static std::vector<std::string> FunctionCreationNames();

  // Answers iid for component (steps 3 and 4 above); S_OK with an added reference or
  // E_NOINTERFACE. Steps 1 and 2 are ZOTBaseUnknown::QueryInterface's.
  static HRESULT Answer(ZOTBaseUnknown* component, const ZOTIID& iid, void** out);

  // Tests only: forgets rows, interfaces and creation functions.
  static void Reset();
};

// Whether object answers the interface iid to a query (by its identifier, a cached adapter or a
// row); the answer made for the test is let go again.
bool ZOTAnswersInterface(ZOTBaseUnknown* object, const ZOTIID& iid);

// The identifier of the interface registered under interfaceName: S_OK, or E_FAIL (and iid left
// as it was) when the dictionary holds no such name.
HRESULT QueryDicoIIDNameByName(const char* interfaceName, ZOTIID& iid);

// A carrier object whose late type is given at construction: it answers the interfaces of the
// extensions of that late type.
class ZOTObject : public virtual ZOTBaseUnknown {
public:
  explicit ZOTObject(const char* lateType) : lateType_(lateType ? lateType : "") {}
  const char* GetLateType() const { return lateType_.c_str(); }
  const ZOTMetaClass* GetMetaObject() const override;
protected:
  ~ZOTObject() override = default;
private:
  std::string lateType_;
};

// The interface registered under interfaceName, asked of object: an added reference in *out
// (S_OK), or null and E_NOINTERFACE, also when no interface of that name is registered.
HRESULT ZOTQueryInterfaceByName(ZOTBaseUnknown* object, const char* interfaceName, void** out);

// Creates the component of late type lateType and puts its interface iid in *out (one reference).
// By the creation function registered for the name; otherwise by a carrier ZOTObject of that
// late type, through its ZOTICreateInstance extension when it has one. An unknown name or an
// unanswered interface gives E_FAIL and a null *out.
HRESULT ZOTInstantiateComponent(const char* lateType, const ZOTIID& iid, void** out);
// Creates an object of class className (its registered creation function, or the creation
// function of its descriptor) and puts its interface iid in *out; E_FAIL and null otherwise.
HRESULT ZOTCreateClassInstance(const char* className, const ZOTIID& iid, void** out);

// The modeler's creation hook of a late type: a data extension of it answering this interface
// makes the component that ZOTInstantiateComponent hands out.
class ZOTICreateInstance : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTICreateInstance);
  // Puts the component made in *out as a ZOTBaseUnknown* (converted to ZOTBaseUnknown before
  // it is stored as void*), holding one reference for the caller.
  virtual HRESULT CreateInstance(void** out) = 0;
};
ZOT_DEFINE_IID(ZOTICreateInstance, 0x5a4f5445, 0x0001, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTICreateInstance_var = ZOTVar<ZOTICreateInstance>;
