// The knowledge folders: the build path, the knowledge path variable, their lists, the
// sub-folders and the folder tree.
#include "ZOTKnowledgeDirectoryServices.h"

#include "ZOTEnv.h"
#include "ZOTFileSystem.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTMsgCatalog.h"
#include "ZOTYolLanguageSheetSettingCtrl.h"

#include <string>

// Finds the knowledge folders in two sources, a settings controller and a cached switch, and hands
// them out as lists or as joined text. The merged list also feeds the sub-folder lists and gives
// the tree maker its target. The two readers call the tree maker when asked to create, and it
// lists with create off, which ends the circle. Failures travel as HRESULTs; an empty variable is
// also handed to the error manager.
ZOT_DEFINE_CLASS(ZOTKnowledgeDirectoryServices, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTKnowledgeDirectoryServicesError, ZOTMetaClass::Implementation, ZOTGoxError::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

using KDS = ZOTKnowledgeDirectoryServices;

namespace {

constexpr const char* kVariable = "ZOTKnowledgePath";

bool Exists(const ZOTUnicodeString& path) { return _ZOTFileAccess(path.c_str(), 0, 0) == 0; }

ZOTUnicodeString Join(const ZOTUnicodeString& folder, const char* name) {
  return folder + KDS::_slash + name;
}

}  // namespace

// ---- the error ----------------------------------------------------------------------------------

ZOTKnowledgeDirectoryServicesError::ZOTKnowledgeDirectoryServicesError(const ZOTUnicodeString& message,
                                                                       const ZOTBaseUnknown_var& object,
                                                                       ZOTWIBErrorSeverity::Severity severity,
                                                                       const char* key, const ZOTUnicodeString& further)
    : ZOTGoxError(KDS::_errorsCatalogName, key ? key : " ", {}, severity) {
  SetMessage(message);
  SetSource(object);
  SetSummary(further);
}

ZOTKnowledgeDirectoryServicesError* ZOTKnowledgeDirectoryServicesError::Clone() const {
  return new ZOTKnowledgeDirectoryServicesError(*this);
}

// The call returns normally after the error is delivered, so the reporting code must still return
// its own failure, as the variable reader does with E_FAIL.
int ZOTKnowledgeDirectoryServicesError::ThrowToManager() {
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  if (!manager) return 0;
  manager->ErrorThrow(this);
  return 1;
}

// ---- the build path and the variable ------------------------------------------------------------

HRESULT KDS::GetContentOfZOTKnowledgeBuildPathSetting(ZOTUnicodeString& path, int create) {
  HRESULT result = E_FAIL;
  ZOTYolLanguageSheetSettingCtrl::RegisterClasses();
  void* out = nullptr;
  if (SUCCEEDED(ZOTInstantiateComponent("ZOTYolLanguageSheetSettingCtrl", IID_ZOTIYolLanguageSheetSettingAtt, &out)) &&
      out) {
    const ZOTIYolLanguageSheetSettingAtt_var settings =
        ZOTIYolLanguageSheetSettingAtt_var::Adopt(static_cast<ZOTIYolLanguageSheetSettingAtt*>(out));
    ZOTUnicodeString text;
    settings->GetKnowledgeBuildPath(text);
    result = ZOTGetRealPath(text, path);
  }
  // This test reads path even when no settings were obtained, and path is not cleared on entry, so
  // callers pass in an empty text, as the list and concatenation methods do.
  if (!path.IsEmpty() && create) {
    // The tree's result replaces that of the path lookup: S_FALSE for a missing folder becomes
    // S_OK once the tree is made.
    result = CreateKnowledgeTreeifNecessary(0);
    if (FAILED(result)) path = ZOTUnicodeString();
  }
  return result;
}

HRESULT KDS::GetContentOfZOTKnowledgePathVariable(ZOTUnicodeString& text) {
  HRESULT result = E_FAIL;
  text = ZOTUnicodeString();
  if (const char* value = ZOTCachedSwitch::Value(kVariable)) {
    text = ZOTUnicodeString(value);
    result = S_OK;
  }
  // A switch set to an empty text has left S_OK in result, so the text is tested instead; unset
  // and empty both go on to the error.
  if (!text.IsEmpty()) return result;
  ZOTUnicodeString message = ZOTGetNlsString(_errorsCatalogName, "ZOTKnowledgePathVariableEmpty");
  if (message.IsEmpty()) message = "The variable ZOTKnowledgePathVariable is empty.";
  const ZOTVar<ZOTKnowledgeDirectoryServicesError> error = ZOTMakeNew<ZOTKnowledgeDirectoryServicesError>(
      message, nullptr, ZOTWIBErrorSeverity::Error, "ZOTKnowledgePathVariableEmpty", " ");
  error->ThrowToManager();
  return E_FAIL;
}

// "A;B" gives A and B, "A;;B" gives A, an empty piece and B, while "A;" or ";A" is refused with
// pieces left empty.
HRESULT KDS::ParseConcatenation(const ZOTUnicodeString& text, ZOTListValZOTUnicodeString& pieces) {
  pieces.RemoveAll();
  if (text.IsEmpty()) return S_FALSE;
  if (text.StartsWith(_separator) || text.EndsWith(_separator)) return E_FAIL;
  // The text can be split as UTF-8 bytes because the byte of ";" does not occur inside a
  // multi-byte character.
  const std::string& bytes = text.ConvertToUTF8();
  std::size_t from = 0;
  // The last piece has no separator after it, so the loop ends after appending, not before. For
  // "a;bc", at is 1 and gives "a"; then from is 2, nothing is found, and the rest "bc" is
  // appended.
  for (std::size_t at = bytes.find(';');; from = at + 1, at = bytes.find(';', from)) {
    pieces.Append(ZOTUnicodeString(bytes.substr(from, at == std::string::npos ? std::string::npos : at - from)));
    if (at == std::string::npos) break;
  }
  return S_OK;
}

HRESULT KDS::GetContentOfZOTKnowledgePathVariable(ZOTListValZOTUnicodeString& folders, int onlyExisting, int create) {
  ZOTUnicodeString text;
  if (FAILED(GetContentOfZOTKnowledgePathVariable(text)) || FAILED(ParseConcatenation(text, folders)) ||
      folders.Size() == 0)
    return E_FAIL;
  HRESULT result = S_OK;
  ZOTListValZOTUnicodeString existing;
  for (const ZOTUnicodeString& folder : folders) {
    if (!Exists(folder)) {
      // One missing folder is enough for S_FALSE, filtered or not: for "A;B" with B missing, the
      // list is A and B, or A alone with onlyExisting.
      result = S_FALSE;
      continue;
    }
    existing.Append(folder);
    if (create) CreateKnowledgeTreeifNecessary(0);
  }
  if (onlyExisting) folders = existing;
  return folders.Size() == 0 ? S_FALSE : result;
}

// ---- the lists ----------------------------------------------------------------------------------

HRESULT KDS::GetListOfKnowledgePathes(ZOTListValZOTUnicodeString& folders, int onlyExisting, int create) {
  ZOTUnicodeString buildPath;
  const HRESULT build = GetContentOfZOTKnowledgeBuildPathSetting(buildPath, create);
  if (!buildPath.IsEmpty() && (!onlyExisting || Exists(buildPath))) folders.Append(buildPath);
  // A list of its own is needed because ParseConcatenation empties the list it fills; passing
  // folders would lose the build path appended above.
  ZOTListValZOTUnicodeString fromVariable;
  const HRESULT variable = GetContentOfZOTKnowledgePathVariable(fromVariable, onlyExisting, create);
  // A variable that cannot be read is a failure even when no folder is listed: an empty list
  // would otherwise read as the mere absence of folders.
  if (FAILED(variable)) return E_FAIL;
  folders.Append(fromVariable);
  // A failed build path is not S_FALSE and does not count here: with the variable "A;B" and both
  // folders present, the answer is S_OK with two folders.
  if (build == S_FALSE || variable == S_FALSE || folders.Size() == 0) return S_FALSE;
  return S_OK;
}

HRESULT KDS::GetConcatenationOfKnowledgePathes(ZOTUnicodeString& text) {
  ZOTUnicodeString buildPath, variable;
  const HRESULT build = GetContentOfZOTKnowledgeBuildPathSetting(buildPath, 0);
  const HRESULT read = GetContentOfZOTKnowledgePathVariable(variable);
  if (FAILED(build) && FAILED(read)) return E_FAIL;
  if (FAILED(build)) {
    text = variable;
    return S_OK;
  }
  text = buildPath;
  // "F" and "A;B" give "F;A;B". An empty build path adds no separator, since ParseConcatenation
  // refuses a leading one.
  if (SUCCEEDED(read)) text = buildPath.IsEmpty() ? variable : buildPath + _separator + variable;
  return S_OK;
}

HRESULT KDS::SubFolders(const char* name, ZOTListValZOTUnicodeString& folders, int onlyExisting) {
  folders.RemoveAll();
  // Existence is tested after the name is joined, so the knowledge folders are listed unfiltered.
  // Their S_FALSE is dropped: S_OK from this method means that the list has entries, not that they
  // exist. After E_FAIL the list may still hold the bare build path.
  if (FAILED(GetListOfKnowledgePathes(folders, 0, 0))) return E_FAIL;
  ZOTListValZOTUnicodeString existing;
  for (ZOTUnicodeString& folder : folders) {
    folder = Join(folder, name);
    if (Exists(folder)) existing.Append(folder);
  }
  if (onlyExisting) folders = existing;
  return folders.Size() == 0 ? S_FALSE : S_OK;
}

HRESULT KDS::GetListOfKnowledgeResourcesPathes(ZOTListValZOTUnicodeString& folders, int onlyExisting) {
  return SubFolders(_knowledgeResourcesDir, folders, onlyExisting);
}
HRESULT KDS::GetListOfKnowledgeResourcesCatalogsPathes(ZOTListValZOTUnicodeString& folders, int onlyExisting) {
  return SubFolders(_knowledgeResourcesCatalogsDir, folders, onlyExisting);
}
HRESULT KDS::GetListOfKnowledgeTypesCustomPathes(ZOTListValZOTUnicodeString& folders, int onlyExisting) {
  return SubFolders(_knowledgeTypesCustomDir, folders, onlyExisting);
}
HRESULT KDS::GetListOfKnowledgeTypesVNDPathes(ZOTListValZOTUnicodeString& folders, int onlyExisting) {
  return SubFolders(_knowledgeTypesVNDDir, folders, onlyExisting);
}

// ---- the folder tree ----------------------------------------------------------------------------

HRESULT KDS::CreateKnowledgeTreeifNecessary(unsigned char workbenchOnly) {
  ZOTListValZOTUnicodeString folders;
  // The answer is not tested: an unreadable variable gives E_FAIL, yet the build path may be in
  // the list, and one folder is enough.
  GetListOfKnowledgePathes(folders, 0, 0);
  if (folders.Size() == 0) return E_FAIL;
  // Positions in these lists start at 1.
  const ZOTUnicodeString first = folders[1];
  if (workbenchOnly) {
    if (_ZOTFileAccess(first.c_str(), 2, 0) != 0) return S_OK;
    ZOTUnicodeString workbench;
    ZOTMakePath(first, "workbench", workbench);
    return _ZOTCreateDirectory(workbench.c_str()) == 0 ? S_OK : E_FAIL;
  }
  if (_ZOTCreateDirectory(first.c_str()) != 0) return E_FAIL;
  const ZOTUnicodeString resources = Join(first, _knowledgeResourcesDir);
  // The resources folder comes first because "automation" and "html" lie inside it.
  for (const ZOTUnicodeString& folder :
       {resources, Join(first, "workbench"), Join(first, _knowledgeResourcesCatalogsDir),
        Join(first, _knowledgeTypesCustomDir), Join(first, _knowledgeTypesVNDDir), Join(resources, "automation"),
        Join(resources, "html")})
    _ZOTCreateDirectory(folder.c_str());   // only the first folder's creation decides
  return S_OK;
}

// The value read is kept by ZOTCachedSwitch; this class holds no copy to clear.
void KDS::ResetForTests() { ZOTCachedSwitch::ResetForTests(); }
