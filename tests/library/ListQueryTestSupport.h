// Helpers of the tests of the list built-ins that run texts: a host type "Point" with a Real "X",
// its subtype "Point3D" and three host instances of them; programs run over them; the errors a
// run raised with their catalogs; and lists written as text.
#pragma once

#include "BuiltinTestSupport.h"

#include "ZOTJubDescribedType.h"
#include "ZOTJubHostInstance.h"
#include "ZOTWIBError.h"

#include <string>
#include <vector>

namespace zotlib {

// Point (X: Real) and Point3D (Z: Real) below it; P1 (Point, X 3), P2 (Point3D, X 1), P3 (Point,
// X 2).
struct Points {
  ZOTIJubType_var point, point3d;
  ZOTVar<ZOTJubHostInstance> p1, p2, p3;
  Points() {
    point = ZOTJubDescribedType::Declare("Point", nullptr, {{ZOTParmDictionary::RealType, "X", "X"}});
    point3d = ZOTJubDescribedType::Declare("Point3D", point, {{ZOTParmDictionary::RealType, "Z", "Z"}});
    p1 = Make("P1", point, 3.0);
    p2 = Make("P2", point3d, 1.0);
    p3 = Make("P3", point, 2.0);
  }
  static ZOTVar<ZOTJubHostInstance> Make(const char* name, const ZOTIJubType_var& type, double x) {
    ZOTVar<ZOTJubHostInstance> made = ZOTMakeNew<ZOTJubHostInstance>(name, ZOTIType_var(type));
    made->Attribute("X")->Valuate(x);
    return made;
  }
  double X(const ZOTVar<ZOTJubHostInstance>& p) const { return p->Attribute("X")->Value()->AsReal(); }
  // A program argument holding the instance.
  ZOTIJubParm_var Parm(const ZOTVar<ZOTJubHostInstance>& p) const {
    return Factory()->CreateObjectParm(point, "p", ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(p.get())));
  }
};

// An item as text: a list as (items), a text in quotes, another parameter as its content, an
// object as its name.
inline std::string ItemText(const ZOTBaseUnknown_var& item) {
  if (!item) return "null";
  if (const ZOTIList_var list(item); list) {
    std::string out = "(";
    for (int i = 1; i <= list->Size(); ++i) out += (i > 1 ? ", " : "") + ItemText(list->Item(i));
    return out + ")";
  }
  if (const ZOTIJubParm_var parm(item); parm) {
    if (parm->IsSet() != ZOTJub::True) return "unset";
    if (parm->Type()->IsaKindOf(ZOTParmDictionary::StringType) == ZOTJub::True)
      return "\"" + parm->Value()->AsString().ConvertToUTF8() + "\"";
    const ZOTBaseUnknown_var object = parm->Value()->AsObject();
    if (object && !ZOTIJubParm_var(object)) return ItemText(object);
    return parm->Content().ConvertToUTF8();
  }
  if (const ZOTIJubObject_var object(item); object) return object->Name().ConvertToUTF8();
  return "?";
}

// A list parameter of a program's output as text.
inline std::string ListText(const ZOTIJubParm_var& list) { return ItemText(ZOTBaseUnknown_var(list)); }

// The first error recorded since mark: catalog, key, parameters; empty when none.
struct Raised {
  std::string catalog, key;
  std::vector<std::string> parameters;
  bool operator==(const Raised&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Raised& r) {
  os << r.catalog << "/" << r.key << "(";
  for (const std::string& p : r.parameters) os << p << ";";
  return os << ")";
}
inline Raised FirstErrorSince(std::size_t mark) {
  for (const ZOTWIBError_var& e : ZOTGoxErrorManager::Instance()->LastErrorsSince(mark)) {
    if (!e || e->GetSeverity() < ZOTWIBErrorSeverity::Error) continue;
    Raised r{e->GetCatalog().str(), e->GetKey().str(), {}};
    for (const ZOTUnicodeString& p : e->GetParameters()) r.parameters.push_back(p.ConvertToUTF8());
    return r;
  }
  return {};
}
inline Raised ErrorOf(const ZOTError* e) {
  if (!e) return {};
  Raised r{e->GetCatalog().str(), e->GetKey().str(), {}};
  for (const ZOTUnicodeString& p : e->GetParameters()) r.parameters.push_back(p.ConvertToUTF8());
  return r;
}

// Runs fn inside an error-silencing scope; the first error kept.
inline Raised Kept(const std::function<void()>& fn) {
  ZOTGoxErrorScope scope;
  fn();
  const auto& kept = scope.Manager()->KeptErrors();
  return kept.empty() ? Raised{} : ErrorOf(kept.front().get());
}

// A program of the arguments and body, run over parms; the first error it raised.
inline Raised RunRaising(const char* arguments, const std::string& body, std::initializer_list<ZOTIJubParm_var> parms,
                  ZOTJubEvalContextSimple* context = nullptr) {
  const std::size_t mark = Mark();
  RunProgram(arguments, body, parms, context);
  return FirstErrorSince(mark);
}

// The list a program leaves in its one List output r, as text ("error ..." after an error).
inline std::string ListOf(const std::string& body, std::initializer_list<ZOTIJubParm_var> inputs = {},
                          const char* inputArguments = "") {
  ZOTIJubParm_var out = ZOTJubExprFactory::Current().CreateParm(ZOTParmDictionary::ListType, "r", 1);
  std::string arguments = std::string("(r : #Out List") + inputArguments + ") : #Void";
  std::vector<ZOTIJubParm_var> parms{out};
  parms.insert(parms.end(), inputs.begin(), inputs.end());
  const std::size_t mark = Mark();
  ZOTIJubExpression_var program = ZOTJubExpressionVolatileFactory::Get()->CreateProgram(
      "P", "", ZOTUnicodeString(arguments), ZOTUnicodeString(body));
  ZOTIJubFunction_var function;
  function = ZOTBaseUnknown_var(program);
  if (!function) return "no program";
  ZOTListValZOTBaseUnknown_var list;
  for (const ZOTIJubParm_var& p : parms) list.Append(ZOTBaseUnknown_var(p));
  ZOTJubEvalContextSimple context;
  function->Run(&list, nullptr, &context);
  const Raised raised = FirstErrorSince(mark);
  if (!raised.key.empty()) return "error " + raised.key;
  return ListText(out);
}

// The sub-expression check of a program's calls (as a host runs it after the parse): the parse
// error it raised, empty when the calls are accepted.
inline Raised Refused(const char* arguments, const std::string& body) {
  ZOTIJubExpression_var program = ZOTJubExpressionVolatileFactory::Get()->CreateProgram(
      "P", "", ZOTUnicodeString(*arguments ? arguments : "() : #Void"), ZOTUnicodeString(body));
  ZOTUnicodeString message;
  EXPECT_EQ(ZOTJubExprServices::CanBeEvaluated(program, message), ZOTJub::True) << body << ": " << message.ConvertToUTF8();
  ZOTJub::Boolean ok = ZOTJub::True;
  try {
    program->ParseSubExpression(ok);
  } catch (const ZOTErrorException& e) {
    EXPECT_TRUE(e.Error()->IsAKindOf("ZOTJubParseMultiLevel")) << body;
    return ErrorOf(e.Error());
  }
  EXPECT_EQ(ok, ZOTJub::True) << body;
  return {};
}

}  // namespace zotlib
