// Arguments: text forms, completion values, copies and their interfaces.
#include "ZOTJubExprTestSupport.h"
#include "ZOTJubArg.h"

namespace {

// Builds arguments from a type, a name and a mode, and checks what they show, answer and copy,
// both on the object and through its interfaces. MakeArg takes the mode as a plain int, so that
// values outside the enumeration can be tried. The variant with information adds a help text, a
// list of completion values and a default value to the plain argument. Its copy falls back to the
// plain form.
ZOTVar<ZOTJubArg> MakeArg(const ZOTIJubType_var& type, const char* name, int mode) {
  return ZOTMakeNew<ZOTJubArg>(type, ZOTUnicodeString(name), static_cast<ZOTIJubArg::Mode>(mode));
}

TEST(JubArg, TextForms) {
  struct Case { const char* name; int mode; const char* internal; };
  // Modes 1, 2 and 3 are in, out and in-out. Mode 0 shows like 1, and values outside the range,
  // such as 7 and -1, show as undefined. An empty name drops the colon as well.
  const Case cases[] = {
      {"x", 1, "x: Real"},        {"x", 2, "x: out Real"}, {"x", 3, "x: in-out Real"},
      {"x", 0, "x: Real"},        {"x", 7, "x: undefined Real"}, {"x", -1, "x: undefined Real"},
      {"", 2, "out Real"},        {"", 1, "Real"},
  };
  for (const Case& c : cases) {
    auto arg = MakeArg(ZOTParmDictionary::RealType, c.name, c.mode);
    EXPECT_EQ(arg->InternalShow(), ZOTUnicodeString(c.internal)) << c.name << " " << c.mode;
  }
}

TEST(JubArg, InterfaceShowUsesTheDisplayName) {
  // Two different names for one type, so the texts below reveal which of them was used.
  auto type = ZOTMakeNew<ZOTJubTypeImpl>("LengthInternal", "Length for users",
                                         ZOTJubAsTypeImpl(ZOTParmDictionary::RealType.get()), ZOTJubValueKind::Real);
  auto arg = MakeArg(ZOTIJubType_var(type.get()), "l", 2);
  ZOTIJubArg_var itf(arg);
  ASSERT_TRUE(itf);
  EXPECT_EQ(itf->Show(), ZOTUnicodeString("l: out Length for users"));
  EXPECT_EQ(arg->InternalShow(), ZOTUnicodeString("l: out LengthInternal"));
  EXPECT_EQ(arg->Show(), ZOTUnicodeString("l"));   // the object form: the name
  // Changed through the interface and read back on the object: both work on the same argument.
  itf->SetMode(ZOTIJubArg::In);
  itf->Rename("m");
  EXPECT_EQ(arg->GetMode(), ZOTIJubArg::In);
  EXPECT_EQ(itf->Name(), ZOTUnicodeString("m"));
  // The cast gives the address of the ZOTIJubType base, the one that Type() hands out, so the two
  // pointers can be compared.
  EXPECT_EQ(itf->Type().get(), static_cast<ZOTIJubType*>(type.get()));
}

TEST(JubArg, ConstOnlyInMode) {
  EXPECT_TRUE(MakeArg(ZOTParmDictionary::RealType, "x", 1)->IsConst());
  EXPECT_FALSE(MakeArg(ZOTParmDictionary::RealType, "x", 2)->IsConst());
  EXPECT_FALSE(MakeArg(ZOTParmDictionary::RealType, "x", 3)->IsConst());
}

TEST(JubArg, NullTypeRaisesNullPointer) {
  RaisedAt r = CatchRaised([] { MakeArg(nullptr, "x", 1); });
  EXPECT_EQ(r.kind, ZOTJubRaisedException::NullPtrAccess);
}

TEST(JubArg, ClassTestsSeeTheDeclaredBase) {
  auto arg = MakeArg(ZOTParmDictionary::RealType, "x", 1);
  EXPECT_TRUE(arg->IsAKindOf("ZOTJubArg"));
  EXPECT_TRUE(arg->IsAKindOf("ZOTEventSubscriber"));
  EXPECT_FALSE(arg->IsAKindOf("ZOTJubExprComponent"));
}

TEST(JubArgWithInfo, CompletionTextIsCutAtCommas) {
  struct Case { const char* text; std::vector<const char*> values; };
  // One rule covers the cases: an empty piece is dropped unless it is the last. ",a" gives only
  // "a", while "a," gives "a" and an empty value, and ",," a single empty one. Blanks around a
  // comma are kept.
  const Case cases[] = {
      {"a,b", {"a", "b"}}, {"a,,b", {"a", "b"}}, {",a", {"a"}},       {"a,", {"a", ""}},
      {"", {""}},          {" a, b", {" a", " b"}}, {"abc", {"abc"}}, {",,", {""}},
  };
  for (const Case& c : cases) {
    auto arg = ZOTMakeNew<ZOTJubArgWithInfo>(ZOTParmDictionary::StringType, ZOTUnicodeString("s"),
                                             ZOTUnicodeString("info"), ZOTUnicodeString(c.text), ZOTIJubArg::In);
    const ZOTListValZOTUnicodeString& got = arg->GetIntellisenseArgs();
    // Stops the test on a wrong size, before the loop indexes either list.
    ASSERT_EQ(got.Size(), static_cast<int>(c.values.size())) << "'" << c.text << "'";
    // The engine's list counts from 1, the vector from 0.
    for (int i = 1; i <= got.Size(); ++i) EXPECT_EQ(got[i], ZOTUnicodeString(c.values[i - 1])) << c.text;
  }
}

TEST(JubArgWithInfo, InformationDefaultValueAndInterfaces) {
  ZOTListValZOTUnicodeString values;
  values.Append("one");
  auto arg = ZOTMakeNew<ZOTJubArgWithInfo>(ZOTParmDictionary::StringType, ZOTUnicodeString("s"),
                                           ZOTUnicodeString("pick one"), values, ZOTIJubArg::In);
  values.Append("two");   // the list was copied
  ZOTIJubArgWithInfo_var info(arg);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->GetAdditionalInfo(), ZOTUnicodeString("pick one"));
  EXPECT_EQ(info->GetIntellisenseArgs().Size(), 1);
  info->GetIntellisenseArgs().Append("three");   // by reference
  // "one" and "three": the value appended through the interface reached the argument's own list,
  // while "two" went only into the caller's.
  EXPECT_EQ(arg->GetIntellisenseArgs().Size(), 2);
  // No default value exists until SetValue is called.
  EXPECT_FALSE(info->GetValue());
  // The interface of the base class is answered too.
  ZOTIJubArg_var plain(arg);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->Show(), ZOTUnicodeString("s: String"));

  auto noCompletion = ZOTMakeNew<ZOTJubArgWithInfo>(ZOTParmDictionary::StringType, ZOTUnicodeString("t"),
                                                    ZOTUnicodeString(), ZOTIJubArg::Out);
  // Without a completion text the list is empty, whereas an empty completion text gives one empty
  // value.
  EXPECT_EQ(noCompletion->GetIntellisenseArgs().Size(), 0);
}

TEST(JubArgWithInfo, CloneIsAPlainArgument) {
  auto arg = ZOTMakeNew<ZOTJubArgWithInfo>(ZOTParmDictionary::RealType, ZOTUnicodeString("x"),
                                           ZOTUnicodeString("info"), ZOTUnicodeString("1,2"), ZOTIJubArg::InOut);
  ZOTIJubArg_var copy = arg->Clone();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Name(), ZOTUnicodeString("x"));
  EXPECT_EQ(copy->GetMode(), ZOTIJubArg::InOut);
  EXPECT_EQ(copy->Type().get(), ZOTParmDictionary::RealType.get());
  // The copy keeps name, mode and type but no longer answers the interface for the information, so
  // help text and completion values cannot be asked of it.
  EXPECT_FALSE(ZOTIJubArgWithInfo_var(copy));
  // Compares the implementation objects to show that the copy is not the same argument under
  // another pointer.
  EXPECT_NE(copy->GetImpl(1), static_cast<ZOTBaseUnknown*>(arg.get()));
}

}  // namespace
