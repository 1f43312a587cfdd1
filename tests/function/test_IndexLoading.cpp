// Signatures loaded on demand: a function that only the type dictionary's index declares is
// found by name, by overload resolution and by a parse that calls it, its library loaded then;
// a name the index cannot give leaves the error manager's kept warnings raised to errors.
#include "IndexTestSupport.h"

#include "ZOTJubMethodDictionaryIndex.h"

namespace {

using IndexLoading = IndexTest;

TEST_F(IndexLoading, FindMethodByNameLoadsTheLibraryOfAnIndexedName) {
  Declare("idxtwice@Real@@Real");
  ZOTIJubSignature_var found = d->FindMethodByName("idxtwice");
  ASSERT_TRUE(found);
  EXPECT_EQ(ZOTJubDictionaryIndex::SignatureKey(found), "idxtwice@Real@@Real");
  EXPECT_EQ(g_indexLibraryLoads, 1);
  // Now registered: found again without loading again, and listed with the library's others.
  EXPECT_EQ(d->FindMethodByName("idxtwice").get(), found.get());
  EXPECT_EQ(g_indexLibraryLoads, 1);
  const std::vector<std::string> names = NamesOf(*d->Methods());
  EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
            (std::vector<std::string>{"idxtwice", "idxpick", "idxpick"}));
}

TEST_F(IndexLoading, OverloadResolutionRanksTheLoadedSignatures) {
  Declare("idxpick@Real@@Real");
  Declare("idxpick@Integer@@Real");
  ZOTIJubSignature_var call = AsItf(MakeSig("idxpick", {ZOTParmDictionary::IntegerType}, ZOTParmDictionary::RealType, false));
  ZOTIJubSignature_var chosen = d->FindBestMethod(call, ZOTJub::False, nullptr, nullptr);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(ZOTJubDictionaryIndex::SignatureKey(chosen), "idxpick@Integer@@Real");
  EXPECT_EQ(g_indexLibraryLoads, 1);
  // A call that no loaded signature serves still ends with null and its nearest candidate.
  ZOTIJubSignature_var wrong = AsItf(MakeSig("idxpick", {ZOTParmDictionary::StringType}, ZOTParmDictionary::RealType, false));
  EXPECT_FALSE(d->FindBestMethod(wrong, ZOTJub::False, nullptr, nullptr));
  EXPECT_TRUE(d->SoLetsGetTheNearestMethod());
}

TEST_F(IndexLoading, AParsedCallOfAnIndexedFunctionEvaluates) {
  Declare("idxtwice@Real@@Real");
  ZOTIJubFunctionFactory_var factory = ZOTJubGlobalFunctions::GetFunctionFactory();
  ZOTIJubInst_var value = factory->ParseAndEval("idxtwice(21)", nullptr, 1);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->AsReal(), 42.0);
  EXPECT_EQ(g_indexLibraryLoads, 1);
}

// Kept warnings of elements that could not be loaded become errors only when the look-up gives up.
TEST_F(IndexLoading, AFailedLookUpRaisesTheKeptWarningsToErrors) {
  Declare("idxgone@Real@@Real", "<f/>", "ZOTIndexTestBroken");   // its library makes nothing
  Declare("idxtwice@Real@@Real", "<f/>", "ZOTIndexTestBroken");
  Declare("idxtwice@Real@@Real");
  ZOTGoxErrorScope scope;
  const auto& kept = scope.Manager()->KeptErrors();

  EXPECT_TRUE(d->FindMethodByName("idxtwice"));   // the second element gives it
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->GetSeverity(), ZOTWIBErrorSeverity::Warning);

  EXPECT_FALSE(d->FindMethodByName("idxgone"));
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0]->GetSeverity(), ZOTWIBErrorSeverity::Error);
  EXPECT_EQ(kept[1]->GetSeverity(), ZOTWIBErrorSeverity::Error);
  EXPECT_EQ(kept[1]->GetParameters(), (std::vector<ZOTUnicodeString>{"idxgone", "ZOTIndexTestBroken"}));

  ZOTIJubSignature_var call = AsItf(MakeSig("idxgone", {ZOTParmDictionary::RealType}, ZOTParmDictionary::RealType, false));
  EXPECT_FALSE(d->FindBestMethod(call, ZOTJub::False, nullptr, nullptr));
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[2]->GetSeverity(), ZOTWIBErrorSeverity::Error);
}

TEST_F(IndexLoading, ANameTheIndexDoesNotKnowGivesNull) {
  Declare("idxtwice@Real@@Real");
  ZOTGoxErrorScope scope;
  EXPECT_FALSE(d->FindMethodByName("nosuchname"));
  ZOTIJubSignature_var call = AsItf(MakeSig("nosuchname", {}, ZOTParmDictionary::RealType, false));
  EXPECT_FALSE(d->FindBestMethod(call, ZOTJub::False, nullptr, nullptr));
  EXPECT_EQ(g_indexLibraryLoads, 0);
  EXPECT_TRUE(scope.Manager()->KeptErrors().empty());
  // Without an error manager the look-up fails the same way.
  ZOTGoxErrorManager::SetAvailable(false);
  EXPECT_FALSE(d->FindMethodByName("nosuchname"));
  ZOTGoxErrorManager::SetAvailable(true);
}

}  // namespace
