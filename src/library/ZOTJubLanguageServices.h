// ZOTJubLanguageServices: how the language creates objects of a named type, adds an extension
// type to an object, deletes an object or takes an extension off it, and asks an object to
// update itself. The host does the work: a type answers ZOTIInstanciation, or a delegate
// answers ZOTIDelegateInstanciation; these services choose who is asked and with what, what is
// reused instead of made, and which error is raised when it fails ("<prefix>Error1" no such
// type, "Error2" nothing makes it, "Error3" the making failed, "CannotExtend"; catalog
// "ZOTWibEvaluationErrors").
//
// ZOTJubTypeInstanciator holds, for one creation, what makes objects of a type.
#pragma once

#include "ZOTIInstanciation.h"
#include "ZOTJubEvalContext.h"

#include <memory>

class ZOTJubTypeInstanciator {
public:
  // S_OK and a new instanciator for the type named name, E_FAIL when nothing makes its objects.
  static HRESULT Create(const ZOTUnicodeString& typeName, std::unique_ptr<ZOTJubTypeInstanciator>& instanciator);
  virtual ~ZOTJubTypeInstanciator() = default;
  bool IsDirect() const { return instanciation_ != nullptr; }
  ZOTIInstanciation_var GetInstanciation() const { return instanciation_; }
  ZOTIDelegateInstanciation_var GetDelegate() const { return delegate_; }

private:
  ZOTIInstanciation_var instanciation_;
  ZOTIDelegateInstanciation_var delegate_;
};

class ZOTJubLanguageServices {
public:
  // What New found or did (the error it raises follows from it).
  enum Status { Done = 0, NoType = 1, NoInstanciator = 2, CreationFailed = 3, ExtensionRefused = 4 };

  // isNew: makes an object of the type under father (reusing a component of that name unless
  // skipExistingCheck, or unless the type is an XML node type); otherwise adds the type as an
  // extension to father when it is an in-memory instance (object stays null). S_OK; E_INVALIDARG
  // with the component reused, or after an error whose raise came back; the creation's failure.
  static HRESULT New(bool skipExistingCheck, bool isNew, const ZOTUnicodeString& typeName,
                     const ZOTUnicodeString& name, const ZOTBaseUnknown_var& father, ZOTIJubObject_var& object,
                     const char* prefix, const ZOTJubEvalContext* context, ZOTInstanciationContext* instanciation,
                     const ZOTIJubObject_var& initialisation);
  // New without the reuse and without evaluation context; the creation gets "TypeName", "Name",
  // the father and the caller's parameters.
  static HRESULT NewForModelers(bool isNew, const ZOTUnicodeString& typeName, const ZOTUnicodeString& name,
                                const ZOTBaseUnknown_var& father, ZOTIJubObject_var& object, const char* prefix,
                                const std::vector<ZOTIJubParm_var>* parameters);
  // Makes an object of type (or of the initialisation object's type) under father, inside an
  // error collection of its own; raises nothing: the error's text comes back in message.
  static HRESULT NewPLMObject(const ZOTIType_var& type, const ZOTIJubObject_var& father,
                              const ZOTIJubObject_var& initialisation, ZOTIJubObject_var& object,
                              ZOTUnicodeString& message, bool flag, const ZOTListValZOTBaseUnknown_var* objects,
                              const std::vector<ZOTIJubParm_var>* extra);
  // Makes an object of the primary type under father (none when the name is empty), then has the
  // secondary type and each extension type made on that same object, then the dictionary's
  // finishing step with the rule's extras. S_OK and the object; E_FAIL when a type cannot be
  // made, a making answers another object, or the finishing step fails. Raises nothing.
  static HRESULT NewPLMObjectWithInitialization(const ZOTUnicodeString& primary, const ZOTUnicodeString& secondary,
                                                const std::vector<ZOTUnicodeString>& extensions,
                                                const ZOTIJubObject_var& father, ZOTIJubObject_var& object,
                                                const std::vector<ZOTIJubParm_var>* initialisation,
                                                const ZOTBaseUnknown_var& extras);
  // Takes the extension type off an in-memory instance, or deletes the object through its type's
  // factory (or the platform's default deletion).
  static HRESULT Delete(bool useFirstVNDType, const ZOTIJubObject_var& object, const ZOTIType_var& type,
                        const char* prefix, const ZOTJubEvalContext* context);
  static HRESULT DeleteForModelers(bool useFirstVNDType, const ZOTIJubObject_var& object, const ZOTIType_var& type,
                                   const char* prefix);
  // 0 found with its instanciation interface, 1 no such type, 2 nothing makes it (type found).
  static int FindInstanciatorOfType(const ZOTUnicodeString& typeName, ZOTIType_var& type,
                                    ZOTIInstanciation_var& instanciation, ZOTUnicodeString& delegateClass);
  // The sub-types of type whose objects can be made, in the dictionary's order.
  static HRESULT ListNewableSubtypes(const ZOTIType_var& type, std::vector<ZOTIType_var>& types);
  // Asks the object to update itself; raises "SolveFailedNotImpl" / "SolveFailed" when it cannot.
  static HRESULT Solve(const ZOTIJubSolve_var& object, const ZOTJubEvalContext* context);
};
