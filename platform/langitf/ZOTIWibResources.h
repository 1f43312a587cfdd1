// Resources of the host that programs name by an identifier.
//
//   ZOTIWibResourceTableProvider   an object that offers application resources tables
//   ZOTIWibAppResourcesTable       a table: its items, and the access object that looks a
//                                  resource up by name
//   ZOTIWibResourceAccess          that access object
//   ZOTIWibAppResourceItem         an item of a table: a kind code and a name
//   ZOTILinkableObject             an object that designates another one
//   ZOTISetupDataFinder            the host's setup data: resources by "table|name", the
//                                  libraries of reusable functions and setup-data files
//   ZOTIResourceManagementServices the host's resource management (identifiers with ">")
// The global accessors (ZOTSetupDataGlobalFunctions here, ZOTGlobalFunctions2 of
// ZOTIWibUIServices.h for the resource management services) answer what the host installed (nothing on this platform unless a
// host or a test installs it).
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTIWibUIServices.h"
#include "ZOTUnicodeString.h"

#include <vector>

class ZOTJubEvalContext;

class ZOTIWibResourceAccess : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibResourceAccess);
  // S_OK and the resource of name; a failure and null when there is none.
  virtual HRESULT FindResource(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& instance,
                               ZOTBaseUnknown_var& resource) = 0;
};
ZOT_DEFINE_IID(ZOTIWibResourceAccess, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x20)
using ZOTIWibResourceAccess_var = ZOTVar<ZOTIWibResourceAccess>;

class ZOTIWibAppResourcesTable : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibAppResourcesTable);
  virtual std::vector<ZOTBaseUnknown_var> ListItems() = 0;
  // Null when the table has none.
  virtual ZOTIWibResourceAccess_var GetResourceAccess() = 0;
};
ZOT_DEFINE_IID(ZOTIWibAppResourcesTable, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x21)
using ZOTIWibAppResourcesTable_var = ZOTVar<ZOTIWibAppResourcesTable>;

class ZOTIWibResourceTableProvider : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibResourceTableProvider);
  virtual std::vector<ZOTIWibAppResourcesTable_var> ListResourcesTables() = 0;
};
ZOT_DEFINE_IID(ZOTIWibResourceTableProvider, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x22)
using ZOTIWibResourceTableProvider_var = ZOTVar<ZOTIWibResourceTableProvider>;

class ZOTIWibAppResourceItem : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibAppResourceItem);
  // Kind code 47: a library of reusable functions ("Include").
  static constexpr int IncludeKind = 47;
  virtual int GetKind() = 0;
  virtual ZOTUnicodeString GetName() = 0;
};
ZOT_DEFINE_IID(ZOTIWibAppResourceItem, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x23)
using ZOTIWibAppResourceItem_var = ZOTVar<ZOTIWibAppResourceItem>;

class ZOTILinkableObject : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTILinkableObject);
  virtual ZOTBaseUnknown_var GetLinkedObject() = 0;
};
ZOT_DEFINE_IID(ZOTILinkableObject, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x24)
using ZOTILinkableObject_var = ZOTVar<ZOTILinkableObject>;

class ZOTISetupDataFinder : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTISetupDataFinder);
  // S_OK and the object named identifier; a failure and null when there is none.
  virtual HRESULT Find(const ZOTUnicodeString& identifier, const ZOTBaseUnknown_var& instance,
                       ZOTBaseUnknown_var& found) = 0;
  // The names of the libraries of reusable functions it knows.
  virtual HRESULT ListLibraries(std::vector<ZOTUnicodeString>& names) = 0;
  // The setup-data file named name: S_OK, the resource that holds it (null when none) and its
  // path on the file system; a failure and an empty path when the finder has no such file. A
  // finder that keeps no files answers E_NOTIMPL.
  virtual HRESULT FindPath(const ZOTUnicodeString& name, ZOTBaseUnknown_var& resource, ZOTUnicodeString& path) {
    (void)name;
    resource = nullptr;
    path = ZOTUnicodeString();
    return E_NOTIMPL;
  }
};
ZOT_DEFINE_IID(ZOTISetupDataFinder, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x25)
using ZOTISetupDataFinder_var = ZOTVar<ZOTISetupDataFinder>;

class ZOTIResourceManagementServices : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIResourceManagementServices);
  virtual ZOTBaseUnknown_var GetResource(const ZOTUnicodeString& identifier, const ZOTUnicodeString& caller,
                                         ZOTUnicodeString& message, const ZOTJubEvalContext* context) = 0;
};
ZOT_DEFINE_IID(ZOTIResourceManagementServices, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x26)
using ZOTIResourceManagementServices_var = ZOTVar<ZOTIResourceManagementServices>;

class ZOTSetupDataGlobalFunctions {
public:
  // The finder installed under name (the empty name: the process's default finder); null
  // when none is.
  static ZOTISetupDataFinder_var GetSetupDataFinder(const ZOTUnicodeString& name = ZOTUnicodeString());
  // The host installs its finders (null removes one).
  static void SetSetupDataFinder(const ZOTUnicodeString& name, const ZOTISetupDataFinder_var& finder);
};

