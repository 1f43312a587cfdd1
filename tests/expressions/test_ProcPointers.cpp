// The types "Pointer" and "ValuePointer" and their parameters.
#include "../function/EvaluatorTestSupport.h"

#include "ZOTJubParmPointerVolatile.h"
#include "ZOTJubSharedServices.h"

using namespace zot_eval_test;

namespace {

// The pointer types are held in static members of ZOTJubExprServices. Each test registers them
// anew, and the flush afterwards keeps them from reaching the next test.
class PointerTypes : public ::testing::Test {
protected:
  void SetUp() override { ZOTJubRegisterPointerTypes(); }
  void TearDown() override { ZOTJubExprServices::FlushDictionaries(); }
};

TEST_F(PointerTypes, ValuePointerDerivesFromPointerWithItsAttributes) {
  ASSERT_TRUE(ZOTJubExprServices::PointerType);
  ASSERT_TRUE(ZOTJubExprServices::ValuePointerType);
  EXPECT_EQ(ZOTJubExprServices::PointerType->Name(), "Pointer");
  EXPECT_EQ(ZOTJubExprServices::PointerType->DisplayName(), "Pointer");
  ZOTIType_var parent;
  ZOTJubExprServices::ValuePointerType->GetSuperType(parent);
  // Compared by address: the parent must be the registered type object itself. Together with the
  // next check this gives the chain ValuePointer, Pointer, Feature.
  EXPECT_EQ(parent.get(), ZOTJubExprServices::PointerType.get());
  ZOTJubExprServices::PointerType->GetSuperType(parent);
  EXPECT_EQ(parent->Name(), "Feature");

  ZOTIType_var found;
  ASSERT_EQ(ZOTGlobalFunctions::GetTypeDictionary()->FindType("ValuePointer", found), S_OK);
  EXPECT_EQ(found.get(), ZOTJubExprServices::ValuePointerType.get());
  // The package offers a list, so membership is found by scanning it for the same type object that
  // the lookup by name returned.
  bool inStandard = false;
  for (const ZOTIType_var& t : ZOTGlobalFunctions::GetTypeDictionary()->ListTypesOfPackage("Standard"))
    inStandard = inStandard || t.get() == found.get();
  EXPECT_TRUE(inStandard);
}

TEST_F(PointerTypes, PointerParametersIdentifyThemselves) {
  ZOTIJubParm_var target = Factory().CreateParm(Integer(), "x", 1);
  // A pointer takes any object, hence the conversion to the root interface, while a value pointer
  // takes a parameter directly.
  ZOTIJubParm_var pointer = Factory().CreatePointer(ZOTBaseUnknown_var(target), "p");
  ZOTIJubParm_var valuePointer = Factory().CreateValuePointer(target, "v");
  ZOTIParmVariable::ParameterIdentification id{};
  ZOTJubSharedServices::IdentifyParameter(pointer, id);
  EXPECT_EQ(id, ZOTIParmVariable::Pointer);
  ZOTJubSharedServices::IdentifyParameter(valuePointer, id);
  EXPECT_EQ(id, ZOTIParmVariable::ValuePointer);
  // The pointer gives back the target parameter itself and not a copy of its value 1.
  EXPECT_EQ(pointer->Value()->AsObject().get(), ZOTBaseUnknown_var(target).get());
  EXPECT_EQ(valuePointer->Name(), "v");
  // Parameters of those types made by the factory are pointers too.
  ZOTIJubParm_var made = Factory().CreateParm(ZOTIJubType_var(ZOTJubExprServices::ValuePointerType), "w", 1);
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->GetImpl(1)->IsAKindOf("ZOTJubParmPointerVolatile"));
}

}  // namespace
