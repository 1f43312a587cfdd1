// ZOTKnowledgeDirectoryServices: where the knowledge folders are.
//
// The knowledge folders are the build path of the language settings ("ZOTKnowledgeBuildPath" of
// the controller "ZOTYolLanguageSheetSettingCtrl"), then the ";"-separated folders of the
// variable ZOTKnowledgePath (read once per process and kept). The services list them (optionally
// only those that exist), list four sub-folders of each, join them into one ";"-separated text,
// and make the standard tree under the first one:
//   F, F\knowledgeResources, F\knowledgeResourcesCatalogs, F\knowledgeTypesCustom,
//   F\knowledgeTypesVND, F\workbench, F\knowledgeResources\automation, F\knowledgeResources\html
// Results: S_OK found, S_FALSE an empty answer or a missing folder, E_FAIL a setting or a
// variable that cannot be read. An unset or empty variable also reports a
// ZOTKnowledgeDirectoryServicesError (key "ZOTKnowledgePathVariableEmpty") to the error manager
// at each reading.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTListVal.h"
#include "ZOTMetaClass.h"
#include "ZOTWIBError.h"

class ZOTKnowledgeDirectoryServices : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTKnowledgeDirectoryServices);

  static constexpr const char* _separator = ";";
  static constexpr const char* _slash = "\\";
  static constexpr const char* _knowledgeResourcesDir = "knowledgeResources";
  static constexpr const char* _knowledgeResourcesCatalogsDir = "knowledgeResourcesCatalogs";
  static constexpr const char* _knowledgeTypesCustomDir = "knowledgeTypesCustom";
  static constexpr const char* _knowledgeTypesVNDDir = "knowledgeTypesVND";
  static constexpr const char* _errorsCatalogName = "ZOTKnowledgeDirectoryServicesErrors";

  static ZOTUnicodeString GetSeparator() { return _separator; }
  static ZOTUnicodeString GetSlash() { return _slash; }

  // The build path, resolved (ZOTGetRealPath's answer: S_FALSE for a missing folder); E_FAIL
  // without settings. With create, the folder tree is made under the first knowledge folder; when
  // that fails the text is emptied and the answer is E_FAIL.
  static HRESULT GetContentOfZOTKnowledgeBuildPathSetting(ZOTUnicodeString& path, int create);
  // The raw value of ZOTKnowledgePath: S_OK, or E_FAIL (and the error reported) unset or empty.
  static HRESULT GetContentOfZOTKnowledgePathVariable(ZOTUnicodeString& text);
  // Its folders: E_FAIL when it cannot be read, starts or ends with ";"; S_FALSE when a folder is
  // missing (an empty piece is one) or the list is empty; with onlyExisting only those that exist.
  static HRESULT GetContentOfZOTKnowledgePathVariable(ZOTListValZOTUnicodeString& folders, int onlyExisting,
                                                      int create);
  // The build path, then the variable's folders, appended to folders. E_FAIL when the variable's
  // folders cannot be read (the build path may be in the list then); S_FALSE when a folder is
  // missing or the list is empty.
  static HRESULT GetListOfKnowledgePathes(ZOTListValZOTUnicodeString& folders, int onlyExisting, int create);
  // The build path and the variable joined by ";" (either alone when the other is not there).
  static HRESULT GetConcatenationOfKnowledgePathes(ZOTUnicodeString& text);
  // The sub-folder of that name of each knowledge folder (existing ones only with onlyExisting).
  static HRESULT GetListOfKnowledgeResourcesPathes(ZOTListValZOTUnicodeString& folders, int onlyExisting);
  static HRESULT GetListOfKnowledgeResourcesCatalogsPathes(ZOTListValZOTUnicodeString& folders, int onlyExisting);
  static HRESULT GetListOfKnowledgeTypesCustomPathes(ZOTListValZOTUnicodeString& folders, int onlyExisting);
  static HRESULT GetListOfKnowledgeTypesVNDPathes(ZOTListValZOTUnicodeString& folders, int onlyExisting);
  // Makes the tree under the first knowledge folder, or only its "workbench" (when the folder
  // passes the write test; nothing is made otherwise, S_OK).
  static HRESULT CreateKnowledgeTreeifNecessary(unsigned char workbenchOnly);

  // Tests only: the variable is read again at its next use.
  static void ResetForTests();

private:
  static HRESULT ParseConcatenation(const ZOTUnicodeString& text, ZOTListValZOTUnicodeString& pieces);
  static HRESULT SubFolders(const char* name, ZOTListValZOTUnicodeString& folders, int onlyExisting);

protected:
  ~ZOTKnowledgeDirectoryServices() override = default;
};

class ZOTKnowledgeDirectoryServicesError : public ZOTGoxError {
  ZOT_DECLARE_CLASS(ZOTKnowledgeDirectoryServicesError);
  // The message text, the object, the severity, the key (catalog ZOTKnowledgeDirectoryServicesErrors)
  // and a further text.
  explicit ZOTKnowledgeDirectoryServicesError(const ZOTUnicodeString& message = " ",
                                              const ZOTBaseUnknown_var& object = nullptr,
                                              ZOTWIBErrorSeverity::Severity severity = ZOTWIBErrorSeverity::Information,
                                              const char* key = " ", const ZOTUnicodeString& further = " ");
  ZOTKnowledgeDirectoryServicesError* Clone() const override;
  // Hands the error to the process-wide error manager (ErrorThrow) and answers 1; 0 and nothing
  // done without a manager. Throw does the same and never unwinds.
  int ThrowToManager();
  void Throw() override { ThrowToManager(); }

protected:
  ~ZOTKnowledgeDirectoryServicesError() override = default;
  ZOTKnowledgeDirectoryServicesError(const ZOTKnowledgeDirectoryServicesError&) = default;
};
