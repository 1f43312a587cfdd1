// The declared entries of the preference and setting repositories: reads by kind, writes, the
// listing with its first-call flag, and the process table of preference groups.
#include "ZOTSysPreference.h"
#include "ZOTSysSetting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The listing as "name:type" texts, from a first call on.
std::vector<std::string> Listing(ZOTSysDeclaredEntries& entries) {
  // first is 1 for the opening call only, which puts the listing back at its start; each later
  // call moves on by one. The loop ends on a failure or when more comes back 0, and a name and
  // type filled in by that last call are not added.
  std::vector<std::string> out;
  ZOTUnicodeString name, type;
  int more = 0;
  for (int first = 1; SUCCEEDED(entries.NextAttribute(name, type, more, first)) && more; first = 0)
    out.push_back(name.ConvertToUTF8() + ":" + type.ConvertToUTF8());
  return out;
}

TEST(DeclaredEntries, AReadOfAnotherKindReadsNothing) {
  ZOTSysDeclaredEntries entries;
  // The kind of an entry comes from the C++ type of the value, not from the declared type name.
  // This one is called short but holds a 32-bit integer, so only the 32-bit read finds it.
  ASSERT_TRUE(entries.Declare("Count", "short", std::int32_t(5)));
  std::int32_t i = 0;
  std::int16_t s = -1;
  double d = -1;
  ZOTUnicodeString t("kept");
  EXPECT_EQ(entries.Read("Count", &i), 1);
  EXPECT_EQ(i, 5);
  // There is no conversion between kinds, not even to a narrower integer. A read that answers 0
  // leaves its target alone, which the values set beforehand make visible.
  EXPECT_EQ(entries.Read("Count", &s), 0);
  EXPECT_EQ(entries.Read("Count", &d), 0);
  EXPECT_EQ(entries.Read("Count", &t), 0);
  EXPECT_EQ(s, -1);
  EXPECT_EQ(d, -1);
  EXPECT_EQ(t, ZOTUnicodeString("kept"));
  EXPECT_EQ(entries.Read("Missing", &i), 0);
  EXPECT_EQ(entries.Read(nullptr, &i), 0);
  // The entry exists and the kind matches, but there is nowhere to put the value, so the read
  // answers 0.
  EXPECT_EQ(entries.Read("Count", static_cast<std::int32_t*>(nullptr)), 0);
}

TEST(DeclaredEntries, AWriteReplacesTheKindAndKeepsTheDeclaredType) {
  ZOTSysDeclaredEntries entries;
  entries.Declare("Ratio", "int", std::int32_t(3));
  // The stored value becomes a double, so the 32-bit read below finds nothing any more, while the
  // listing still shows the declared type int.
  EXPECT_EQ(entries.Write("Ratio", 2.5), 1);
  double d = 0;
  std::int32_t i = 0;
  EXPECT_EQ(entries.Read("Ratio", &d), 1);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(entries.Read("Ratio", &i), 0);
  // A new entry is declared with the written kind's type name.
  EXPECT_EQ(entries.Write("Flag", std::int16_t(1)), 1);
  EXPECT_EQ(entries.Write("Label", ZOTUnicodeString("x")), 1);
  // Write and Declare both refuse an empty name, and neither call leaves an entry in the listing
  // below.
  EXPECT_EQ(entries.Write("", std::int32_t(1)), 0);
  EXPECT_FALSE(entries.Declare("", "int", std::int32_t(1)));
  EXPECT_EQ(Listing(entries), (std::vector<std::string>{"Ratio:int", "Flag:short", "Label:ZOTUnicodeString"}));
}

TEST(DeclaredEntries, TheListingRestartsWithItsFirstCallFlag) {
  ZOTSysDeclaredEntries entries;
  ZOTUnicodeString name, type;
  int more = 1;
  // An empty set is a success with more at 0, not an error. more starts at 1 so that the call has
  // to clear it.
  EXPECT_EQ(entries.NextAttribute(name, type, more, 1), S_OK);
  EXPECT_EQ(more, 0);
  entries.Declare("B", "double", 1.0);
  entries.Declare("A", "other", ZOTUnicodeString("a"));
  entries.Declare("B", "int", std::int32_t(2));   // declared again: same place, new type
  EXPECT_EQ(Listing(entries), (std::vector<std::string>{"B:int", "A:other"}));
  ASSERT_EQ(entries.NextAttribute(name, type, more, 1), S_OK);
  // A second opening call must give B again; had it moved on, it would give A.
  ASSERT_EQ(entries.NextAttribute(name, type, more, 1), S_OK);
  EXPECT_EQ(name, ZOTUnicodeString("B"));   // the first call starts again
  ASSERT_EQ(entries.NextAttribute(name, type, more, 0), S_OK);
  EXPECT_EQ(name, ZOTUnicodeString("A"));
  // Going past the last entry also succeeds, and only more tells that the listing is over.
  ASSERT_EQ(entries.NextAttribute(name, type, more, 0), S_OK);
  EXPECT_EQ(more, 0);
}

TEST(DeclaredEntries, PreferenceGroupsExistOnceTheHostMakesThem) {
  // The groups live in a table shared by the whole process, so one created earlier would spoil the
  // null expected next.
  ZOTSysPreferenceRepository::ResetAllForTests();
  // Looking a group up does not create it, so callers have to expect null until
  // CreatePreferenceRepository has run for that name.
  EXPECT_EQ(ZOTSysPreferenceRepository::GetPreferenceRepository("Units"), nullptr);
  EXPECT_EQ(ZOTSysPreferenceRepository::CreatePreferenceRepository(""), nullptr);
  ZOTSysPreferenceRepository* units = ZOTSysPreferenceRepository::CreatePreferenceRepository("Units");
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(ZOTSysPreferenceRepository::GetPreferenceRepository("Units"), units);
  // Creating a group again answers the existing one, so pointers already held stay valid and its
  // entries are kept.
  EXPECT_EQ(ZOTSysPreferenceRepository::CreatePreferenceRepository("Units"), units);
  EXPECT_EQ(units->GetName(), ZOTUnicodeString("Units"));
  EXPECT_EQ(units->WritePreference("Decimals", std::int32_t(3)), 1);
  std::int32_t decimals = 0;
  EXPECT_EQ(ZOTSysPreferenceRepository::GetPreferenceRepository("Units")->ReadPreference("Decimals", &decimals), 1);
  EXPECT_EQ(decimals, 3);
  ZOTSysPreferenceRepository::ResetAllForTests();
  EXPECT_EQ(ZOTSysPreferenceRepository::GetPreferenceRepository("Units"), nullptr);
}

TEST(DeclaredEntries, ASettingRepositoryKeepsThemBesideItsAttributes) {
  ZOTSysSettingRepository::ResetAllForTests();
  // Unlike a preference group, a setting repository is there on the first request, without a
  // separate creation.
  ZOTSysSettingRepository* display = ZOTSysSettingRepository::GetRepository("Display");
  display->DeclareAttr("Zoom", "double", 1.5);
  double zoom = 0;
  EXPECT_EQ(display->ReadAttr("Zoom", &zoom), 1);
  EXPECT_EQ(zoom, 1.5);
  EXPECT_EQ(display->WriteAttr("Zoom", 2.0), 1);
  EXPECT_EQ(display->ReadAttr("Zoom", &zoom), 1);
  EXPECT_EQ(zoom, 2.0);
  // Declared entries and attributes are kept apart: Zoom can be read and written through ReadAttr
  // and WriteAttr, yet HasAttribute does not know it.
  EXPECT_FALSE(display->HasAttribute("Zoom"));
  ZOTUnicodeString name, type;
  int more = 0;
  ASSERT_EQ(display->NextAttribute(name, type, more, 1), S_OK);
  EXPECT_EQ(more, 1);
  EXPECT_EQ(type, ZOTUnicodeString("double"));
  // Keeps the Display repository and its Zoom entry from reaching later tests in the same process.
  ZOTSysSettingRepository::ResetAllForTests();
}

}  // namespace
