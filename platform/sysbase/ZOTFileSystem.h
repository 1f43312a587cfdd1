// Folders and paths of the file system (the access test and the creation of a folder are in
// ZOTSystem.h).
//
//   ZOTMakePath          a folder and a name joined by "\"
//   ZOTGetRealPath       the absolute path of an existing file or folder
//   ZOTFindPath          the first folder of a ";"-list variable that holds a relative path
//   ZOTOpenDirectory     the entries of a folder, by name: ZOTReadDirectory hands them out in
//   ZOTReadDirectory     the order of their names (bytes of the UTF-8 text), so that whatever is
//   ZOTCloseDirectory    built from a listing is the same on every machine
//
// Paths keep the backslashes texts are written with; these functions map them to "/" when they
// touch the file system.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTSystem.h"
#include "ZOTUnicodeString.h"

// S_OK and path = folder + "\" + name (no second separator when folder already ends with one;
// name alone when folder is empty); E_FAIL for an empty name.
HRESULT ZOTMakePath(const ZOTUnicodeString& folder, const ZOTUnicodeString& name, ZOTUnicodeString& path);

// S_OK and the absolute path (symbolic links resolved) of an existing path; S_FALSE and the path
// as given when it does not exist (its absolute form cannot be known); E_FAIL for the empty text,
// resolved left as it was.
HRESULT ZOTGetRealPath(const ZOTUnicodeString& path, ZOTUnicodeString& resolved);

// Looks relativePath up along the folders of the environment variable (read at each call through
// ZOTGetEnv, ";"-separated, empty pieces skipped): S_OK and fullPath = folder + "\" + relativePath
// for the first folder that holds it; E_FAIL when none does or the variable is unset.
HRESULT ZOTFindPath(const char* variable, const ZOTUnicodeString& relativePath, ZOTUnicodeString& fullPath);

struct ZOTDirectory;
// S_OK and a listing of the folder's entries (files and folders, "." and ".." left out); E_FAIL
// and null when path is not a readable folder.
HRESULT ZOTOpenDirectory(const ZOTUnicodeString& path, ZOTDirectory** directory);
// S_OK and the next entry's name; S_FALSE when none is left; E_FAIL without a listing.
HRESULT ZOTReadDirectory(ZOTDirectory* directory, ZOTUnicodeString& name);
HRESULT ZOTCloseDirectory(ZOTDirectory* directory);
