// Query and Find: the candidates' test by the visitor of the component walk, the walk down,
// the search up the owners.
#include "ZOTWibQueryVisitor.h"

#include "ZOTError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubExpression.h"
#include "ZOTIJubParmFactory.h"
#include "ZOTIPLMNavigation.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubObjectServices.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubStream.h"
#include "ZOTListQueries.h"
#include "ZOTParmDictionary.h"
#include "ZOTTie.h"
#include "ZOTWibBuiltinArguments.h"
#include "ZOTWibSubExpressions.h"

ZOT_DEFINE_CLASS(ZOTWibQueryVisitor, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIVisitor>(), "ZOTnull",
                 "ZOTFormulary")

namespace {

ZOT_DEFINE_CREATE_BOA(ZOTIVisitor, ZOTWibQueryVisitor)

constexpr int kRun = 0;

// The key that tells objects apart: the implementation pointer rather than the handle, so that two
// interface handles on one object count as the same.
void* ImplOf(const ZOTBaseUnknown_var& object) { return object ? object->GetImpl(0) : nullptr; }

bool Tracing() { return ZOTJubExprFactory::Current().EvaluationTrace() == 1; }

// The context's output formal variable, put back on every way out of Find.
class OutputFvarKept {
public:
  // The cast gives null for a missing context or one of another kind; nothing is then kept or put
  // back. Const is cast away because the destructor writes to the context.
  explicit OutputFvarKept(const ZOTJubEvalContext* context)
      : context_(const_cast<ZOTJubEvalContextSimple*>(ZOTDynamicCast<const ZOTJubEvalContextSimple>(context))),
        kept_(context_ ? context_->GetOutputFvar() : nullptr) {}
  ~OutputFvarKept() {
    if (context_) context_->SetOutputFvar(kept_);
  }
  // A copy would put the variable back a second time, possibly after someone else had set it.
  OutputFvarKept(const OutputFvarKept&) = delete;
  OutputFvarKept& operator=(const OutputFvarKept&) = delete;

private:
  // Must stay declared before kept_: members are initialised in this order, and kept_ is read
  // through context_.
  ZOTJubEvalContextSimple* context_;
  ZOTJubFvar* kept_;
};

// The services may be absent, so each caller tests the handle before it prepares anything.
ZOTIWibProductOptional_var ProductServices() {
  return ZOTIWibProductOptional_var(ZOTGlobalFunctions::GetTypeDictionary());
}

}  // namespace

void ZOTWibRegisterQueryVisitorRows() {
  ZOTJubRow<ZOTIVisitor>(ZOTWibQueryVisitor::MetaObject(), CreateBOAZOTIVisitorZOTWibQueryVisitor, ZOTFillDictionary::BOA);
}

// ---- the visitor ----------------------------------------------------------------------------

ZOTWibQueryVisitor::ZOTWibQueryVisitor(const ZOTIType_var& type, const ZOTIJubEvaluator_var& condition,
                                       const ZOTJubEvalContext* context, const ZOTBaseUnknown_var& root,
                                       ZOTListValZOTBaseUnknown_var* accepted)
    : type_(type), condition_(condition), context_(context), accepted_(accepted) {
  // The list of accepted objects is not owned: it may be null, and otherwise has to outlive the
  // visitor.
  ZOTJubRegisterLibrary();
  if (const ZOTIWibProductOptional_var product = ProductServices(); product && root) product->Prepare(root, 0);
}

ZOTWibQueryVisitor::~ZOTWibQueryVisitor() { seen_.RemoveAll(); }

HRESULT ZOTWibQueryVisitor::Visit(const ZOTBaseUnknown_var& object) {
  // A failure takes effect one visit later: the object whose condition raised the error still gets
  // S_OK, and the next one gets E_FAIL.
  if (failed_) return E_FAIL;
  if (!object) return S_OK;
  if (!type_) return E_FAIL;
  // The objects of a type of the product structure are prepared before they are read.
  if (ZOTJubTypeServices::GetLocation(type_) == 1)
    if (const ZOTIWibProductOptional_var product = ProductServices(); product) product->Prepare(object, 0);
  // Reached more than once (an instance of the same reference): tested each time, accepted once,
  // where first met.
  if (!MatchesCondition(object) || !seen_.Insert(ImplOf(object))) return S_OK;
  // The condition is tested before the insertion, so seen_ holds accepted objects only, and one
  // that was rejected can still be accepted when it is met again.
  if (accepted_) accepted_->Append(object);
  return S_OK;
}

// Tests the type first, then runs the condition on the object. Visit calls it for the walk down,
// and Find calls it directly for the owners, where neither seen_ nor accepted_ is touched.
bool ZOTWibQueryVisitor::MatchesCondition(const ZOTBaseUnknown_var& object) {
  const ZOTIJubType_var wanted(type_);
  const ZOTIJubObject_var language(object);
  const ZOTIJubParm_var parm(object);
  const bool ofType = language ? !ZOTJubSharedServices::IsSupporting(ZOTBaseUnknown_var(language), wanted).IsNull()
                               : parm && parm->Type() && parm->Type()->IsaKindOf(wanted) == ZOTJub::True;
  if (!ofType) return false;
  // The condition works on a parameter, so a plain object is wrapped in a volatile, unnamed one,
  // while a parameter is passed as it is.
  const ZOTIJubParm_var candidate =
      parm ? parm : ZOTParmDictionary::GetVolatileFactory()->CreateObjectParm(nullptr, ZOTUnicodeString(), object);
  if (!candidate) return false;
  if (!condition_) return true;
  // One compiled condition serves all candidates, so its argument has to be replaced before each
  // evaluation.
  condition_->Assign(0, candidate);
  const bool tracing = Tracing();
  if (tracing) ZOTJubOStream::out << ">> Execution of Query on object " << candidate->Show() << myendl;
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  // Errors may already be kept from earlier, so only growth counts: 2 before and 3 after means
  // that this condition raised one, 2 and 2 that it raised none.
  const std::size_t kept = manager ? manager->KeptErrors().size() : 0;
  {
    const ZOTListQueries::DebugOff debug(context_);
    condition_->Evaluate(context_);
  }
  // The condition keeps the errors it raised (the evaluation of an expression does): the walk
  // ends at the first.
  if (manager && manager->IsInScope() && manager->KeptErrors().size() > kept) {
    failed_ = true;
    return false;
  }
  const ZOTIJubParm_var verdict = condition_->Result();
  const ZOTIJubInst_var value = verdict ? verdict->Value() : nullptr;
  // A missing verdict, an unset value or anything other than True rejects the object.
  const bool accepted = value && value->AsBoolean() == ZOTJub::True;
  if (tracing)
    ZOTJubOStream::out << ">> Result of Query on object " << candidate->Show() << (accepted ? " : OK " : " : KO ")
                       << myendl;
  return accepted;
}

// ---- the built-ins --------------------------------------------------------------------------

namespace {

using ZOTWibBuiltins::Parm;
using ZOTWibBuiltins::TextOf;

ZOTBaseUnknown_var ObjectOf(const ZOTIJubParm_var& parm) {
  const ZOTIJubInst_var value = parm ? parm->Value() : nullptr;
  return value ? value->AsObject() : nullptr;
}

// The type and the compiled condition (none for an empty text); false after the error of either.
bool Prepare(const ZOTUnicodeString& typeName, const ZOTUnicodeString& text, const char* typeKey,
             const char* conditionKey, const ZOTJubEvalContext* context, ZOTIType_var& type,
             ZOTIJubEvaluator_var& condition) {
  // The type has to be found first, because the condition is compiled against it.
  type = FindTypeOrReport(kRun, typeName, typeKey, context);
  if (!type) return false;
  ZOTIJubExpression_var compiled;
  if (!CreateConditionSubExpression(kRun, type, text, conditionKey, context, compiled, false)) return false;
  // An empty text compiles to nothing and leaves the condition null, which MatchesCondition takes
  // as accepting every object of the type.
  if (compiled) condition = ZOTBaseUnknown_var(compiled);
  return true;
}

// The components of object at every depth through visitor; an error raised on the way (the
// condition's too) ends the walk and becomes key, and what was accepted before it stays.
void Walk(const ZOTBaseUnknown_var& object, const ZOTWibQueryVisitor_var& visitor, const char* key,
          const ZOTJubEvalContext* context) {
  // Declared outside the block because the final error must be raised after the error scope has
  // closed; raised within it, it would be dropped with the others.
  bool failed = false;
  {
    const ZOTGoxErrorScope frame;   // the errors of the walk are dropped: key stands for them
    try {
      ZOTJubExprServices::VisitComponents(object, ZOTIVisitor_var(visitor.get()), 1);
    } catch (const ZOTErrorException&) {
      failed = true;
    }
    // An error in the condition need not arrive as an exception: the visitor may only have noted
    // it, so its flag is read as well.
    failed = failed || visitor->Failed();
  }
  if (failed) ZOTWibBuiltins::Raise(key, {}, context);
}

}  // namespace

void QueryObjectsMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context) {
  const ZOTBaseUnknown_var object = ObjectOf(Parm(arguments, 1));
  const ZOTIList_var list = ZOTListQueries::NewList();
  ZOTIType_var type;
  ZOTIJubEvaluator_var condition;
  if (Prepare(TextOf(Parm(arguments, 2)), TextOf(Parm(arguments, 3)), "QueryError1", "QueryError2", context, type,
              condition)) {
    ZOTListValZOTBaseUnknown_var accepted;
    // The visitor keeps the address of the list, which is why the list is declared before it.
    const ZOTWibQueryVisitor_var visitor(ZOTMakeNew<ZOTWibQueryVisitor>(type, condition, context, object, &accepted));
    Walk(object, visitor, "QueryError", context);
    // Positions start at 1 and follow the walk, so three accepted objects become items 1, 2 and 3
    // in the order they were met.
    for (int i = 1; i <= accepted.Size(); ++i) list->InsertItem(i, accepted[i]);
  }
  // Stands outside the test so that a type or condition that could not be prepared still gives a
  // list, an empty one.
  ZOTListQueries::WriteList(result, list);
}

void FindObjectMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context) {
  const ZOTIJubParm_var downArgument = Parm(arguments, 4);
  // Leaving the fourth argument out means down; an argument that is there but unset, or not True,
  // means up.
  const bool down = !downArgument || (downArgument->Value() && downArgument->Value()->AsBoolean() == ZOTJub::True);
  const ZOTBaseUnknown_var object = ObjectOf(Parm(arguments, 1));
  ZOTBaseUnknown_var found;
  {
    const OutputFvarKept output(context);
    ZOTIType_var type;
    ZOTIJubEvaluator_var condition;
    if (Prepare(TextOf(Parm(arguments, 2)), TextOf(Parm(arguments, 3)), "FindError1", "FindError2", context, type,
                condition)) {
      ZOTListValZOTBaseUnknown_var accepted;
      const ZOTWibQueryVisitor_var visitor(ZOTMakeNew<ZOTWibQueryVisitor>(type, condition, context, object, &accepted));
      if (down) {
        Walk(object, visitor, "FindError", context);
        // Accepting an object does not stop the walk, so all components are visited and the first
        // one met is taken afterwards.
        if (accepted.Size() > 0) found = accepted[1];
      } else {
        // Up the owners; the object itself is no candidate.
        for (ZOTBaseUnknown_var up(ZOTJubSharedServices::GetOwner(ZOTBaseUnknown_var(ZOTIJubObject_var(object)))); up;
             up = ZOTBaseUnknown_var(ZOTJubSharedServices::GetOwner(up)))
          if (visitor->MatchesCondition(up)) {
            // The nearest owner wins: if the direct owner and the one above it both match, the
            // direct owner is returned.
            found = up;
            break;
          }
      }
    }
  }
  if (found) {
    // The block above has closed by now, so the output variable is back in the context before the
    // result is written. The result parameter is written directly only when there is no context.
    if (context) context->ValuateResult(found, false);
    else if (result) result->ValuateObject(found);
  } else if (result) {
    // Clears the result, so that a value from an earlier evaluation is not mistaken for an object
    // found.
    result->Valuate(ZOTIJubInst_var());
  }
}
