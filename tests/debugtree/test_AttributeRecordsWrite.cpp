// Attribute records written as their "Attribute" element: the attributes in their order, the
// value of each kind, the children on the expanded paths, forced writes; equality, copies and
// identifiers.
#include "DebugTreeTestSupport.h"

#include "ZOTWibDebugXML.h"

using namespace zot_debug_test;

namespace {

// The names of a written record's elements: "name{children}" for the childrens written, and
// "name(pointed)" for a pointer's record.
std::string Outline(const ZOTIDOMNode_var& attribute) {
  // The conversion gives null for a node that is not an element, such as a text, and such a node
  // shows as "?" in the outline.
  ZOTIDOMElement_var element(attribute);
  if (!element) return "?";
  std::string out = element->GetAttribute("Name").ConvertToUTF8();
  ZOTIDOMNodeList_var parts = element->GetChildNodes();
  for (int i = 0; i < parts->GetLength(); ++i) {
    ZOTIDOMNode_var part = parts->Item(i);
    ZOTIDOMNodeList_var inner = part->GetChildNodes();
    const bool childrens = part->GetNodeName() == "childrens";
    // A "childrens" part is kept even when empty, so it shows as "{}". Any other part counts only
    // if its single child is an element, as in a pointer's "Value". The "Value" of a plain record,
    // such as "3", holds a text node and is skipped.
    if (!childrens && !(inner->GetLength() == 1 && inner->Item(0)->GetNodeType() == ZOTIDOMNode::ELEMENT_NODE)) continue;
    out += childrens ? "{" : "(";
    // Each inner node goes through Outline again, so nesting of any depth appears in the result: a
    // record "a" with the children "b" and "x" gives "a{b,x}".
    for (int j = 0; j < inner->GetLength(); ++j) out.append(j ? "," : "").append(Outline(inner->Item(j)));
    out += childrens ? "}" : ")";
  }
  return out;
}

std::string OutlineOf(const std::string& xml) {
  ZOTIDOMDocument_var document;
  // A text that does not parse is returned whole behind a prefix, so that the failed comparison
  // prints what was written.
  if (FAILED(ZOTWibParseDebugXML(xml, document))) return std::string("unreadable: ").append(xml);
  return Outline(ZOTIDOMNode_var(document->GetDocumentElement()));
}

class AttributeRecordsWrite : public DebugTreeTest {
protected:
  // Wraps an object in a named parameter, so that an instance can be an attribute of another
  // instance under that name.
  ZOTIJubParm_var Holding(const char* name, const ZOTBaseUnknown_var& object) {
    return factory->CreateObjectParm(ZOTParmDictionary::FeatureType, name, object);
  }
};

TEST_F(AttributeRecordsWrite, AValueRecordsAttributesInOrder) {
  ZOTIJubParm_var x = Int("x", 3);
  ZOTWibAttributeDebugInfoBase_var record = ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(x), nullptr);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->GetInternalType(), ZOTWibAttributeDebugInfoBase::E_TYPEVALUE);
  EXPECT_EQ(record->GetMetaInfo("Icon"), "I_Wib2_Parameter_int");
  // The identifier given is the element's, with only its name "f" filled. The record adds its own
  // name as OPT, which is why the expected text below ends in "x".
  record->CalculateInternalDID(ZOTWibDID(ZOTWibDID::BuildXml("f", "", "", "", "", "", "", "")));
  const std::string adid =
      "&lt;DID&gt;&lt;Name&gt;f&lt;/Name&gt;&lt;Path&gt;&lt;/Path&gt;&lt;Database&gt;&lt;PLMID&gt;&lt;/PLMID&gt;"
      "&lt;FileName&gt;&lt;/FileName&gt;&lt;ELE&gt;&lt;/ELE&gt;&lt;FeatName&gt;&lt;/FeatName&gt;&lt;FuncName&gt;&lt;/"
      "FuncName&gt;&lt;OPT&gt;x&lt;/OPT&gt;&lt;/Database&gt;&lt;/DID&gt;";
  // Builds the complete expected element, with only the editing flag and the value left open.
  // Comparing whole texts also checks the order of the attributes and the escaping of the
  // identifier.
  const auto written = [&](const char* editable, const char* value) {
    return std::string("<Attribute Name=\"x\" Type=\"Integer\" HasChildren=\"false\" IsExpanded=\"false\" "
                       "IsParamEditable=\"")
        .append(editable)
        .append("\" ADID=\"")
        .append(adid)
        .append("\"><Value>")
        .append(value)
        .append("</Value></Attribute>");
  };
  EXPECT_EQ(Xml(record), written("true", "3"));
  // An expanded value without children writes an empty "childrens".
  record->SetExpanded(1);
  EXPECT_NE(Xml(record).find("<Value>3</Value><childrens></childrens></Attribute>"), std::string::npos);
  // A deleted parameter: its value is gone, and so are its children and its editing.
  x = nullptr;
  // The text compared next has IsExpanded "false" and no "childrens", so the flag set above must
  // be taken back first.
  record->SetExpanded(0);
  // The identifier is still written in full although x is gone: it was computed while x lived and
  // is kept in the record. Only what is asked of the live parameter changes.
  EXPECT_EQ(Xml(record), written("false", "Unavailable"));
}

TEST_F(AttributeRecordsWrite, ListsWriteTheirLiveCount) {
  ZOTIList_var three = List("L", {ZOTBaseUnknown_var(Int("a", 1)), ZOTBaseUnknown_var(Int("b", 2)),
                                  ZOTBaseUnknown_var(Int("c", 3))});
  ZOTWibAttributeDebugInfoBase_var record = ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(three), nullptr);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->GetInternalType(), ZOTWibAttributeDebugInfoBase::E_TYPELIST);
  EXPECT_EQ(Xml(record), "<Attribute Name=\"L\" Type=\"List\" HasChildren=\"true\" IsExpanded=\"false\" "
                         "IsParamEditable=\"false\" ADID=\"\"><Value>&lt;3&gt;</Value></Attribute>");
  ZOTWibAttributeDebugInfoBase_var empty =
      ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(List("E", {})), nullptr);
  EXPECT_EQ(Xml(empty), "<Attribute Name=\"E\" Type=\"List\" HasChildren=\"false\" IsExpanded=\"false\" "
                        "IsParamEditable=\"false\" ADID=\"\"><Value>&lt;0&gt;</Value></Attribute>");
  // Expanded, its items are written under its own name.
  record->SetExpanded(1);
  // The children are named by the list's name and their position from 1, not by the names "a", "b"
  // and "c" of the items.
  EXPECT_EQ(OutlineOf(Xml(record)), "L{L[1],L[2],L[3]}");
}

TEST_F(AttributeRecordsWrite, APointerNestsTheRecordOfItsObject) {
  ZOTIInstance_var box = Instance("", {Int("n", 1)});
  ZOTIJubParm_var p = Pointer(ZOTBaseUnknown_var(box), "p");
  ZOTWibAttributeDebugInfoBase_var record = ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(p), nullptr);
  ASSERT_TRUE(record);
  ASSERT_EQ(record->GetInternalType(), ZOTWibAttributeDebugInfoBase::E_TYPEPOINTER);
  auto* pointer = ZOTDynamicCast<ZOTWibAttributeDebugInfoPointer>(record.get());
  ASSERT_TRUE(pointer->GetPointed());
  EXPECT_EQ(pointer->GetPointed()->GetName(), "*p");   // the instance has no name of its own
  // The parent of the pointed record is the pointer's record, not the parameter p. The renaming
  // below depends on this pairing of the two records.
  EXPECT_EQ(pointer->GetPointed()->GetParent().get(), static_cast<ZOTBaseUnknown*>(record.get()));
  // The pointer's "Value" holds a whole nested "Attribute" where a plain record has text. Neither
  // record had its identifier calculated, so both write an empty ADID.
  EXPECT_EQ(Xml(record), "<Attribute Name=\"p\" Type=\"Pointer\" HasChildren=\"true\" IsExpanded=\"false\" "
                         "IsParamEditable=\"false\" ADID=\"\"><Value><Attribute Name=\"*p\" Type=\"VolatileInstance\" "
                         "HasChildren=\"true\" IsExpanded=\"false\" IsParamEditable=\"false\" ADID=\"\"><Value></Value>"
                         "</Attribute></Value></Attribute>");
  record->SetName("q");
  // A pointed record named after its pointer follows a renaming: "*p" becomes "*q". Without this
  // the two names would drift apart.
  EXPECT_EQ(pointer->GetPointed()->GetName(), "*q");
  // A pointer that is not a "Pointer" parameter points at nothing and writes nothing.
  ZOTVar<ZOTWibAttributeDebugInfoPointer> bare =
      ZOTMakeNew<ZOTWibAttributeDebugInfoPointer>(ZOTBaseUnknown_var(Int("i", 1)), nullptr);
  EXPECT_FALSE(bare->GetPointed());
  EXPECT_EQ(bare->Serialize(nullptr, nullptr, "", 1), "");
}

TEST_F(AttributeRecordsWrite, APointerThatLeadsBackToItselfStops) {
  // Each parameter needs the other as its object, so p starts with none, q is made on p, and p is
  // then set to q to close the ring.
  ZOTIJubParm_var p = Pointer(nullptr, "p");
  ZOTIJubParm_var q = Pointer(ZOTBaseUnknown_var(p), "q");
  p->ValuateObject(ZOTBaseUnknown_var(q));
  ZOTWibAttributeDebugInfoBase_var record = ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(p), nullptr);
  auto* outer = ZOTDynamicCast<ZOTWibAttributeDebugInfoPointer>(record.get());
  ASSERT_TRUE(outer && outer->GetPointed());
  auto* inner = ZOTDynamicCast<ZOTWibAttributeDebugInfoPointer>(outer->GetPointed().get());
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->GetName(), "q");
  // The chain is p's record, then q's, then nothing. Since the pointed records are already there
  // once CreateAttInfo returns, the ring has to be cut while they are made, or their making would
  // not end.
  EXPECT_FALSE(inner->GetPointed());   // q leads back to p
  // Opens the ring again, so that p and q no longer refer to each other when the test ends.
  p->ValuateObject(nullptr);
}

TEST_F(AttributeRecordsWrite, OnlyTheExpandedPathsAreWritten) {
  // Built from the innermost object outwards, because each Holding needs its object. The paths
  // below the root are a->b->c->z, a->b->y, a->x and d->w.
  ZOTIInstance_var c = Instance("C", {Int("z", 1)});
  ZOTIInstance_var b = Instance("B", {Holding("c", ZOTBaseUnknown_var(c)), Int("y", 2)});
  ZOTIInstance_var a = Instance("A", {Holding("b", ZOTBaseUnknown_var(b)), Int("x", 3)});
  ZOTIInstance_var d = Instance("D", {Int("w", 4)});
  ZOTIInstance_var root = Instance("R", {Holding("a", ZOTBaseUnknown_var(a)), Holding("d", ZOTBaseUnknown_var(d))});
  ZOTWibAttributeDebugInfoBase_var record = ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(root), nullptr);
  ASSERT_TRUE(record);
  EXPECT_EQ(OutlineOf(Xml(record)), "");   // not expanded: no children, and the instance has no name
  record->SetExpanded(1);
  record->AddExpandedPath("a->b");
  record->AddExpandedPath("a->b");
  // The same path added twice is kept once, so the single removal further down is enough to close
  // it.
  EXPECT_EQ(record->GetExpandedPaths().Size(), 1);
  // The path "a->b" opens "a" on the way as well as "b" itself. "c" and "d" lie on no expanded
  // path, so they are written without their children.
  EXPECT_EQ(OutlineOf(Xml(record)), "{a{b{c,y},x},d}");
  // Forced, every child of every record (and so an empty "childrens" for a plain value).
  EXPECT_EQ(OutlineOf(Xml(record, 1)), "{a{b{c{z{}},y{}},x{}},d{w{}}}");
  record->RemoveExpandedPath("a->b");
  // Removing the path closes "a" too, since nothing else had opened it. The root's own expanded
  // flag is separate and still set, so its direct children remain.
  EXPECT_EQ(OutlineOf(Xml(record)), "{a,d}");
}

TEST_F(AttributeRecordsWrite, AForcedWriteEndsOnObjectsThatHoldEachOther) {
  ZOTIInstance_var a = Instance("A", {Int("x", 1)});
  ZOTIInstance_var b = Instance("B", {Holding("a", ZOTBaseUnknown_var(a))});
  // B already holds A, so A can get its attribute "b" only now that both exist. It comes after
  // "x", which fixes the order in the outline.
  ZOTIDynamicAttributes_var(a)->Add("b", ZOTIType_var(ZOTParmDictionary::FeatureType),
                                     ZOTIValue_var(Holding("b", ZOTBaseUnknown_var(b))), 0);
  ZOTWibAttributeDebugInfoBase_var record = ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(a), nullptr);
  // A, its b, b's A again (written without its children).
  EXPECT_EQ(OutlineOf(Xml(record, 1)), "{x{},b{a}}");
  // Takes the ring apart, as objects that hold each other by counted references would not be freed
  // by themselves.
  ZOTIDynamicAttributes_var(a)->Remove("b");
}

TEST_F(AttributeRecordsWrite, EqualRecordsCopiesAndIdentifiers) {
  ZOTIJubParm_var x1 = Int("x", 3), x2 = Int("x", 3);
  ZOTWibAttributeDebugInfoBase_var r1 = ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(x1), nullptr);
  ZOTWibAttributeDebugInfoBase_var r2 = ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(x2), nullptr);
  // The records stand for two different parameters and are still equal: what they say is compared,
  // not which element they are connected to.
  EXPECT_TRUE(r1->IsEqual(r2.get()));
  EXPECT_FALSE(r1->IsEqual(nullptr));
  r2->SetMetaInfo("AuxName", "arg");
  EXPECT_FALSE(r1->IsEqual(r2.get()));   // a meta key of the other that this one lacks
  EXPECT_TRUE(r2->IsEqual(r1.get()));    // the keys of the other one only
  r1->SetIOType(ZOTWibAttributeDebugInfoBase::E_INPUT);
  EXPECT_FALSE(r1->IsEqual(r2.get()));
  ZOTWibAttributeDebugInfoBase_var y = ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(Int("y", 3)), nullptr);
  EXPECT_FALSE(y->IsEqual(r2.get()));

  ZOTIList_var list = List("L", {ZOTBaseUnknown_var(Int("a", 1))});
  ZOTWibAttributeDebugInfoBase_var l = ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(list), nullptr);
  l->SetExpanded(1);
  l->AddExpandedPath("L[1]");
  l->SetConst(1);
  // The copy constructor belongs to the concrete class, so the record has to be cast to it before
  // it can be copied.
  auto* kind = ZOTDynamicCast<ZOTWibAttributeDebugInfoList>(l.get());
  ZOTVar<ZOTWibAttributeDebugInfoList> copy = ZOTMakeNew<ZOTWibAttributeDebugInfoList>(*kind);
  EXPECT_TRUE(copy->IsEqual(l.get()));
  // The original has an expanded path that the copy lacks, as the next check shows, so expanded
  // paths take no part in equality.
  EXPECT_TRUE(l->IsEqual(copy.get()));
  EXPECT_EQ(copy->GetExpandedPaths().Size(), 0);   // the viewer's paths stay with the original
  EXPECT_TRUE(copy->IsExpanded());
  EXPECT_TRUE(copy->IsConst());
  EXPECT_EQ(copy->GetNbChildren(), 1);             // the link to the live list is copied
  EXPECT_FALSE(l->IsEqual(r1.get()));

  // Identifiers: a pointer's pointed record gets its own from the same element identifier.
  const ZOTWibDID element(ZOTWibDID::BuildXml("f", "", "", "", "", "", "", ""));
  ZOTIJubParm_var p = Pointer(ZOTBaseUnknown_var(x1), "p");
  ZOTWibAttributeDebugInfoBase_var pr = ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(p), nullptr);
  pr->CalculateInternalDID(element);
  ZOTWibAttributeDebugInfoBase_var pointed = ZOTDynamicCast<ZOTWibAttributeDebugInfoPointer>(pr.get())->GetPointed();
  ASSERT_TRUE(pointed);
  // The object has a name of its own, so the record takes "x" and not "*p".
  EXPECT_EQ(pointed->GetName(), "x");
  // OPT is filled with the name of the pointed record, "x", and not with that of the pointer it
  // hangs under.
  EXPECT_EQ(pointed->GetDID(), ZOTWibDebugTreeServices::CalculateAttributeDID(element, "x"));
  EXPECT_EQ(pr->RecursiveSearchForAttribute(pointed.get()), pointed.get());
  EXPECT_EQ(pr->RecursiveSearchForAttribute(pr.get()), pr.get());
  // r1 is connected to the same parameter x1 as the pointed record and is still not found, so
  // sharing the live element is not enough for a match.
  EXPECT_EQ(pr->RecursiveSearchForAttribute(r1.get()), nullptr);
  EXPECT_TRUE(pointed->IsSameDID(ZOTWibDebugTreeServices::CalculateAttributeDID(element, "x")));
  EXPECT_FALSE(pointed->IsSameDID(nullptr));
  // CopyPertinentInformation takes the other's name, identifier and expanded flag.
  r2->CopyPertinentInformation(pointed.get());
  EXPECT_EQ(r2->GetName(), "x");
  // r2 never had its identifier calculated, so the one it has now can only come from the copy.
  EXPECT_EQ(r2->GetDID(), pointed->GetDID());
}

TEST_F(AttributeRecordsWrite, ARecordMadeFromFieldsWithoutElementKeepsItsValueText) {
  // With no element to ask, the text given as the last argument is the value.
  ZOTVar<ZOTWibAttributeDebugInfoValue> fields = ZOTMakeNew<ZOTWibAttributeDebugInfoValue>(
      "n", nullptr, "Real", ZOTWibAttributeDebugInfoBase::E_OUTPUT, nullptr, "2.5");
  EXPECT_EQ(fields->GetValue(), "2.5");
  EXPECT_EQ(fields->GetIOType(), ZOTWibAttributeDebugInfoBase::E_OUTPUT);
  ZOTIJubParm_var live = Int("i", 7);
  // Once an element is given, the value is read from it and the text argument has no effect: "7",
  // not "ignored".
  fields->SetAll("n", ZOTBaseUnknown_var(live), "Integer", ZOTWibAttributeDebugInfoBase::E_INPUT, nullptr, "ignored");
  EXPECT_EQ(fields->GetValue(), "7");
  live = nullptr;
  // The record does not keep the parameter alive, and afterwards falls back neither to the last
  // value "7" nor to the text passed to SetAll.
  EXPECT_EQ(fields->GetValue(), "Unavailable");
}

}  // namespace
