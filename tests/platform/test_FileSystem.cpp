// Folders and paths of the file system, time spans, and the platform's last error.
#include "ZOTEnv.h"
#include "ZOTError.h"
#include "ZOTFileSystem.h"
#include "ZOTSAX.h"
#include "ZOTTime.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Exercises the file-system calls on real files, then checks time-span formatting and the last
// error left by the SAX reader. Each fixture test works in its own folder under the system's
// temporary one, named by process id and test name so that parallel runs do not meet, and deleted
// afterwards. Paths are handed over with backslashes through Windows(), while std::filesystem
// prepares the same places natively. The environment provider and the last error outlive a single
// call, so the tests set and clear them in a fixed order.
class FileSystem : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("zotkl_files_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root);
  }
  void TearDown() override {
    // The provider is set through a free function and would outlast the test, so a later test
    // could still read this one's KPATH.
    ZOTSetEnvProvider({});
    fs::remove_all(root);
  }
  // The path as texts write it, with backslashes.
  std::string Windows(const fs::path& p) const {
    std::string s = p.string();
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  }
  fs::path root;
};

// A folder already there is made again without failure (the knowledge folders' tree is made
// over what exists); a file of that name is no folder.
TEST_F(FileSystem, AFolderThatIsThereIsNoFailure) {
  const std::string folder = Windows(root / "made");
  EXPECT_EQ(_ZOTCreateDirectory(folder.c_str()), 0);
  EXPECT_EQ(_ZOTCreateDirectory(folder.c_str()), 0);
  // The temporary stream closes at the end of the statement, so the file exists before the next
  // call meets it.
  std::ofstream(root / "file") << "x";
  EXPECT_EQ(_ZOTCreateDirectory(Windows(root / "file").c_str()), -1);
}

TEST_F(FileSystem, PathsAreJoinedAndResolved) {
  ZOTUnicodeString path;
  EXPECT_EQ(ZOTMakePath("D:\\A", "workbench", path), S_OK);
  EXPECT_EQ(path, "D:\\A\\workbench");
  // A folder that already ends in a backslash gets no second one, and an empty folder below yields
  // the bare name without a leading separator.
  EXPECT_EQ(ZOTMakePath("D:\\A\\", "b", path), S_OK);
  EXPECT_EQ(path, "D:\\A\\b");
  EXPECT_EQ(ZOTMakePath("", "b", path), S_OK);
  EXPECT_EQ(path, "b");
  EXPECT_EQ(ZOTMakePath("D:\\A", "", path), E_FAIL);

  // The preset text shows that a failed call leaves the output as it was.
  ZOTUnicodeString resolved = "kept";
  EXPECT_EQ(ZOTGetRealPath("", resolved), E_FAIL);
  EXPECT_EQ(resolved, "kept");
  // A path that cannot be resolved comes back as given with S_FALSE. That is still a success code,
  // so a caller that needs an existing path has to compare with S_OK.
  EXPECT_EQ(ZOTGetRealPath("C:\\K", resolved), S_FALSE);
  EXPECT_EQ(resolved, "C:\\K");
  EXPECT_EQ(ZOTGetRealPath(Windows(root / "." / ""), resolved), S_OK);
  EXPECT_EQ(resolved, fs::canonical(root).string());
}

TEST_F(FileSystem, FindPathTakesTheFirstFolderThatHoldsTheFile) {
  for (const char* f : {"a", "b", "c"}) fs::create_directories(root / f / "scripts");
  std::ofstream(root / "b" / "scripts" / "R.ZOTRule") << "b";
  std::ofstream(root / "c" / "scripts" / "R.ZOTRule") << "c";
  // The list holds an empty entry in the middle and one at the end; both have to be passed over.
  // Folder a has a scripts folder but no rule file, so the search goes on to b and never reaches
  // c.
  const std::string value = Windows(root / "a") + ";;" + Windows(root / "b") + ";" + Windows(root / "c") + ";";
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"KPATH", value}}));
  ZOTUnicodeString found;
  ASSERT_EQ(ZOTFindPath("KPATH", "scripts\\R.ZOTRule", found), S_OK);
  // The result is the entry as written in the variable plus the relative name, backslashes
  // included, not a resolved path.
  EXPECT_EQ(found, Windows(root / "b") + "\\scripts\\R.ZOTRule");
  EXPECT_EQ(ZOTFindPath("KPATH", "scripts\\None.ZOTRule", found), E_FAIL);
  // The variable is read at each call.
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"KPATH", Windows(root / "c")}}));
  ASSERT_EQ(ZOTFindPath("KPATH", "scripts\\R.ZOTRule", found), S_OK);
  EXPECT_EQ(found, Windows(root / "c") + "\\scripts\\R.ZOTRule");
  EXPECT_EQ(ZOTFindPath("UNSET", "scripts\\R.ZOTRule", found), E_FAIL);
}

TEST_F(FileSystem, ListingsComeInTheOrderOfTheNames) {
  // Order is by character code, so "A.ZOTRuleExit" precedes "a.ZOTRule", and the folder "sub" is
  // listed among the files.
  for (const char* name : {"b.ZOTRuleExit", "A.ZOTRuleExit", "a.ZOTRule", "c"}) std::ofstream(root / name) << "";
  fs::create_directories(root / "sub");
  ZOTDirectory* directory = nullptr;
  ASSERT_EQ(ZOTOpenDirectory(Windows(root), &directory), S_OK);
  std::vector<std::string> names;
  ZOTUnicodeString name;
  while (ZOTReadDirectory(directory, name) == S_OK) names.push_back(name.ConvertToUTF8());
  // Reading past the end keeps answering S_FALSE, unlike the E_FAIL for a null directory below.
  EXPECT_EQ(ZOTReadDirectory(directory, name), S_FALSE);
  EXPECT_EQ(ZOTCloseDirectory(directory), S_OK);
  EXPECT_EQ(names, (std::vector<std::string>{"A.ZOTRuleExit", "a.ZOTRule", "b.ZOTRuleExit", "c", "sub"}));
  EXPECT_EQ(ZOTOpenDirectory(Windows(root / "none"), &directory), E_FAIL);
  // The variable still held the closed directory; a failed open overwrites it with null.
  EXPECT_EQ(directory, nullptr);
  EXPECT_EQ(ZOTReadDirectory(nullptr, name), E_FAIL);
}

TEST(TimeSpan, FormatsHoursMinutesAndSeconds) {
  // With %D the days are taken out first: 2 * 86400 + 5 gives "2" and then 00:00:05. An unknown
  // code such as %x stays as written. A negative span carries one sign in front, so -61 is
  // "-01:01".
  struct {
    long long seconds;
    const char* format;
    const char* text;
  } cases[] = {
      {0, "[Elapsed time = %H::%M::%S]", "[Elapsed time = 00::00::00]"},
      {3723, "%H::%M::%S", "01::02::03"},
      {2 * 86400 + 5, "%D %H:%M:%S %% %x", "2 00:00:05 % %x"},
      {-61, "%M:%S", "-01:01"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZOTTimeSpan(c.seconds).ConvertToString(c.format), c.text) << c.format;
  EXPECT_EQ((ZOTTime(100) - ZOTTime(40)).GetTotalSeconds(), 60);
}

// A failed parse leaves its reason as the platform's last error: the reader's message for a
// text that is not well-formed, where it stopped for a refused element.
TEST(LastError, TheSAXReaderLeavesTheReasonOfAFailedParse) {
  class Refuser : public ZOTISAXContentHandler {
  public:
    HRESULT StartDocument() override { return S_OK; }
    HRESULT EndDocument() override { return S_OK; }
    HRESULT StartElement(const ZOTUnicodeString&, const ZOTUnicodeString& name, const ZOTUnicodeString&,
                         const ZOTISAXAttributes_var&) override {
      return name == "bad" ? E_FAIL : S_OK;
    }
    HRESULT EndElement(const ZOTUnicodeString&, const ZOTUnicodeString&, const ZOTUnicodeString&) override { return S_OK; }
    HRESULT Characters(const ZOTUnicodeString&) override { return S_OK; }
  };
  ZOTIXMLSAX2Factory_var factory;
  ASSERT_EQ(CreateZOTIXMLSAX2Factory(factory, CLSID_XML4C_SAX), S_OK);
  ZOTISAXXMLReader_var reader;
  factory->CreateXMLReader(reader);
  auto parse = [&](const std::string& text) {
    ZOTISAXInputSource_var source;
    factory->CreateInputSource(text.data(), text.size(), "t.xml", source);
    return reader->Parse(source);
  };
  // An error left by an earlier test would make the null check after the good parse fail.
  ZOTError::ZOTCleanLastError();
  EXPECT_EQ(parse("<a/>"), S_OK);
  EXPECT_EQ(ZOTError::ZOTGetLastError(), nullptr);

  EXPECT_EQ(parse("<a>\n<b></a>"), E_FAIL);
  ASSERT_NE(ZOTError::ZOTGetLastError(), nullptr);
  EXPECT_EQ(ZOTError::ZOTGetLastError()->GetKey(), "XMLParseError");
  // The second parameter is the line: the mismatched end tag stands after the first line break,
  // hence "2".
  EXPECT_EQ(ZOTError::ZOTGetLastError()->GetParameters().at(1), "2");
  EXPECT_FALSE(ZOTError::ZOTGetLastError()->GetParameters().at(0).IsEmpty());

  const ZOTVar<Refuser> refuser = ZOTMakeNew<Refuser>();
  reader->SetContentHandler(ZOTISAXContentHandler_var(refuser.get()));
  EXPECT_EQ(parse("<a>\n\n<bad/></a>"), E_FAIL);
  ASSERT_NE(ZOTError::ZOTGetLastError(), nullptr);
  EXPECT_EQ(ZOTError::ZOTGetLastError()->GetCatalog(), "ZOTSysBaseMessages");
  EXPECT_EQ(ZOTError::ZOTGetLastError()->GetKey(), "XMLParseStopped");
  // Here the line is the first parameter, not the second; two line breaks precede the refused
  // element, hence "3".
  EXPECT_EQ(ZOTError::ZOTGetLastError()->GetParameters().at(0), "3");
  // Cleaned so that the error found after the empty text can only come from that parse.
  ZOTError::ZOTCleanLastError();
  EXPECT_EQ(ZOTError::ZOTGetLastError(), nullptr);
  EXPECT_EQ(parse(""), E_FAIL);
  EXPECT_NE(ZOTError::ZOTGetLastError(), nullptr);
  ZOTError::ZOTCleanLastError();
}

}  // namespace
