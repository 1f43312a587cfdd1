// Reference counts, handles, class descriptors, interface answers and creation by name.
#include "ZOTBaseUnknown.h"
#include "ZOTError.h"
#include "ZOTFillDictionary.h"
#include "ZOTMetaClass.h"
#include "ZOTTearOffCache.h"
#include "ZOTTie.h"
#include "ZOTWeakRef.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Two interfaces: one a class derives from, one answered only through an adapter.
class ZOTITestShape : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTITestShape);
  virtual int Sides() const = 0;
};
class ZOTITestNamed : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTITestNamed);
  virtual const char* Name() const = 0;
};
class ZOTITestCounter : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTITestCounter);
  virtual int Next() = 0;
};
}  // namespace
ZOT_DEFINE_IID(ZOTITestShape, 0x7e570001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1)
ZOT_DEFINE_IID(ZOTITestNamed, 0x7e570002, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2)
ZOT_DEFINE_IID(ZOTITestCounter, 0x7e570003, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3)

namespace {

int g_destroyed = 0;

// C++ base ZOTBaseUnknown only, but its declared chain says ZOTTestSquare -> ZOTTestPolygon.
class ZOTTestSquare : public ZOTITestShape {
  ZOT_DECLARE_CLASS(ZOTTestSquare);
public:
  int Sides() const override { return 4; }
  const char* TheName() const { return "square"; }
protected:
  ~ZOTTestSquare() override { ++g_destroyed; }
};

// Data extension of the late type "ZOTTestSquare": created on first query, owned by the square.
class ZOTTestSquareCounterExt : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTTestSquareCounterExt);
public:
  ZOTTestSquareCounterExt() { ++made; }
  int Next() { return ++count; }
  int count = 0;
  static inline int made = 0;
protected:
  ~ZOTTestSquareCounterExt() override { ++g_destroyed; }
};

// Carrier-only code extension of a late type that no class implements.
class ZOTTestFactoryExt : public ZOTITestNamed {
  ZOT_DECLARE_CLASS(ZOTTestFactoryExt);
public:
  const char* Name() const override { return "factory"; }
};

const ZOTMetaClass* PolygonMeta() {
  return fct_RetrieveMetaObject("ZOTTestPolygon", 1, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTTest", 0);
}

template <class T>
class TIEZOTITestNamed : public ZOTTie<ZOTITestNamed, T> {
public:
  using ZOTTie<ZOTITestNamed, T>::ZOTTie;
  const char* Name() const override { return this->Impl()->TheName(); }
};
template <class T>
class TIEZOTITestCounter : public ZOTTie<ZOTITestCounter, T> {
public:
  using ZOTTie<ZOTITestCounter, T>::ZOTTie;
  int Next() override { return this->Impl()->Next(); }
};

}  // namespace

ZOT_DEFINE_CREATABLE_CLASS(ZOTTestSquare, 1, PolygonMeta(), "ZOTNull", "ZOTTest")
ZOT_DEFINE_CREATABLE_CLASS(ZOTTestSquareCounterExt, 2, ZOTBaseUnknownMetaObject(), "ZOTTestSquare", "ZOTTest")
ZOT_DEFINE_CREATABLE_CLASS(ZOTTestFactoryExt, 3, ZOTBaseUnknownMetaObject(), "ZOTTestUsrFactory", "ZOTTest")

ZOT_DEFINE_CREATE_TIE(ZOTITestNamed, ZOTTestSquare, TIEZOTITestNamed<ZOTTestSquare>)
ZOT_DEFINE_CREATE_BOA(ZOTITestShape, ZOTTestSquare)
ZOT_DEFINE_CREATE_TIE(ZOTITestCounter, ZOTTestSquareCounterExt, TIEZOTITestCounter<ZOTTestSquareCounterExt>)
ZOT_DEFINE_CREATE_BOA(ZOTITestNamed, ZOTTestFactoryExt)

namespace {

using ZOTITestShape_var = ZOTVar<ZOTITestShape>;
using ZOTITestNamed_var = ZOTVar<ZOTITestNamed>;
using ZOTITestCounter_var = ZOTVar<ZOTITestCounter>;

class ObjectModel : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTFillDictionary::Reset();
    g_destroyed = 0;
    ZOTTestSquareCounterExt::made = 0;
    ZOTFillDictionary::RegisterInterface(ZOTITestNamed::ClassIID(), "ZOTITestNamed");
    ZOTFillDictionary::RegisterRow(ZOTTestSquare::MetaObject(), ZOTITestNamed::ClassIID(),
                                   CreateTIEZOTITestNamedZOTTestSquare, ZOTFillDictionary::TIE);
    ZOTFillDictionary::RegisterRow(ZOTTestSquare::MetaObject(), ZOTITestShape::ClassIID(),
                                   CreateBOAZOTITestShapeZOTTestSquare, ZOTFillDictionary::BOA);
    ZOTFillDictionary::RegisterRow(ZOTTestSquareCounterExt::MetaObject(), ZOTITestCounter::ClassIID(),
                                   CreateTIEZOTITestCounterZOTTestSquareCounterExt, ZOTFillDictionary::TIE);
    ZOTFillDictionary::RegisterRow(ZOTTestFactoryExt::MetaObject(), ZOTITestNamed::ClassIID(),
                                   CreateBOAZOTITestNamedZOTTestFactoryExt, ZOTFillDictionary::BOA);
    ZOTFillDictionary::RegisterFunctionCreation("ZOTTestSquare", [] { return ZOTTestSquare::MetaObject()->GetCreator()(); });
  }
  void TearDown() override { ZOTFillDictionary::Reset(); }
  static ZOTVar<ZOTTestSquare> NewSquare() { return ZOTMakeNew<ZOTTestSquare>(); }
};

TEST_F(ObjectModel, CountStartsAtOneAndLastReleaseDestroys) {
  auto* raw = new ZOTTestSquare;
  EXPECT_EQ(raw->RefCount(), 1u);
  EXPECT_EQ(raw->AddRef(), 2u);
  EXPECT_EQ(raw->Release(), 1u);
  EXPECT_EQ(g_destroyed, 0);
  EXPECT_EQ(raw->Release(), 0u);
  EXPECT_EQ(g_destroyed, 1);
}

TEST_F(ObjectModel, HandlesCopyAssignAndQuery) {
  {
    ZOTVar<ZOTTestSquare> sq = NewSquare();
    EXPECT_EQ(sq->RefCount(), 1u);   // ZOTMakeNew: the handle holds the only reference
    ZOTVar<ZOTTestSquare> copy = sq;
    EXPECT_EQ(sq->RefCount(), 2u);
    ZOTITestShape_var shape = sq;    // answered by derivation
    ASSERT_FALSE(!shape);
    EXPECT_EQ(shape->Sides(), 4);
    EXPECT_EQ(sq->RefCount(), 3u);
    copy = nullptr;
    EXPECT_EQ(sq->RefCount(), 2u);
    ZOTBaseUnknown_var base = shape;
    ZOTITestNamed_var named = base;  // answered by a tear-off adapter
    ASSERT_FALSE(!named);
    EXPECT_STREQ(named->Name(), "square");
    EXPECT_EQ(named->GetImpl(), sq.get());
    EXPECT_EQ(named->GetImpl(1), sq.get());
    ZOTITestCounter_var none = ZOTVar<ZOTITestCounter>(static_cast<ZOTBaseUnknown*>(nullptr));
    EXPECT_TRUE(!none);
  }
  EXPECT_EQ(g_destroyed, 1);
}

TEST_F(ObjectModel, UnsupportedInterfaceLeavesHandleNullAndNullUseRaises) {
  ZOTFillDictionary::Reset();   // no rows: only derivation answers
  ZOTBaseUnknown_var sq = NewSquare();
  ZOTITestNamed_var named = sq;
  EXPECT_TRUE(named.IsNull());
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(sq->QueryInterface(ZOTITestNamed::ClassIID(), &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  try {
    named->Name();
    FAIL() << "a null handle was used without error";
  } catch (const ZOTErrorException& e) {
    ASSERT_NE(e.Error(), nullptr);
    EXPECT_EQ(e.Error()->GetCatalog(), "ZOTSysBaseMessages");
    EXPECT_EQ(e.Error()->GetKey(), "NullHandle");
    ASSERT_EQ(e.Error()->GetParameters().size(), 1u);
    EXPECT_EQ(e.Error()->GetParameters()[0], "ZOTITestNamed");
  }
}

TEST_F(ObjectModel, ClassTestsFollowTheDeclaredChain) {
  ZOTVar<ZOTTestSquare> sq = NewSquare();
  EXPECT_STREQ(sq->IsA(), "ZOTTestSquare");
  EXPECT_TRUE(sq->IsAKindOf("ZOTTestSquare"));
  EXPECT_TRUE(sq->IsAKindOf("ZOTTestPolygon"));   // declared, not a C++ base
  EXPECT_TRUE(sq->IsAKindOf("ZOTBaseUnknown"));
  EXPECT_FALSE(sq->IsAKindOf("ZOTITestShape"));   // a C++ base, not declared
  EXPECT_FALSE(sq->IsAKindOf(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(sq->IsAKindOf(PolygonMeta()));
  const ZOTMetaClass* m = ZOTTestSquare::MetaObject();
  EXPECT_EQ(m, fct_FindMetaObject("ZOTTestSquare"));
  EXPECT_EQ(m->GetKind(), 1);
  EXPECT_STREQ(m->GetModuleName(), "ZOTTest");
  EXPECT_EQ(m->GetSize(), sizeof(ZOTTestSquare));
  // A second retrieval by name keeps the first fields.
  EXPECT_EQ(fct_RetrieveMetaObject("ZOTTestSquare", 3, nullptr, "X", "Y", 1), m);
  EXPECT_EQ(fct_FindMetaObject("ZOTNoSuchClass"), nullptr);
  // Through an adapter the class is the implementation's.
  ZOTITestNamed_var named = sq;
  ASSERT_FALSE(!named);
  EXPECT_STREQ(named->IsA(), "ZOTTestSquare");
}

TEST_F(ObjectModel, TearOffIsCachedPerObjectAndReleased) {
  ZOTVar<ZOTTestSquare> sq = NewSquare();
  ZOTVar<ZOTTestSquare> other = NewSquare();
  ZOTITestNamed_var a = sq;
  ZOTITestNamed_var b = sq;
  ZOTITestNamed_var c = other;
  EXPECT_EQ(a.get(), b.get());                  // same adapter while it lives
  EXPECT_NE(a.get(), c.get());                  // one per object
  EXPECT_EQ(ZOTTearOffCache::AdapterCount(sq), 1);
  EXPECT_EQ(sq->RefCount(), 2u);                // the adapter holds the object
  a = nullptr;
  b = nullptr;
  EXPECT_EQ(ZOTTearOffCache::AdapterCount(sq), 0);
  EXPECT_EQ(sq->RefCount(), 1u);
  // The adapter alone keeps the object alive.
  ZOTTestSquare* raw = other.get();
  other = nullptr;
  EXPECT_EQ(g_destroyed, 0);
  EXPECT_EQ(c->GetImpl(), raw);
  c = nullptr;
  EXPECT_EQ(g_destroyed, 1);
}

// The first adapter of an object is kept in the object, the others in its record: whichever
// goes first, each query finds the adapter of its own interface, and a new one takes the freed place.
TEST_F(ObjectModel, TwoAdaptersOfOneObjectAnswerTheirOwnInterfacesWhicheverGoesFirst) {
  ZOTVar<ZOTTestSquare> sq = NewSquare();
  for (bool namedFirst : {true, false}) {
    SCOPED_TRACE(namedFirst);
    ZOTITestNamed_var named = sq;
    ZOTITestCounter_var counter = sq;
    ASSERT_FALSE(!named);
    ASSERT_FALSE(!counter);
    EXPECT_EQ(ZOTTearOffCache::AdapterCount(sq), 2);
    if (namedFirst) named = nullptr;
    else counter = nullptr;
    EXPECT_EQ(ZOTTearOffCache::AdapterCount(sq), 1);
    ZOTITestNamed_var named2 = sq;
    ZOTITestCounter_var counter2 = sq;
    EXPECT_EQ(ZOTTearOffCache::AdapterCount(sq), 2);
    if (namedFirst) EXPECT_EQ(counter2.get(), counter.get());   // the one still alive is found
    else EXPECT_EQ(named2.get(), named.get());
    EXPECT_STREQ(named2->Name(), "square");
    EXPECT_GT(counter2->Next(), 0);
    EXPECT_EQ(named2->GetImpl(), sq.get());
    EXPECT_EQ(counter2->GetImpl(), sq.get());
  }
  EXPECT_EQ(ZOTTearOffCache::AdapterCount(sq), 0);
  EXPECT_EQ(sq->RefCount(), 1u);
}

TEST_F(ObjectModel, DataExtensionIsCreatedOnceAndOwned) {
  {
    ZOTVar<ZOTTestSquare> sq = NewSquare();
    EXPECT_EQ(ZOTTestSquareCounterExt::made, 0);
    ZOTITestCounter_var c1 = sq;
    ASSERT_FALSE(!c1);
    EXPECT_EQ(c1->Next(), 1);
    c1 = nullptr;
    ZOTITestCounter_var c2 = sq;
    ASSERT_FALSE(!c2);
    EXPECT_EQ(c2->Next(), 2);                         // the same extension, state kept
    EXPECT_EQ(ZOTTestSquareCounterExt::made, 1);
    EXPECT_EQ(ZOTTearOffCache::ExtensionCount(sq), 1);
    ZOTBaseUnknown* ext = c2->GetImpl(1);
    EXPECT_STREQ(ext->IsA(), "ZOTTestSquareCounterExt");
    EXPECT_EQ(ext->GetImpl(0), sq.get());             // behind an extension: the extended object
    // From the extension the other interfaces of the component are reached.
    ZOTITestShape_var shape = ZOTITestShape_var(ext);
    ASSERT_FALSE(!shape);
    EXPECT_EQ(shape->Sides(), 4);
  }
  EXPECT_EQ(g_destroyed, 2);   // square and its extension
}

TEST_F(ObjectModel, CreationByLateTypeName) {
  void* out = nullptr;
  ASSERT_EQ(ZOTInstantiateComponent("ZOTTestSquare", ZOTITestNamed::ClassIID(), &out), S_OK);
  ZOTITestNamed_var named = ZOTITestNamed_var::Adopt(static_cast<ZOTITestNamed*>(out));
  EXPECT_STREQ(named->Name(), "square");
  EXPECT_EQ(named->GetImpl()->RefCount(), 1u);   // only the adapter holds it

  // A late type known only through its code extension: a carrier answers.
  ASSERT_EQ(ZOTInstantiateComponent("ZOTTestUsrFactory", ZOTITestNamed::ClassIID(), &out), S_OK);
  ZOTITestNamed_var factory = ZOTITestNamed_var::Adopt(static_cast<ZOTITestNamed*>(out));
  EXPECT_STREQ(factory->Name(), "factory");
  EXPECT_STREQ(factory->GetImpl()->IsA(), "ZOTObject");

  struct Case { const char* name; ZOTIID iid; };
  const Case failing[] = {
      {"ZOTNoSuchType", IID_ZOTBaseUnknown},
      {"", IID_ZOTBaseUnknown},
      {"ZOTTestUsrFactory", ZOTITestCounter::ClassIID()},   // made, but the interface is refused
  };
  for (const Case& c : failing) {
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(ZOTInstantiateComponent(c.name, c.iid, &out), E_FAIL) << c.name;
    EXPECT_EQ(out, nullptr) << c.name;
  }
  EXPECT_EQ(ZOTInstantiateComponent(nullptr, IID_ZOTBaseUnknown, &out), E_FAIL);
  EXPECT_EQ(ZOTInstantiateComponent("ZOTTestSquare", IID_ZOTBaseUnknown, nullptr), E_INVALIDARG);

  ASSERT_EQ(ZOTCreateClassInstance("ZOTTestSquareCounterExt", IID_ZOTBaseUnknown, &out), S_OK);
  ZOTBaseUnknown_var made = ZOTBaseUnknown_var::Adopt(static_cast<ZOTBaseUnknown*>(out));
  EXPECT_STREQ(made->IsA(), "ZOTTestSquareCounterExt");
  EXPECT_EQ(ZOTCreateClassInstance("ZOTNoSuchClass", IID_ZOTBaseUnknown, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(g_destroyed, 0);
  made = nullptr;
  named = nullptr;
  EXPECT_EQ(g_destroyed, 2);
}

TEST_F(ObjectModel, ResetForgetsRowsButKeepsDescriptors) {
  const ZOTMetaClass* m = ZOTTestSquare::MetaObject();
  EXPECT_GT(ZOTFillDictionary::RowCount(), 0u);
  EXPECT_STREQ(ZOTFillDictionary::FindInterfaceName(ZOTITestNamed::ClassIID()), "ZOTITestNamed");
  ZOTFillDictionary::RegisterInterface(ZOTITestShape::ClassIID(), CLSID_ZOTMetaClass,
                                       ZOTInterfaceMetaObject<ZOTITestShape>());
  ZOTFillDictionary::RegisterInterface(ZOTITestCounter::ClassIID(), IID_ZOTBaseUnknown,   // not a descriptor class
                                       ZOTInterfaceMetaObject<ZOTITestCounter>());
  EXPECT_STREQ(ZOTFillDictionary::FindInterfaceName(ZOTITestShape::ClassIID()), "ZOTITestShape");
  EXPECT_EQ(ZOTFillDictionary::FindInterfaceName(ZOTITestCounter::ClassIID()), nullptr);
  ZOTFillDictionary::Reset();
  EXPECT_EQ(ZOTFillDictionary::RowCount(), 0u);
  EXPECT_EQ(ZOTFillDictionary::FindInterfaceName(ZOTITestNamed::ClassIID()), nullptr);
  EXPECT_EQ(ZOTFillDictionary::FindFunctionCreation("ZOTTestSquare"), nullptr);
  EXPECT_EQ(fct_FindMetaObject("ZOTTestSquare"), m);
}

TEST_F(ObjectModel, SecondLateTypeAttachedBySetExtensionOf) {
  // A carrier of late type "ZOTTestOther" gets the counter once the extension is attached to it.
  // Descriptors outlive the registry's reset, so a repeated run attaches a late type of its own.
  static int runs = 0;
  const std::string other = "ZOTTestOther" + (runs++ ? std::to_string(runs) : std::string());
  void* out = nullptr;
  EXPECT_EQ(ZOTInstantiateComponent(other.c_str(), ZOTITestCounter::ClassIID(), &out), E_FAIL);
  ZOTMutableMetaObject(ZOTTestSquareCounterExt::MetaObject())->SetExtensionOf(other.c_str());
  EXPECT_TRUE(ZOTTestSquareCounterExt::MetaObject()->Extends(other.c_str()));
  ASSERT_EQ(ZOTInstantiateComponent(other.c_str(), ZOTITestCounter::ClassIID(), &out), S_OK);
  ZOTITestCounter_var c = ZOTITestCounter_var::Adopt(static_cast<ZOTITestCounter*>(out));
  EXPECT_EQ(c->Next(), 1);
}

TEST(ClassDescriptors, TheExtensionsOfALateTypeComeInTheOrderTheirDescriptorsWereMade) {
  // Descriptors live for the whole process: the names of each run are their own.
  static int runs = 0;
  const std::string run = "ZOTTestExtOrder" + std::to_string(runs++);
  const std::string t = run + "T", u = run + "U";
  auto made = [&](const char* name, int kind, const std::string& lateType) {
    return fct_RetrieveMetaObject((run + name).c_str(), kind, nullptr, lateType.c_str(), "ZOTTest", 8);
  };
  const ZOTMetaClass* first = made("First", ZOTMetaClass::DataExtension, t);
  const ZOTMetaClass* second = made("Second", ZOTMetaClass::CodeExtension, u);
  const ZOTMetaClass* third = made("Third", ZOTMetaClass::DataExtension, t);
  const ZOTMetaClass* plain = made("Plain", ZOTMetaClass::Implementation, t);
  // Attached afterwards, the second one takes its place between the first and the third.
  ZOTMutableMetaObject(second)->SetExtensionOf(t.c_str());
  ZOTMutableMetaObject(second)->SetExtensionOf(t.c_str());   // once only
  // Neither a class that is no extension nor a descriptor made outside the registry counts.
  ZOTMutableMetaObject(plain)->SetExtensionOf(t.c_str());
  ZOTMetaClass outside((run + "Outside").c_str(), ZOTMetaClass::DataExtension, nullptr, t.c_str(), "ZOTTest", 8);
  outside.SetExtensionOf(u.c_str());
  using List = std::vector<const ZOTMetaClass*>;
  EXPECT_EQ(ZOTFindExtensionsOf(t.c_str()), (List{first, second, third}));
  EXPECT_EQ(ZOTFindExtensionsOf(u.c_str()), (List{second}));
  EXPECT_EQ(ZOTFindExtensionsOf((run + "None").c_str()), List{});
  EXPECT_EQ(ZOTFindExtensionsOf("ZOTNull"), List{});
  EXPECT_EQ(ZOTFindExtensionsOf(nullptr), List{});
  // A descriptor asked for again is the same one: its extensions are not entered twice.
  EXPECT_EQ(made("Third", ZOTMetaClass::DataExtension, t), third);
  EXPECT_EQ(ZOTFindExtensionsOf(t.c_str()), (List{first, second, third}));
}

TEST(ClassDescriptors, ADescriptorKeepsItsPlaceAndNameWhileManyMoreAreMade) {
  static int runs = 0;
  const std::string run = "ZOTTestMany" + std::to_string(runs++) + "_";
  // Names of every length, from a buffer written over after each call: the registry keeps its own.
  std::vector<const ZOTMetaClass*> made;
  std::string buffer;
  for (int i = 0; i < 1500; ++i) {
    buffer = run + std::string(static_cast<std::size_t>(i % 40), 'x') + std::to_string(i);
    made.push_back(fct_RetrieveMetaObject(buffer.c_str(), 1, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTTest", 8));
    buffer.assign(buffer.size(), '?');
  }
  for (int i = 0; i < 1500; ++i) {
    const std::string name = run + std::string(static_cast<std::size_t>(i % 40), 'x') + std::to_string(i);
    ASSERT_EQ(fct_FindMetaObject(name.c_str()), made[static_cast<std::size_t>(i)]) << name;
    EXPECT_EQ(std::string(made[static_cast<std::size_t>(i)]->GetName()), name);
    EXPECT_EQ(fct_RetrieveMetaObject(name.c_str(), 2, nullptr, "Other", "Other", 1), made[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(made.front()->GetKind(), 1);
  EXPECT_EQ(fct_FindMetaObject((run + "Missing").c_str()), nullptr);
  EXPECT_EQ(fct_FindMetaObject(nullptr), nullptr);
}

// The rows of a class for one interface are tried in the order they were entered, whatever was
// entered between them, then those of its declared bases; a reset forgets them all.
TEST_F(ObjectModel, TheRowsOfAClassForAnInterfaceAreTriedInTheOrderTheyWereEntered) {
  static std::vector<int> tried;
  static bool lastAnswers = true;
  const ZOTIID probe = {0x7e570099, 0, 0, {0, 0, 0, 0, 0, 0, 0, 9}};
  using Fn = ZOTCreateFunction;
  const Fn refuse1 = [](ZOTBaseUnknown*, ZOTBaseUnknown*, void**) -> ZOTBaseUnknown* { return tried.push_back(1), nullptr; };
  const Fn refuse2 = [](ZOTBaseUnknown*, ZOTBaseUnknown*, void**) -> ZOTBaseUnknown* { return tried.push_back(2), nullptr; };
  const Fn maybe3 = [](ZOTBaseUnknown*, ZOTBaseUnknown* impl, void** out) -> ZOTBaseUnknown* {
    tried.push_back(3);
    if (!lastAnswers) return nullptr;
    impl->AddRef();
    *out = impl;
    return impl;
  };
  const Fn base4 = [](ZOTBaseUnknown*, ZOTBaseUnknown*, void**) -> ZOTBaseUnknown* { return tried.push_back(4), nullptr; };
  const Fn other9 = [](ZOTBaseUnknown*, ZOTBaseUnknown*, void**) -> ZOTBaseUnknown* { return tried.push_back(9), nullptr; };
  const ZOTMetaClass* square = ZOTTestSquare::MetaObject();
  ZOTFillDictionary::RegisterRow(square, probe, refuse1, ZOTFillDictionary::BOA);
  ZOTFillDictionary::RegisterRow(PolygonMeta(), probe, base4, ZOTFillDictionary::BOA);
  ZOTFillDictionary::RegisterRow(square, ZOTITestCounter::ClassIID(), other9, ZOTFillDictionary::BOA);
  ZOTFillDictionary::RegisterRow(square, probe, refuse2, ZOTFillDictionary::BOA);
  ZOTFillDictionary::RegisterRow(ZOTTestFactoryExt::MetaObject(), probe, other9, ZOTFillDictionary::BOA);
  ZOTFillDictionary::RegisterRow(square, probe, maybe3, ZOTFillDictionary::BOA);
  ZOTVar<ZOTTestSquare> shape = NewSquare();
  struct Case {
    bool lastAnswers;
    HRESULT result;
    std::vector<int> tried;
  };
  for (const Case& c : {Case{true, S_OK, {1, 2, 3}}, Case{false, E_NOINTERFACE, {1, 2, 3, 4}}}) {
    tried.clear();
    lastAnswers = c.lastAnswers;
    void* out = nullptr;
    EXPECT_EQ(ZOTFillDictionary::Answer(shape.get(), probe, &out), c.result);
    EXPECT_EQ(tried, c.tried);
    if (out) static_cast<ZOTBaseUnknown*>(out)->Release();
  }
  ZOTFillDictionary::Reset();
  tried.clear();
  void* out = nullptr;
  EXPECT_EQ(ZOTFillDictionary::Answer(shape.get(), probe, &out), E_NOINTERFACE);
  EXPECT_TRUE(tried.empty());
}

TEST_F(ObjectModel, WeakReferencesAfterDestruction) {
  ZOTVar<ZOTTestSquare> sq = NewSquare();
  ZOTBaseUnknown_WR weak(sq.get());
  ZOTBaseUnknown_WR copy = weak;
  ZOTSysWeakRef* sys = nullptr;
  {
    ZOTITestNamed_var named = sq;
    sys = named->GetComponentWeakRef();   // to the component, not the adapter
  }
  EXPECT_EQ(weak.Get(), sq.get());
  EXPECT_EQ(sys->GetComponent(), sq.get());
  EXPECT_EQ(sq->RefCount(), 1u);   // weak references hold no count
  {
    ZOTBaseUnknown_var locked = weak.Lock();
    EXPECT_EQ(sq->RefCount(), 2u);
  }
  sq = nullptr;
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_FALSE(weak.IsAlive());
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_TRUE(weak.Lock().IsNull());
  EXPECT_EQ(sys->GetComponent(), nullptr);
  sys->Release();
  ZOTBaseUnknown_WR empty;
  EXPECT_TRUE(empty.IsNull());
  EXPECT_EQ(empty.Get(), nullptr);
}

}  // namespace

namespace {

// A class implementing two interfaces: its handle is answered by derivation only.
class ZOTTestBoth : public ZOTITestShape, public ZOTITestCounter {
public:
  int Sides() const override { return 3; }
  int Next() override { return 1; }
};

// Declared as a kind of ZOTTestSquare: it has the square's late type and so its extensions.
class ZOTTestBigSquare : public ZOTTestSquare {
  ZOT_DECLARE_CLASS(ZOTTestBigSquare);
};

}  // namespace

ZOT_DEFINE_CLASS(ZOTTestBigSquare, 1, ZOTTestSquare::MetaObject(), "ZOTNull", "ZOTTest")

namespace {

TEST_F(ObjectModel, DerivedClassesGetTheExtensionsOfTheirDeclaredBases) {
  ZOTVar<ZOTTestBigSquare> big = ZOTMakeNew<ZOTTestBigSquare>();
  ZOTITestCounter_var counter = big;
  ASSERT_FALSE(!counter);
  EXPECT_EQ(counter->Next(), 1);
  ZOTITestNamed_var named = big;   // the square's row, by the declared chain
  ASSERT_FALSE(!named);
  EXPECT_STREQ(named->IsA(), "ZOTTestBigSquare");
  EXPECT_TRUE(ZOTInterfaceMetaObject<ZOTITestShape>()->IsAKindOf("ZOTBaseUnknown"));
  EXPECT_STREQ(ZOTInterfaceMetaObject<ZOTITestShape>()->GetName(), "ZOTITestShape");
}

TEST_F(ObjectModel, HandlesOfClassesUseDerivationOnly) {
  static_assert(ZOTIsInterface<ZOTITestShape>() && ZOTIsInterface<ZOTBaseUnknown>() && ZOTIsInterface<ZOTError>());
  static_assert(!ZOTIsInterface<ZOTTestBoth>() && !ZOTIsInterface<ZOTTestSquare>());
  ZOTVar<ZOTTestBoth> both = ZOTMakeNew<ZOTTestBoth>();
  ZOTBaseUnknown_var base = both;
  ZOTVar<ZOTTestBoth> again = base;
  EXPECT_EQ(again.get(), both.get());
  // A square answers ZOTITestNamed through an adapter, which is no ZOTTestSquare: a class
  // handle must stay null rather than point at the adapter.
  ZOTITestNamed_var named = NewSquare();
  ASSERT_FALSE(!named);
  ZOTVar<ZOTTestSquare> square = named;
  EXPECT_TRUE(square.IsNull());
  ZOTVar<ZOTTestBoth> none;
  try {
    none->Sides();
    FAIL();
  } catch (const ZOTErrorException& e) {
    EXPECT_EQ(e.Error()->GetParameters().at(0), "ZOTBaseUnknown");
  }
}

}  // namespace

namespace {

// A copy is a new object, and a derived copy constructor need not name the virtual base.
class ZOTTestCopyable : public ZOTITestShape {
public:
  ZOTTestCopyable() = default;
  ZOTTestCopyable(const ZOTTestCopyable& o) : sides_(o.sides_) {}   // compiles warning-free
  ZOTTestCopyable& operator=(const ZOTTestCopyable&) = default;
  int Sides() const override { return sides_; }
  int sides_ = 5;
};

TEST_F(ObjectModel, CopiesStartAfresh) {
  ZOTVar<ZOTTestCopyable> a = ZOTMakeNew<ZOTTestCopyable>();
  ZOTVar<ZOTTestCopyable> keep = a;
  ZOTBaseUnknown_WR weak(a.get());
  ZOTVar<ZOTTestCopyable> b = ZOTVar<ZOTTestCopyable>::Adopt(new ZOTTestCopyable(*a));
  EXPECT_EQ(b->RefCount(), 1u);
  EXPECT_EQ(b->Sides(), 5);
  *b = *a;   // assignment keeps b's own count
  EXPECT_EQ(b->RefCount(), 1u);
  EXPECT_EQ(a->RefCount(), 2u);
  b = nullptr;
  EXPECT_TRUE(weak.IsAlive());   // the copy did not take a's weak block
}

}  // namespace

namespace {

// Classes that put the same interfaces at different offsets, and one that casts itself while
// it is being constructed (inside ZOTTestProbed its vtables are construction vtables).
class ZOTTestShapeFirst : public ZOTITestShape, public ZOTITestNamed {
public:
  int Sides() const override { return 3; }
  const char* Name() const override { return "first"; }
};
class ZOTTestNamedFirst : public ZOTITestNamed, public ZOTITestShape {
public:
  long pad[3] = {};
  const char* Name() const override { return "named"; }
  int Sides() const override { return 6; }
};
class ZOTTestShapeOnly : public ZOTITestShape {
public:
  int Sides() const override { return 1; }
};
class ZOTTestProbe : public ZOTITestShape {
public:
  ZOTTestProbe() {
    ZOTBaseUnknown* self = this;
    shapeWhileMade = ZOTDynamicCast<ZOTITestShape>(self) == static_cast<ZOTITestShape*>(this);
    namedWhileMade = ZOTDynamicCast<ZOTITestNamed>(self) != nullptr;
  }
  int Sides() const override { return 2; }
  bool shapeWhileMade = false, namedWhileMade = true;
};
class ZOTTestProbed : public ZOTTestProbe, public ZOTITestNamed {
public:
  long pad[5] = {};
  const char* Name() const override { return "probed"; }
};

TEST(RememberedCast, AgreesWithDynamicCastWhateverTheOrderOfObjects) {
  std::vector<ZOTBaseUnknown_var> objects = {
      ZOTMakeNew<ZOTTestShapeFirst>(), ZOTMakeNew<ZOTTestNamedFirst>(), ZOTMakeNew<ZOTTestShapeOnly>(),
      ZOTMakeNew<ZOTTestProbe>(),      ZOTMakeNew<ZOTTestProbed>(),     ZOTMakeNew<ZOTTestNamedFirst>()};
  for (int pass = 0; pass < 3; ++pass) {   // the first pass fills the memo, the others read it
    for (std::size_t k = 0; k < objects.size(); ++k) {
      const std::size_t i = pass == 1 ? objects.size() - 1 - k : k;
      ZOTBaseUnknown* p = objects[i].get();
      SCOPED_TRACE(i);
      EXPECT_EQ(ZOTDynamicCast<ZOTITestShape>(p), dynamic_cast<ZOTITestShape*>(p));
      EXPECT_EQ(ZOTDynamicCast<ZOTITestNamed>(p), dynamic_cast<ZOTITestNamed*>(p));
      const ZOTBaseUnknown* c = p;
      EXPECT_EQ(ZOTDynamicCast<const ZOTITestNamed>(c), dynamic_cast<const ZOTITestNamed*>(c));
      if (auto* shape = dynamic_cast<ZOTITestShape*>(p)) {   // a cross-cast between interfaces
        EXPECT_EQ(ZOTDynamicCast<ZOTITestNamed>(shape), dynamic_cast<ZOTITestNamed*>(shape));
      }
    }
  }
  EXPECT_EQ(ZOTDynamicCast<ZOTITestShape>(static_cast<ZOTBaseUnknown*>(nullptr)), nullptr);
}

// More classes than the memo has slots: some share a slot, and each keeps its own answer.
template <int N>
class ZOTTestManySided : public ZOTITestShape {
public:
  int Sides() const override { return N; }
};
template <int... N>
std::vector<ZOTBaseUnknown_var> ManySided(std::integer_sequence<int, N...>) {
  return {ZOTMakeNew<ZOTTestManySided<N>>()...};
}

TEST(RememberedCast, ClassesSharingASlotKeepTheirOwnAnswers) {
  const std::vector<ZOTBaseUnknown_var> objects = ManySided(std::make_integer_sequence<int, 150>());
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      ZOTBaseUnknown* p = objects[i].get();
      ZOTITestShape* shape = ZOTDynamicCast<ZOTITestShape>(p);
      ASSERT_EQ(shape, dynamic_cast<ZOTITestShape*>(p)) << i;
      EXPECT_EQ(shape->Sides(), static_cast<int>(i));
      EXPECT_EQ(ZOTDynamicCast<ZOTITestNamed>(p), nullptr) << i;
    }
  }
}

// Plain classes whose memo no other test uses: the source, a class that is no target and one
// that is, the target a base placed after the source.
struct ZOTTestMemoSource {
  virtual ~ZOTTestMemoSource() = default;
};
struct ZOTTestMemoTarget {
  virtual ~ZOTTestMemoTarget() = default;
  long mark = 7;
};
struct ZOTTestMemoPlain : ZOTTestMemoSource {};
struct ZOTTestMemoBoth : ZOTTestMemoSource, ZOTTestMemoTarget {};

TEST(RememberedCast, AMemoMakesItsTableOnlyForASecondClassAndKeepsTheFirstAnswer) {
  const zot_cast::Memo& memo = zot_cast::memo<ZOTTestMemoTarget, ZOTTestMemoSource>;
  ZOTTestMemoPlain plain[2];
  ZOTTestMemoBoth both[2];
  for (ZOTTestMemoPlain& p : plain) EXPECT_EQ(ZOTDynamicCast<ZOTTestMemoTarget>(static_cast<ZOTTestMemoSource*>(&p)), nullptr);
  EXPECT_EQ(memo.table.load(), nullptr);   // one class: its null answer kept in place
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 2; ++i) {
      ZOTTestMemoSource* p = &both[i];
      ZOTTestMemoTarget* found = ZOTDynamicCast<ZOTTestMemoTarget>(p);
      EXPECT_EQ(found, static_cast<ZOTTestMemoTarget*>(&both[i])) << pass << i;
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->mark, 7);
      EXPECT_EQ(ZOTDynamicCast<ZOTTestMemoTarget>(static_cast<ZOTTestMemoSource*>(&plain[i])), nullptr) << pass << i;
    }
    EXPECT_NE(memo.table.load(), nullptr);
  }
}

TEST(RememberedCast, AnObjectUnderConstructionIsItsConstructorsClass) {
  for (int round = 0; round < 2; ++round) {
    ZOTVar<ZOTTestProbed> probed = ZOTMakeNew<ZOTTestProbed>();
    EXPECT_TRUE(probed->shapeWhileMade);
    EXPECT_FALSE(probed->namedWhileMade);
    ZOTITestNamed_var named = ZOTBaseUnknown_var(probed);
    ASSERT_FALSE(!named);
    EXPECT_STREQ(named->Name(), "probed");
    ZOTVar<ZOTTestProbe> alone = ZOTMakeNew<ZOTTestProbe>();
    EXPECT_TRUE(alone->shapeWhileMade);
    EXPECT_FALSE(alone->namedWhileMade);
  }
}

}  // namespace

namespace {

// A class without rows of its own, and a counter that becomes its extension later.
class ZOTTestCircle : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTTestCircle);
public:
  const char* TheName() const { return "circle"; }
};
class ZOTTestCircleCounter : public ZOTITestCounter {
public:
  int Next() override { return 7; }
};

}  // namespace

ZOT_DEFINE_CLASS(ZOTTestCircle, 1, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTTest")
ZOT_DEFINE_CREATE_TIE(ZOTITestNamed, ZOTTestCircle, TIEZOTITestNamed<ZOTTestCircle>)
ZOT_DEFINE_CREATE_BOA(ZOTITestCounter, ZOTTestCircleCounter)

namespace {

// A refused query is no lasting answer: rows registered, extensions made and late types
// attached afterwards answer, and the reset forgets what the rows answered.
TEST_F(ObjectModel, AnswersFollowWhatIsRegisteredAfterAQuery) {
  static int runs = 0;
  const std::string run = std::to_string(++runs);   // descriptors outlive a repeated run
  ZOTVar<ZOTTestCircle> circle = ZOTMakeNew<ZOTTestCircle>();
  EXPECT_TRUE(ZOTITestNamed_var(circle).IsNull());
  ZOTFillDictionary::RegisterRow(ZOTTestCircle::MetaObject(), ZOTITestNamed::ClassIID(),
                                 CreateTIEZOTITestNamedZOTTestCircle, ZOTFillDictionary::TIE);
  ZOTITestNamed_var named = circle;
  ASSERT_FALSE(!named);
  EXPECT_STREQ(named->Name(), "circle");

  const std::string elsewhere = "ZOTTestElsewhere" + run;
  const ZOTMetaClass* ext = fct_RetrieveMetaObject(("ZOTTestCircleCounter" + run).c_str(), ZOTMetaClass::DataExtension,
                                                   ZOTBaseUnknownMetaObject(), elsewhere.c_str(), "ZOTTest",
                                                   sizeof(ZOTTestCircleCounter));
  ZOTMutableMetaObject(ext)->SetCreator([]() -> ZOTBaseUnknown* { return new ZOTTestCircleCounter; });
  ZOTFillDictionary::RegisterRow(ext, ZOTITestCounter::ClassIID(), CreateBOAZOTITestCounterZOTTestCircleCounter,
                                 ZOTFillDictionary::BOA);
  EXPECT_TRUE(ZOTITestCounter_var(circle).IsNull());   // it extends another late type
  ZOTMutableMetaObject(ext)->SetExtensionOf("ZOTTestCircle");
  ZOTITestCounter_var counter = circle;
  ASSERT_FALSE(!counter);
  EXPECT_EQ(counter->Next(), 7);

  ZOTFillDictionary::Reset();
  ZOTVar<ZOTTestCircle> fresh = ZOTMakeNew<ZOTTestCircle>();
  EXPECT_TRUE(ZOTITestNamed_var(fresh).IsNull());
  EXPECT_TRUE(ZOTITestCounter_var(fresh).IsNull());
}

}  // namespace
