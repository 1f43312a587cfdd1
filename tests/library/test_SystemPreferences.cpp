// System preferences and settings: the objects of RetrieveSystemPreference and
// RetrieveSystemSetting read and write the entries of their group's repository.
#include "BuiltinTestSupport.h"

#include "ZOTJubPreferenceInstance.h"
#include "ZOTWibSettingFunctions.h"

#include "ZOTIDynamicAttributes.h"
#include "ZOTIJubObjectAttributes.h"

#include <cstdint>

using namespace zotlib;

namespace {

// Checks that preference and setting objects read and write the entries of their group's
// repository by the same rules. A typical test declares entries directly in a repository, builds
// an instance over the group name, and compares what the instance gives with what was declared or
// is now stored. The repositories are reached through static functions and outlive a test, so the
// fixture resets them on both sides of each one. The last tests go through the retrieving
// functions themselves, first from programs and then by direct calls with wrong argument counts.
class SystemPreferences : public BuiltinTest {
protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    ResetRepositories();
  }
  void TearDown() override {
    ResetRepositories();
    BuiltinTest::TearDown();
  }
  // Both kinds are reset together because tests reuse the group "Units" and its entry names. The
  // write test, for example, leaves "Decimals" at 6, while others start from a declared 3.
  static void ResetRepositories() {
    ZOTSysPreferenceRepository::ResetAllForTests();
    ZOTSysSettingRepository::ResetAllForTests();
  }
  // The group "Units" of both kinds, with the same declared entries.
  static void DeclareBoth(const char* name, const char* typeName, const ZOTSysEntryValue& value) {
    // A preference group has to be created before it can be fetched: GetPreferenceRepository gives
    // null for an unknown name. The setting side needs no such step here.
    ZOTSysPreferenceRepository::CreatePreferenceRepository("Units")->DeclarePreference(name, typeName, value);
    ZOTSysSettingRepository::GetRepository("Units")->DeclareAttr(name, typeName, value);
  }
  // The objects of the group, as ZOTIInstance.
  static ZOTIInstance_var Preference(const char* group) {
    return ZOTIInstance_var(static_cast<ZOTBaseUnknown*>(ZOTMakeNew<ZOTJubPreferenceInstance>(group).get()));
  }
  static ZOTIInstance_var Setting(const char* group) {
    return ZOTIInstance_var(static_cast<ZOTBaseUnknown*>(ZOTMakeNew<ZOTJubSettingInstance>(group).get()));
  }
};

// What an attribute reads: "Boolean true", "Integer 7", "Real 2.5", "String mm" or "(null)".
std::string Read(const ZOTIInstance_var& instance, const char* name) {
  const ZOTIJubParm_var value(instance->GetValue(name));
  // A missing entry, or one whose declared type is not accepted, comes back as a null parameter,
  // so this must precede the use of value. An entry holding empty text would still read as "String
  // " and stay distinct.
  if (!value) return "(null)";
  EXPECT_EQ(value->Name(), ZOTUnicodeString(name));
  const ZOTIJubType_var type = value->Type();
  const ZOTIJubInst_var v = value->Value();
  if (type->Isa(ZOTParmDictionary::BooleanType.get())) return std::string("Boolean ") + (v->AsBoolean() ? "true" : "false");
  if (type->Isa(ZOTParmDictionary::IntegerType.get())) return "Integer " + std::to_string(v->AsInteger());
  // AsString gives "2.5" where std::to_string would give "2.500000". Whatever is none of the three
  // types tested here ends up labelled "String" below.
  if (type->Isa(ZOTParmDictionary::RealType.get())) return "Real " + v->AsString().ConvertToUTF8();
  return "String " + v->AsString().ConvertToUTF8();
}

// ---- Reading ----

TEST_F(SystemPreferences, AnEntryReadsByItsKindAndDeclaredType) {
  // The declared type and the stored kind vary independently, to show which one decides. A 16-bit
  // 2 reads false while a 32-bit 5 declared "short" reads true, so the two kinds turn into
  // Booleans by different rules. A 32-bit -4 stays an Integer even when declared "double".
  const struct {
    const char* name;
    const char* typeName;
    ZOTSysEntryValue value;
    const char* expected;
  } cases[] = {
      {"Symbol", "ZOTUnicodeString", ZOTUnicodeString("mm"), "String mm"},
      {"Short1", "short", std::int16_t(1), "Boolean true"},
      {"Short2", "short", std::int16_t(2), "Boolean false"},
      {"Short0", "short", std::int16_t(0), "Boolean false"},
      // The kind decides before the declared type: a 16-bit value is a Boolean.
      {"IntOf16", "int", std::int16_t(1), "Boolean true"},
      {"ShortOf32", "short", std::int32_t(5), "Boolean true"},
      {"ShortOf32Zero", "short", std::int32_t(0), "Boolean false"},
      {"Decimals", "int", std::int32_t(3), "Integer 3"},
      {"DoubleOf32", "double", std::int32_t(-4), "Integer -4"},
      {"Ratio", "double", 2.5, "Real 2.5"},
      {"TextAsInt", "int", ZOTUnicodeString("12"), "String 12"},
      // A declared type outside the four reads as missing.
      {"Float", "float", 2.5, "(null)"},
      {"Untyped", "", std::int32_t(1), "(null)"},
  };
  // The whole table is declared before any object is built, so each read has to pick its entry by
  // name out of a full group.
  for (const auto& c : cases) DeclareBoth(c.name, c.typeName, c.value);
  const ZOTIInstance_var preference = Preference("Units"), setting = Setting("Units");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(preference, c.name), c.expected);
    EXPECT_EQ(Read(setting, c.name), c.expected);
  }
  // Not listed at all, or listed under another case.
  for (const ZOTIInstance_var& instance : {preference, setting}) {
    EXPECT_EQ(Read(instance, "Missing"), "(null)");
    EXPECT_EQ(Read(instance, "decimals"), "(null)");
  }
}

TEST_F(SystemPreferences, AGroupWithoutRepositoryReadsNothingAndRefusesWrites) {
  // Preference groups exist only when the host has them.
  const ZOTIInstance_var none = Preference("Nowhere");
  EXPECT_EQ(Read(none, "Decimals"), "(null)");
  EXPECT_EQ(none->SetValue("Decimals", ZOTIValue_var(Int(2))), E_FAIL);
  // Checked last, so it also shows that neither building the object, nor the read, nor the refused
  // write created the group.
  EXPECT_EQ(ZOTSysPreferenceRepository::GetPreferenceRepository("Nowhere"), nullptr);
}

TEST_F(SystemPreferences, TheListingStopsAfterItsLimit) {
  ZOTSysSettingRepository* repository = ZOTSysSettingRepository::GetRepository("Many");
  const int limit = ZOTJubSettingInstance::MaxListing;
  // The loop stops one short of the limit, which makes "Last" the limit-th entry and "Beyond" the
  // one after. With a limit of 10 it would declare E1 to E9, then "Last" as the tenth and "Beyond"
  // as the eleventh. This counts on the group being empty at the start.
  for (int i = 1; i < limit; ++i) repository->DeclareAttr(("E" + std::to_string(i)).c_str(), "int", std::int32_t(i));
  repository->DeclareAttr("Last", "int", std::int32_t(99));
  repository->DeclareAttr("Beyond", "int", std::int32_t(100));
  const ZOTIInstance_var setting = Setting("Many");
  EXPECT_EQ(Read(setting, "E1"), "Integer 1");
  EXPECT_EQ(Read(setting, "Last"), "Integer 99");   // the limit-th entry
  // The entry was declared in the repository like the others; only its position after the limit
  // keeps the object from reading it.
  EXPECT_EQ(Read(setting, "Beyond"), "(null)");
}

// ---- Writing ----

TEST_F(SystemPreferences, AWriteGoesByTheValuesTypeAndIsSeenByTheNextRead) {
  DeclareBoth("Decimals", "int", std::int32_t(3));
  DeclareBoth("Flag", "short", std::int16_t(0));
  // Fetched after DeclareBoth, which creates the preference group; before that the pointer would
  // be null.
  ZOTSysPreferenceRepository* preferences = ZOTSysPreferenceRepository::GetPreferenceRepository("Units");
  ZOTSysSettingRepository* settings = ZOTSysSettingRepository::GetRepository("Units");
  for (const bool isSetting : {false, true}) {
    SCOPED_TRACE(isSetting ? "setting" : "preference");
    const ZOTIInstance_var instance = isSetting ? Setting("Units") : Preference("Units");
    // These readers ask the repository directly, past the object, so a write that stayed inside
    // the object would be noticed. The pointer's type picks the stored kind to read, and the
    // result is 1 when the entry holds that kind and 0 when it does not.
    auto readInt = [&](const char* name, std::int32_t* v) {
      return isSetting ? settings->ReadAttr(name, v) : preferences->ReadPreference(name, v);
    };
    auto readDouble = [&](const char* name, double* v) {
      return isSetting ? settings->ReadAttr(name, v) : preferences->ReadPreference(name, v);
    };
    auto readShort = [&](const char* name, std::int16_t* v) {
      return isSetting ? settings->ReadAttr(name, v) : preferences->ReadPreference(name, v);
    };

    EXPECT_EQ(instance->SetValue("Decimals", ZOTIValue_var(Int(4))), S_OK);
    EXPECT_EQ(Read(instance, "Decimals"), "Integer 4");
    std::int32_t i = 0;
    EXPECT_EQ(readInt("Decimals", &i), 1);
    EXPECT_EQ(i, 4);

    // A Real is written as a double whatever the declared type; it reads back as a Real.
    EXPECT_EQ(instance->SetValue("Decimals", ZOTIValue_var(Real(2.5))), S_OK);
    double d = 0;
    EXPECT_EQ(readDouble("Decimals", &d), 1);
    EXPECT_EQ(d, 2.5);
    // The double has replaced the 32-bit value rather than joined it: the same name no longer
    // reads as an integer.
    EXPECT_EQ(readInt("Decimals", &i), 0);
    EXPECT_EQ(Read(instance, "Decimals"), "Real 2.5");

    EXPECT_EQ(instance->SetValue("Flag", ZOTIValue_var(Bool(true))), S_OK);
    std::int16_t s = 0;
    EXPECT_EQ(readShort("Flag", &s), 1);
    // True is stored as the 16-bit value 1, which matters because a 16-bit 2 would read back as
    // false.
    EXPECT_EQ(s, 1);
    EXPECT_EQ(Read(instance, "Flag"), "Boolean true");

    // A new entry is declared with the written kind, and then reads.
    EXPECT_EQ(instance->SetValue("Symbol", ZOTIValue_var(Text("in"))), S_OK);
    EXPECT_EQ(Read(instance, "Symbol"), "String in");

    // Add writes as SetValue does; Remove always fails.
    const ZOTIDynamicAttributes_var dynamic(instance);
    ASSERT_TRUE(dynamic);
    // The entry already exists and holds the Real 2.5, so Add overwrites its value and its kind
    // instead of refusing a duplicate.
    EXPECT_EQ(dynamic->Add("Decimals", nullptr, ZOTIValue_var(Int(6)), 0), S_OK);
    EXPECT_EQ(Read(instance, "Decimals"), "Integer 6");
    EXPECT_EQ(dynamic->Remove("Decimals"), E_FAIL);
    EXPECT_EQ(Read(instance, "Decimals"), "Integer 6");
  }
}

TEST_F(SystemPreferences, WritesThatFail) {
  DeclareBoth("Decimals", "int", std::int32_t(3));
  const ZOTIInstance_var instance = Setting("Units");
  // Each row fails for a different reason. The unset parameter has an accepted type but no value,
  // while the date has a value but no accepted type. The second row passes the setting object
  // itself as the value.
  const struct {
    const char* label;
    ZOTIValue_var value;
  } cases[] = {
      {"no value", nullptr},
      {"not a parameter", ZOTIValue_var(instance)},
      {"an unset parameter", ZOTIValue_var(Unset(ZOTParmDictionary::IntegerType))},
      {"a type outside the four", ZOTIValue_var(Date(86400))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(instance->SetValue("Decimals", c.value), E_FAIL);
    // Reading after each refusal shows that the failed write left the declared 3 in place.
    EXPECT_EQ(Read(instance, "Decimals"), "Integer 3");
  }
  // An empty entry name is refused by the repository.
  EXPECT_EQ(instance->SetValue("", ZOTIValue_var(Int(1))), E_FAIL);
}

// ---- The objects ----

TEST_F(SystemPreferences, TheObjectsTypeAliasAndInterfaces) {
  // No entry is declared in this test, so type, alias and interfaces have to come from the object
  // and its group name alone.
  const struct {
    ZOTIInstance_var instance;
    const char* type;
  } cases[] = {{Preference("Units"), "SystemPreference"}, {Setting("Units"), "SystemSetting"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(c.instance);
    ASSERT_TRUE(c.instance->Type());
    EXPECT_EQ(ZOTIJubType_var(c.instance->Type())->Name(), ZOTUnicodeString(c.type));
    const ZOTIAlias_var alias(c.instance);
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->GetAlias(), ZOTUnicodeString("Units"));
    // The alias is fixed to the group name: setting another one has no effect, as the next check
    // shows.
    alias->SetAlias("Other");
    EXPECT_EQ(alias->GetAlias(), ZOTUnicodeString("Units"));
    EXPECT_TRUE(ZOTIDynamicAttributes_var(c.instance));
    const ZOTIJubObject_var object(c.instance);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Name(), ZOTUnicodeString("Units"));
  }
}

// ---- The functions ----

TEST_F(SystemPreferences, ProgramsReadAndWriteEntries) {
  ZOTSysPreferenceRepository::CreatePreferenceRepository("Units")->DeclarePreference("Decimals", "int", std::int32_t(3));
  ZOTSysSettingRepository::GetRepository("Display")->DeclareAttr("Zoom", "double", 1.5);
  ZOTIJubParm_var decimals = Unset(ZOTParmDictionary::IntegerType), zoom = Unset(ZOTParmDictionary::RealType),
                  after = Unset(ZOTParmDictionary::IntegerType);
  const std::size_t mark = Mark();
  // The object is retrieved a second time before a is read. With d = 3 the program writes 4, and a
  // = 4 shows that the write went to the group's repository and not just into p.
  RunProgram("(d : #Out #Integer, z : #Out #Real, a : #Out #Integer) : #Void",
             "let p(SystemPreference)\n"
             "p = RetrieveSystemPreference(\"Units\")\n"
             "d = p->GetAttributeInteger(\"Decimals\")\n"
             "p->SetAttributeInteger(\"Decimals\", d + 1)\n"
             "a = RetrieveSystemPreference(\"Units\")->GetAttributeInteger(\"Decimals\")\n"
             "z = RetrieveSystemSetting(\"Display\")->GetAttributeReal(\"Zoom\")",
             {decimals, zoom, after});
  EXPECT_TRUE(ErrorsSince(mark).empty());
  EXPECT_EQ(decimals->Value()->AsInteger(), 3);
  EXPECT_EQ(after->Value()->AsInteger(), 4);
  EXPECT_EQ(zoom->Value()->AsReal(), 1.5);
  // Starts at 0 so that a read that finds nothing fails the comparison with 4.
  std::int32_t stored = 0;
  ZOTSysPreferenceRepository::GetPreferenceRepository("Units")->ReadPreference("Decimals", &stored);
  EXPECT_EQ(stored, 4);
}

TEST_F(SystemPreferences, AnEmptyGroupIsNotAuthorized) {
  for (const char* function : {"RetrieveSystemPreference", "RetrieveSystemSetting"}) {
    SCOPED_TRACE(function);
    // Taken anew for each function, so the first error found below belongs to this run and not to
    // the previous one.
    const std::size_t mark = Mark();
    RaisedKey([&] {
      RunProgram("(r : #Out #Boolean) : #Void", std::string("r = IsSet(") + function + "(\"\"))",
                 {Unset(ZOTParmDictionary::BooleanType)});
    });
    const std::vector<Recorded> errors = ErrorsSince(mark);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().key, "ValueNotAuthorizedAsArgument");
    // Stops the test before parameters 1 and 2 are indexed in a list that could be too short.
    ASSERT_GE(errors.front().parameters.size(), 3u);
    EXPECT_EQ(errors.front().parameters[1], function);
    EXPECT_EQ(errors.front().parameters[2], "1");
  }
}

TEST_F(SystemPreferences, TheCallNeedsOneParameterArgument) {
  ZOTIJubParm_var result = Unset(ZOTJubContext::ObjectType);
  for (auto method : {RetrieveSystemPreferenceMethod, RetrieveSystemSettingMethod}) {
    ZOTListValZOTBaseUnknown_var none;
    ZOTListValZOTBaseUnknown_var two = Args({Text("Units"), Text("More")});
    ZOTJubEvalContextSimple context;
    method(&none, result, &context);
    method(&two, result, &context);
    // Checked after both wrong calls: neither zero nor two arguments may fill the result.
    EXPECT_EQ(result->IsSet(), ZOTJub::False);
    ZOTListValZOTBaseUnknown_var one = Args({Text("Units")});
    method(&one, result, &context);
    EXPECT_EQ(result->IsSet(), ZOTJub::True);
    // Both methods share this one result. Left set, it would make the check after the wrong calls
    // fail in the second pass.
    result->Unset();
  }
}

}  // namespace
