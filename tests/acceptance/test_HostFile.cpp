// Reading FILE: what is refused (missing, not a regular file, too large, binary, not UTF-8)
// and what is read.
#include "ZOTKlFile.h"

#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using HostFile = HostTestFiles;

// The temporary folder itself serves as the path that exists but is no regular file. The explicit
// length 7 keeps the NUL byte and the x after it, which a plain literal would lose. A lone 0xE9
// begins a UTF-8 sequence that never continues.
TEST_F(HostFile, RefusalsSayWhy) {
  const std::string big = File("big", "");
  std::filesystem::resize_file(big, ZOTKlMaxFileBytes + 1);   // sparse: cheap to make
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {::testing::TempDir() + "zotkl_hostfile_missing", "No such file"},
      {::testing::TempDir(), "not a regular file"},
      {"", "no file name"},
      {big, "larger than"},
      {File("nul", std::string("#Prog\0x", 7)), "binary file"},
      {File("latin1", "caf\xe9"), "not a UTF-8 text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The text starts with old contents so that the test can see a refusal clear it.
    std::string text = "stale", error;
    EXPECT_FALSE(ZOTKlReadTextFile(c.path, text, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(text, "");
  }
}

// Line ends are not converted: the carriage returns and the two-byte character come back byte for
// byte.
TEST_F(HostFile, ATextIsReadWhole) {
  std::string text, error;
  const std::string content = "P (x : #Out #Real) : #Void {\r\nx = 1\r\n}\n\xc3\xa9";
  ASSERT_TRUE(ZOTKlReadTextFile(File("ok", content), text, error)) << error;
  EXPECT_EQ(text, content);
  // An empty file is a success, and the contents of the previous read must be gone.
  ASSERT_TRUE(ZOTKlReadTextFile(File("empty", ""), text, error)) << error;
  EXPECT_EQ(text, "");
  const std::string limit = File("limit", "");
  // A file of exactly the limit passes the size check and is refused for its NUL bytes instead, so
  // the limit itself is still allowed.
  std::filesystem::resize_file(limit, ZOTKlMaxFileBytes);   // exactly the limit, but all NUL
  EXPECT_FALSE(ZOTKlReadTextFile(limit, text, error));
  EXPECT_NE(error.find("binary"), std::string::npos) << error;
}

}  // namespace
