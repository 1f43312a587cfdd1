// The Regex objects and their functions, in programs and through their evaluation functions.
#include "BuiltinTestSupport.h"

#include "ZOTIJubObjectAttributes.h"
#include "ZOTWibRegexFunctions.h"
#include "ZOTWibRegexInstance.h"

using namespace zotlib;

namespace {

// Exercises compiled regular expressions in two ways: by calling the evaluation functions directly
// on parameters, and by running small programs that use them as methods. Compiled makes the Regex
// parameter and On hands it to a function, returning a result that stays unset if nothing was
// written. A match or search leaves its groups in the Regex object, where the group functions read
// them, so the order of calls on one parameter matters. Errors are looked at both when raised and
// when kept by a silencing scope.
class RegexFunctions : public BuiltinTest {
protected:
  static ZOTIJubType_var RegexType() {
    ZOTIType_var type;
    ZOTGlobalFunctions::GetTypeDictionary()->FindType("Regex", type);
    return ZOTIJubType_var(type);
  }
  // The parameter holding Regex(pattern); unset when the pattern was refused.
  static ZOTIJubParm_var Compiled(const char* pattern, const ZOTJubEvalContext* context = nullptr) {
    ZOTIJubParm_var regex = Factory()->CreateParm(RegexType(), "re");
    ZOTListValZOTBaseUnknown_var args = Args({Text(pattern)});
    ZOTJubEvalContextSimple fresh;
    // The local context only stands in when the caller gave none; it lives until the call is over.
    CreateRegexMethod(&args, regex, context ? context : &fresh);
    return regex;
  }
  static ZOTIJubParm_var On(BuiltinEvaluationFunction fn, const ZOTIJubParm_var& regex,
                            std::initializer_list<ZOTIJubParm_var> more, const ZOTJubTypeConstant& type,
                            const ZOTJubEvalContext* context = nullptr) {
    // The Regex goes first, as the object the method is called on; the method's own arguments
    // follow in order.
    ZOTListValZOTBaseUnknown_var args = Args({regex});
    for (const ZOTIJubParm_var& p : more) args.Append(ZOTBaseUnknown_var(p));
    ZOTIJubParm_var result = Unset(type);
    ZOTJubEvalContextSimple fresh;
    fn(&args, result, context ? context : &fresh);
    return result;
  }
  // The body of a program over a Regex variable re made from pattern.
  static std::string Program(const char* pattern, const std::string& body) {
    // The pattern is pasted between quotes without escaping, so it must not contain a quote
    // itself. The body starts on the third line and leaves its answer in r.
    return std::string("let re (Regex)\nre = Regex(\"") + pattern + "\")\n" + body;
  }
};

TEST_F(RegexFunctions, MatchSearchAndGroups) {
  ZOTIJubParm_var re = Compiled("a(b)c");
  ASSERT_EQ(re->IsSet(), ZOTJub::True);
  EXPECT_EQ(On(GroupCountRegexMethod, re, {}, ZOTParmDictionary::IntegerType)->Value()->AsInteger(), 0);   // no match yet
  EXPECT_EQ(On(MatchRegexMethod, re, {Text("abc")}, ZOTParmDictionary::BooleanType)->Value()->AsBoolean(), ZOTJub::True);
  // The whole match counts as group 0, so one pair of parentheses gives 2: "abc" and "b".
  EXPECT_EQ(On(GroupCountRegexMethod, re, {}, ZOTParmDictionary::IntegerType)->Value()->AsInteger(), 2);
  EXPECT_EQ(On(GroupRegexMethod, re, {Int(0)}, ZOTParmDictionary::StringType)->Value()->AsString(), ZOTUnicodeString("abc"));
  EXPECT_EQ(On(GroupRegexMethod, re, {Int(1)}, ZOTParmDictionary::StringType)->Value()->AsString(), ZOTUnicodeString("b"));
  // Match must cover the whole text, while Search accepts a hit anywhere in it: "xabcx" fails the
  // first and passes the second.
  EXPECT_EQ(On(MatchRegexMethod, re, {Text("xabcx")}, ZOTParmDictionary::BooleanType)->Value()->AsBoolean(), ZOTJub::False);
  EXPECT_EQ(On(SearchRegexMethod, re, {Text("xabcx")}, ZOTParmDictionary::BooleanType)->Value()->AsBoolean(), ZOTJub::True);

  // Through programs: r.Search on a Regex is the regex function, s.Search on a text the String method.
  EXPECT_TRUE(BooleanValue("Regex(\"a(b)c\").Match(\"abc\")"));
  EXPECT_EQ(TextOfBody(Program("a(b)c", "if re.Search(\"xabcx\") {\nr = re.Group(1)\n}")), "b");
  // The String method gives a position counted from 0, or -1 when the text is not found; the Regex
  // method of the same name gives a Boolean.
  EXPECT_EQ(IntegerValue("\"s\".Search(\"c\")"), -1);
  EXPECT_EQ(IntegerValue("\"abc\".Search(\"c\")"), 2);
  // In UTF-8 é takes two bytes. The match holds only if + repeats the whole character and not just
  // its last byte.
  EXPECT_TRUE(BooleanValue("Regex(\"é+\").Match(\"ééé\")"));
}

TEST_F(RegexFunctions, GroupsOutOfRange) {
  ZOTIJubParm_var re = Compiled("a(b)c");
  On(MatchRegexMethod, re, {Text("abc")}, ZOTParmDictionary::BooleanType);
  // Two groups exist, 0 and 1, so -1 and 2 are the nearest indices outside on either side.
  for (int index : {-1, 2}) {
    ZOTListValZOTBaseUnknown_var args = Args({re, Int(index)});
    // Given a value beforehand, so that a write by the refused call would be noticed.
    ZOTIJubParm_var result = Text("kept");
    ZOTJubEvalContextSimple context;
    try {
      GroupRegexMethod(&args, result, &context);
      // Reached only if nothing was thrown. The error is caught by hand here because its
      // parameters, the index and the group count, are checked as well as its key.
      ADD_FAILURE() << index;
    } catch (const ZOTErrorException& e) {
      EXPECT_EQ(e.Error()->GetKey().str(), "IndexGroupCaptureError");
      EXPECT_EQ(e.Error()->GetParameters(),
                (std::vector<ZOTUnicodeString>{ZOTUnicodeString::BuildFromNum(index), ZOTUnicodeString("2")}));
    }
    // Kept by a silencing scope: no group read out of range.
    EXPECT_EQ(KeptKey([&] { GroupRegexMethod(&args, result, &context); }), "IndexGroupCaptureError");
    EXPECT_EQ(result->Value()->AsString(), ZOTUnicodeString("kept"));
  }
  EXPECT_EQ(RaisedByProgram(Program("a(b)c", "r = re.Group(0)")), "IndexGroupCaptureError");   // before any match
}

TEST_F(RegexFunctions, RefusedPatternsAndLimits) {
  ZOTJubEvalContextSimple context;
  EXPECT_EQ(RaisedKey([&] { Compiled("a(b", &context); }), "PatternRegexError");
  ZOTIJubParm_var refused;
  EXPECT_EQ(KeptKey([&] { refused = Compiled("a(b", &context); }), "PatternRegexError");
  EXPECT_EQ(refused->IsSet(), ZOTJub::False);   // no object after a failed compile
  EXPECT_EQ(RaisedByProgram(Program("a(b", "r = \"x\"")), "PatternRegexError");

  // The nested repeats can split 40 letters a in 2^39 ways, and the final "!" makes each of them
  // fail at $. A matcher that tries them in turn needs a limit to come back at all.
  ZOTIJubParm_var re = Compiled("(a+)+$");
  const ZOTIJubParm_var text = Text((std::string(40, 'a') + "!").c_str());
  ZOTIJubParm_var found;
  EXPECT_EQ(KeptKey([&] { found = On(SearchRegexMethod, re, {text}, ZOTParmDictionary::BooleanType, &context); }),
            "RegexMatchLimit");
  EXPECT_EQ(found->IsSet(), ZOTJub::False);   // neither true nor false
  EXPECT_EQ(RaisedKey([&] { On(MatchRegexMethod, re, {text}, ZOTParmDictionary::BooleanType, &context); }),
            "RegexMatchLimit");
}

TEST_F(RegexFunctions, Replace) {
  ZOTIJubParm_var re = Compiled("(o)");
  auto replace = [&](const char* by, const char* in, int count) {
    return On(ReplaceRegexMethod, re, {Text(by), Text(in), Int(count)}, ZOTParmDictionary::StringType)
        ->Value()->AsString().ConvertToUTF8();
  };
  EXPECT_EQ(replace("0", "foo boo", 0), "f00 b00");
  // A count of zero or below replaces every hit; a positive one stops after that many, so 2
  // changes "foo boo" to "f00 boo".
  EXPECT_EQ(replace("0", "foo boo", -3), "f00 b00");
  EXPECT_EQ(replace("0", "foo boo", 2), "f00 boo");
  // $1 and ${1} both insert group 1, here "o", and $$ inserts a single dollar sign; the unmatched
  // "x" stays in front.
  EXPECT_EQ(replace("[$1${1}$$]", "xo", 0), "x[oo$]");
  // The pattern has no group 5, and a reference to it inserts nothing instead of raising an error.
  EXPECT_EQ(replace("[$5]", "o", 0), "[]");
  ZOTJubEvalContextSimple context;
  // An unclosed brace in the replacement raises the same key as a pattern that does not compile.
  EXPECT_EQ(RaisedKey([&] { On(ReplaceRegexMethod, re, {Text("${1"), Text("o"), Int(0)}, ZOTParmDictionary::StringType, &context); }),
            "PatternRegexError");
  // The run "bb" is one hit and gives one dash, not two.
  EXPECT_EQ(TextValue("Regex(\"b+\").Replace(\"-\", \"abbcbd\", 0)"), "a-c-d");
}

TEST_F(RegexFunctions, TheObject) {
  ZOTIJubParm_var re = Compiled("x");
  ZOTWibRegexInstance* regex = RegexInstanceFromArgument(re);
  ASSERT_NE(regex, nullptr);
  ZOTBaseUnknown_var object = re->Value()->AsObject();
  ZOTIAlias_var alias(object);
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->GetAlias(), ZOTUnicodeString("Function"));
  // Setting the alias changes the logical name only; reading the alias goes on giving "Function".
  alias->SetAlias("MyRegex");
  EXPECT_EQ(alias->GetAlias(), ZOTUnicodeString("Function"));
  EXPECT_EQ(regex->GetLogicalName(), ZOTUnicodeString("MyRegex"));
  ZOTIInstance_var instance(object);
  ASSERT_TRUE(instance);
  ASSERT_TRUE(instance->Type());
  EXPECT_EQ(ZOTIJubType_var(instance->Type())->Name(), ZOTUnicodeString("Regex"));
  EXPECT_EQ(instance->GetValue("anything").IsNull(), true);
  // Arguments that are no Regex object: nothing is done.
  EXPECT_EQ(RegexInstanceFromArgument(Text("x")), nullptr);
  EXPECT_EQ(RegexInstanceFromArgument(nullptr), nullptr);
  EXPECT_EQ(On(MatchRegexMethod, Text("x"), {Text("x")}, ZOTParmDictionary::BooleanType)->IsSet(), ZOTJub::False);
  // GroupCount takes nothing but the Regex: with one argument too many the result stays unset,
  // although re is a proper Regex object.
  EXPECT_EQ(On(GroupCountRegexMethod, re, {Int(1)}, ZOTParmDictionary::IntegerType)->IsSet(), ZOTJub::False);
}

}  // namespace
