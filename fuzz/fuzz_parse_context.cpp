// Fuzzes the parse context over every entry point: any text as a headed text (ParseExpression),
// an edit text of each kind (ParseEdit), a signature, a signature proxy and a dictionary. A few
// operators, a function and a method are registered so that resolution, attachment and the
// error paths after a lookup are reached; a Majordome knows some typed names.
#include "ZOTGoxErrorManager.h"
#include "ZOTJUBExpressionParseContext.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubFunctionFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubTermFactory.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {

// The body given to every signature Register creates. This target parses and shows terms but never
// runs them, so it has nothing to compute.
void NoEvaluation(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) {}

// Knows a few typed names and the formal variables of the text's own signature.
class FuzzMajordome : public ZOTJubMajordome {
public:
  // The names exist from construction on, one per type, with "u" covering the undefined type. Raz
  // leaves them in place.
  FuzzMajordome() {
    Declare("b", ZOTParmDictionary::BooleanType);
    Declare("i", ZOTParmDictionary::IntegerType);
    Declare("x", ZOTParmDictionary::RealType);
    Declare("s", ZOTParmDictionary::StringType);
    Declare("l", ZOTParmDictionary::ListType);
    Declare("o", ZOTParmDictionary::FeatureType);
    Declare("u", ZOTJubContext::UndefinedType);
  }
  // The signature's own variables are searched first, so a formal called "x" hides the Real "x"
  // declared here. Among duplicates the earliest wins, and a name found in neither place goes to
  // the base class.
  ZOTIJubFvar_var FindParameter(const ZOTUnicodeString& name, int position, int decoded) override {
    for (const ZOTIJubFvar_var& v : declared_)
      if (ZOTIJubTerm_var(v)->Name() == name) return v;
    auto it = names_.find(name.ConvertToUTF8());
    if (it != names_.end()) return it->second;
    return ZOTJubMajordome::FindParameter(name, position, decoded);
  }
  // Variables are appended to those already held, so a second signature adds to the first until
  // Raz is called. Items that are not formal variables convert to null and are skipped.
  void SetSignature(const ZOTIJubSignature_var&, ZOTListValZOTBaseUnknown_var* arguments) override {
    if (!arguments) return;
    for (const ZOTBaseUnknown_var& item : *arguments)
      if (ZOTIJubFvar_var v(item); v) declared_.push_back(v);
  }
  // Forgets the signature's variables only; the typed names stay for the next parse.
  void Raz() override {
    declared_.clear();
    ZOTJubMajordome::Raz();
  }

private:
  void Declare(const char* name, const ZOTIJubType_var& type) {
    names_[name] = ZOTJubExprFactory::Current().CreateFormalVar(type, ZOTUnicodeString(name), ZOTJub::False);
  }
  // Keyed by UTF-8 bytes, which is why FindParameter converts the name before looking it up.
  std::map<std::string, ZOTIJubFvar_var> names_;
  std::vector<ZOTIJubFvar_var> declared_;
};

void Register() {
  auto factory = ZOTMakeNew<ZOTJubFunctionFactory>();
  const ZOTIJubType_var real = ZOTParmDictionary::RealType, integer = ZOTParmDictionary::IntegerType,
                        boolean = ZOTParmDictionary::BooleanType, feature = ZOTParmDictionary::FeatureType;
  // Creates one signature and gives it its arguments in order, each of mode In and named by rank:
  // "m" gets a1 of the feature type, then a2, a Real.
  auto make = [&](const char* name, const ZOTIJubType_var& result, std::initializer_list<ZOTIJubType_var> args,
                  ZOTIJubSignature::Mode mode) {
    ZOTIJubSignature_var s =
        factory->CreateFunction(ZOTUnicodeString(name), result, NoEvaluation, ZOTJubStandardCheckMagnitude, mode);
    int k = 0;
    for (const ZOTIJubType_var& t : args)
      s->AddArgument(factory->CreateArg(ZOTUnicodeString("a") + ZOTUnicodeString::BuildFromNum(++k), t, ZOTIJubArg::In));
    return s;
  };
  for (const char* op : {"+", "-", "*", "/"}) make(op, real, {real, real}, ZOTIJubSignature::OperatorMode);
  // A second "-" with a single argument, so that the negation has a signature beside the
  // subtraction.
  make("-", real, {real}, ZOTIJubSignature::OperatorMode);
  make("<", boolean, {real, real}, ZOTIJubSignature::OperatorMode);
  make(">", boolean, {real, real}, ZOTIJubSignature::OperatorMode);
  // make only creates In arguments, so the one that assignment writes has its mode changed
  // afterwards, through the prototype.
  ZOTIJubSignature_var assign = make("=", ZOTParmDictionary::VoidType, {real, real}, ZOTIJubSignature::OperatorMode);
  ZOTIJubArg_var((*assign->Prototype())[1])->SetMode(ZOTIJubArg::Out);
  make("f", real, {real}, ZOTIJubSignature::FunctionMode);
  make("g", integer, {}, ZOTIJubSignature::FunctionMode);
  make("m", feature, {feature, real}, ZOTIJubSignature::MethodMode);
  make("QuickGetItem", real, {ZOTParmDictionary::ListType, integer}, ZOTIJubSignature::MethodMode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The selector byte must exist before data[0] is read, and size - 1 would wrap round for an
  // empty input.
  if (size == 0 || size > 16384) return 0;
  // The comma expression runs Register during the static's initialization, hence once per process
  // and not once per input.
  static const bool registered = (Register(), true);
  (void)registered;
  // Eight entries, one for each value of a three-bit index. The last adds no header, so the text
  // must bring its own.
  static const char* const headed[] = {"#Exp ", "#Chk ", "#Con ", "#Prog ", "#Equ ", "#Mat ", "#KbeL ", ""};
  static const char* const edits[] = {"#ExpEd", "#ChkEd", "#ConEd", "#EquEd", "#ProgEd"};
  // Bits 0-3 choose the entry point, bits 4-6 the header and bit 7 the reusable function context.
  // For example 0x35 calls ParseExpression with "#Prog ", since 0x35 & 0x0f is 5 and 0x35 >> 4 is
  // 3.
  const std::uint8_t flags = data[0];
  const ZOTUnicodeString text(std::string(reinterpret_cast<const char*>(data + 1), size - 1));

  // Made anew for each input, so variables declared by one text cannot resolve names in the next.
  // Declared before the context that receives it, it is also destroyed after it.
  FuzzMajordome majordome;
  ZOTJubTermFactory terms;
  ZOTJUBExpressionParseContext context(terms, majordome);
  context.SetReusableFunctionContext((flags & 0x80) ? 1 : 0);
  ZOTIJubTerm_var term;
  ZOTIJubSignature_var signature;
  ZOTListValZOTBaseUnknown_var* list = nullptr;
  switch (flags & 0x0f) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
      (void)context.ParseExpression(ZOTUnicodeString(headed[(flags >> 4) & 7]) + text, term);
      break;
    // Subtracting 8 maps these five values onto the five entries of edits: 10 gives "#ConEd".
    case 8: case 9: case 10: case 11: case 12:
      (void)context.ParseEdit(ZOTUnicodeString(edits[(flags & 0x0f) - 8]), text, term);
      break;
    case 13:
      (void)context.ParseSignature(text, signature);
      break;
    case 14:
      (void)context.ParseSignatureProxy(text, ZOTUnicodeString("proxy"), signature);
      break;
    // Only 15 arrives here, as the mask leaves no larger value.
    default:
      (void)context.ParseDictionary(text, list);
      break;
  }
  // Each entry point fills at most one of these, so the others are still null and must be tested
  // before being shown.
  if (term) (void)term->Show();
  if (signature) (void)signature->Show();
  // The errors handed to the error manager would pile up over the run.
  ZOTGoxErrorManager::ResetForTests();
  return 0;
}
