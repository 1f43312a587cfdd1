// Node infos: made by their late-type name, their level, records, messages and meta infos, and
// their clones, which nothing done to the original afterwards changes.
#include "DebugTreeTestSupport.h"

#include "ZOTFillDictionary.h"
#include "ZOTJubRegistration.h"

using namespace zot_debug_test;

namespace {

// Checks what an info holds and that a clone of it is independent. Make creates an info through
// the registry, the tests fill it with records, messages and meta infos, and Contents turns it
// into one line of text. Comparing that line before and after changes to the original shows
// whether anything is shared. Attribute records are copied when added, so the caller's own records
// can change freely too.
class NodeInfos : public DebugTreeTest {
protected:
  static ZOTIWibDebugTreeNodeInfoDPC_var Make() {
    ZOTJubRegisterLibrary();
    void* out = nullptr;
    EXPECT_EQ(ZOTInstantiateComponent("ZOTWibNodeInfoDPCImpl", IID_ZOTIWibDebugTreeNodeInfoDPC, &out), S_OK);
    return ZOTIWibDebugTreeNodeInfoDPC_var::Adopt(static_cast<ZOTIWibDebugTreeNodeInfoDPC*>(out));
  }
  // Level, records (name:kind), messages and meta infos of an info, as one text.
  static std::string Contents(const ZOTIWibDebugTreeNodeInfoGeneric_var& generic) {
    // A clone comes back as the generic interface, so the fuller one is asked for here; "null"
    // stands for an info that is missing or does not answer it.
    ZOTIWibDebugTreeNodeInfoDPC_var info(generic);
    if (!info) return "null";
    std::string out = std::to_string(info->getInfoLevel()) + " [";
    ZOTListPtrZOTWibAttributeDebugInfoBase records = info->GetListOfAttributeInfo();
    // These lists count from 1, and the comma goes before every entry but the first.
    for (int i = 1; i <= records.Size(); ++i)
      out += (i > 1 ? "," : "") + records[i]->GetName().ConvertToUTF8() + ":" +
             std::to_string(records[i]->GetInternalType());
    out += "] [";
    ZOTListPtrZOTWibMessageDebugInfo messages = info->getListOfMessageInfo();
    for (int i = 1; i <= messages.Size(); ++i) out += (i > 1 ? "," : "") + messages[i]->getMessage().ConvertToUTF8();
    return out + "] " + info->GetMetaInfo("Key").ConvertToUTF8() + " " + info->GetMetaInfo("Other").ConvertToUTF8();
  }
};

TEST_F(NodeInfos, ANewInfoHoldsMessages) {
  ZOTIWibDebugTreeNodeInfoDPC_var info = Make();
  ASSERT_TRUE(info);
  // Level 1, two empty lists, then the two spaces around two empty meta infos.
  EXPECT_EQ(Contents(ZOTIWibDebugTreeNodeInfoGeneric_var(info.get())), "1 [] []  ");
  EXPECT_TRUE(info->GetImpl()->IsAKindOf("ZOTWibNodeInfoDPCImpl"));
  info->SetMetaInfo("Key", "one");
  info->SetMetaInfo("Key", "two");
  EXPECT_EQ(info->GetMetaInfo("Key"), "two");
  EXPECT_EQ(info->GetMetaInfo("Never"), "");
}

TEST_F(NodeInfos, RecordsAreCopiedByKindAndAClonesStaysAsItWas) {
  ZOTIWibDebugTreeNodeInfoDPC_var info = Make();
  info->setInfoLevel(ZOTIWibDebugTreeNodeInfoGeneric::E_ATTRIBUTES);
  ZOTIJubParm_var x = Int("x", 1);
  ZOTWibAttributeDebugInfoBase_var value = ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(x), nullptr);
  ZOTWibAttributeDebugInfoBase_var list =
      ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(List("L", {})), nullptr);
  ZOTWibAttributeDebugInfoBase_var pointer =
      ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(Pointer(ZOTBaseUnknown_var(x), "p")), nullptr);
  ZOTUnicodeString adid;
  ZOTWibAttributeDebugInfoBase_var none = ZOTWibDebugTreeServices::GetAttributeFromXML(
      "<Attribute Name=\"n\" InternalType=\"E_TYPELIST\"/>", adid);   // a list read back has no kind
  ASSERT_TRUE(none);
  // Five adds, counting the null one, leave three records: the one without a kind and the null are
  // dropped without an error.
  for (const ZOTWibAttributeDebugInfoBase_var& r : {value, list, pointer, none}) info->addAttributeInfo(r.get());
  info->addAttributeInfo(nullptr);
  info->addMessage(ZOTWibMessageDebugInfo("first"));
  info->addMessage(ZOTWibMessageDebugInfo("second"));
  info->SetMetaInfo("Key", "k");
  info->SetMetaInfo("Other", "o");
  // The info holds copies: the caller's records are its own.
  ZOTListPtrZOTWibAttributeDebugInfoBase held = info->GetListOfAttributeInfo();
  ASSERT_EQ(held.Size(), 3);
  // The held record is another object with equal content, so renaming the caller's record leaves
  // its name at x.
  EXPECT_NE(held[1], value.get());
  EXPECT_TRUE(held[1]->IsEqual(value.get()));
  value->SetName("renamed");
  EXPECT_EQ(held[1]->GetName(), "x");

  ZOTIWibDebugTreeNodeInfoGeneric_var clone = info->clone();
  // Reads as level 0, then the records in the order they were added with their kinds: 1 for the
  // value, 3 for the list, 2 for the pointer. The messages and the two meta infos follow.
  const std::string before = "0 [x:1,L:3,p:2] [first,second] k o";
  EXPECT_EQ(Contents(clone), before);
  // One change to each sort of content, so that a list or table shared with the clone would show
  // up in its text.
  info->addMessage(ZOTWibMessageDebugInfo("third"));
  info->addAttributeInfo(value.get());
  info->SetMetaInfo("Key", "changed");
  EXPECT_EQ(Contents(clone), before);
  info = nullptr;   // the original goes
  EXPECT_EQ(Contents(clone), before);
  // A clone can be cloned in turn, and the result still answers the fuller interface.
  EXPECT_NE(Contents(clone->clone()), "null");
}

TEST(MessageDebugInfo, TextsCompare) {
  ZOTWibMessageDebugInfo a("m"), b("m"), c("n");
  EXPECT_FALSE(a != b);
  EXPECT_TRUE(a != c);
  EXPECT_FALSE(a != a);
  ZOTWibMessageDebugInfo copy(c);
  EXPECT_EQ(copy.getMessage(), "n");
  copy = a;
  // Assigning a message to itself must leave its text intact.
  copy = copy;
  EXPECT_EQ(copy.getMessage(), "m");
  // Changing the copy must not reach the message it was assigned from.
  copy.setMessage("x");
  EXPECT_EQ(a.getMessage(), "m");
  EXPECT_EQ(ZOTWibMessageDebugInfo().getMessage(), "");
}

}  // namespace
