// The text files of programs: open modes, writing, reading raw lines and lines cut by a format,
// closing.
#include "BuiltinTestSupport.h"

#include "ZOTGoxErrorInstance.h"
#include "ZOTTextFileInstance.h"
#include "ZOTWibTextFileFunctions.h"

#include "ZOTIList.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace zotlib;

namespace {

// Each test works on real files in a folder of its own, made before the test and removed after it.
// The helpers call the built-in functions directly, with an argument list, a result parameter and
// a context. Open gives the parameter that carries the file, and Read, ReadLine, Write and Close
// take that parameter as their first argument. Contents goes round the functions under test and
// looks at the bytes on disk.
class TextFiles : public BuiltinTest {
protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Tests of one process share the name, which works because TearDown removes the folder each
    // time.
    folder_ = std::filesystem::path(::testing::TempDir()) / ("zotkl_text_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    BuiltinTest::TearDown();
  }
  std::string PathOf(const char* name) const { return (folder_ / name).string(); }
  // Binary mode keeps "\r\n" as written, which the line end tests depend on. The temporary stream
  // is closed at the end of its statement, so the file is complete before its path is returned.
  std::string WriteFile(const char* name, const std::string& bytes) const {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
    return PathOf(name);
  }
  // A file that can't be opened gives the same empty string as an empty file, so use this only
  // where the file's existence is not in question.
  std::string Contents(const char* name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // OpenTextFile into result (a new TextFile parameter unless given).
  ZOTIJubParm_var Open(const std::string& path, const char* mode, ZOTIJubParm_var result = nullptr) {
    // A caller that passes its own result reuses the parameter with whatever it held before, which
    // is how a failed open after a successful one is tested.
    if (!result) result = Unset(TextFileType());
    ZOTListValZOTBaseUnknown_var args = Args({Text(path.c_str()), Text(mode)});
    ZOTJubEvalContextSimple context;
    OpenTextFileMethod(&args, result, &context);
    return result;
  }
  static ZOTJubTypeConstant TextFileType() { return ZOTParmDictionary::FeatureType; }
  static ZOTTextFileInstance* FileOf(const ZOTIJubParm_var& parm) { return OpenTextFileFromArgument(parm); }
  // Read with a format over items; the result text, or "(unset)".
  static std::string Read(const ZOTIJubParm_var& file, const char* format, std::initializer_list<ZOTIJubParm_var> items) {
    // SetItem with index 0 adds at the end, so the first item given meets the first # of the
    // format. The list holds the caller's own parameters, and tests look at those afterwards for
    // the values read.
    const ZOTIList_var list = Factory()->CreateList("items");
    for (const ZOTIJubParm_var& item : items) list->SetItem(0, ZOTBaseUnknown_var(item));
    return ReadCall({file, Text(format), ZOTIJubParm_var(list)});
  }
  // Without a format the line comes back without its line end, while a read with a format returns
  // the lines it consumed with "\n" after them.
  static std::string ReadLine(const ZOTIJubParm_var& file) { return ReadCall({file}); }
  static std::string ReadCall(std::initializer_list<ZOTIJubParm_var> arguments) {
    const ZOTIJubParm_var result = Call(ReadTextFileMethod, arguments, ZOTParmDictionary::StringType);
    // The marker keeps a result that was never set apart from one set to an empty text.
    return result->IsSet() ? result->Value()->AsString().ConvertToUTF8() : "(unset)";
  }
  static void Write(const ZOTIJubParm_var& file, const char* format, std::initializer_list<ZOTIJubParm_var> items) {
    const ZOTIList_var list = Factory()->CreateList("items");
    for (const ZOTIJubParm_var& item : items) list->SetItem(0, ZOTBaseUnknown_var(item));
    Call(WriteTextFileMethod, {file, Text(format), ZOTIJubParm_var(list)}, ZOTParmDictionary::VoidType);
  }
  static void Close(const ZOTIJubParm_var& file) { Call(CloseTextFileMethod, {file}, ZOTParmDictionary::VoidType); }

  std::filesystem::path folder_;
};

// The accepted modes are r, w or a, then at most one b and one + in either order, then an x that
// only w may take and that must come last. So "w+bx" opens, while "wxb", "rbb" and "a+x" are
// refused.
TEST_F(TextFiles, OnlyTheModesOfCOpenAFile) {
  const std::string existing = WriteFile("there.txt", "x\n");
  const struct {
    const char* mode;
    bool opens;
  } modes[] = {{"r", true},    {"rb", true},  {"r+", true},  {"rb+", true}, {"r+b", true}, {"w", true},
               {"wx", true},   {"w+bx", true}, {"a", true},   {"ab+", true}, {"rw", false}, {"r,ccs=UTF-16", false},
               {"", false},    {"x", false},  {"rx", false}, {"wxb", false}, {"r++", false}, {"rbb", false},
               {"R", false},   {"r ", false}, {"a+x", false}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    // The existing file for the reading modes, a new one for the others (x refuses an existing file).
    const bool reads = m.mode[0] == 'r' || m.mode[0] == 'R' || m.mode[0] == '\0' || m.mode[0] == 'x';
    // The loop variable is a reference into the table, so the subtraction gives the row's index:
    // "w" is row 5 and gets new_5. Separate names matter because "wx" would fail on a file that an
    // earlier row had made.
    const std::string path = reads ? existing : PathOf((std::string("new_") + std::to_string(&m - modes)).c_str());
    const ZOTIJubParm_var file = Open(path, m.mode);
    EXPECT_EQ(FileOf(file) != nullptr, m.opens);
    if (!m.opens) {
      EXPECT_FALSE(file->IsSet());
      // Only refused modes that start with w or a reach this check, here "wxb" and "a+x". The
      // others were given the existing file, so its presence would say nothing.
      if (!reads) {
        EXPECT_FALSE(std::filesystem::exists(path)) << "a refused mode creates nothing";
      }
    }
  }
  // The same rule asked of the mode check itself: x may follow the +, but nothing may follow the
  // x.
  EXPECT_TRUE(ZOTWibIsTextFileMode("w+x"));
  EXPECT_FALSE(ZOTWibIsTextFileMode("wbx+"));
}

TEST_F(TextFiles, AFailedOpenLeavesNoFileInTheResult) {
  // As in a loop over paths: the previous pass's file must not come back.
  const ZOTIJubParm_var result = Open(WriteFile("one.txt", "1\n"), "r");
  // The result has to hold a file first, otherwise the checks after the failed open would pass
  // without proving anything.
  ASSERT_TRUE(FileOf(result));
  Open(PathOf("missing.txt"), "r", result);
  EXPECT_FALSE(result->IsSet());
  EXPECT_FALSE(FileOf(result));
  // The same through a program's loop.
  WriteFile("a.txt", "A\n");
  // The program counts the passes in which f is set. The first pass opens a.txt and makes the
  // count 1; if the second pass left that file in f, the count would end at 2.
  ZOTIJubParm_var opened = Unset(ZOTParmDictionary::IntegerType);
  RunProgram("(folder : #In #String, opened : #Out #Integer) : #Void",
             "let f(TextFile)\nlet names(List)\nlet i = 1\nnames = List(\"a.txt\", \"missing.txt\")\nopened = 0\n"
             "for i = 1 while i <= 2 {\nf = OpenTextFile(folder + \"/\" + names->GetItem(i), \"r\")\n"
             "if IsSet(f) { opened = opened + 1 }\n}",
             {Text(folder_.string().c_str()), opened});
  EXPECT_EQ(opened->Value()->AsInteger(), 1);
}

// The bar in a format writes a line end and # takes the next item, so "v=#|" with 7 gives "v=7\n".
// Items beyond the last # are appended as they are: "a # b" gives "a x b", followed directly by
// "left over".
TEST_F(TextFiles, WriteFormatsItsTextAndAddsNoLineEnd) {
  const ZOTIJubParm_var file = Open(PathOf("out.txt"), "w");
  Write(file, "v=#|", {Int(7)});
  Write(file, "a # b", {Text("x"), Text("left over")});
  Write(file, "end", {});
  // The file is closed before its bytes are compared, so text still held in a buffer has reached
  // the disk.
  Close(file);
  EXPECT_EQ(Contents("out.txt"), "v=7\na x bleft overend");
}

TEST_F(TextFiles, CloseClosesOnce) {
  const ZOTIJubParm_var file = Open(WriteFile("c.txt", "line\n"), "r");
  ZOTTextFileInstance* instance = FileOf(file);
  ASSERT_TRUE(instance);
  // This second handle keeps the instance alive whatever happens to the parameter, so its state
  // can still be asked after the close.
  const ZOTVar<ZOTTextFileInstance> held(instance);
  Close(file);
  EXPECT_TRUE(held->IsClosed());
  EXPECT_FALSE(held->Close()) << "nothing is closed the second time";
  // Closing, reading and writing through the parameter stay harmless calls once the file is
  // closed: none of them raises an error, and the bytes on disk stay as they were.
  Close(file);
  EXPECT_EQ(ReadLine(file), "");
  Write(file, "ignored", {});
  EXPECT_EQ(Contents("c.txt"), "line\n");
}   // the instance goes with its last handle, closing nothing more

TEST_F(TextFiles, ReadTakesOneLineAtATime) {
  // The three lines end in three ways, with CR LF, with LF and with the end of the file, and none
  // of these endings shows in the text returned.
  const ZOTIJubParm_var file = Open(WriteFile("lines.txt", "first\r\nsecond\nlast"), "r");
  EXPECT_EQ(ReadLine(file), "first");
  EXPECT_EQ(ReadLine(file), "second");
  EXPECT_EQ(ReadLine(file), "last");
  EXPECT_EQ(ReadLine(file), "");   // the end of the file

  // A long line comes in pieces of the buffer's size.
  const ZOTIJubParm_var lengthy = Open(WriteFile("long.txt", std::string(10000, 'x') + "\nnext\n"), "r");
  // A single read returns at most 4055 characters. The 10000 are therefore split into 4055 + 4055
  // + 1890, and the last piece also consumes the line end, so the next read starts at "next".
  EXPECT_EQ(ReadLine(lengthy).size(), 4055u);
  EXPECT_EQ(ReadLine(lengthy).size(), 4055u);
  EXPECT_EQ(ReadLine(lengthy).size(), 1890u);
  EXPECT_EQ(ReadLine(lengthy), "next");
}

TEST_F(TextFiles, ReadCutsLinesByTheirFormat) {
  const ZOTIJubParm_var x = Real(0), y = Real(0);
  const ZOTIJubParm_var file = Open(WriteFile("xy.txt", "x=1.5\ny=2\n"), "r");
  // Each part of the format between bars is matched against one line. "x=" is skipped and # takes
  // "1.5", then the second line is cut by "y=#" in the same way.
  EXPECT_EQ(Read(file, "x=#|y=#", {x, y}), "x=1.5\ny=2\n");
  EXPECT_DOUBLE_EQ(x->Value()->AsReal(), 1.5);
  EXPECT_DOUBLE_EQ(y->Value()->AsReal(), 2.0);

  // The value before a literal, then the rest of the line; a CR LF file reads as an LF one.
  const ZOTIJubParm_var a = Int(0), b = Int(0);
  // The literal ", b " ends the first value, so it is "3" and the second is "4". The CR is missing
  // from the returned text as well as from the values.
  EXPECT_EQ(Read(Open(WriteFile("ab.txt", "a 3, b 4\r\n"), "r"), "a #, b #", {a, b}), "a 3, b 4\n");
  EXPECT_EQ(a->Value()->AsInteger(), 3);
  EXPECT_EQ(b->Value()->AsInteger(), 4);

  // A String takes the text without the line end; numbers are read whole ("12abc" is no number).
  const ZOTIJubParm_var name = Text("?"), count = Int(5), ratio = Real(5);
  // The second line is cut at the space into "12abc" and "2.5e1". Both numbers start at 5, so the
  // 0 in count shows that unreadable text overwrites a number and doesn't leave it alone.
  EXPECT_EQ(Read(Open(WriteFile("n.txt", "name=Bob\n12abc 2.5e1\n"), "r"), "name=#|# #", {name, count, ratio}),
            "name=Bob\n12abc 2.5e1\n");
  EXPECT_EQ(name->Value()->AsString(), "Bob");
  EXPECT_EQ(count->Value()->AsInteger(), 0);
  EXPECT_DOUBLE_EQ(ratio->Value()->AsReal(), 25.0);
}

TEST_F(TextFiles, BooleansTakeExactlyTrueOrFalse) {
  // The starting values are chosen to show what was written: last and off must change, while upper
  // would turn true if the comparison ignored case.
  const ZOTIJubParm_var upper = Bool(false), last = Bool(false), off = Bool(true);
  EXPECT_EQ(Read(Open(WriteFile("b.txt", "TRUE,true\nfalse\n"), "r"), "#,#|#", {upper, last, off}), "TRUE,true\nfalse\n");
  EXPECT_FALSE(upper->Value()->AsBoolean()) << "'TRUE' keeps the value";
  EXPECT_TRUE(last->Value()->AsBoolean()) << "'true' at the line's end";
  EXPECT_FALSE(off->Value()->AsBoolean());
}

TEST_F(TextFiles, TheEndOfTheFileStopsTheReading) {
  const ZOTIJubParm_var x = Real(0), y = Real(9);
  // The first line is cut and stored before the second is found missing. The result then doesn't
  // hand back the consumed line, although x already has its 1.5.
  EXPECT_EQ(Read(Open(WriteFile("one.txt", "x=1.5\n"), "r"), "x=#|y=#", {x, y}), "");
  EXPECT_DOUBLE_EQ(x->Value()->AsReal(), 1.5) << "values read so far are kept";
  EXPECT_DOUBLE_EQ(y->Value()->AsReal(), 9.0);
  // An item that is not a parameter stops it too; an empty list reads nothing.
  const ZOTIList_var items = Factory()->CreateList("items");
  // An error object serves as an item that can go into a list but is not a parameter a value could
  // be stored in.
  items->SetItem(0, ZOTBaseUnknown_var(ZOTMakeNew<ZOTGoxErrorInstance>("", "", 0, "Error", "").get()));
  const ZOTIJubParm_var file = Open(WriteFile("two.txt", "1\n2\n"), "r");
  EXPECT_EQ(Read(file, "#", {}), "");
  EXPECT_EQ(ReadCall({file, Text("#"), ZOTIJubParm_var(items)}), "");
}

// The cutting of lines, whatever they come from.
TEST(LineFormats, ValuesByItemNumber) {
  const struct {
    const char* format;
    // The lines are handed out one per request, and running out of them plays the end of the file.
    std::vector<std::string> lines;
    // Item numbers count the # signs of the whole format from 1, including those whose value was
    // never found. In "a=#;b=#|c=#" the missing ";" drops items 1 and 2, and the next line still
    // reports item 3.
    std::vector<std::pair<int, std::string>> values;
    // False when the format asks for more lines than there are. Values cut before that point have
    // been reported all the same, as "#|#" over a single line shows.
    bool complete;
  } cases[] = {
      {"x=#|y=#", {"x=1.5\n", "y=2\n"}, {{1, "1.5"}, {2, "2"}}, true},
      {"a #, b #", {"a 3, b 4\n"}, {{1, "3"}, {2, "4"}}, true},
      // A literal not found skips the rest of its line; the numbers go on over the format.
      {"a=#;b=#|c=#", {"a=1,b=2\n", "c=3\n"}, {{3, "3"}}, true},
      {"a=#,b=#;|c=#", {"a=1,b=2\n", "c=3\n"}, {{1, "1"}, {3, "3"}}, true},
      {"k:#,#|#", {"nothing here\n", "last\n"}, {{3, "last"}}, true},
      // An empty literal between values: the first takes the whole rest.
      {"##", {"ab\n"}, {{1, "ab"}, {2, ""}}, true},
      {"#", {"\n"}, {{1, ""}}, true},
      {"|#", {"skipped\n", "taken"}, {{1, "taken"}}, true},
      {"#|#", {"only\n"}, {{1, "only"}}, false},
      {"", {"any\n"}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    std::size_t next = 0;
    std::vector<std::pair<int, std::string>> values;
    // A starting text that no row expects, so a call that completes without filling it in is
    // noticed.
    std::string collected = "(none)";
    const bool complete = ZOTWibReadByFormat(
        c.format,
        [&](std::string& line) {
          if (next >= c.lines.size()) return false;
          line = c.lines[next++];
          return true;
        },
        [&](int item, const std::string& value) {
          values.emplace_back(item, value);
          return true;
        },
        collected);
    EXPECT_EQ(complete, c.complete);
    EXPECT_EQ(values, c.values);
    // The collected text is compared only for a complete reading; what it holds after an early end
    // is not fixed here.
    if (complete) {
      std::string all;
      for (const std::string& line : c.lines) all += line;
      EXPECT_EQ(collected, all);
    }
  }
}

TEST_F(TextFiles, AProgramWritesAndReadsItsFile) {
  // The values make a round trip: 1.5 and 2 are written as two lines, read back into the list's
  // items and summed to 3.5. The program closes the file after writing, before it opens it again
  // for reading.
  ZOTIJubParm_var line = Unset(ZOTParmDictionary::StringType), total = Unset(ZOTParmDictionary::RealType);
  RunProgram("(path : #In #String, line : #Out #String, total : #Out #Real) : #Void",
             "let f(TextFile)\nlet values(List)\nlet a(Real)\nlet b(Real)\n"
             "f = OpenTextFile(path, \"w\")\nf->Write(\"a=#|b=#|\", List(1.5, 2))\nf->Close()\n"
             "f = OpenTextFile(path, \"r\")\nvalues = List(a, b)\nline = f->Read(\"a=#|b=#\", values)\nf->Close()\n"
             "a = values->GetItem(1)\nb = values->GetItem(2)\ntotal = a + b",
             {Text(PathOf("round.txt").c_str()), line, total});
  EXPECT_EQ(Contents("round.txt"), "a=1.5\nb=2\n");
  EXPECT_EQ(line->IsSet() ? line->Value()->AsString().ConvertToUTF8() : "(unset)", "a=1.5\nb=2\n");
  EXPECT_DOUBLE_EQ(total->IsSet() ? total->Value()->AsReal() : -1, 3.5);
}

}  // namespace
