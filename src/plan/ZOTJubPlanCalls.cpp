// The plan's calls of user functions: a call "Library::Function (...)" of a reusable function
// whose body compiles becomes a Call of the body's own plan, run on a frame of registers of its
// own, with the arguments passed by register.
//
// What the walk does at such a call, and how the plan keeps it:
//   - it asks the library's provider for the function again, and runs the evaluation function the
//     answer holds. The binding keeps that evaluation function (held, so that its address names it
//     alone) and compares it with the function's current one at every call: a folder library that
//     reads its file again lets the compiled bodies of its old functions go, so their evaluation
//     functions change. Any other provider is asked at every call. When the comparison fails, the
//     call looks the function up as the walk does and binds itself to the new one, or bails.
//   - the callee's formal variables are bound to the caller's parameters: an #In argument reads
//     the caller's value, an #Out or #InOut one reads and writes the caller's variable. The plan
//     copies the caller's registers into the callee's frame and copies the #Out and #InOut ones
//     and ToReturn back when the callee completed; one variable given twice where one of the two
//     is written would be seen through both in the walk, so such a call is not compilable.
//   - the callee's expression object counts its evaluations against the nesting limit; the plan
//     raises and lowers the same count, and bails where the walk would refuse ("EvaluationCycle"),
//     so that the walk, running from the start, reports it.
// A bail anywhere in a callee bails the whole run: nothing outside the registers was written.
//
// A frame's number registers live on the machine stack, or for a large frame on a stack of blocks
// that never move (a deeper call never moves its callers' registers), as do its texts; the blocks
// stay from call to call, so a call allocates nothing once they have grown.
#include "ZOTJubPlan.h"

#include "ZOTJubCallToReusable.h"
#include "ZOTJubEvaluatorFct.h"
#include "ZOTJubExpressionFeat.h"
#include "ZOTJubFvar.h"
#include "ZOTJubSignatureWithEvalProxy.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibFolderFunctionsProvider.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace ZOTJubPlan {

// ---- the binding of a call site -------------------------------------------------------------------

namespace {

// One register copied between the caller's frame and the callee's.
struct Move {
  std::int32_t from = 0;
  std::int32_t to = 0;
};

// The number registers a frame holds on the machine stack; larger frames take theirs from the
// register stack. A multiple of ImageStep.
constexpr std::size_t InPlace = 32;
// The image is copied this many registers at a time (its copy is padded to a multiple).
constexpr std::size_t ImageStep = 4;

}  // namespace

struct CallBinding {
  // ---- what every call reads ----
  // The bound function: the implementation of its signature, and the evaluation function the
  // walk would run (held below, so that no other object takes its address).
  ZOTJubSignature* proxy = nullptr;
  const ZOTIJubEvalFunction* function = nullptr;
  // Linked, and bound to a folder library, which lets its old functions' bodies go when it reads
  // its file again; otherwise every call looks the function up first.
  bool fast = false;
  bool small = false;   // fast, with a frame of numbers alone that fits the machine stack
  ZOTJubExpressionFeat* feat = nullptr;       // the callee's expression object (held by function)
  const Plan* callee = nullptr;
  std::weak_ptr<Plan> plan;                   // the same, owned by feat
  std::vector<Slot> image;                    // the callee's number registers, padded
  std::vector<Move> numbersIn, numbersOut, textsIn, textsOut;
  int active = 0;                             // calls of this site in progress

  // ---- what binding needs ----
  ZOTIWibFunctionsProvider_var provider;
  bool folder = false;
  ZOTUnicodeString name;
  ZOTIJubSignature_var signature;
  ZOTIJubEvalFunction_var heldFunction;
  bool linked = false;
};

namespace {

// The function named in a call as the walk finds it now, with the evaluation function and the
// expression object of its compiled body; false when any of them is missing (not compiled yet,
// or not a function of a library written in the language).
struct Callee {
  ZOTIJubSignature_var signature;
  ZOTJubSignature* proxy = nullptr;
  ZOTIJubEvalFunction_var function;
  ZOTIJubSignature_var description;   // the signature of the compiled body
  ZOTJubExpressionFeat* feat = nullptr;
};

bool FindCallee(const ZOTIWibFunctionsProvider_var& provider, const ZOTUnicodeString& name, Callee& found) {
  if (!provider) return false;
  found.signature = ZOTIJubSignature_var(provider->GetFunction(name));
  if (!found.signature) return false;
  ZOTBaseUnknown* impl = found.signature->GetImpl(1);
  if (!impl || !impl->IsAKindOf("ZOTJubSignatureWithEvalProxy")) return false;
  found.proxy = ZOTDynamicCast<ZOTJubSignature>(impl);
  // Asked without compiling: a body is compiled on its first use, by the walk.
  ZOTIJubEvalFunction* held = found.proxy ? found.proxy->HeldEvalFunction() : nullptr;
  if (!held) return false;
  auto* sub = ZOTDynamicCast<ZOTJubEvaluatorSubFunction>(held->GetImpl(1));
  if (!sub || !sub->Function()) return false;
  found.function = ZOTIJubEvalFunction_var(held);
  found.description = sub->Function()->GetDescription();
  found.feat = ZOTJubExpressionFeat::Of(sub->Function().get());
  return found.description && found.feat;
}

// Whether the callee's signature returns a value (through ToReturn).
bool ReturnsValue(const ZOTIJubSignature_var& signature) {
  ZOTIJubArg_var returned = signature->ReturnedArg();
  ZOTIJubType_var type = returned ? returned->Type() : nullptr;
  return type && !(ZOTParmDictionary::VoidType == type.get());
}

// The declared mode of a callee binding's formal variable.
int ModeOf(const Binding& binding) {
  ZOTIJubArg_var argument = binding.variable ? binding.variable->Argument() : nullptr;
  return argument ? static_cast<int>(argument->GetMode()) : 0;
}

// The copies of a call from the callee's complete plan; false when the plan cannot take the
// call as the walk makes it.
bool Link(const CallSite& site, CallBinding& b) {
  const Plan& callee = *b.callee;
  if (!callee.ready) return false;
  const std::size_t given = site.arguments.size();
  const bool returns = !site.results.empty();
  if (callee.argumentCount != static_cast<int>(given) + (returns ? 1 : 0) ||
      callee.arguments.size() != static_cast<std::size_t>(callee.argumentCount))
    return false;
  std::vector<Move> numbersIn, numbersOut, textsIn, textsOut;
  for (std::size_t k = 0; k < given; ++k) {
    const Binding& binding = callee.arguments[k];
    const Reg caller = site.arguments[k];
    if (binding.position != static_cast<int>(k) || binding.reg.kind != caller.kind) return false;
    const int mode = ModeOf(binding);
    const bool writes = (mode & ZOTIJubArg::Out) != 0;
    // An #In argument the body writes would write the caller's parameter in the walk.
    if (!writes && binding.out) return false;
    const bool text = caller.kind == Kind::String;
    // An #Out text the body surely writes before it reads it is not copied in.
    if (!text) numbersIn.push_back({caller.index, binding.reg.index});
    else if (!(mode == ZOTIJubArg::Out && !binding.in)) textsIn.push_back({caller.index, binding.reg.index});
    if (writes) (text ? textsOut : numbersOut).push_back({binding.reg.index, caller.index});
  }
  if (returns) {
    const Binding& toReturn = callee.arguments[given];
    const Reg result = site.results.front();
    // The walk's ToReturn keeps what the previous call left at depth 0 and is unset in a nested
    // layer: a body that may read it before it writes it is the walk's.
    if (toReturn.in || toReturn.reg.kind != result.kind) return false;
    (result.kind == Kind::String ? textsOut : numbersOut).push_back({toReturn.reg.index, result.index});
  }
  b.image = callee.numbers;
  b.image.resize((b.image.size() + ImageStep - 1) / ImageStep * ImageStep, Slot{0});
  b.numbersIn = std::move(numbersIn);
  b.numbersOut = std::move(numbersOut);
  b.textsIn = std::move(textsIn);
  b.textsOut = std::move(textsOut);
  b.linked = true;
  b.fast = b.folder;
  b.small = b.fast && b.image.size() <= InPlace && callee.strings.empty();
  return true;
}

// Binds b to a function found and its plan (not linked yet).
void BindTo(CallBinding& b, const Callee& found, const std::shared_ptr<Plan>& plan) {
  b.signature = found.signature;
  b.proxy = found.proxy;
  b.heldFunction = found.function;
  b.function = found.function.get();
  b.feat = found.feat;
  b.plan = plan;
  b.callee = plan.get();
}

// Binds b to the function the walk would call now; false when that function has no compiled
// body with a complete plan that takes the call.
bool Rebind(const CallSite& site, CallBinding& b) {
  Callee found;
  try {
    if (!FindCallee(b.provider, b.name, found)) return false;
  } catch (...) {
    return false;   // whatever the provider raised is the walk's to report, from the start
  }
  if (found.function.get() == b.function && !b.plan.expired()) {
    // The same function: a first call of a site compiled during a recursion, or the answer of a
    // provider that is asked at every call.
    return b.linked || Link(site, b);
  }
  // A call of this site in progress goes on with the binding it has.
  if (b.active > 0) return false;
  std::shared_ptr<Plan> plan = PlanOf(found.feat);
  if (!plan || !plan->ready || found.description->PrototypeSize() != static_cast<int>(site.arguments.size()))
    return false;
  CallBinding fresh;
  fresh.provider = b.provider;
  fresh.folder = b.folder;
  fresh.name = b.name;
  BindTo(fresh, found, plan);
  if (!Link(site, fresh)) return false;
  b = std::move(fresh);
  return true;
}

// ---- frames ---------------------------------------------------------------------------------------

// Registers of the frames in progress: blocks that never move, taken and given back in order.
template <class T>
class RegisterStack {
public:
  struct Mark {
    std::size_t block = 0, top = 0;
  };

  // n registers in a row; mark is what Give needs to take them back.
  T* Take(std::size_t n, Mark& mark) {
    mark = {block_, top_};
    while (block_ < blocks_.size() && top_ + n > blocks_[block_].size) {
      ++block_;
      top_ = 0;
    }
    if (block_ == blocks_.size()) {
      const std::size_t size = std::max(n, BlockSize);
      blocks_.push_back(Block{std::make_unique<T[]>(size), size});
    }
    T* registers = blocks_[block_].items.get() + top_;
    top_ += n;
    return registers;
  }
  void Give(const Mark& mark) {
    block_ = mark.block;
    top_ = mark.top;
  }

private:
  static constexpr std::size_t BlockSize = 4096;
  struct Block {
    std::unique_ptr<T[]> items;
    std::size_t size;
  };
  std::vector<Block> blocks_;
  std::size_t block_ = 0, top_ = 0;
};

// Process-wide: plans run on one thread, and the frames of a finished run are free again.
RegisterStack<Slot>& NumberStack() {
  static RegisterStack<Slot> stack;
  return stack;
}
RegisterStack<ZOTUnicodeString>& TextStack() {
  static RegisterStack<ZOTUnicodeString> stack;
  return stack;
}

// The registers of a frame too large for the machine stack, and the texts of a frame, from the
// callee's image; given back on every path.
class StackedRegisters {
public:
  ~StackedRegisters() {
    if (texts_) TextStack().Give(textsMark_);
    if (numbers_) NumberStack().Give(numbersMark_);
  }
  Slot* Numbers(std::size_t padded) {
    numbers_ = NumberStack().Take(padded, numbersMark_);
    return numbers_;
  }
  ZOTUnicodeString* Texts(const std::vector<ZOTUnicodeString>& image) {
    texts_ = TextStack().Take(image.size(), textsMark_);
    std::copy(image.begin(), image.end(), texts_);
    return texts_;
  }

private:
  Slot* numbers_ = nullptr;
  ZOTUnicodeString* texts_ = nullptr;
  RegisterStack<Slot>::Mark numbersMark_;
  RegisterStack<ZOTUnicodeString>::Mark textsMark_;
};

// The padded image into a frame, ImageStep registers at a time (no call for the small sizes
// of most frames).
inline void CopyImage(Slot* to, const std::vector<Slot>& image) {
  const Slot* from = image.data();
  for (std::size_t i = 0, n = image.size(); i < n; i += ImageStep)
    std::memcpy(to + i, from + i, ImageStep * sizeof(Slot));
}

// One call in progress: an evaluation of the callee as the walk counts it, and a call of the
// site; both lowered on every path.
class CallInProgress {
public:
  explicit CallInProgress(CallBinding& b) : feat_(*b.feat), active_(b.active) {
    feat_.EnterPlanEvaluation();
    ++active_;
  }
  ~CallInProgress() {
    --active_;
    feat_.LeavePlanEvaluation();
  }
  CallInProgress(const CallInProgress&) = delete;
  CallInProgress& operator=(const CallInProgress&) = delete;

private:
  ZOTJubExpressionFeat& feat_;
  int& active_;
};

// ---- compiling a call -----------------------------------------------------------------------------

// The formal variable an argument term stands for, when it is one that the plan holds.
ZOTJubFvar* VariableOf(ZOTIJubTerm* term) {
  ZOTJubFvar* variable = term ? ZOTJubFvarImpl(term) : nullptr;
  return variable && !variable->IsConst() ? variable : nullptr;
}

}  // namespace

bool CompileCall(Compiler& c, ZOTIJubTerm* term, Reg& out) {
  ZOTBaseUnknown* impl = term ? term->GetImpl(1) : nullptr;
  if (!impl || !impl->IsAKindOf("ZOTJubCallToReusable")) return false;
  auto* call = ZOTDynamicCast<ZOTJubCallToReusable>(impl);
  if (!call || call->CallMode() != 0 || call->IsaEllipse()) return false;
  ZOTIJubSignature_var declared = call->Signature();
  if (!declared) return false;

  auto binding = std::make_shared<CallBinding>();
  binding->provider = call->Provider();
  binding->name = declared->Name();
  if (!binding->provider) return false;
  const ZOTIWibFunctionsProvider& provider = *binding->provider;
  binding->folder = typeid(provider) == typeid(ZOTWibFolderFunctionsProvider);
  Callee found;
  if (!FindCallee(binding->provider, binding->name, found)) return false;
  std::shared_ptr<Plan> plan = PlanOf(found.feat);
  if (!plan || (!plan->ready && !plan->compiling)) return false;
  BindTo(*binding, found, plan);

  // The arguments in order, as the walk evaluates them before the call.
  ZOTListValZOTIJubTerm_var* arguments = call->SubExpressions();
  const int n = arguments ? arguments->Size() : 0;
  if (found.description->PrototypeSize() != n) return false;
  const bool returns = ReturnsValue(found.description);
  if (plan->arguments.size() != static_cast<std::size_t>(n + (returns ? 1 : 0))) return false;
  CallSite site;
  std::vector<ZOTJubFvar*> written, read;
  for (int i = 0; i < n; ++i) {
    ZOTIJubTerm* argument = (*arguments)[i + 1].get();
    const Binding& formal = plan->arguments[static_cast<std::size_t>(i)];
    Reg reg;
    if (ModeOf(formal) & ZOTIJubArg::Out) {
      ZOTJubFvar* variable = VariableOf(argument);
      if (!variable) return false;
      reg = c.VariableReg(variable);
      written.push_back(variable);
    } else {
      if (!c.Expression(argument, reg)) return false;
      if (ZOTJubFvar* variable = VariableOf(argument)) read.push_back(variable);
    }
    if (!reg.Valid() || reg.kind != formal.reg.kind) return false;
    site.arguments.push_back(reg);
  }
  // A variable written by the callee and given again is one parameter in the walk.
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (std::find(read.begin(), read.end(), written[i]) != read.end()) return false;
    if (std::find(written.begin() + static_cast<std::ptrdiff_t>(i) + 1, written.end(), written[i]) != written.end())
      return false;
  }
  out = Reg();
  if (returns) {
    const Binding& toReturn = plan->arguments.back();
    if (!toReturn.variable || toReturn.variable->Name() != "ToReturn") return false;
    Kind kind;
    ZOTIJubParm_var result = term->Result();
    ZOTIJubType_var type = result ? result->Type() : nullptr;
    if (!Compiler::KindOf(type.get(), kind) || kind != toReturn.reg.kind) return false;
    out = c.NewReg(kind);
    site.results.push_back(out);
  }
  // A callee compiled already is linked now, so that a call it cannot take is refused here; one
  // under construction (a recursion) is linked at its first call.
  if (plan->ready && !Link(site, *binding)) return false;
  site.callee = plan.get();
  site.binding = std::move(binding);
  Plan& caller = c.plan();
  caller.calls.push_back(std::move(site));
  c.Emit(Op::Call, static_cast<std::int32_t>(caller.calls.size() - 1));
  return true;
}

// ---- running a call -------------------------------------------------------------------------------

namespace {

// A call whose binding must be checked again or whose frame does not fit the machine stack's,
// or holds texts.
[[gnu::noinline]] bool InvokeChecked(const CallSite& site, Slot* numbers, ZOTUnicodeString* strings) {
  CallBinding& b = *site.binding;
  if (!b.fast || b.proxy->HeldEvalFunction() != b.function || b.plan.expired()) {
    if (!Rebind(site, b)) return false;
  }
  if (b.feat->EvaluationCount() > CurrentNestingLimit()) return false;
  const Plan& callee = *b.callee;
  Slot local[InPlace];
  StackedRegisters stacked;
  Slot* n = b.image.size() <= InPlace ? local : stacked.Numbers(b.image.size());
  CopyImage(n, b.image);
  ZOTUnicodeString* s = callee.strings.empty() ? nullptr : stacked.Texts(callee.strings);
  for (const Move& m : b.numbersIn) n[m.to] = numbers[m.from];
  for (const Move& m : b.textsIn) s[m.to] = strings[m.from];
  {
    CallInProgress call(b);
    if (Execute(callee, n, s) != Status::Completed) return false;
  }
  for (const Move& m : b.numbersOut) numbers[m.to] = n[m.from];
  for (const Move& m : b.textsOut) strings[m.to] = std::move(s[m.from]);
  return true;
}

}  // namespace

bool Invoke(const CallSite& site, Slot* numbers, ZOTUnicodeString* strings) {
  CallBinding& b = *site.binding;
  // The usual call: bound as it was, a frame of numbers alone that fits the machine stack.
  if (!b.small || b.proxy->HeldEvalFunction() != b.function || b.plan.expired())
    return InvokeChecked(site, numbers, strings);
  if (b.feat->EvaluationCount() > CurrentNestingLimit()) return false;
  Slot n[InPlace];
  CopyImage(n, b.image);
  for (const Move& m : b.numbersIn) n[m.to] = numbers[m.from];
  {
    CallInProgress call(b);
    if (Execute(*b.callee, n, nullptr) != Status::Completed) return false;
  }
  for (const Move& m : b.numbersOut) numbers[m.to] = n[m.from];
  return true;
}

}  // namespace ZOTJubPlan
