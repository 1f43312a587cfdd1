// Helpers of the index tests: a type library known to the index that registers host functions
// when it loads, and the declaration of index elements.
#pragma once

#include "MethodDictionaryTestSupport.h"

#include "ZOTIJubFunctionFactory.h"
#include "ZOTJubDictionaryIndex.h"
#include "ZOTJubTypeDictionary.h"
#include "ZOTTie.h"

#include <string>

// Lets a test declare index elements that point at a library, then see when that library is loaded
// and which of its functions is picked. IndexTest registers the library's creator under its name,
// and Declare ties a key to that name and to a package. Loading runs Add, which raises this
// counter and puts the signatures into the same package. The counter is zeroed for each test, so
// it tells whether a lookup loaded the library, and how often.
inline int g_indexLibraryLoads = 0;

// idxtwice (x: Real) = 2 x; idxpick (Real) = 1, idxpick (Integer) = 2.
inline void IdxTwice(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
  // Reads the first argument, at index 1, without a null check, so the call needs a set parameter:
  // 1.5 gives 3.0.
  result->Valuate(2 * ZOTIJubParm_var((*arguments)[1])->Value()->AsReal());
}
inline void IdxPickReal(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
  // The argument is ignored: the constant tells which idxpick overload ran, 1 for Real and 2 for
  // Integer.
  result->Valuate(1.0);
}
inline void IdxPickInteger(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
  result->Valuate(2.0);
}

inline constexpr const char* kIndexLibrary = "ZOTIndexTestLibrary";
inline constexpr const char* kIndexPackage = "ZOTIndexTestPackage";

class IndexTestLibrary : public ZOTIAddTypeLibrary {
  ZOT_DECLARE_CLASS(IndexTestLibrary);
  void Add() override {
    ++g_indexLibraryLoads;
    ZOTIJubFunctionFactory_var factory = ZOTJubGlobalFunctions::GetFunctionFactory();
    Register(factory, "idxtwice", ZOTParmDictionary::RealType, IdxTwice);
    Register(factory, "idxpick", ZOTParmDictionary::RealType, IdxPickReal);
    // Same name and result type as the line before; only the argument type separates the two
    // overloads.
    Register(factory, "idxpick", ZOTParmDictionary::IntegerType, IdxPickInteger);
  }

private:
  static void Register(const ZOTIJubFunctionFactory_var& factory, const char* name, const ZOTIJubType_var& argument,
                       BuiltinEvaluationFunction evaluate) {
    ZOTIJubSignature_var s =
        factory->CreateFunction(name, ZOTParmDictionary::RealType, evaluate, nullptr, ZOTIJubSignature::FunctionMode);
    s->AddArgument(factory->CreateArg("x", argument, ZOTIJubArg::In));
    // Done last, once the signature has its argument. The package must be the one Declare lists by
    // default as repository.
    ZOTGlobalFunctions::GetTypeDictionary()->AddSignatureToPackage(ZOTBaseUnknown_var(s), kIndexPackage);
  }
};

inline ZOTBaseUnknown* MakeIndexTestLibrary() { return static_cast<ZOTIAddTypeLibrary*>(new IndexTestLibrary()); }
// Acts as a library whose creation yields no object; SetUp registers it as ZOTIndexTestBroken.
inline ZOTBaseUnknown* MakeNothing() { return nullptr; }

// A dictionary test whose index knows the test library's functions, not yet loaded.
class IndexTest : public DictionaryTest {
protected:
  void SetUp() override {
    // Must come first: it resets the type dictionaries that Declare then writes to.
    DictionaryTest::SetUp();
    // The static makes the interface row a once-per-process registration, while the creators below
    // are registered again for each test.
    static bool rows = [] {
      ZOTFillDictionary::RegisterRow(IndexTestLibrary::MetaObject(), ZOTIAddTypeLibrary::ClassIID(),
                                     ZOTCreateBOA<ZOTIAddTypeLibrary, IndexTestLibrary>, ZOTFillDictionary::BOA);
      return true;
    }();
    (void)rows;
    ZOTFillDictionary::RegisterFunctionCreation(kIndexLibrary, MakeIndexTestLibrary);
    ZOTFillDictionary::RegisterFunctionCreation("ZOTIndexTestBroken", MakeNothing);
    g_indexLibraryLoads = 0;
  }
  static void Declare(const char* key, const char* description = "<f N=\"F\"/>", const char* library = kIndexLibrary,
                      std::vector<ZOTString> repositories = {kIndexPackage}) {
    ZOTITypeDictionaryInternal_var types(ZOTGlobalFunctions::GetTypeDictionary());
    // A failed ASSERT_EQ leaves Declare only, so the calling test carries on with the failure
    // recorded.
    ASSERT_EQ(types->DeclareIndexElement(ZOTJubDictionaryIndexElement(key, description, std::move(repositories), library)),
              S_OK);
  }
  static ZOTITypeDictionaryInternal_var Types() { return ZOTITypeDictionaryInternal_var(ZOTGlobalFunctions::GetTypeDictionary()); }
};
