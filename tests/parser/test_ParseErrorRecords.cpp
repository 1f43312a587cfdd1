// What a caller of the term factory gets back from a failed parse: the record keeps the catalog,
// the key and the parameters of its message beside the text and the line, and the lines stay
// those of the text after a string literal that spans lines.
#include "EngineParseTestSupport.h"

#include "ZOTJubParseErrors.h"
#include "ZOTJubTermFactory.h"
#include "ZOTMsgCatalog.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Text = ZOTUnicodeString;
using Params = std::vector<ZOTUnicodeString>;

class ParseErrorRecords : public EngineParseTest {
protected:
  // The record of a program text that does not parse (null when it parses).
  std::unique_ptr<ZOTJubParseError> ParseProgram(const std::string& text) {
    ZOTIJubTerm_var term;
    std::unique_ptr<ZOTJubParseError> error(ZOTJubTermFactory::myFactory().ParseRule(Text(text), term));
    if (error) {
      EXPECT_FALSE(term);
    }
    return error;
  }
};

struct RecordCase {
  const char* label;
  const char* body;   // of a program P (x : #InOut #Real) : #Void
  const char* catalog;
  const char* key;
  Params params;
  int line;
};

TEST_F(ParseErrorRecords, RecordKeepsCatalogKeyAndParameters) {
  const RecordCase cases[] = {
      // The grammar's syntax error, with the token it met.
      {"SyntaxError", "x = 1\nx = x + )", ZOTWibParseErrorsCatalog, "ZOTJubSyntaxError", {")"}, 2},
      // Errors whose text is the raiser's own: keyed by their class, the text as parameter.
      {"Undeclared", "x = 1\nx = y", ZOTWibParseErrorsCatalog, "ZOTJubNonExistingVariable", {"y"}, 2},
      {"OpenString", "x = 1\nlet s = \"abc", ZOTWibParseErrorsCatalog, "ZOTJubStringNotFinished", {"abc\n}"}, 1},
      // Errors made from a catalog key of their class.
      {"UnknownType", "let v(NoSuchType) = 1", ZOTWibParseErrorsCatalog, "ZOTJubNonExistingType", {"NoSuchType"}, 1},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::unique_ptr<ZOTJubParseError> error = ParseProgram(std::string("P (x : #InOut #Real) : #Void {\n") + c.body + "\n}");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCatalog(), ZOTString(c.catalog));
    EXPECT_EQ(error->GetKey(), ZOTString(c.key));
    EXPECT_EQ(error->GetParameters(), c.params);
    EXPECT_EQ(error->GetLine(), c.line + 1);   // the program's header is line 1
    EXPECT_FALSE(error->GetMessage().IsEmpty());
  }
}

// A copy of an error's record, or a record made from an error or a key, keeps all three.
TEST_F(ParseErrorRecords, RecordsMadeOutsideTheParseKeepTheirOrigin) {
  ZOTJubParseException_var e = ZOTJubParseException_var::Adopt(new ZOTJubNonExistingType("T", 4, 0));
  std::unique_ptr<ZOTJubParseError> copy(e->GetParseError()->Clone());
  std::unique_ptr<ZOTJubParseError> fromError(ZOTJubParseError::FromError(*e, 9));
  for (const ZOTJubParseError* record : {copy.get(), fromError.get()}) {
    EXPECT_EQ(record->GetCatalog(), ZOTString(ZOTWibParseErrorsCatalog));
    EXPECT_EQ(record->GetKey(), ZOTString("ZOTJubNonExistingType"));
    EXPECT_EQ(record->GetParameters(), Params{"T"});
    EXPECT_EQ(record->GetMessage(), e->GetMessage());
  }
  EXPECT_EQ(fromError->GetLine(), 9);

  std::unique_ptr<ZOTJubParseError> fromKey(
      ZOTJubParseError::FromCatalog(ZOTWibParseErrorsCatalog, "InvalidLibName", {"Lib"}, 3));
  EXPECT_EQ(fromKey->GetKey(), ZOTString("InvalidLibName"));
  EXPECT_EQ(fromKey->GetParameters(), Params{"Lib"});
  EXPECT_EQ(fromKey->GetMessage(), ZOTGetNlsString(ZOTWibParseErrorsCatalog, "InvalidLibName", {"Lib"}));
  EXPECT_EQ(fromKey->GetLine(), 3);
}

// The catalog, key and parameters of a class-keyed error give its text back.
TEST_F(ParseErrorRecords, ClassKeyedTextsRebuildFromTheCatalog) {
  ZOTJubParseException_var e = ZOTJubParseException_var::Adopt(new ZOTJubNonExistingUnit("furlong", 2));
  EXPECT_EQ(ZOTGetNlsString(e->GetCatalog(), e->GetKey(), e->GetParameters()), e->GetMessage());
  ZOTJubParseException_var detected = ZOTJubParseException_var::Adopt(new ZOTJubSubParsingDetected());
  EXPECT_EQ(detected->GetKey(), ZOTString("ZOTJubSubParsingDetected"));
  EXPECT_TRUE(detected->GetParseError()->GetParameters().empty());
}

// A literal over several lines leaves the lines after it where they are in the text.
TEST_F(ParseErrorRecords, LinesAfterAMultiLineLiteralStayRight) {
  struct LineCase {
    const char* label;
    const char* body;
    int line;
  } cases[] = {
      {"DoubleQuoted", "let s = \"one\ntwo\nthree\"\nx = y", 4},
      {"SingleQuoted", "let s = 'one\ntwo'\nx = y", 3},
      {"EscapedLineFeed", "let s = \"one\\\ntwo\"\nx = y", 3},
      {"TwoLiterals", "let s = \"a\nb\"\nlet t = \"c\nd\"\n\nx = y", 6},
      {"SyntaxAfterLiteral", "let s = \"a\nb\"\nx = x + )", 3},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::unique_ptr<ZOTJubParseError> error = ParseProgram(std::string("P (x : #InOut #Real) : #Void {\n") + c.body + "\n}");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetLine(), c.line + 1);
  }
}

}  // namespace
