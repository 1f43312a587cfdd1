// Libraries of reusable functions kept as files of one folder.
//
// A host points a ZOTWibFolderLibraries at a folder and installs it as the setup-data finder
// "RYLLibFinder" (Install); the include resolver then finds, for a line «include "Geo\Shapes"»,
// the file <folder>/Geo/Shapes.<extension> (the default extension is "zlib").
//
// Library names. A library is named by its path below the folder, without the extension, with
// "\" between folders: "Shapes", "Geo\Shapes". The backslash becomes "/" only when the file is
// opened, so one library has one name on every system. A name that could designate anything
// outside the folder is refused and no file is opened for it: the empty name, a name with "/",
// ":" (drives, streams), a control character, an empty, "." or ".." part, or a leading "\"
// (absolute). Names with a character that some systems refuse in file names (| < > * ? ") are
// refused too. A file that resolves (through a link) outside the folder is refused as well.
//
// Library files. A library file holds functions, one after the other, each written like a
// script program: its name, its signature and its body in braces,
//     Twice(a : #In #Real) : #Real {
//       ToReturn = 2 * a
//     }
// with comments ("//", "/* */") allowed around them; a leading "#Prog" marker is accepted.
// A library file is UTF-8; carriage returns are ignored.
//
// Reading. The folder answers a provider (ZOTWibFolderFunctionsProvider, one per library name,
// kept for the folder's life) when the library's file exists; nothing is read then. The
// provider reads its file on its first Parse, parses the signature of each function through
// the term factory's ParseSignatureProxy (bodies are compiled on their first use) and
// registers the functions in the method dictionary under its identifier. Later Parse calls
// read the file again only when it changed (time or size); a reload replaces the library's
// functions, and calls of the library find the new ones at their next evaluation.
//
// Listing. The include resolver lists the includable libraries of the process's default
// setup-data finder (the empty name): a host that wants a language editor to offer the
// folder's libraries installs the same object under that name too.
//
// Errors. A library that is refused or has no file is not found: the parser reports its
// "cannot be found" include error. A file that cannot be read, a text that is no list of
// functions and a signature that does not parse raise a ZOTGoxError of severity error from
// Parse (catalog "ZOTWibFolderLibraries"), naming the library and the line in its file;
// inside the parser's error scope it becomes the parse error of the include. A library that
// failed keeps no function and is read again at its next Parse.
//
// Contents and sources
//   the folder: names to files, the finder, installation ...... ZOTWibFolderFunctionsProviderFolder.cpp
//   a library: reading, parsing, registration, errors .......... ZOTWibFolderFunctionsProvider.cpp
//   splitting a library text into its functions ................ ZOTWibFolderFunctionsProviderText.cpp
#pragma once

#include "ZOTIJubSignature.h"
#include "ZOTIWibFunctionsProvider.h"
#include "ZOTIWibResources.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// One function of a library text: its name, its signature text (from "(" to the body), its
// whole text (name, signature and body) and the line where it starts (1-based).
struct ZOTWibLibraryFunctionText {
  std::string name;
  std::string signature;
  std::string text;
  int line = 0;
};

// The functions of a library text in order; false with the line of the fault and a message
// key of "ZOTWibFolderLibraries" when the text is no list of functions.
bool ZOTWibSplitLibraryText(const std::string& text, std::vector<ZOTWibLibraryFunctionText>& functions,
                            int& faultLine, const char*& faultKey);

class ZOTWibFolderFunctionsProvider : public ZOTIWibFunctionsProvider {
public:
  static constexpr const char* Catalog = "ZOTWibFolderLibraries";

  ZOTWibFolderFunctionsProvider(const ZOTUnicodeString& library, const std::filesystem::path& file);

  // Reads and parses the file when it was not read or changed, then (re)registers the
  // functions in the method dictionary. S_OK, or E_FAIL after raising the error.
  HRESULT Parse() override;
  // "folder-library:<file>#<n>", unique in the process: the key of its functions in the method
  // dictionary.
  ZOTUnicodeString GetIdentifier() override { return identifier_; }
  // Nothing to forget: the functions stay registered and cached between parses.
  HRESULT Clean() override { return S_OK; }
  // The first function of that name of the last successful read; null when there is none.
  ZOTBaseUnknown_var GetFunction(const ZOTUnicodeString& name) override;
  // The text of that function as the last successful read found it, with its line in the
  // file (a host maps the lines of the function's errors with it); null when there is none.
  const ZOTWibLibraryFunctionText* FunctionText(const ZOTUnicodeString& name) const;

  // Lets the compiled bodies of the functions go (they compile again on their next use): the
  // calls of a recursive function hold the function, and through it its own body.
  void ReleaseCompiledFunctions();

  const ZOTUnicodeString& LibraryName() const { return library_; }
  const std::filesystem::path& File() const { return file_; }
  // How many times the file was read (tests).
  int Reads() const { return reads_; }
  int FunctionCount() const { return static_cast<int>(functions_.size()); }

protected:
  ~ZOTWibFolderFunctionsProvider() override;

private:
  struct Stamp {
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  bool ReadStamp(Stamp& stamp) const;
  HRESULT Load(const Stamp& stamp);
  bool ParseFunctions(const std::string& text, std::vector<ZOTIJubSignature_var>& parsed,
                      std::vector<ZOTWibLibraryFunctionText>& texts);
  void Register();
  void Unregister();
  void Raise(const char* key, std::vector<ZOTUnicodeString> params);

  ZOTUnicodeString library_;
  std::filesystem::path file_;
  ZOTUnicodeString identifier_;
  bool loaded_ = false;
  Stamp stamp_;
  std::vector<ZOTIJubSignature_var> functions_;
  std::vector<ZOTWibLibraryFunctionText> texts_;   // parallel to functions_
  int reads_ = 0;
};
using ZOTWibFolderFunctionsProvider_var = ZOTVar<ZOTWibFolderFunctionsProvider>;

class ZOTWibFolderLibraries : public ZOTISetupDataFinder {
public:
  static constexpr const char* FinderName = "RYLLibFinder";
  static constexpr const char* DefaultExtension = "zlib";

  explicit ZOTWibFolderLibraries(const std::filesystem::path& folder, const std::string& extension = DefaultExtension);

  // The provider of library identifier (S_OK), or E_FAIL and null when the name is refused or
  // its file does not exist. instance is not used.
  HRESULT Find(const ZOTUnicodeString& identifier, const ZOTBaseUnknown_var& instance,
               ZOTBaseUnknown_var& found) override;
  // The names of the library files of the folder and its sub-folders, sorted.
  HRESULT ListLibraries(std::vector<ZOTUnicodeString>& names) override;

  // The file of library name below the folder; false when the name is refused.
  bool FileOf(const ZOTUnicodeString& name, std::filesystem::path& file) const;
  const std::filesystem::path& Folder() const { return folder_; }

  // Installs folder as the finder "RYLLibFinder" and answers it; the include resolver forgets
  // the finder it kept, so the next look-up uses this one.
  static ZOTVar<ZOTWibFolderLibraries> Install(const std::filesystem::path& folder,
                                               const std::string& extension = DefaultExtension);
  // Removes the installed finder (whatever installed it) and makes the resolver forget it.
  static void Uninstall();

protected:
  // Lets go of the compiled functions of its libraries.
  ~ZOTWibFolderLibraries() override;

private:
  bool Inside(const std::filesystem::path& file) const;

  std::filesystem::path folder_;
  std::string extension_;
  std::map<std::string, ZOTWibFolderFunctionsProvider_var> providers_;
};
using ZOTWibFolderLibraries_var = ZOTVar<ZOTWibFolderLibraries>;
