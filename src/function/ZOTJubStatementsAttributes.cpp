// _jubattrval_: reads or writes one attribute of an object, for the attribute parameters of the
// expression model. The attribute name and the access come from the context's attribute
// information; the argument list holds the object parameter and the value parameter.
#include "ZOTJubStatements.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTJubEvalContext.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubSharedServices.h"

namespace {

bool Tracing() { return ZOTJubExprFactory::Current().EvaluationTrace() != 0; }

// Writes the lines of one attribute operation, indented by 2 under "> solving: ".
class AttributeTrace {
public:
  AttributeTrace() : on_(Tracing()) {
    if (!on_) return;
    ZOTJubOStream::out << "> solving: " << myendl;
    ZOTJubOStream::out.AddMargin(2);
  }
  ~AttributeTrace() {
    if (on_) ZOTJubOStream::out.AddMargin(-2);
  }
  AttributeTrace(const AttributeTrace&) = delete;
  AttributeTrace& operator=(const AttributeTrace&) = delete;
  bool On() const { return on_; }
  ZOTJubStream& Out() { return ZOTJubOStream::out; }

private:
  bool on_;
};

ZOTIJubParm_var Entry(ZOTListValZOTBaseUnknown_var* arguments, int position) {
  ZOTIJubParm_var parm;
  if (arguments && arguments->Size() >= position) parm = (*arguments)[position];
  if (!parm) {
    ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  return parm;
}

void RaiseNotAccessible(const ZOTUnicodeString& name, const ZOTUnicodeString& display, const ZOTJubEvalContext* context) {
  ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName,
                                              "AttributeNotAccessible", {name, display}, context);
}

void Read(const ZOTIJubObject_var& object, const ZOTUnicodeString& name, const ZOTUnicodeString& display,
          const ZOTIJubParm_var& value, const ZOTJubEvalContext* context, AttributeTrace& trace) {
  ZOTIValue_var read = ZOTJubSharedServices::GetValue(ZOTBaseUnknown_var(object), name);
  if (!read) {
    if (trace.On()) trace.Out() << "> Operation FAILED " << myendl;
    RaiseNotAccessible(name, display, context);
    value->Valuate(ZOTIJubInst_var());
    return;
  }
  ZOTIJubParm_var attribute(read);
  if (!attribute) return;   // not a parameter: the value parameter keeps what it holds
  value->Valuate(attribute->Value());
  if (!attribute->IsSet()) value->Unset();
  if (trace.On()) {
    if (!value->IsSet()) trace.Out() << "< output   : NULL " << myendl;
    else trace.Out() << "< output   : <" << value->Content() << ">" << myendl;
    trace.Out() << myendl;
  }
}

void Write(const ZOTIJubObject_var& object, const ZOTUnicodeString& name, const ZOTUnicodeString& display,
           const ZOTIJubParm_var& value, const ZOTJubEvalContext* context, AttributeTrace& trace) {
  // The value parameter seen as a value: its own answer when it has one, else its instance.
  ZOTIValue_var written(value);
  if (!written) written = value->Value();
  if (FAILED(ZOTJubExprServices::AttemptToModifyObject(object, name, context))) {
    if (trace.On()) trace.Out() << "> Operation not authorized  " << myendl << myendl;
    return;
  }
  if (FAILED(ZOTJubSharedServices::SetValue(ZOTBaseUnknown_var(object), name, written))) {
    if (trace.On()) trace.Out() << "> Operation failed " << myendl << myendl;
    RaiseNotAccessible(name, display, context);
    return;
  }
  if (trace.On()) trace.Out() << "> Operation succeeded " << myendl << myendl;
}

}  // namespace

void _jubattrval_(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  // Attribute parameters always pass their context; without one there is no attribute to access.
  if (!context) {
    ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  ZOTIJubParm_var objectParm = Entry(arguments, 1);
  ZOTIJubParm_var value = Entry(arguments, 2);
  ZOTUnicodeString name;
  ZOTJubEvalContext::AttributeAccess access = 0;
  context->GetAttrInfo(name, access);
  const bool write = access == 1;

  ZOTIJubObject_var object(objectParm);
  if (!object) object = objectParm->Value()->AsObject();

  AttributeTrace trace;
  if (!object) {
    if (trace.On())
      trace.Out() << (write ? " writing attribute " : " reading attribute ") << name << " on Unset object. ERROR "
                  << myendl;
    ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName,
                                                write ? "WriteAttributeOnNullObject" : "ReadAttributeOnNullObject",
                                                {name}, context);
    return;
  }
  ZOTIAlias_var alias(object);
  ZOTUnicodeString display = alias ? alias->GetAlias() : ZOTUnicodeString();
  if (trace.On()) {
    trace.Out() << (write ? " writing attribute " : " reading attribute ") << name << " on object " << display;
    if (write) trace.Out() << " with value " << value->Show();
    trace.Out() << myendl;
  }
  if (write) Write(object, name, display, value, context, trace);
  else Read(object, name, display, value, context, trace);
}
