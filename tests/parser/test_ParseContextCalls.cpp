// Calls parsed through the real parse context: function calls nested in arguments, method calls
// (also the indexed assignment, which writes an item through "QuickSetItem"), attributes,
// library calls, the precise errors of failed lookups, constants in written positions and a
// nested parse started by a lookup.
#include "ParseContextTextsSupport.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTJubMethodFactory.h"
#include "ZOTJubStream.h"

namespace {

// Fixture for whole texts: it adds a Body type to act as the object of method calls, and the kind
// texts for functions (F) and methods (M) that the error parameters contain.
class CallsTest : public TextsTest {
protected:
  void SetUp() override {
    TextsTest::SetUp();
    // The type is made after the base set-up and before the tests register methods on it.
    body_ = NewType("Body", ZOTParmDictionary::FeatureType);
    F = ZOTGoxEvaluationError::TypeSignature(5).ConvertToUTF8();
    M = ZOTGoxEvaluationError::TypeSignature(4).ConvertToUTF8();
  }
  ZOTIJubType_var body_;
  std::string F, M;
};

// Records the order in which the function calls are reduced.
class OrderContext : public ZOTJUBExpressionParseContext {
public:
  using ZOTJUBExpressionParseContext::ZOTJUBExpressionParseContext;
  // The name is recorded after the base has built the term, so the list shows calls in the order
  // they were completed. A call that throws is not recorded.
  Term MakeExprFunction(const Text& name) override {
    Term term = ZOTJUBExpressionParseContext::MakeExprFunction(name);
    order.push_back(name.ConvertToUTF8());
    return term;
  }
  std::vector<std::string> order;
};

TEST_F(CallsTest, AnInnerCallIsBuiltFirstFromItsOwnArgumentsOnly) {
  const ZOTIJubType_var real = ZOTParmDictionary::RealType;
  Function("f", real, {real, real});
  Function("g", real, {real});
  ZOTIJubFvar_var a = Declare("a", real), b = Declare("b", real);

  // This test needs the recording context, so it builds its own and calls ParseEdit directly in
  // place of the fixture's Edit helper.
  OrderContext context(terms_, texts_);
  ZOTIJubTerm_var term;
  ASSERT_TRUE(context.ParseEdit(ZOTUnicodeString("#ExpEd"), ZOTUnicodeString("f(a, g(b))"), term));
  // The argument g(b) is complete before the closing bracket of f is read, so g is built first.
  // This is why open argument lists must nest: g may take b but not the a that is already waiting
  // for f.
  EXPECT_EQ(context.order, (std::vector<std::string>{"g", "f"}));
  EXPECT_EQ(SignatureName(term), "f");
  ASSERT_EQ(SubCount(term), 2);
  EXPECT_TRUE(Same(Sub(term, 1), a));
  const ZOTIJubTerm_var inner = Sub(term, 2);
  EXPECT_EQ(SignatureName(inner), "g");
  // Had g taken every waiting term, it would have two arguments here and f would lack its first.
  ASSERT_EQ(SubCount(inner), 1);
  EXPECT_TRUE(Same(Sub(inner, 1), b));
  EXPECT_EQ(TypeName(term), "Real");
}

TEST_F(CallsTest, AFunctionWithoutArgumentsIsLookedUpWithAnEmptyPrototype) {
  // Two signatures share the name, and only their arguments differ. The Integer result below shows
  // that the empty call picked the one without arguments.
  Function("now", ZOTParmDictionary::IntegerType, {});
  Function("now", ZOTParmDictionary::StringType, {ZOTParmDictionary::RealType});
  ASSERT_TRUE(Edit("#ExpEd", "now()"));
  EXPECT_EQ(SignatureName(term_), "now");
  EXPECT_EQ(SubCount(term_), 0);
  EXPECT_EQ(TypeName(term_), "Integer");
}

TEST_F(CallsTest, AnIndexedAssignmentWritesTheItemWithTheValueFirstThenTheIndexes) {
  const ZOTIJubType_var list = ZOTParmDictionary::ListType;
  // The prototype fixes the order: the list, the value to write, then one Integer for each index
  // level.
  Method("QuickSetItem", list,
         {list, ZOTParmDictionary::RealType, ZOTParmDictionary::IntegerType, ZOTParmDictionary::IntegerType});
  ZOTIJubFvar_var a = Declare("a", list), v = Declare("v", ZOTParmDictionary::RealType);

  // The text is resolved as a method call on the list, so a[1][2] = v becomes QuickSetItem with a,
  // v, 1, 2. The value comes before the indexes although it is written last.
  ASSERT_TRUE(Edit("#ProgEd", "a[1][2] = v")) << errorClass_;
  const ZOTIJubTerm_var set = Sub(term_, 1);   // the statement of the program's block
  EXPECT_EQ(SignatureName(set), "QuickSetItem");
  ASSERT_EQ(SubCount(set), 4);
  EXPECT_TRUE(Same(Sub(set, 1), a));
  EXPECT_TRUE(Same(Sub(set, 2), v));
  EXPECT_EQ(ZOTJubFvarImpl(Sub(set, 3).get())->Value()->AsInteger(), 1);
  EXPECT_EQ(ZOTJubFvarImpl(Sub(set, 4).get())->Value()->AsInteger(), 2);
}

TEST_F(CallsTest, MethodsTakeTheObjectAsTheirFirstArgument) {
  // The method returns Body, so its result can be the object of a further call, as in the second
  // text.
  Method("grow", body_, {body_, ZOTParmDictionary::RealType});
  ZOTIJubFvar_var o = Declare("o", body_), a = Declare("a", ZOTParmDictionary::RealType);
  for (const char* text : {"o->grow(a)", "o->grow(a)->grow(2)"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(Edit("#ExpEd", text)) << errorClass_;
    EXPECT_EQ(SignatureName(term_), "grow");
    ASSERT_EQ(SubCount(term_), 2);
    EXPECT_EQ(TypeName(term_), "Body");
  }
  // The chained call's object is the first call.
  EXPECT_EQ(SignatureName(Sub(term_, 1)), "grow");
  // The term still belongs to the last text of the loop, o->grow(a)->grow(2). Its object is
  // o->grow(a), and the object of that call is o.
  EXPECT_TRUE(Same(Sub(Sub(term_, 1), 1), o));
}

TEST_F(CallsTest, FailedLookupsReportTheMostPreciseError) {
  const ZOTIJubType_var real = ZOTParmDictionary::RealType;
  // One function and one method are known. Each row below misses them in one way only: by name,
  // number of arguments, type of an argument or type of the object.
  Function("f", real, {real, real});
  Method("m", real, {body_, real});
  Declare("a", real);
  Declare("s", ZOTParmDictionary::StringType);
  Declare("o", body_);
  struct Case {
    const char* text;
    const char* errorClass;
    const char* key;
    // In a method's report the object is left out of ranks and counts. So o->m() has "0" arguments
    // where "1" is expected, and the String in o->m(s) is argument "1".
    std::vector<std::string> params;
  } cases[] = {
      {"h(a)", "ZOTJubNonExistingMethod", "ZOTJubNonExistingMethod", {F, "h"}},
      {"f(a)", "ZOTJubBadNbArg", "ZOTJubBadNbArg1", {F, "f", "1", "2"}},
      {"f(a, s)", "ZOTJubBadKindOfArg", "ZOTJubBadKindOfArg1", {"2", F, "f", "Real", "String"}},
      {"s->m(a)", "ZOTJubNonExistingMethod", "ZOTJubNonExistingMethod2", {M, "m", "Body", "String"}},
      {"o->m(s)", "ZOTJubBadKindOfArg", "ZOTJubBadKindOfArg1", {"1", M, "m", "Real", "String"}},
      {"o->m()", "ZOTJubBadNbArg", "ZOTJubBadNbArg1", {M, "m", "0", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(Edit("#ExpEd", c.text));
    // A failed parse must leave no term behind from an earlier row.
    EXPECT_FALSE(term_);
    EXPECT_EQ(errorClass_, c.errorClass);
    EXPECT_EQ(LastErrorKey(), c.key);
    EXPECT_EQ(LastErrorParams(), c.params);
    EXPECT_EQ(storedLine_, 2);   // the header is line 1
  }
}

// With parse tracing on, a failed call writes the error, then the signature that was looked for.
TEST_F(CallsTest, TheTraceOfAFailedCallShowsTheSignatureLookedFor) {
  Declare("a", ZOTParmDictionary::RealType);
  ZOTJubOstrStream trace;
  // The output stream and the trace flag are global. Both are put back before the first assertion,
  // so that no failing one can leave the stream pointing at this local object.
  ZOTJubOStream::out.Redirect(&trace);
  ZOTJubExprFactory::Current().ParseTrace(ZOTJub::True);
  const bool ok = Edit("#ExpEd", "missing(a)");
  ZOTJubExprFactory::Current().ParseTrace(ZOTJub::False);
  ZOTJubOStream::out.Redirect(nullptr);
  EXPECT_FALSE(ok);
  const std::string& text = trace.bytes();
  const std::size_t error = text.find("> Parse ERROR  ");
  ASSERT_NE(error, std::string::npos) << text;
  const std::string marker = "> Parser tried to find following operator:  ";
  // The search starts at the error, which also checks the order of the two entries.
  const std::size_t tried = text.find(marker, error);
  ASSERT_NE(tried, std::string::npos) << text;
  // Cuts out the rest of the marker's line. The marker has 44 characters, so if it starts at 100
  // and the line ends at 160, the 16 characters from 144 on are taken.
  const std::string looked = text.substr(tried + marker.size(), text.find('\n', tried) - tried - marker.size());
  EXPECT_NE(looked.find("missing"), std::string::npos) << looked;
  EXPECT_NE(looked.find("Real"), std::string::npos) << looked;
}

TEST_F(CallsTest, AConstantInAWrittenPositionIsReportedWithItsRankAfterTheObject) {
  ZOTIJubSignature_var put = Method("put", ZOTParmDictionary::RealType, {body_, ZOTParmDictionary::RealType,
                                                                          ZOTParmDictionary::RealType});
  // Entry 3 of the prototype is the second argument after the object, and it is now a written one.
  // The error below therefore reports rank "2" and not 3.
  ZOTIJubArg_var((*put->Prototype())[3])->SetMode(ZOTIJubArg::Out);
  Declare("o", body_);
  Declare("a", ZOTParmDictionary::RealType);
  // The same call with a variable in the written position passes, so the failure that follows
  // comes from the constant 3.5 alone.
  ASSERT_TRUE(Edit("#ExpEd", "o->put(a, a)")) << errorClass_;
  EXPECT_FALSE(Edit("#ExpEd", "o->put(a, 3.5)"));
  EXPECT_EQ(errorClass_, "ZOTJubConstantModified");
  const std::vector<std::string> params = LastErrorParams();
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[0], "2");
  EXPECT_EQ(params[2], "put");
}

TEST_F(CallsTest, AttributesAreLookedUpOnTheObjectsType) {
  // The attribute is registered for Body with a Length result. Reading it gives a term whose only
  // sub-expression is the object.
  ZOTJubMethodDictionary::GetMethodDictionary()->AddMethod(
      ZOTJubMethodFactory::Instance().CreateAttribute(ZOTUnicodeString("Width"), ZOTParmDictionary::LengthType, body_));
  ZOTIJubFvar_var o = Declare("o", body_);
  ASSERT_TRUE(Edit("#ExpEd", "o->Width")) << errorClass_;
  EXPECT_EQ(SignatureName(term_), "Width");
  EXPECT_EQ(TypeName(term_), "Length");
  ASSERT_EQ(SubCount(term_), 1);
  EXPECT_TRUE(Same(Sub(term_, 1), o));

  // An unknown attribute has an error class of its own, and its single parameter is the
  // attribute's name.
  EXPECT_FALSE(Edit("#ExpEd", "o->Height"));
  EXPECT_EQ(errorClass_, "ZOTJubNonExistingAttribute");
  EXPECT_EQ(LastErrorParams(), std::vector<std::string>{"Height"});
}

TEST_F(CallsTest, ALibraryTheParseDoesNotKnowIsNamedInTheError) {
  Function("f", ZOTParmDictionary::RealType, {ZOTParmDictionary::RealType});
  Declare("a", ZOTParmDictionary::RealType);
  Declare("o", body_);
  // No library is registered in this test. Although f exists as a plain function, the prefix is
  // not ignored, for a function call or for a method call.
  for (const char* text : {"Tools::f(a)", "o->Tools::f(a)"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Edit("#ExpEd", text));
    EXPECT_EQ(errorClass_, "ZOTJubBadLibraryName");
    ASSERT_NE(context_->GetParseError(), nullptr);
    EXPECT_EQ(context_->GetParseError()->GetMessage(),
              ZOTGetNlsString("ZOTWibParseErrors", "InvalidLibName", {ZOTUnicodeString("Tools")}));
    EXPECT_EQ(context_->GetParseError()->GetKey(), ZOTString("InvalidLibName"));
  }
}

TEST_F(CallsTest, LibraryCallsResolveAmongTheFunctionsOfTheirLibrary) {
  const ZOTIJubType_var real = ZOTParmDictionary::RealType;
  ZOTJubMethodDictionary* dictionary = ZOTJubMethodDictionary::GetMethodDictionary();
  // The name used in the text leads to an identifier, and the functions are filed under that
  // identifier. Both steps are needed for Tools:: to resolve.
  texts_.libraries["Tools"] = "tools-1";
  // Registered with the function factory, then handed to the library (the same signature).
  dictionary->AddReusableMethod(ZOTUnicodeString("tools-1"), Function("area", real, {real, real}));
  dictionary->AddReusableMethod(ZOTUnicodeString("tools-1"), Method("grow", body_, {body_, real}));
  ZOTIJubFvar_var a = Declare("a", real), o = Declare("o", body_);
  Declare("s", ZOTParmDictionary::StringType);

  ASSERT_TRUE(Edit("#ExpEd", "Tools::area(a, 2)")) << errorClass_;
  EXPECT_EQ(SignatureName(term_), "area");
  ASSERT_EQ(SubCount(term_), 2);
  EXPECT_TRUE(Same(Sub(term_, 1), a));
  // A library method still takes the object as its first argument, so the library prefix does not
  // change the shape of the term.
  ASSERT_TRUE(Edit("#ExpEd", "o->Tools::grow(a)")) << errorClass_;
  EXPECT_EQ(SignatureName(term_), "grow");
  ASSERT_EQ(SubCount(term_), 2);
  EXPECT_TRUE(Same(Sub(term_, 1), o));

  // A name missing from a known library has its own error class and message. A known name with a
  // wrong argument gives the same report as a call without a library.
  struct Case {
    const char* text;
    const char* errorClass;
    std::vector<std::string> params;   // empty: the message is the unknown-name text
  } cases[] = {
      {"Tools::volume(a)", "ZOTJubBadReusableFunctionName", {}},
      {"o->Tools::shrink(a)", "ZOTJubBadReusableFunctionName", {}},
      {"Tools::area(a, s)", "ZOTJubBadKindOfArg", {"2", F, "area", "Real", "String"}},
      {"o->Tools::grow(s)", "ZOTJubBadKindOfArg", {"1", M, "grow", "Real", "String"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(Edit("#ExpEd", c.text));
    EXPECT_EQ(errorClass_, c.errorClass);
    if (c.params.empty()) {
      const std::string text(c.text);
      // Takes the function name out of the text. In "Tools::volume(a)" the colons are at 5 and the
      // bracket at 13, so 6 characters from 7 on give "volume".
      const std::string name = text.substr(text.find("::") + 2, text.find('(') - text.find("::") - 2);
      ASSERT_NE(context_->GetParseError(), nullptr);
      EXPECT_EQ(context_->GetParseError()->GetMessage(),
                ZOTGetNlsString("ZOTWibParseErrors", "InvalidReusableFunctionName",
                                {ZOTUnicodeString("Tools"), ZOTUnicodeString(name)}));
      EXPECT_EQ(context_->GetParseError()->GetKey(), ZOTString("InvalidReusableFunctionName"));
    } else {
      EXPECT_EQ(LastErrorParams(), c.params);
    }
  }
}

TEST_F(CallsTest, ANestedParseStartedByALookupEndsThePass) {
  Function("f", ZOTParmDictionary::RealType, {ZOTParmDictionary::RealType});
  Declare("a", ZOTParmDictionary::RealType);
  // The look-up of the argument stands for a library loaded and parsed while the call resolves.
  texts_.onLookup = [] { ZOTJubParseActions::ParseNesting().subParsingDetected = 1; };
  // The call itself is valid, so the failure comes only from the flag raised during the look-up.
  // It ends the parse without a term.
  EXPECT_FALSE(Edit("#ExpEd", "f(a)"));
  // The hook and the nesting state are both cleared, as the state is shared and not held by one
  // context. The last line shows that the same text then parses.
  texts_.onLookup = nullptr;
  ZOTJubParseActions::ResetParseNesting();
  EXPECT_FALSE(term_);
  EXPECT_EQ(errorClass_, "ZOTJubSubParsingDetected");
  ASSERT_TRUE(Edit("#ExpEd", "f(a)"));
}

}  // namespace
