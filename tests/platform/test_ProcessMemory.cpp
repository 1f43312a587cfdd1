// The process's private bytes: read from the kernel's status of the process, or from a provider.
#include "ZOTProcessMemory.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessMemory, PrivateBytesAreAnonymousResidentPlusSwapped) {
  const char* status =
      "Name:\tzotkl\nVmRSS:\t  9000 kB\nRssAnon:\t    5000 kB\nRssFile:\t  4000 kB\nVmSwap:\t      24 kB\n";
  EXPECT_EQ(ZOTPrivateBytesFromStatus(status), (5000u + 24u) * 1024u);
  EXPECT_EQ(ZOTPrivateBytesFromStatus("RssAnon:\t7 kB\n"), 7u * 1024u);          // no swap line
  EXPECT_EQ(ZOTPrivateBytesFromStatus("XRssAnon:\t7 kB\nVmSwap: 1 kB"), 1024u);   // names at line starts only
  EXPECT_EQ(ZOTPrivateBytesFromStatus("RssAnon: lots\n"), 0u);
  EXPECT_EQ(ZOTPrivateBytesFromStatus(""), 0u);
}

TEST(ProcessMemory, AProviderReplacesTheSystemsCounters) {
  ZOTSetProcessMemoryProvider([] { return std::uint64_t{5000}; });
  EXPECT_EQ(ZOTGetProcessPrivateBytes(), 5000u);
  ZOTSetProcessMemoryProvider({});
  // This process has anonymous memory of its own.
  EXPECT_GT(ZOTGetProcessPrivateBytes(), 0u);
}

}  // namespace
