// The loop-detected error that a host's relation evaluation raises: its message by kind, its
// reason, its already-valuated parameters through copies.
#include <gtest/gtest.h>

#include "ZOTWIBGoxLoopDetected.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"

namespace {

class Relation : public ZOTIJubRelation {
public:
  explicit Relation(const char* name) : name_(name) {}
  ZOTUnicodeString Name() const override { return name_; }
private:
  ZOTUnicodeString name_;
};

ZOTIJubRelation_var Named(const char* name) { return ZOTIJubRelation_var(ZOTMakeNew<Relation>(name).get()); }

ZOTWIBGoxLoopDetected_var Loop(int kind, const ZOTIJubRelation_var& current, const ZOTIJubRelation_var& reason) {
  return ZOTMakeNew<ZOTWIBGoxLoopDetected>(current, static_cast<ZOTWIBGoxLoopDetected::KindOfLoop>(kind), reason);
}

ZOTListValZOTBaseUnknown_var Parameters(std::initializer_list<int> values) {
  ZOTListValZOTBaseUnknown_var list;
  for (int v : values) list.Append(ZOTBaseUnknown_var(ZOTParmDictionary::GetVolatileFactory()->CreateInteger("p", v)));
  return list;
}

std::vector<int> ValuesOf(const ZOTWIBGoxLoopDetected& error) {
  std::vector<int> values;
  for (const ZOTBaseUnknown_var& item : error.GetAlreadyValuatedParameters())
    values.push_back(ZOTIJubParm_var(item)->Value()->AsInteger());
  return values;
}

TEST(LoopDetected, TheMessageOfEachKind) {
  const struct {
    int kind;
    const char* key;
  } kinds[] = {{0, "Conflict"}, {1, "Loop"}, {2, "MeasuredConstraint"}, {3, "SelfActivity"}, {7, "MeasuredConstraint"},
               {-1, "MeasuredConstraint"}};
  const ZOTIJubRelation_var f1 = Named("F1"), f2 = Named("F2");
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    const ZOTWIBGoxLoopDetected_var error = Loop(k.kind, f1, f2);
    EXPECT_EQ(error->GetCatalog(), ZOTString("ZOTWIBGoxLoopDetected"));
    EXPECT_EQ(error->GetKey(), ZOTString(k.key));
    EXPECT_EQ(error->GetParameters(), (std::vector<ZOTUnicodeString>{"F1", "F2"}));
    const ZOTUnicodeString text = ZOTMsgCatalog::BuildMessage("ZOTWIBGoxLoopDetected", k.key, {"F1", "F2"}, "");
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(error->GetMessage(), text);
    EXPECT_EQ(error->ToString(), text);
    EXPECT_EQ(error->GetSummary(), " ");
    EXPECT_EQ(error->GetSeverity(), ZOTWIBErrorSeverity::Error);
    EXPECT_EQ(error->GetSource().get(), static_cast<ZOTBaseUnknown*>(f1.get()));
    EXPECT_EQ(error->Reason().get(), f2.get());
    EXPECT_EQ(static_cast<int>(error->Kind()), k.kind);
  }
}

TEST(LoopDetected, WithoutAReason) {
  const ZOTWIBGoxLoopDetected_var error = Loop(ZOTWIBGoxLoopDetected::SelfActivity, Named("F1"), nullptr);
  EXPECT_EQ(error->GetParameters(), (std::vector<ZOTUnicodeString>{"F1", ""}));
  EXPECT_FALSE(error->Reason());
  const ZOTWIBGoxLoopDetected_var neither = Loop(ZOTWIBGoxLoopDetected::Conflict, nullptr, nullptr);
  EXPECT_EQ(neither->GetParameters(), (std::vector<ZOTUnicodeString>{"", ""}));
  EXPECT_FALSE(neither->GetSource());
}

TEST(LoopDetected, AlreadyValuatedParametersAccumulateAndTravelWithCopies) {
  const ZOTWIBGoxLoopDetected_var error = Loop(ZOTWIBGoxLoopDetected::Loop, Named("F1"), Named("F2"));
  EXPECT_TRUE(error->GetAlreadyValuatedParameters().IsEmpty());
  error->SetAlreadyValuatedParameters(Parameters({1, 2}));
  error->SetAlreadyValuatedParameters(Parameters({3, 4}));
  EXPECT_EQ(ValuesOf(*error), (std::vector<int>{1, 2, 3, 4}));
  error->SetAlreadyValuatedParameters(error->GetAlreadyValuatedParameters());
  EXPECT_EQ(ValuesOf(*error), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));

  const ZOTWIBGoxLoopDetected_var four = Loop(ZOTWIBGoxLoopDetected::Loop, Named("F1"), Named("F2"));
  four->SetAlreadyValuatedParameters(Parameters({1, 2}));
  four->SetAlreadyValuatedParameters(Parameters({3, 4}));
  const ZOTWIBGoxLoopDetected_var clone = ZOTWIBGoxLoopDetected_var::Adopt(four->Clone());
  EXPECT_NE(clone.get(), four.get());
  EXPECT_STREQ(clone->IsA(), "ZOTWIBGoxLoopDetected");
  EXPECT_EQ(ValuesOf(*clone), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(clone->Kind(), ZOTWIBGoxLoopDetected::Loop);
  EXPECT_EQ(clone->Reason().get(), four->Reason().get());
  EXPECT_EQ(clone->GetMessage(), four->GetMessage());
  const ZOTWIBGoxLoopDetected_var copy = ZOTMakeNew<ZOTWIBGoxLoopDetected>(*four);
  EXPECT_EQ(ValuesOf(*copy), (std::vector<int>{1, 2, 3, 4}));
  clone->SetAlreadyValuatedParameters(Parameters({5}));
  EXPECT_EQ(ValuesOf(*four), (std::vector<int>{1, 2, 3, 4})) << "a copy has a list of its own";

  // Assignment replaces what was there; assigning an error to itself keeps it.
  const ZOTWIBGoxLoopDetected_var target = Loop(ZOTWIBGoxLoopDetected::Conflict, Named("G"), nullptr);
  target->SetAlreadyValuatedParameters(Parameters({9}));
  *target = *four;
  EXPECT_EQ(ValuesOf(*target), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(target->Kind(), ZOTWIBGoxLoopDetected::Loop);
  EXPECT_EQ(target->GetKey(), ZOTString("Loop"));
  ZOTWIBGoxLoopDetected& same = *target;
  *target = same;
  EXPECT_EQ(ValuesOf(*target), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(target->RefCount(), 1u);
}

TEST(LoopDetected, ClassAndRaising) {
  const ZOTMetaClass* meta = ZOTWIBGoxLoopDetected::MetaObject();
  EXPECT_STREQ(meta->GetName(), "ZOTWIBGoxLoopDetected");
  EXPECT_EQ(meta->GetBase(), ZOTGoxError::MetaObject());
  EXPECT_STREQ(meta->GetModuleName(), "ZOTFormulary");
  EXPECT_EQ(ZOTWIBGoxLoopDetected::CreateItself(), nullptr);
  // A language error: kept while a scope is open, unwinding otherwise.
  ZOTGoxErrorManager::ResetForTests();
  const ZOTWIBGoxLoopDetected_var error = Loop(ZOTWIBGoxLoopDetected::Loop, Named("F1"), Named("F2"));
  {
    ZOTGoxErrorScope scope;
    error->Throw();
    ASSERT_EQ(scope.Manager()->KeptErrors().size(), 1u);
    EXPECT_EQ(scope.Manager()->KeptErrors()[0].get(), static_cast<ZOTWIBError*>(error.get()));
  }
  bool unwound = false;
  try {
    error->Throw();
  } catch (const ZOTErrorException& e) {
    unwound = e.Error() == static_cast<ZOTError*>(error.get());
  }
  EXPECT_TRUE(unwound);
}

}  // namespace
