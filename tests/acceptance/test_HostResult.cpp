// The renderings of a result: the JSON shapes of each command, the plain text, the exit
// statuses, and the values of engine parameters as printed.
#include "ZOTKlResult.h"

#include "ZOTIJubParmFactory.h"
#include "ZOTParmDictionary.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace {

using json = nlohmann::json;

// Checks how engine parameters and command results turn into JSON, plain text and exit statuses.
// Parameters made by the volatile factory pass through ZOTKlValueOf into a ZOTKlValue, which is
// compared as JSON on its own or put into a ZOTKlResult filled by hand. The command and the ok
// flag of that result, with its value, outputs, text or error, then determine what ZOTKlToJson,
// ZOTKlPrint and ZOTKlExitStatus give. No program is parsed or run, so a failing test points at
// the conversion or the rendering.
ZOTIJubParmFactory_var Parms() { return ZOTParmDictionary::GetVolatileFactory(); }

TEST(HostResult, ValuesOfEachKind) {
  ZOTIJubMagnitude_var length;
  // The magnitude is reached through its unit and handed to CreateDimension below; the ASSERT ends
  // the test before a null one gets there.
  ZOTParmDictionary::GetParmDictionary()->FindUnit("mm", &length);
  ASSERT_TRUE(length);
  // "number" keeps the stored value while "text" is scaled to the unit: 0.012 is shown as 12mm. An
  // unset parameter keeps its type, has an empty text and "set": false, and carries no value
  // member.
  const struct {
    ZOTIJubParm_var parm;
    json expected;
  } cases[] = {
      {Parms()->CreateReal("r", 2.5), {{"type", "Real"}, {"text", "2.5"}, {"number", 2.5}}},
      {Parms()->CreateInteger("i", 4), {{"type", "Integer"}, {"text", "4"}, {"number", 4}}},
      {Parms()->CreateBoolean("b", ZOTJub::True), {{"type", "Boolean"}, {"text", "true"}, {"bool", true}}},
      {Parms()->CreateString("s", "hi"), {{"type", "String"}, {"text", "hi"}, {"string", "hi"}}},
      {Parms()->CreateDimension(length, "l", 0.012), {{"type", "Length"}, {"text", "12mm"}, {"number", 0.012}}},
      {Parms()->CreateParm(ZOTParmDictionary::RealType, "u"), {{"type", "Real"}, {"text", ""}, {"set", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.dump());
    ZOTKlValue v = ZOTKlValueOf(c.parm);
    // A name would add a "name" member that the expected objects lack; an empty one is left out of
    // the JSON.
    v.name.clear();
    EXPECT_EQ(ZOTKlToJson(v), c.expected);
  }
  // An Integer's number is written as an integer.
  ZOTKlValue i = ZOTKlValueOf(Parms()->CreateInteger("i", -7));
  // Compares the dumped text because json equality takes -7 and -7.0 as equal, so it would not
  // notice a number written as a real. The members come out in alphabetical order, which is how
  // nlohmann::json keeps them.
  EXPECT_EQ(ZOTKlToJson(i).dump(), R"({"name":"i","number":-7,"text":"-7","type":"Integer"})");
}

TEST(HostResult, ANumberJsonCannotHoldIsLeftToTheText) {
  // JSON has no notation for infinity, so "number" has to be absent rather than null.
  ZOTKlValue v = ZOTKlValueOf(Parms()->CreateReal("r", std::numeric_limits<double>::infinity()));
  const json j = ZOTKlToJson(v);
  EXPECT_FALSE(j.contains("number"));
  EXPECT_FALSE(j["text"].get<std::string>().empty());
}

TEST(HostResult, ShapesOfEachCommandAndOfAFailure) {
  ZOTKlResult eval;
  eval.command = ZOTKlResult::Eval;
  eval.ok = true;
  eval.value = ZOTKlValueOf(Parms()->CreateReal("", 2.5));
  EXPECT_EQ(ZOTKlToJson(eval), json::parse(R"({"ok":true,"value":{"type":"Real","text":"2.5","number":2.5}})"));

  ZOTKlResult run;
  run.command = ZOTKlResult::Run;
  run.ok = true;
  run.outputs.push_back(ZOTKlValueOf(Parms()->CreateInteger("x", 4)));
  EXPECT_EQ(ZOTKlToJson(run),
            json::parse(R"({"ok":true,"outputs":[{"name":"x","type":"Integer","text":"4","number":4}]})"));
  run.outputs.clear();
  // A run without outputs still writes an empty array, so a reader can count on the member being
  // there.
  EXPECT_EQ(ZOTKlToJson(run), json::parse(R"({"ok":true,"outputs":[]})"));

  ZOTKlResult parse;
  parse.command = ZOTKlResult::Parse;
  parse.ok = true;
  parse.text = "x * 2";
  EXPECT_EQ(ZOTKlToJson(parse), json::parse(R"({"ok":true,"text":"x * 2"})"));

  ZOTKlResult failed;
  failed.command = ZOTKlResult::Parse;
  // The two empty trailing members leave no trace in the expected JSON.
  failed.error = {ZOTKlError::Parse, "ZOTWibParseErrors", "ZOTJubBadKindOfArg5", {"*", "A", "B"}, 3, "no", {}, {}};
  EXPECT_EQ(ZOTKlToJson(failed), json::parse(R"({"ok":false,"error":{"kind":"parse","catalog":"ZOTWibParseErrors",
            "key":"ZOTJubBadKindOfArg5","parameters":["*","A","B"],"line":3,"message":"no"}})"));
}

TEST(HostResult, ExitStatusesAndPlainText) {
  const struct {
    bool ok;
    ZOTKlError::Kind kind;
    int line;
    int status;
    const char* kindText;
    const char* err;
  } cases[] = {
      {true, ZOTKlError::Host, 0, 0, "host", ""},
      {false, ZOTKlError::Parse, 3, 1, "parse", "error: line 3: boom\n"},
      {false, ZOTKlError::Evaluation, 7, 2, "evaluation", "error: line 7: boom\n"},
      {false, ZOTKlError::Host, 0, 3, "host", "error: boom\n"},
      {false, ZOTKlError::Usage, 0, 64, "usage", "error: boom\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    ZOTKlResult r;
    r.command = ZOTKlResult::Eval;
    r.ok = c.ok;
    r.error.kind = c.kind;
    r.error.line = c.line;
    r.error.message = "boom";
    // Every row gets both a value and the message "boom", so the ok flag alone has to choose
    // between them: 42 on out when it is true, the error on err when it is false.
    r.value = ZOTKlValue{"", "", "42", ""};
    EXPECT_EQ(ZOTKlExitStatus(r), c.status);
    EXPECT_STREQ(ZOTKlKindText(c.kind), c.kindText);
    std::ostringstream out, err;
    ZOTKlPrint(r, out, err);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(out.str(), c.ok ? "42\n" : "");
  }
}

TEST(HostResult, RunOutputsOnePerLine) {
  ZOTKlResult run;
  run.command = ZOTKlResult::Run;
  run.ok = true;
  run.outputs.push_back(ZOTKlValueOf(Parms()->CreateInteger("x", 4)));
  run.outputs.push_back(ZOTKlValueOf(Parms()->CreateString("t", "a b")));
  // The plain text marks an unset output as (unset), whereas its JSON text is empty.
  run.outputs.push_back(ZOTKlValueOf(Parms()->CreateParm(ZOTParmDictionary::RealType, "u")));
  std::ostringstream out, err;
  ZOTKlPrint(run, out, err);
  EXPECT_EQ(out.str(), "x = 4\nt = a b\nu = (unset)\n");
  EXPECT_EQ(err.str(), "");
}

}  // namespace
