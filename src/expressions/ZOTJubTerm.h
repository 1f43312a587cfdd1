// ZOTJubTerm: the base node of every term tree (formal variables, composite expressions, calls,
// procedures, control statements).
//
// It answers ZOTIJubTerm by derivation and gives every operation a default: no-ops, empty
// answers, or the invalid-type exception for the operations that only terms with sub-terms or a
// result support. The operations marked abstract are supplied by every term kind.
//
// Lines: a term keeps the first complete range it is given (start line, last line), and its last
// line is never before its first.
#pragma once

#include "ZOTIJubTerm.h"
#include "ZOTMetaClass.h"

#include <atomic>
#include <cstdint>

class ZOTJubTerm : public ZOTIJubTerm {
  ZOT_DECLARE_CLASS(ZOTJubTerm);

  ZOTJubTerm(const ZOTIJubType_var& type, const ZOTUnicodeString& name);

  ZOTUnicodeString Show() override;
  ZOTIJubType_var Type() override { return type_; }
  ZOTIJubArg_var ReturnedArg() override = 0;
  ZOTIJubParm_var Result() override = 0;
  ZOTVar<ZOTIJubFvar> OutVar() override = 0;
  int Layers() override { return 0; }
  int CurrentLayer() override { return 0; }
  void NewLayer(int) override {}
  void DeleteLayers() override {}
  void RemoveLayer(int) override {}
  void SelectLayer(int) override {}
  void Clear() override {}
  ZOTListValZOTBaseUnknown_var* FormalVars() override { return nullptr; }
  ZOTUnicodeString Content() override = 0;
  ZOTJubStream& Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var& publisher) override = 0;
  ZOTIJubArg::Mode CheckMode(const ZOTVar<ZOTIJubFvar>& variable, ZOTIJubArg::Mode mode) override = 0;
  ZOTJub::Boolean IsRunnable() override { return ZOTJub::True; }
  void Eval(const ZOTJubEvalContext*) override {}
  ZOTJub::Boolean CheckMagnitude(const ZOTJubEvalContext*) override { return ZOTJub::True; }
  void AddVars(const ZOTIJubTerm_var& term) override = 0;
  void Add(const ZOTVar<ZOTIJubFvar>& variable) override = 0;
  ZOTUnicodeString Identify() override;
  ZOTIJubSignature_var Signature() override { return nullptr; }
  void SetPrototype(const ZOTIJubSignature_var&) override {}
  void EvalSubTerm(int index, const ZOTJubEvalContext* context) override;
  ZOTListValZOTBaseUnknown_var* Interface() override { return nullptr; }
  // The size of Interface's list, without making the list.
  virtual int InterfaceSize();
  void SetResult(const ZOTIJubInst_var& value) override;
  void SetLocalVars(const ZOTListValZOTBaseUnknown_var&) override {}
  ZOTListValZOTBaseUnknown_var* LocalVars() override { return nullptr; }
  ZOTListValZOTIJubTerm_var* SubExpressions() override { return nullptr; }
  ZOTIJubTerm_var GetSubExpr(int index) override;
  void AddSubExpr(const ZOTIJubTerm_var& term) override;
  void SetLineno(int line) override;
  void SetLineno(int start, int end) override;
  int GetStartLineno() override { return startLine_; }
  int GetLineno() override { return line_; }
  HRESULT ParseSubExpression(ZOTJub::Boolean& ok) override;
  int IsDebugable() override { return debuggable_; }
  ZOTUnicodeString Name() override { return name_; }
  // The name Name() answers for the terms that do not answer another, without a copy.
  const ZOTUnicodeString& StoredName() const { return name_; }
  void Rename(const ZOTUnicodeString& name) override { name_ = name; }
  ZOTJub::Boolean IsNamed() override { return ZOTJub::FromBool(!Name().IsEmpty()); }
  // Cleans every sub-term, so that a host can break the cycles between terms and signatures
  // before it drops a tree.
  void Clean() override;

  // "<", the type's name, ">".
  ZOTUnicodeString IdtType();
  void SetType(const ZOTIJubType_var& type) {
    type_ = type;
    StructureChanged();
  }

  // Counts, process-wide, the changes of the structure of term trees (sub-terms added, types,
  // output and local variables replaced), so that what is derived from a tree's structure can
  // tell in one load whether it still holds. (Relaxed: a tree is used by one thread at a time.)
  static std::uint64_t StructureGeneration() { return StructureSlot().load(std::memory_order_relaxed); }
  static void StructureChanged() {
    std::atomic<std::uint64_t>& slot = StructureSlot();
    slot.store(slot.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }

protected:
  ~ZOTJubTerm() override = default;
  ZOTJubTerm(const ZOTJubTerm&) = default;
  // The term's own handle, through the implementation (never an adapter or an extension).
  ZOTIJubTerm_var Self();

private:
  static std::atomic<std::uint64_t>& StructureSlot() {
    static std::atomic<std::uint64_t> generation{0};
    return generation;
  }
  int startLine_ = -1;
  int line_ = -1;
  ZOTUnicodeString name_;
  ZOTIJubType_var type_;
  int debuggable_;
};

