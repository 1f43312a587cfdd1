// The language settings: the five attributes of the setting repository "KnowledgeLanguage".
//
//   ZOTIYolLanguageSheetSettingAtt        get, set, get-info and set-lock of each attribute
//   ZOTYolLanguageSheetSettingCtrl        the process-wide controller over the repository
//   ZOTYolLanguageSheetSettingCtrlExt     creation hook of the late type "ZOTYolLanguageSheetSettingCtrl"
//
// The host and the library reach the controller by that late-type name (ZOTInstantiateComponent)
// and query it for ZOTIYolLanguageSheetSettingAtt or ZOTISysSettingController; both are answered
// by forwarding adapters. Attributes, in this order:
//
//   "ExtendedLanguage"          int used as a Boolean     default 0
//   "AllPackages"               int used as a Boolean     default 1
//   "LoadPackage"               text, names split by ";"  default empty
//   "OutputDirectoryForTypes"   text, a folder            default empty
//   "ZOTKnowledgeBuildPath"     text, a folder            default empty
//
// Statuses: get answers the platform's read status; set answers S_OK when a value was written,
// else E_FAIL, and commits nothing; get-info answers S_OK or E_FAIL; set-lock answers the
// platform's lock or unlock status.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTMetaClass.h"
#include "ZOTSysSetting.h"
#include "ZOTUnicodeString.h"
#include "ZOTJub.h"
#include "ZOTFillDictionary.h"

class ZOTIYolLanguageSheetSettingAtt : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIYolLanguageSheetSettingAtt);
  virtual HRESULT GetExtendedLanguage(int& value) = 0;
  virtual HRESULT SetExtendedLanguage(int value) = 0;
  virtual HRESULT GetExtendedLanguageInfo(ZOTSettingInfo& info) = 0;
  virtual HRESULT SetExtendedLanguageLock(ZOTJub::Boolean lock) = 0;

  virtual HRESULT GetAllPackages(int& value) = 0;
  virtual HRESULT SetAllPackages(int value) = 0;
  virtual HRESULT GetAllPackagesInfo(ZOTSettingInfo& info) = 0;
  virtual HRESULT SetAllPackagesLock(ZOTJub::Boolean lock) = 0;

  virtual HRESULT GetLoadPackage(ZOTUnicodeString& value) = 0;
  virtual HRESULT SetLoadPackage(const ZOTUnicodeString& value) = 0;
  virtual HRESULT GetLoadPackageInfo(ZOTSettingInfo& info) = 0;
  virtual HRESULT SetLoadPackageLock(ZOTJub::Boolean lock) = 0;

  virtual HRESULT GetOutputDirectoryForTypes(ZOTUnicodeString& value) = 0;
  virtual HRESULT SetOutputDirectoryForTypes(const ZOTUnicodeString& value) = 0;
  virtual HRESULT GetOutputDirectoryForTypesInfo(ZOTSettingInfo& info) = 0;
  virtual HRESULT SetOutputDirectoryForTypesLock(ZOTJub::Boolean lock) = 0;

  virtual HRESULT GetKnowledgeBuildPath(ZOTUnicodeString& value) = 0;
  virtual HRESULT SetKnowledgeBuildPath(const ZOTUnicodeString& value) = 0;
  virtual HRESULT GetKnowledgeBuildPathInfo(ZOTSettingInfo& info) = 0;
  virtual HRESULT SetKnowledgeBuildPathLock(ZOTJub::Boolean lock) = 0;
};
ZOT_DEFINE_IID(ZOTIYolLanguageSheetSettingAtt, 0x5a4f5459, 0x0001, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIYolLanguageSheetSettingAtt_var = ZOTVar<ZOTIYolLanguageSheetSettingAtt>;

class ZOTYolLanguageSheetSettingCtrl : public ZOTSysSettingController {
  ZOT_DECLARE_CLASS(ZOTYolLanguageSheetSettingCtrl);

  // The process-wide controller queried for iid, made on the first call: S_OK with one
  // reference in *out, or the query's failure; E_FAIL for a null out, E_OUTOFMEMORY when the
  // controller cannot be made (the next call tries again).
  static HRESULT GetController(const ZOTIID& iid, void** out);
  // Registers the interfaces, the three class-to-interface rows and the descriptors, once per
  // process (the library's ordered registration calls it before anything is made by name).
  static void RegisterClasses();
  // Tests only: forgets the process-wide controller.
  static void ResetForTests();

  // The operations of ZOTIYolLanguageSheetSettingAtt, which its adapter forwards here.
  HRESULT GetExtendedLanguage(int& value);
  HRESULT SetExtendedLanguage(int value);
  HRESULT GetExtendedLanguageInfo(ZOTSettingInfo& info);
  HRESULT SetExtendedLanguageLock(ZOTJub::Boolean lock);
  HRESULT GetAllPackages(int& value);
  HRESULT SetAllPackages(int value);
  HRESULT GetAllPackagesInfo(ZOTSettingInfo& info);
  HRESULT SetAllPackagesLock(ZOTJub::Boolean lock);
  HRESULT GetLoadPackage(ZOTUnicodeString& value);
  HRESULT SetLoadPackage(const ZOTUnicodeString& value);
  HRESULT GetLoadPackageInfo(ZOTSettingInfo& info);
  HRESULT SetLoadPackageLock(ZOTJub::Boolean lock);
  HRESULT GetOutputDirectoryForTypes(ZOTUnicodeString& value);
  HRESULT SetOutputDirectoryForTypes(const ZOTUnicodeString& value);
  HRESULT GetOutputDirectoryForTypesInfo(ZOTSettingInfo& info);
  HRESULT SetOutputDirectoryForTypesLock(ZOTJub::Boolean lock);
  HRESULT GetKnowledgeBuildPath(ZOTUnicodeString& value);
  HRESULT SetKnowledgeBuildPath(const ZOTUnicodeString& value);
  HRESULT GetKnowledgeBuildPathInfo(ZOTSettingInfo& info);
  HRESULT SetKnowledgeBuildPathLock(ZOTJub::Boolean lock);

  // Loads the five attributes; one absent from the repository takes its default.
  HRESULT ReadAllAttributes() override;

  ZOTYolLanguageSheetSettingCtrl();

protected:
  ~ZOTYolLanguageSheetSettingCtrl() override = default;

private:
  HRESULT Get(const char* attr, int& value);
  HRESULT Get(const char* attr, ZOTUnicodeString& value);
  HRESULT Set(const char* attr, const ZOTSettingValue& value);
  HRESULT Info(const char* attr, ZOTSettingInfo& info);
  HRESULT SetLock(const char* attr, ZOTJub::Boolean lock);
};

// Answers ZOTICreateInstance for the late type "ZOTYolLanguageSheetSettingCtrl": the object made
// is the process-wide controller.
class ZOTYolLanguageSheetSettingCtrlExt : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTYolLanguageSheetSettingCtrlExt);
  ZOTYolLanguageSheetSettingCtrlExt() = default;
  // E_FAIL for a null out; otherwise the controller as ZOTISysSettingController, or E_FAIL.
  HRESULT CreateInstance(void** out);

protected:
  ~ZOTYolLanguageSheetSettingCtrlExt() override = default;
};
