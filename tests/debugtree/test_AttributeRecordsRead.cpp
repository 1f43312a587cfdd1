// Attribute records read back from the "Attribute" element a peer writes (with "InternalType"
// and "Icon"), and from texts that are cut short or malformed.
#include "DebugTreeTestSupport.h"

using namespace zot_debug_test;

namespace {

class AttributeRecordsRead : public DebugTreeTest {
protected:
  // Sets adid to a marker before the call, so that a test can tell an identifier the reader set to
  // empty text from one it left alone.
  ZOTWibAttributeDebugInfoBase_var Read(const std::string& xml) {
    adid = "unread";
    return ZOTWibDebugTreeServices::GetAttributeFromXML(xml, adid);
  }
  ZOTUnicodeString adid;
};

// The identifier is XML text inside an attribute value, so its angle brackets are escaped here.
// Reading undoes that once: "&lt;DID&gt;" comes back as "<DID>".
const char* const kPeerValue =
    "<Attribute Name=\"Length\" Type=\"Length\" InternalType=\"E_TYPEVALUE\" Icon=\"I_Wib2_Parameter_mm\" "
    "ADID=\"&lt;DID&gt;x&lt;/DID&gt;\" HasChildren=\"false\"><Value>12mm</Value></Attribute>";

TEST_F(AttributeRecordsRead, APeersValueRecord) {
  ZOTWibAttributeDebugInfoBase_var record = Read(kPeerValue);
  ASSERT_TRUE(record);
  EXPECT_EQ(adid, "<DID>x</DID>");
  EXPECT_EQ(record->GetInternalType(), ZOTWibAttributeDebugInfoBase::E_TYPEVALUE);
  EXPECT_EQ(record->GetName(), "Length");
  EXPECT_EQ(record->GetType(), "Length");
  EXPECT_EQ(record->GetMetaInfo("Icon"), "I_Wib2_Parameter_mm");
  EXPECT_EQ(ZOTDynamicCast<ZOTWibAttributeDebugInfoValue>(record.get())->GetValue(), "12mm");
  EXPECT_FALSE(record->GetConnectedElement());   // read records stand for nothing live
  // The identifier text is handed out through adid only. The record itself keeps an empty one, so
  // a caller that needs it must take it from the argument.
  EXPECT_EQ(record->GetDID().Serialize(), "");
}

TEST_F(AttributeRecordsRead, KindsByTheirInternalType) {
  // The writer's own element has no "InternalType": it reads as nothing.
  ZOTIJubParm_var x = Int("x", 3);
  EXPECT_FALSE(Read(Xml(ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(x), nullptr))));
  // No record is made, yet adid went from "unread" to empty: the element was read and its ADID,
  // which is empty here, was passed out before the kind was refused.
  EXPECT_EQ(adid, "");
  // A kind the reader does not know gives null rather than a record of some default kind.
  EXPECT_FALSE(Read("<Attribute Name=\"a\" InternalType=\"E_TYPEOTHER\"><Value>1</Value></Attribute>"));
  // A list takes nothing from its element.
  ZOTWibAttributeDebugInfoBase_var list =
      Read("<Attribute Name=\"L\" Type=\"List\" InternalType=\"E_TYPELIST\"><Value>&lt;2&gt;</Value></Attribute>");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetName(), "");
  EXPECT_EQ(list->GetType(), "");
  // The element's "InternalType" selects the class of the record but is not stored in it for a
  // list, so a list that was read cannot be recognised by GetInternalType().
  EXPECT_EQ(list->GetInternalType(), ZOTWibAttributeDebugInfoBase::E_TYPENONE);
  // A pointer reads the record nested in its value, named after it when unnamed.
  ZOTWibAttributeDebugInfoBase_var pointer = Read(
      "<Attribute Name=\"p\" Type=\"Pointer\" InternalType=\"E_TYPEPOINTER\"><Value><Attribute Name=\"\" "
      "Type=\"Integer\" InternalType=\"E_TYPEVALUE\"><Value>4</Value></Attribute></Value></Attribute>");
  ASSERT_TRUE(pointer);
  ZOTWibAttributeDebugInfoBase_var pointed = ZOTDynamicCast<ZOTWibAttributeDebugInfoPointer>(pointer.get())->GetPointed();
  ASSERT_TRUE(pointed);
  // The nested record has an empty name, so it gets "*" and the name of its pointer: "p" gives
  // "*p".
  EXPECT_EQ(pointed->GetName(), "*p");
  EXPECT_EQ(ZOTDynamicCast<ZOTWibAttributeDebugInfoValue>(pointed.get())->GetValue(), "4");
}

TEST_F(AttributeRecordsRead, ElementsWithoutTheirPartsReadEmpty) {
  struct Case {
    const char* xml;
    const char* value;
  } values[] = {
      {"<Attribute Name=\"a\" InternalType=\"E_TYPEVALUE\"/>", ""},                    // no "Value"
      {"<Attribute Name=\"a\" InternalType=\"E_TYPEVALUE\"><Value></Value></Attribute>", ""},   // the writer's empty value
      {"<Attribute Name=\"a\" InternalType=\"E_TYPEVALUE\"><Value><X/></Value></Attribute>", ""},
  };
  for (const Case& c : values) {
    ZOTWibAttributeDebugInfoBase_var record = Read(c.xml);
    ASSERT_TRUE(record) << c.xml;
    EXPECT_EQ(ZOTDynamicCast<ZOTWibAttributeDebugInfoValue>(record.get())->GetValue(), c.value) << c.xml;
  }
  // In each case the pointer's record itself is still made and only its pointed record is null.
  // The last text does nest an element, but one without "InternalType", which reads as nothing.
  // Callers must therefore test GetPointed() before using it.
  for (const char* xml : {"<Attribute Name=\"p\" InternalType=\"E_TYPEPOINTER\"/>",
                          "<Attribute Name=\"p\" InternalType=\"E_TYPEPOINTER\"><Value/></Attribute>",
                          "<Attribute Name=\"p\" InternalType=\"E_TYPEPOINTER\"><Value>text</Value></Attribute>",
                          "<Attribute Name=\"p\" InternalType=\"E_TYPEPOINTER\"><Value><Attribute/></Value></Attribute>"}) {
    ZOTWibAttributeDebugInfoBase_var record = Read(xml);
    ASSERT_TRUE(record) << xml;
    EXPECT_FALSE(ZOTDynamicCast<ZOTWibAttributeDebugInfoPointer>(record.get())->GetPointed()) << xml;
  }
}

TEST_F(AttributeRecordsRead, TextsCutShortNeverCrash) {
  const std::string whole =
      "<Attribute Name=\"p\" Type=\"Pointer\" InternalType=\"E_TYPEPOINTER\" Icon=\"i\" ADID=\"a\"><Value>"
      "<Attribute Name=\"v\" InternalType=\"E_TYPEVALUE\"><Value>1</Value></Attribute></Value></Attribute>";
  // n is the length kept, from 0 (the empty text) to one less than the whole, where only the final
  // ">" is missing. The whole text is left for the check after the loop, which shows that the cuts
  // alone cause the failures.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    adid = "unread";
    EXPECT_FALSE(Read(whole.substr(0, n))) << n;
    // Unlike an element of unknown kind, which sets adid to its ADID, a text that does not parse
    // leaves the caller's value as it was.
    EXPECT_EQ(adid, "unread") << n;   // nothing read from a text that does not read
  }
  EXPECT_TRUE(Read(whole));
  // Were the entity replaced by its text, "InternalType" would be E_TYPEVALUE and a record would
  // come back. Null shows that a declared entity cannot supply the kind.
  EXPECT_FALSE(Read("<!DOCTYPE A [<!ENTITY e \"E_TYPEVALUE\">]><Attribute InternalType=\"&e;\"/>"));
}

}  // namespace
