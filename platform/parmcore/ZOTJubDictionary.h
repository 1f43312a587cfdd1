// ZOTJubDictionary: the language's type and unit dictionary, and the loading of type libraries.
//
// A type library is an object created by name (ZOTCreateClassInstance) that answers
// ZOTIAddTypeLibrary; loading runs its Add once per process (until ResetForTests). LoadLibrary
// first lets the registered method context fill itself (its InitMethods), so a library always
// loads into a complete dictionary; LoadLibraryWhithoutInitMethods is the entry for that
// context's own filling. The init-methods switch is the context's "already filled" flag.
#pragma once

#include "ZOTJubContext.h"

#include <set>
#include <string>

class ZOTJubDictionary {
public:
  static ZOTJubDictionary* GetDictionary();

  // A type by name; package restricts the search to that package's types when not empty. The
  // name "VoidType" gives the void type ("Void").
  ZOTIJubType_var FindType(const ZOTUnicodeString& name, const ZOTUnicodeString& package = {}, int flag = 1) const;
  // A named unit and its magnitude: S_OK, or E_FAIL with both null.
  HRESULT FindUnit(const ZOTUnicodeString& name, ZOTIJubUnit_var& unit, ZOTIJubMagnitude_var& magnitude) const;

  // S_OK when the library ran (now or before); E_FAIL when no object of that name answers
  // ZOTIAddTypeLibrary. A null or empty name does nothing (S_FALSE).
  HRESULT LoadLibrary(const char* name);
  HRESULT LoadLibraryWhithoutInitMethods(const char* name);
  bool IsLibraryLoaded(const char* name) const;
  // Lets the library load again: the method context that received its registrations is gone.
  void ForgetLoadedLibrary(const char* name) {
    if (name) loaded_.erase(name);
  }

  // The method context whose InitMethods LoadLibrary runs first (not owned; null to forget).
  void SetMethodContext(const ZOTJubContext* context) { methodContext_ = context; }
  int GetInitMethods() const { return initMethods_; }
  void SetInitMethods(int value) { initMethods_ = value; }

  // Settings of the libraries to load.
  void SetLoadLibrary(const ZOTUnicodeString& list) { loadList_ = list; }
  const ZOTUnicodeString& GetLoadLibrary() const { return loadList_; }
  void SetLoadLibraryTraces(bool on) { traces_ = on; }
  bool GetLoadLibraryTraces() const { return traces_; }
  void SetLoadTypesDirectoryPath(const ZOTUnicodeString& path) { typesDirectory_ = path; }
  const ZOTUnicodeString& GetLoadTypesDirectoryPath() const { return typesDirectory_; }
  void SetDynamicLibrairies(int on) { dynamic_ = on; }
  int GetDynamicLibrairies() const { return dynamic_; }

  // Tests only: forgets loaded libraries and settings.
  static void ResetForTests();

private:
  const ZOTJubContext* methodContext_ = nullptr;
  int initMethods_ = 0;
  std::set<std::string> loaded_;
  ZOTUnicodeString loadList_, typesDirectory_;
  bool traces_ = false;
  int dynamic_ = 0;
};

// The context whose dictionary is the process-wide one.
class ZOTJubEquationContext : public ZOTJubContext {
public:
  static ZOTJubDictionary* GetDictionary() { return ZOTJubDictionary::GetDictionary(); }
};
