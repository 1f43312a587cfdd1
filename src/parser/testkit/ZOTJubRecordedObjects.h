// Objects of the recording context: terms and types that only carry a text.
//
// They answer the language's term and type interfaces with neutral values; the grammar never
// calls them, the tests read their text.
#pragma once

#include "ZOTIJubTerm.h"
#include "ZOTIJubFvar.h"
#include "ZOTIType.h"
#include "ZOTJubParserHandles.h"

#include <string>
#include <vector>

// Supplies the results that the recording parse context hands back to the grammar: a term and a
// type whose only real state is the text fixed when they are built. The context reaches that text
// by a dynamic_cast from the interface handle, and composes the text of a larger term from the
// texts of its parts. The interface's setters drop what they are given and its getters return
// default values, so nothing stored through the interface can be read back.
class ZOTJubRecordedTerm : public ZOTIJubTerm {
public:
  explicit ZOTJubRecordedTerm(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }

  ZOTUnicodeString Show() override { return {}; }
  ZOTIJubType_var Type() override { return {}; }
  ZOTIJubArg_var ReturnedArg() override { return {}; }
  ZOTIJubParm_var Result() override { return {}; }
  ZOTVar<ZOTIJubFvar> OutVar() override { return {}; }
  int Layers() override { return {}; }
  int CurrentLayer() override { return {}; }
  void NewLayer(int) override {}
  void DeleteLayers() override {}
  void RemoveLayer(int) override {}
  void SelectLayer(int) override {}
  void Clear() override {}
  // The list getters answer null, not an empty list, so a caller has to test the pointer before it
  // walks the list.
  ZOTListValZOTBaseUnknown_var* FormalVars() override { return nullptr; }
  ZOTUnicodeString Content() override { return {}; }
  // Hands back the stream it was given, so chained output goes on, but writes nothing to it.
  ZOTJubStream& Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var&) override { return stream; }
  ZOTIJubArg::Mode CheckMode(const ZOTVar<ZOTIJubFvar>&, ZOTIJubArg::Mode) override { return {}; }
  ZOTJub::Boolean IsRunnable() override { return {}; }
  void Eval(const ZOTJubEvalContext*) override {}
  ZOTJub::Boolean CheckMagnitude(const ZOTJubEvalContext*) override { return {}; }
  void AddVars(const ZOTVar<ZOTIJubTerm>&) override {}
  void Add(const ZOTVar<ZOTIJubFvar>&) override {}
  ZOTUnicodeString Identify() override { return {}; }
  ZOTIJubSignature_var Signature() override { return {}; }
  void SetPrototype(const ZOTIJubSignature_var&) override {}
  void EvalSubTerm(int, const ZOTJubEvalContext*) override {}
  ZOTListValZOTBaseUnknown_var* Interface() override { return nullptr; }
  void SetResult(const ZOTIJubInst_var&) override {}
  void SetLocalVars(const ZOTListValZOTBaseUnknown_var&) override {}
  ZOTListValZOTBaseUnknown_var* LocalVars() override { return nullptr; }
  TermList* SubExpressions() override { return nullptr; }
  ZOTVar<ZOTIJubTerm> GetSubExpr(int) override { return {}; }
  void AddSubExpr(const ZOTVar<ZOTIJubTerm>&) override {}
  // Line numbers are dropped: after SetLineno(12), GetLineno() still gives 0.
  void SetLineno(int) override {}
  void SetLineno(int, int) override {}
  int GetStartLineno() override { return {}; }
  int GetLineno() override { return {}; }
  // The value-initialised HRESULT is zero, which reads as success, and the Boolean passed by
  // reference keeps the value the caller gave it.
  HRESULT ParseSubExpression(ZOTJub::Boolean&) override { return {}; }
  int IsDebugable() override { return {}; }
  ZOTUnicodeString Name() override { return {}; }
  void Rename(const ZOTUnicodeString&) override {}
  ZOTJub::Boolean IsNamed() override { return {}; }
  void Clean() override {}

private:
  std::string text_;
};

// Carries two texts because the trace and the grammar may need different answers: Shown() is what
// the trace prints, Name() is what code asking the type sees. They differ when the context makes a
// type from its unknownTypeName.
class ZOTJubRecordedType : public ZOTIJubType {
public:
  ZOTJubRecordedType(std::string shown, std::string name) : shown_(std::move(shown)), name_(std::move(name)) {}
  const std::string& Shown() const { return shown_; }
  ZOTUnicodeString Name() const override { return ZOTUnicodeString(name_); }
  ZOTUnicodeString DisplayName() const override { return ZOTUnicodeString(name_); }

  // The kind questions give the same default answer whatever the name is, so a type named #Integer
  // is not reported as an integer type; only its name tells it apart.
  ZOTJub::Boolean IsaKindOf(const ZOTIJubType*) const override { return {}; }
  ZOTJub::Boolean IsaKindOf(const ZOTUnicodeString&) const override { return {}; }
  ZOTJub::Boolean Isa(const ZOTIJubType*) const override { return {}; }
  ZOTVar<ZOTIJubType> SuperType() const override { return {}; }
  ZOTJub::Boolean IsRootType() const override { return {}; }
  ZOTJub::Boolean IsStringType() const override { return {}; }
  ZOTJub::Boolean IsBooleanType() const override { return {}; }
  ZOTJub::Boolean IsIntegerType() const override { return {}; }
  ZOTJub::Boolean IsRealType() const override { return {}; }
  ZOTVar<ZOTIJubType> ValueType() const override { return {}; }
  ZOTJubValueKind ValueKind() const override { return {}; }
  ZOTVar<ZOTIJubMKSUnit> GetMKSUnit() const override { return {}; }
  std::vector<ZOTUnicodeString> EnumValues() const override { return {}; }

private:
  std::string shown_, name_;
};
