// Message and resource catalogs: embedded catalogs, the search path, parameters, the file format.
#include "ZOTMsgCatalog.h"
#include "ZOTNlsTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// BoundError takes the index and the upper bound; the lower bound 1 belongs to the text itself.
TEST(Catalogs, EmbeddedCatalogWithParameters) {
  EXPECT_EQ(ZOTGetNlsString("ZOTSysBaseMessages", "BoundError", {"0", "3"}), "Index 0 out of bounds 1 to 3");
  ZOTMsgCatalog cat;
  // The result is no HRESULT: 0 means failure and any other number success.
  ASSERT_NE(cat.LoadMsgCatalog("ZOTSysBaseMessages"), 0);
  // GetCatalogMsg gives the raw text with its marker still in it. Only BuildMessage replaces the
  // marker.
  EXPECT_EQ(cat.GetCatalogMsg("NullHandle"), "Use of a null handle of interface /P1");
  EXPECT_EQ(cat.BuildMessage("NullHandle", {"ZOTIJubParm"}), "Use of a null handle of interface ZOTIJubParm");
  EXPECT_EQ(ZOTMsgCatalog::BuildMessage("ZOTSysBaseMessages", "NoSuchKey", {}, "default"), "default");
}

// Lookups never report an error: an unknown catalog, an unknown key and null names all give an
// empty text, so a caller that needs to know must load the catalog and test for 0.
TEST(Catalogs, MissingCatalogOrKeyGivesEmptyText) {
  EXPECT_TRUE(ZOTGetNlsString("ZOTNoSuchCatalog", "BoundError", {"1"}).IsEmpty());
  EXPECT_TRUE(ZOTGetNlsString("ZOTSysBaseMessages", "NoSuchKey").IsEmpty());
  EXPECT_TRUE(ZOTGetNlsString(nullptr, nullptr).IsEmpty());
  ZOTMsgCatalog cat;
  EXPECT_EQ(cat.LoadMsgCatalog("ZOTNoSuchCatalog"), 0);
  EXPECT_TRUE(cat.GetCatalogMsg("x").IsEmpty());
  EXPECT_EQ(cat.LoadMsgCatalog("../ZOTSysBaseMessages"), 0);   // names are not paths
}

// Markers put in, and the number of parameters a text takes (its highest marker).
TEST(Catalogs, ParameterMarkers) {
  // Markers count from 1, so /P0 is plain text. All digits after /P are read together, which makes
  // /P10 the tenth parameter and not the first followed by a 0. The count given for a huge number
  // stops at 100000.
  const struct { const char* text; std::vector<ZOTUnicodeString> params; const char* expected; int taken; } cases[] = {
      {"a /P1 b /P2", {"x", "y"}, "a x b y", 2},
      {"/P2/P1", {"x", "y"}, "yx", 2},
      {"a /P1 b /P2", {"x"}, "a x b /P2", 2},   // too few parameters: the marker stays
      {"/P1", {}, "/P1", 1},
      {"/P0 /P /Px", {"x"}, "/P0 /P /Px", 0},
      {"/P10", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten", 10},
      {"/P1/P1", {"é"}, "éé", 1},
      {"/P3 only", {"a", "b", "c"}, "c only", 3},
      {"no marker", {"x"}, "no marker", 0},
      {"ends with /", {}, "ends with /", 0},
      {"ends with /P", {}, "ends with /P", 0},
      {"/P99999999999999", {"x"}, "/P99999999999999", 100000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZOTMsg::BuildMessage(c.text, c.params), c.expected) << c.text;
    // The count depends on the text alone, so it stays 2 even when only one parameter is supplied.
    EXPECT_EQ(ZOTMsg::GetNbParameters(c.text), c.taken) << c.text;
  }
}

// One faulty line costs only itself: the parser drops it, counts it and goes on with the next. The
// sample also has a byte order mark, a CRLF line end and a missing semicolon, all of which are
// accepted.
TEST(Catalogs, FileFormatIsReadRobustly) {
  ZOTNlsTable t = ZOTParseNls(
      "\xEF\xBB\xBF// header comment\n"
      "\n"
      "Plain = \"text with /P1\";\n"
      "  Spaced\t=\t\"tabs\" ; // trailing comment\r\n"
      "Escaped = \"say \\\"hi\\\" \\\\ done\";\n"
      "Controls = \"a\\nb\\tc\";\n"
      "QuoteLast = \"q\\\"\";\n"
      "BackslashLast = \"abc\\\n"
      "NoSemicolon = \"ok\"\n"
      "Unclosed = \"never ends;\n"
      "= \"no key\";\n"
      "NoQuotes = bare;\n"
      "Trailing = \"x\"; junk\n"
      "Plain = \"second wins\";\n"
      "Utf8 = \"€ ü\";");
  // When a key appears twice, the later line replaces the earlier one.
  EXPECT_EQ(t.texts.at("Plain"), "second wins");
  EXPECT_EQ(t.texts.at("Spaced"), "tabs");
  EXPECT_EQ(t.texts.at("Escaped"), "say \"hi\" \\ done");
  EXPECT_EQ(t.texts.at("Controls"), "a\nb\tc");
  EXPECT_EQ(t.texts.at("QuoteLast"), "q\"");
  // The final backslash escapes nothing and no closing quote follows, so the entry is dropped
  // rather than joined with the next line.
  EXPECT_EQ(t.texts.count("BackslashLast"), 0u);
  EXPECT_EQ(t.texts.at("NoSemicolon"), "ok");
  EXPECT_EQ(t.texts.at("Utf8"), "€ ü");
  EXPECT_EQ(t.texts.count("Unclosed"), 0u);
  EXPECT_EQ(t.texts.count("NoQuotes"), 0u);
  EXPECT_EQ(t.texts.count("Trailing"), 0u);
  // The five are BackslashLast, Unclosed, the line without a key, NoQuotes and Trailing. Blank
  // lines and comments are not counted.
  EXPECT_EQ(t.skippedLines, 5);
  EXPECT_TRUE(ZOTParseNls("").texts.empty());
}

// Writes two catalogs to a temporary directory: one under a name of its own and one under the name
// of an embedded catalog, to show which of the two wins.
class SearchPath : public ::testing::Test {
protected:
  void SetUp() override {
    // The process number keeps test runs that go on at the same time out of each other's
    // directory.
    dir_ = std::filesystem::temp_directory_path() / ("zot_catalogs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // The unnamed stream is destroyed at the end of the statement, which closes the file before a
    // test reads it.
    std::ofstream(dir_ / "ZOTUserCatalog.nls") << "Greeting = \"Hello /P1\";\n";
    std::ofstream(dir_ / "ZOTSysBaseMessages.nls") << "BoundError = \"overridden\";\n";
  }
  void TearDown() override {
    // The search path is shared by the process, so it is cleared before the directory it names
    // disappears.
    ZOTMsgCatalog::SetSearchPath("");
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(SearchPath, UserCatalogFromTheSearchPath) {
  // Asked before the path is set. The same question succeeds two lines later, so a failed lookup
  // must not be remembered.
  EXPECT_TRUE(ZOTGetNlsString("ZOTUserCatalog", "Greeting", {"you"}).IsEmpty());
  // Directories are separated by semicolons, and one that doesn't exist is passed over.
  ZOTMsgCatalog::SetSearchPath(ZOTUnicodeString("/nonexistent;") + ZOTUnicodeString(dir_.string()));
  EXPECT_EQ(ZOTGetNlsString("ZOTUserCatalog", "Greeting", {"you"}), "Hello you");
  // The embedded catalog wins over a file of the same name.
  EXPECT_EQ(ZOTGetNlsString("ZOTSysBaseMessages", "BoundError", {"1", "2"}), "Index 1 out of bounds 1 to 2");
  ZOTRscCatalog rsc;
  ASSERT_NE(rsc.LoadRscCatalog("ZOTUserCatalog"), 0);
  EXPECT_TRUE(rsc.HasResource("Greeting"));
  // Without parameters the marker stays in the text.
  EXPECT_EQ(rsc.BuildResource("Greeting"), "Hello /P1");
  EXPECT_TRUE(rsc.BuildResource("Missing").IsEmpty());
  ZOTMsgCatalog::SetSearchPath("");
  // Once the path is cleared the catalog is gone, although it was read successfully before.
  EXPECT_TRUE(ZOTGetNlsString("ZOTUserCatalog", "Greeting").IsEmpty());
}

}  // namespace
