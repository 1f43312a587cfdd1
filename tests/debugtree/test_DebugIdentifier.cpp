// Debug identifiers: their exact text, reading it back by position, the identifiers of an
// attribute and of its element, and the identifier adapter's computation.
#include "DebugTreeTestSupport.h"

#include "ZOTIJubExpression.h"
#include "ZOTPLMComponent.h"
#include "ZOTWibDebugAdapters.h"

using namespace zot_debug_test;

namespace {

const char* const kF =
    "<DID><Name>f</Name><Path></Path><Database><PLMID></PLMID><FileName></FileName><ELE></ELE>"
    "<FeatName></FeatName><FuncName></FuncName><OPT></OPT></Database></DID>";

ZOTUnicodeString Build(const char* name, const char* opt = "", const char* file = "") {
  return ZOTWibDID::BuildXml(name, "", "", file, "", "", "", opt);
}

// The eight fields of text, joined by "|", with the result first; fields start as given.
std::string Fields(const ZOTUnicodeString& text, const char* start = "") {
  ZOTUnicodeString f[8] = {start, start, start, start, start, start, start, start};
  const HRESULT hr = ZOTWibDID::ParseXML(text, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
  std::string out = hr == S_OK ? "S_OK" : hr == E_FAIL ? "E_FAIL" : "other";
  for (const ZOTUnicodeString& field : f) out += "|" + field.ConvertToUTF8();
  return out;
}

TEST(DebugIdentifier, TheTextOfANameAlone) {
  EXPECT_EQ(Build("f"), kF);
  EXPECT_EQ(Fields(kF), "S_OK|f|||||||");
  // A field without text keeps what the caller had; one with text takes it.
  EXPECT_EQ(Fields(kF, "x"), "S_OK|f|x|x|x|x|x|x|x");
  EXPECT_EQ(Fields(ZOTWibDID::BuildXml("n", "p", "id", "file", "e", "feat", "func", "o")),
            "S_OK|n|p|id|file|e|feat|func|o");
}

TEST(DebugIdentifier, FieldsAreTakenByPositionAndCounted) {
  // Element names play no part.
  EXPECT_EQ(Fields("<X><A>a</A><B>b</B><C><D>1</D><E/><F/><G/><H/><I>6</I></C></X>"), "S_OK|a|b|1|||||6");
  // Whitespace between the elements is counted as nodes: an indented text is refused.
  EXPECT_EQ(Fields("<DID>\n  <Name>f</Name><Path/><Database><PLMID/><FileName/><ELE/><FeatName/><FuncName/><OPT/>"
                   "</Database></DID>")
                .substr(0, 6),
            "E_FAIL");
  EXPECT_EQ(Fields("<DID><Name>f</Name><Path></Path></DID>"), "E_FAIL||||||||");
  // A database of five fields: Name and Path are read, then the count fails.
  EXPECT_EQ(Fields("<DID><Name>f</Name><Path>p</Path><Database><A/><B/><C/><D/><E/></Database></DID>"),
            "E_FAIL|f|p||||||");
  EXPECT_EQ(Fields("<DID><Name>f</Name><Path>p</Path>text</DID>"), "E_FAIL|f|p||||||");
  for (const char* bad : {"", "<DID>", "not xml", "<DID><Name>f</Name>"}) EXPECT_EQ(Fields(bad), "E_FAIL||||||||");
}

TEST(DebugIdentifier, IdentifiersAreTheirTexts) {
  const ZOTUnicodeString spelled =
      "<DID><Name>&#102;</Name><Path></Path><Database><PLMID></PLMID><FileName></FileName><ELE></ELE>"
      "<FeatName></FeatName><FuncName></FuncName><OPT></OPT></Database></DID>";
  EXPECT_EQ(Fields(spelled), Fields(kF));
  EXPECT_NE(ZOTWibDID(spelled), ZOTWibDID(kF));
  EXPECT_EQ(ZOTWibDID(Build("f")), ZOTWibDID(kF));
  ZOTWibDID did;
  EXPECT_EQ(did.Serialize(), ZOTWibDID::EMPTYXML);
  did.UpdateFromString(kF);
  ZOTWibDID copy = did;
  EXPECT_EQ(copy.Serialize(), kF);
}

TEST(DebugIdentifier, AttributeIdentifiersAndTheirElement) {
  const ZOTWibDID element(Build("f"));
  const ZOTWibDID length = ZOTWibDebugTreeServices::CalculateAttributeDID(element, "Length");
  EXPECT_EQ(length, ZOTWibDID(Build("f", "Length")));
  EXPECT_EQ(ZOTWibDebugTreeServices::CalculateAttributeDID(length, "Width"), length);   // OPT filled already
  EXPECT_EQ(ZOTWibDebugTreeServices::ExtractRelationalDID(length), element);
  // A name that XML must escape is written as the writer writes a field: the identifier reads.
  const ZOTWibDID odd = ZOTWibDebugTreeServices::CalculateAttributeDID(element, "a<b&c>\"");
  EXPECT_EQ(Fields(odd.Serialize()), "S_OK|f|||||||a<b&c>\"");
  EXPECT_EQ(odd, ZOTWibDID(Build("f", "a<b&c>\"")));
  EXPECT_EQ(ZOTWibDebugTreeServices::ExtractRelationalDID(odd), element);
  EXPECT_EQ(ZOTWibDebugTreeServices::CalculateAttributeDID(element, "é"), ZOTWibDID(Build("f", "é")));
}

// Elements of the host that compute their identifiers with the adapter.
class Function : public ZOTWibDebugIDAdapter, public ZOTIJubExpression {
public:
  ZOTUnicodeString Name() override { return "FuncName"; }
  using ZOTWibDebugIDAdapter::calculateDID;

protected:
  ~Function() override = default;
};

// A feature of the product structure: an object of the language that is a PLM component.
class Feature : public Function, public ZOTIAlias, public ZOTIPLMComponent, public ZOTIJubObject {
public:
  explicit Feature(ZOTIAdpPLMIdentificator_var id) : id_(std::move(id)) {}
  ZOTUnicodeString Name() const override { return "FuncName"; }
  using Function::Name;
  ZOTUnicodeString GetAlias() override { return "Shown"; }
  void Hold(const ZOTWibDID& did) { did_ = did; }
  HRESULT GetAdpID(ZOTIAdpPLMIdentificator_var& id) override {
    id = id_;
    return id_ ? S_OK : E_FAIL;
  }

protected:
  ~Feature() override = default;

private:
  ZOTIAdpPLMIdentificator_var id_;
};

TEST(DebugIDAdapter, AFileNameGoesIntoAnIdentifierThatExists) {
  ZOTVar<Function> function = ZOTMakeNew<Function>();
  EXPECT_EQ(function->GetDID().Serialize(), "");
  EXPECT_EQ(function->GetDebuggableCode(), "");
  function->SetFileName("a.zkl");
  // Without display name the name is the expression's.
  EXPECT_EQ(Fields(function->GetDID().Serialize()), "S_OK|FuncName||||||FuncName|");
  function->SetFileName("a.zkl");
  EXPECT_EQ(Fields(function->GetDID().Serialize()), "S_OK|FuncName|||a.zkl|||FuncName|");
  function->SetFileName("");   // no new name: the one given stays
  EXPECT_EQ(Fields(function->GetDID().Serialize()), "S_OK|FuncName|||a.zkl|||FuncName|");
}

TEST(DebugIDAdapter, DisplayNameAndSimplePhysicalIdentifier) {
  ZOTVar<Feature> simple = ZOTMakeNew<Feature>(ZOTIAdpPLMIdentificator_var(ZOTMakeNew<ZOTAdpPLMIdentificator>("PID-1").get()));
  simple->SetFileName("ignored");
  EXPECT_EQ(Fields(simple->GetDID().Serialize()), "S_OK|Shown||PID-1|||Shown|FuncName|");
  ZOTVar<Feature> composite =
      ZOTMakeNew<Feature>(ZOTIAdpPLMIdentificator_var(ZOTMakeNew<ZOTAdpPLMIdentificator>("PID-2", false).get()));
  composite->SetFileName("");
  EXPECT_EQ(Fields(composite->GetDID().Serialize()), "S_OK|Shown|||||Shown|FuncName|");
  // Path, OPT and the file name of the identifier held are kept through a new computation;
  // the rest is computed again.
  ZOTVar<Feature> held = ZOTMakeNew<Feature>(nullptr);
  held->Hold(ZOTWibDID(ZOTWibDID::BuildXml("old", "p", "id", "file", "e", "feat", "func", "o")));
  held->calculateDID(ZOTBaseUnknown_var(held.get()), "");
  EXPECT_EQ(Fields(held->GetDID().Serialize()), "S_OK|Shown|p|id|file||Shown|FuncName|o");
}

}  // namespace
