// The restriction checker: what a host restriction refuses in a body, how the refusals reach the
// caller (with and without its own error scope), and what is never checked.
#include "EngineParseTestSupport.h"

#include "ZOTEnv.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubParser.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Text = ZOTUnicodeString;

// A host restriction that refuses the names it is given and records what it is asked.
class RecordingRestriction : public ZOTIJubExpressionRestriction {
public:
  // A test fills these before it validates. A name that is in none of them is accepted, so a new
  // fixture refuses nothing.
  std::set<std::string> keywords, signatures, types;
  bool checksOff = false;
  // Holds one entry per question in the order of the calls, such as "signature sqrt" or "type Real
  // 1". The tests use it to prove that something was never asked.
  std::vector<std::string> asked;

  // This name comes back as the second parameter of every refusal, as in "[sqrt,R]".
  ZOTUnicodeString GetName() override { return "R"; }
  // The flags are references. Leaving them untouched keeps the values the checker passed in, and
  // setting all five to 0 switches its checks off.
  void FillChecks(unsigned char& nonAtomic, unsigned char& atomic, unsigned char& keyword, unsigned char& signature,
                  unsigned char& other) override {
    asked.push_back("FillChecks");
    if (!checksOff) return;
    nonAtomic = atomic = keyword = signature = other = 0;
  }
  int TestKeyword(const ZOTUnicodeString& keyword) override {
    asked.push_back("keyword " + keyword.ConvertToUTF8());
    return keywords.count(keyword.ConvertToUTF8()) ? 1 : 0;
  }
  int TestSignature(const ZOTIJubSignature_var& signature) override {
    const std::string name = signature->Name().ConvertToUTF8();
    asked.push_back("signature " + name);
    return signatures.count(name) ? 1 : 0;
  }
  int TestType(const ZOTIJubType_var& type, int atomic) override {
    const std::string name = type->Name().ConvertToUTF8();
    asked.push_back("type " + name + " " + std::to_string(atomic));
    // Accepted types answer 2 and not 0, so a checker that took any non-zero answer for a refusal
    // would report too much and fail the type test.
    return types.count(name) ? 1 : 2;   // only 1 refuses
  }
};

// "key [parameters]" of an error.
std::string Described(const ZOTWIBError_var& error) {
  // The bracket at the end of the text marks the first parameter, which gets no comma before it;
  // two parameters give "key [sqrt,R]".
  std::string out = error->GetKey().str() + " [";
  for (const ZOTUnicodeString& p : error->GetParameters()) out += (out.back() == '[' ? "" : ",") + p.ConvertToUTF8();
  return out + "]";
}

std::vector<std::string> Described(const std::vector<ZOTWIBError_var>& errors) {
  std::vector<std::string> out;
  for (const ZOTWIBError_var& e : errors) out.push_back(Described(e));
  return out;
}

class Restriction : public EngineParseTest {
protected:
  void SetUp() override {
    EngineParseTest::SetUp();
    // Each test gets a new object, so neither the refused names nor the log carry over from
    // another test.
    restriction_ = ZOTMakeNew<RecordingRestriction>();
  }

  // params holds the whole signature with its result type, for instance "(s : #Out #Real) :
  // #Void".
  ZOTIJubExpression_var Program(const char* params, const char* body) {
    return ZOTJubExpressionVolatileFactory::Get()->CreateProgram("P", "", params, body);
  }
  ZOTIJubExpression_var Formula(const char* params, const char* body) {
    return ZOTJubExpressionVolatileFactory::Get()->CreateFunctionalExpression("F", "", params, body);
  }

  // Validates body on a checker of expression; the errors it leaves among the last errors.
  std::vector<std::string> Validate(const ZOTIJubExpression_var& expression, const char* body, bool& valid) {
    ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
    // The mark is taken before the parser exists, so the result holds only the errors of this call
    // and none left by earlier work.
    const std::size_t mark = manager->LastErrorsMark();
    std::unique_ptr<ZOTJubParser> parser(
        ZOTJubParser::Create(expression, ZOTIJubExpressionRestriction_var(restriction_.get())));
    valid = parser->Validate(body, nullptr) != ZOTJub::False;
    // The return value and the parser's later state must agree, and the body is kept even when it
    // was refused.
    EXPECT_EQ(parser->IsValid() != ZOTJub::False, valid);
    EXPECT_EQ(parser->Body(), Text(body));
    // This list is empty when the caller has a scope open, because the errors then stay in that
    // scope.
    return Described(manager->LastErrorsSince(mark));
  }

  ZOTVar<RecordingRestriction> restriction_;
};

TEST_F(Restriction, ARestrictionWithoutChecksLeavesAParsableBodyValid) {
  restriction_->checksOff = true;
  // The body calls a function that is listed as refused, so only the switched-off checks can make
  // it valid.
  restriction_->signatures = {"sqrt"};
  bool valid = false;
  EXPECT_EQ(Validate(Formula("(x : #In #Real) : #Real", "0"), "sqrt(x)", valid), std::vector<std::string>{});
  EXPECT_TRUE(valid);
  EXPECT_EQ(restriction_->asked, std::vector<std::string>{"FillChecks"});
}

TEST_F(Restriction, EveryRefusedCallIsReportedWithoutTheCallersScope) {
  restriction_->signatures = {"sqrt"};
  // Starts as the opposite of the expected result, so a value that was never written is noticed.
  bool valid = true;
  EXPECT_EQ(Validate(Formula("() : #Real", "0"), "sqrt(2) + sqrt(3)", valid),
            (std::vector<std::string>{"ZOTJubParseRestrictFunction [sqrt,R]", "ZOTJubParseRestrictFunction [sqrt,R]"}));
  EXPECT_FALSE(valid);
  // Whatever scope the validation opened for itself must be closed again when it returns.
  EXPECT_EQ(ZOTGoxErrorManager::Instance()->ScopeDepth(), 0);
}

TEST_F(Restriction, RefusalsStayInTheCallersScope) {
  restriction_->signatures = {"+", "sqrt"};
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  manager->BeginErrorScope();
  bool valid = true;
  EXPECT_EQ(Validate(Formula("() : #Real", "0"), "sqrt(2) + 1", valid), std::vector<std::string>{});
  EXPECT_FALSE(valid);
  // The operator is reported before the call that is its operand, so the order is outermost first
  // and not left to right in the text.
  EXPECT_EQ(Described(manager->KeptErrors()),
            (std::vector<std::string>{"ZOTJubParseRestrictOperator [+,R]", "ZOTJubParseRestrictFunction [sqrt,R]"}));
  // Discarding drops the two kept errors, and closing the scope by hand balances the
  // BeginErrorScope above.
  manager->EndErrorScope(ZOTGoxErrorManager::CloseDiscard);
}

TEST_F(Restriction, WithoutAnErrorManagerTheFirstRefusalLeavesTheValidation) {
  restriction_->signatures = {"sqrt"};
  ZOTGoxErrorManager::SetAvailable(false);
  std::unique_ptr<ZOTJubParser> parser(ZOTJubParser::Create(Formula("() : #Real", "0"),
                                                            ZOTIJubExpressionRestriction_var(restriction_.get())));
  EXPECT_THROW(parser->Validate("sqrt(2)", nullptr), ZOTErrorException);
  // The exception passed through Validate, and the parser must still report the body as invalid
  // afterwards.
  EXPECT_FALSE(parser->IsValid());
  // Availability is set for the whole process, so it has to be restored for the tests that follow.
  ZOTGoxErrorManager::SetAvailable(true);
}

TEST_F(Restriction, ARefusedForIsReportedForTheThreeLoopsAndControlStatementsNever) {
  restriction_->keywords = {"for", "if"};
  restriction_->signatures = {"sqrt"};
  bool valid = true;
  const char* body =
      "let i = 0\n"
      "for i = 1 while i < 3 { if i == 2 { break } }\n"
      "for i while i < 5 { exit }\n"
      "let x (Real)\n"
      "for x inside L { continue }\n";
  // The refusals follow the body: the first for, the if inside it, then the for with only a while,
  // and the for over the list. That makes four errors from two refused keywords.
  EXPECT_EQ(Validate(Program("(L : #In List) : #Void", ""), body, valid),
            (std::vector<std::string>{"ZOTJubParseRestrictKeyword [for,R]", "ZOTJubParseRestrictKeyword [if,R]",
                                      "ZOTJubParseRestrictKeyword [for,R]", "ZOTJubParseRestrictKeyword [for,R]"}));
  EXPECT_FALSE(valid);
  for (const std::string& asked : restriction_->asked) {
    EXPECT_EQ(asked.find("break"), std::string::npos);
    EXPECT_EQ(asked.find("exit"), std::string::npos);
    EXPECT_EQ(asked.find("continue"), std::string::npos);
  }
}

TEST_F(Restriction, ARefusedTypeOfAVariable) {
  restriction_->types = {"Length"};
  bool valid = true;
  EXPECT_EQ(Validate(Program("(s : #Out #Real) : #Void", ""), "let d (Length)\nd = 2mm\ns = 1", valid),
            std::vector<std::string>{"ZOTJubParseRestrictType [Length,R]"});
  EXPECT_FALSE(valid);
  // Atomic types are asked with 1 (a Real is atomic); the literal constants are never asked.
  EXPECT_NE(std::find(restriction_->asked.begin(), restriction_->asked.end(), "type Real 1"), restriction_->asked.end());
  EXPECT_EQ(std::find(restriction_->asked.begin(), restriction_->asked.end(), "type Integer 1"),
            restriction_->asked.end());
}

TEST_F(Restriction, ABodyThatDoesNotParseGivesItsParseErrorsOnly) {
  restriction_->signatures = {"sqrt"};
  bool valid = true;
  const std::vector<std::string> errors = Validate(Formula("() : #Real", "0"), "sqrt(2) +", valid);
  EXPECT_FALSE(valid);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(errors.empty());
  for (const std::string& e : errors) EXPECT_EQ(e.find("Restrict"), std::string::npos) << e;
  // Not even FillChecks was called, which shows that the restriction comes into play only after a
  // successful parse.
  EXPECT_TRUE(restriction_->asked.empty());
}

TEST_F(Restriction, ANewSignatureTextIsStoredWithTheNextBody) {
  ZOTIJubExpression_var formula = Formula("(x : #In #Real) : #Real", "x");
  std::unique_ptr<ZOTJubParser> parser(ZOTJubParser::Create(formula, ZOTIJubExpressionRestriction_var(restriction_.get())));
  // SetSignature is reached through the derived class. The pointer is only a view of the object
  // that parser owns.
  auto* checker = dynamic_cast<ZOTJubParserExpression*>(parser.get());
  ASSERT_NE(checker, nullptr);
  checker->SetSignature("(x : #In #Real) : #Real");   // the current text: nothing changes
  EXPECT_TRUE(parser->Validate("x * 2", nullptr));
  EXPECT_EQ(formula->SignatureAsString(), Text("(x : #In #Real) : #Real"));
  checker->SetSignature("(x : #In #Real, y : #In #Real) : #Real");
  // The old signature has no y, so this body can parse only if the new one is already used here.
  // Success then stores the signature and the body together.
  EXPECT_TRUE(parser->Validate("x * y", nullptr));
  EXPECT_EQ(formula->SignatureAsString(), Text("(x : #In #Real, y : #In #Real) : #Real"));
  EXPECT_EQ(formula->Body(), Text("x * y"));
  // Stored once: the next body keeps the expression's own text.
  EXPECT_TRUE(parser->Validate("y", nullptr));
  EXPECT_EQ(formula->SignatureAsString(), Text("(x : #In #Real, y : #In #Real) : #Real"));
}

TEST_F(Restriction, ACheckerWithoutExpressionIsInvalid) {
  std::unique_ptr<ZOTJubParser> parser(ZOTJubParser::Create(nullptr, ZOTIJubExpressionRestriction_var(restriction_.get())));
  EXPECT_FALSE(parser->IsValid());
  EXPECT_FALSE(parser->Validate("1", nullptr));
  EXPECT_EQ(parser->BeginningList(), nullptr);
  // Update gives it one.
  ZOTJubParser::Update(parser.get(), Formula("() : #Real", "1"), nullptr);
  EXPECT_TRUE(parser->IsValid());
  EXPECT_EQ(parser->Body(), Text("1"));
  EXPECT_TRUE(parser->Validate("2", nullptr));   // no restriction: nothing is checked
  // A null parser must be accepted; the test passes this step simply by returning from it.
  ZOTJubParser::Update(nullptr, nullptr, nullptr);
}

TEST_F(Restriction, TheParseTraceShowsEachRefusal) {
  restriction_->signatures = {"sqrt"};
  ZOTJubExprFactory::Current().ParseTrace(ZOTJub::True);
  ZOTJubOstrStream trace;
  // The output stream is global and now points to a local object. The redirect has to be undone
  // before trace goes out of scope, and the trace switch is put back too.
  ZOTJubOStream::out.Redirect(&trace);
  bool valid = true;
  Validate(Formula("() : #Real", "0"), "sqrt(4)", valid);
  ZOTJubOStream::out.Redirect(nullptr);
  ZOTJubExprFactory::Current().ParseTrace(ZOTJub::False);
  // The match is exact, including the two blanks before the line feed; on failure the whole trace
  // is printed.
  EXPECT_NE(trace.bytes().find("> Parse Restriction ERROR  \n"), std::string::npos) << trace.bytes();
}

}  // namespace
