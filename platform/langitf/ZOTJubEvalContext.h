// ZOTJubEvalContext: the abstract evaluation context passed, as a const pointer, through every
// evaluation. The engine's context class derives from it and supplies every operation; the
// operations are listed in their declaration order.
#pragma once

#include "ZOTIJubNaming.h"
#include "ZOTListVal.h"
#include "ZOTIJubParmFactory.h"
#include "ZOTWIBErrorSeverity.h"

// Gives a running evaluation one object through which it reaches its relation, source and
// container, reports errors and shares state such as the attribute info, line number, bag and
// progress bars. Code that receives the context as a const pointer, like a
// BuiltinEvaluationFunction, can call the const operations such as SendError and SetLineno; the
// others, such as Keep or SetContainer, need a non-const context. Every operation after the
// destructor except IsInstanceLocked is pure virtual and the class has no data members, so a value
// set here and read back later lives in the derived class.
class ZOTIJubSignature;
class ZOTSoftwareConfiguration;
// Used below through pointers alone, so code that works on the bag itself must include
// ZOTQibLifeCycleRootsBag.h.
class ZOTQibLifeCycleRootsBag;

// Progress bars that long evaluations may drive (the host supplies them).
class ZOTIKnowledgeProgressBarDialog : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIKnowledgeProgressBarDialog);
  virtual void SetProgress(int percent) = 0;
  // Closes the dialog (the context that holds it closes it when it ends).
  virtual void Close() {}
};
ZOT_DEFINE_IID(ZOTIKnowledgeProgressBarDialog, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x50)
using ZOTIKnowledgeProgressBarDialog_var = ZOTVar<ZOTIKnowledgeProgressBarDialog>;

// Unlike the dialog it has no Close, so a holder has nothing to call on it when the evaluation
// ends.
class ZOTIKnowledgeProgressBarMath : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIKnowledgeProgressBarMath);
  virtual void SetProgress(int percent) = 0;
};
// Differs from the dialog's identifier in the last value alone, 0x51 against 0x50; the two must
// stay distinct for a query to tell the interfaces apart.
ZOT_DEFINE_IID(ZOTIKnowledgeProgressBarMath, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x51)
using ZOTIKnowledgeProgressBarMath_var = ZOTVar<ZOTIKnowledgeProgressBarMath>;

class ZOTJubEvalContext {
public:
  // What is being evaluated (15: a business rule; the others are the host's numbering).
  using SourceKind = int;
  // Access of the attribute being evaluated: 0 read, 1 write.
  using AttributeAccess = int;

  // Needed because the copy constructor declared below suppresses the implicit default
  // constructor, which derived contexts use.
  ZOTJubEvalContext() = default;
  // The class is abstract, so this copies the base part of a derived context; with no move
  // operations declared, moving that part copies it too.
  ZOTJubEvalContext(const ZOTJubEvalContext&) = default;
  ZOTJubEvalContext& operator=(const ZOTJubEvalContext&) = default;

  // The trailing numbers give the declaration order, from 1 here to 39 for ShouldJumpInstruction.
  // Inserting or moving a virtual function changes the virtual table, so derived classes and
  // callers must then be rebuilt together.
  virtual ~ZOTJubEvalContext() = default;                                       // 1
  virtual ZOTIJubRelation_var Relation() = 0;                                   // 2
  virtual ZOTIJubNaming_var Source() = 0;                                       // 3
  virtual ZOTIJubObject_var SourceAsObject() = 0;                               // 4
  virtual ZOTIJubParmFactory_var Container() = 0;                               // 5
  virtual HRESULT StoreAndUpdateTemporaryObject(const ZOTBaseUnknown_var& object) = 0;   // 6
  virtual void ClearIntermediates() = 0;                                        // 7
  virtual ZOTBaseUnknown_var Ask() = 0;                                         // 8
  virtual void Keep(const ZOTBaseUnknown_var& object) = 0;                      // 9
  virtual ZOTJub::Boolean NoChange() = 0;                                       // 10
  virtual ZOTJub::Boolean TryToFindOutput(const ZOTIJubParm_var& parm, ZOTBaseUnknown_var& object) = 0;  // 11
  // Both pointers are passed by reference, so an implementation can redirect the caller's own
  // pointers; the caller must pass two pointer variables.
  virtual void Start(ZOTListValZOTBaseUnknown_var*& first, ZOTListValZOTBaseUnknown_var*& second) = 0;   // 12
  virtual void SetAttrInfo(const ZOTUnicodeString& name, AttributeAccess access) = 0;  // 13
  virtual void GetAttrInfo(ZOTUnicodeString& name, AttributeAccess& access) const = 0; // 14
  virtual void SetSignature(const ZOTVar<ZOTIJubSignature>& signature) = 0;           // 15
  virtual ZOTVar<ZOTIJubSignature> GetSignature() const = 0;                           // 16
  virtual HRESULT SendError(const ZOTUnicodeString& message, ZOTWIBErrorSeverity::Severity severity,
                            const ZOTBaseUnknown_var& object) const = 0;              // 17
  virtual ZOTSoftwareConfiguration* GetConfiguration() const = 0;                     // 18
  virtual ZOTIParmPublisher_var Root() const = 0;                                     // 19
  virtual int PreventsObjectModification() const = 0;                                // 20
  virtual int BusinessRulesContext() const = 0;                                       // 21
  virtual void SetContainer(const ZOTIJubParmFactory_var& container) = 0;             // 22
  virtual void UpdateAndKeep(const ZOTBaseUnknown_var& object) = 0;                   // 23
  virtual SourceKind GetSourceKind() const = 0;                                       // 24
  // S_OK when object must not be written during this evaluation; E_FAIL otherwise. The base
  // locks nothing.
  virtual HRESULT IsInstanceLocked(const ZOTBaseUnknown_var& object) const;           // 25
  virtual ZOTIKnowledgeProgressBarDialog_var GetProgressBarDialog() const = 0;        // 26
  virtual ZOTIKnowledgeProgressBarMath_var GetProgressBarMath() const = 0;            // 27
  // Both handles go in one call, so a caller that changes one bar must pass the other as well.
  virtual void SetProgressBar(ZOTIKnowledgeProgressBarDialog_var dialog, ZOTIKnowledgeProgressBarMath_var math) = 0;  // 28
  virtual HRESULT ValuateResult(const ZOTBaseUnknown_var& value, bool flag) const = 0; // 29
  // Const although it sets a value, so that holders of a const context can call it; a derived
  // class needs mutable or indirect storage for the line, and likewise for SetDebugDisabled.
  virtual void SetLineno(int line) const = 0;                                          // 30
  virtual int GetLineno() const = 0;                                                   // 31
  // A raw pointer holds no reference, so the bag must stay alive for as long as GetBag may hand it
  // out.
  virtual void SetBag(ZOTQibLifeCycleRootsBag* bag) = 0;                               // 32
  virtual ZOTQibLifeCycleRootsBag* GetBag() const = 0;                                 // 33
  virtual bool IsDebugDisabled() const = 0;                                            // 34
  virtual void SetDebugDisabled(bool disabled) const = 0;                              // 35
  virtual HRESULT DisableUndo() = 0;                                                   // 36
  virtual void CallExit() const = 0;                                                   // 37
  virtual void CallUnexit() const = 0;                                                 // 38
  virtual bool ShouldJumpInstruction() const = 0;                                      // 39
};

// Success means locked here: test the answer with SUCCEEDED to refuse a write, and take E_FAIL as
// leave to write, not as an error.
inline HRESULT ZOTJubEvalContext::IsInstanceLocked(const ZOTBaseUnknown_var&) const { return E_FAIL; }
