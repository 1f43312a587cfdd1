// Icon names of parameters and relations: by the kind of the object behind the parameter, else
// by the parameter's type.
#include "DebugTreeTestSupport.h"

#include "ZOTIDesignTable.h"
#include "ZOTIJubCheck.h"
#include "ZOTJubContext.h"
#include "ZOTJubParm.h"

using namespace zot_debug_test;

namespace {

// A relation of the host: a parameter whose class is a kind of kind; it answers the check,
// design-table and sheet interfaces with what it was given.
class HostRelation : public ZOTJubParm, public ZOTIJubCheck, public ZOTIDesignTable, public ZOTIJubSheet {
public:
  // The object is a Boolean parameter whatever its kind, so a kind that selects no icon falls back
  // to the Boolean one. The class description is built as a chain: for "Loop" it is HostLoop,
  // derived from Loop, derived from ZOTBaseUnknown. That makes the object a kind of Loop without a
  // C++ class for it.
  HostRelation(const char* kind, ZOTIJubParm_var result = nullptr, int sheetKind = -1)
      : ZOTJubParm(ZOTParmDictionary::BooleanType, "r"),
        meta_(fct_RetrieveMetaObject((std::string("Host") + kind).c_str(), ZOTMetaClass::Implementation,
                                     fct_RetrieveMetaObject(kind, ZOTMetaClass::Implementation,
                                                            ZOTBaseUnknownMetaObject(), "ZOTNull", "Host", 8),
                                     "ZOTNull", "Host", sizeof(HostRelation))),
        result_(std::move(result)),
        sheetKind_(sheetKind) {}
  // Answers per object instead of per C++ class, which lets this one class stand for every kind in
  // the tests.
  const ZOTMetaClass* GetMetaObject() const override { return meta_; }
  ZOTIJubParm_var GetParm() override { return result_; }
  // A negative kind means there is no sheet, and the call fails with a null handle. Otherwise the
  // relation hands out itself, so a design table and its sheet are one object and GetSheetKind
  // answers for both.
  HRESULT GetSheet(ZOTIJubSheet_var& sheet) override {
    sheet = sheetKind_ < 0 ? nullptr : ZOTIJubSheet_var(this);
    return sheet ? S_OK : E_FAIL;
  }
  int GetSheetKind() override { return sheetKind_; }

protected:
  // Protected, so that outside code lets go of a relation through its references and cannot delete
  // it directly.
  ~HostRelation() override = default;

private:
  const ZOTMetaClass* meta_;
  ZOTIJubParm_var result_;
  int sheetKind_;
};

class IconNames : public DebugTreeTest {
protected:
  // Converted to a standard string so that a failed comparison prints the icon name.
  static std::string Icon(const ZOTIJubParm_var& parm) {
    return ZOTWibDebugTreeServices::GetIconName(parm).ConvertToUTF8();
  }
  // The returned handle is built while the temporary one from ZOTMakeNew still holds the object.
  // The defaults give a relation with no result and no sheet.
  static ZOTIJubParm_var Relation(const char* kind, ZOTIJubParm_var result = nullptr, int sheetKind = -1) {
    return ZOTIJubParm_var(ZOTMakeNew<HostRelation>(kind, std::move(result), sheetKind).get());
  }
};

// Lengths, angles, integers and reals have icons of their own; a mass or a Boolean gets the
// general parameter icon. Texts, dates and a null parameter give an empty name, not the general
// icon.
TEST_F(IconNames, ParametersByTheirType) {
  EXPECT_EQ(Icon(Length("L", 0.01)), "I_Wib2_Parameter_mm");
  EXPECT_EQ(Icon(factory->CreateDimension(ZOTParmDictionary::AngleType, "a", 1.0)), "I_Wib2_Parameter_deg");
  EXPECT_EQ(Icon(factory->CreateDimension(ZOTParmDictionary::MassType, "m", 1.0)), "I_Wib2_Parameter");
  EXPECT_EQ(Icon(Int("i", 1)), "I_Wib2_Parameter_int");
  EXPECT_EQ(Icon(factory->CreateReal("r", 1.5)), "I_Wib2_Parameter_real");
  EXPECT_EQ(Icon(factory->CreateBoolean("b", ZOTJub::True)), "I_Wib2_Parameter");
  EXPECT_EQ(Icon(Text("s", "x")), "");
  EXPECT_EQ(Icon(factory->CreateDate("d", 0)), "");
  EXPECT_EQ(Icon(nullptr), "");
}

// An empty name for OptimizationConstraint is a decision by kind: had it fallen through to the
// type, the Boolean parameter would have given I_Wib2_Parameter, as it does for OptOptimization.
TEST_F(IconNames, RelationsByTheirKind) {
  struct Case {
    const char* kind;
    const char* icon;
  } cases[] = {
      {"RelationExpFct", "I_Wib2_FormulaWhite"},
      {"JubLaw", "I_BlankJubLaw"},
      {"RelationExpPg", "I_Wib2_DruvaneRule"},
      {"RelationExpEqu", "I_Wib2_SetOfEquationsWhite"},
      {"ConstraintSatisfaction", "I_Wib2_ConstraintSatisfaction"},
      {"OptimizationConstraint", ""},
      {"Loop", "I_Loop"},
      {"ListType", "I_Wib2_List"},
      {"OptOptimization", "I_Wib2_Parameter"},   // a parameter: its type (Boolean) decides
  };
  // The kind is added to the message, since the cases share one line and a failure would not show
  // which one it was.
  for (const Case& c : cases) EXPECT_EQ(Icon(Relation(c.kind)), c.icon) << c.kind;
}

TEST_F(IconNames, ChecksDesignTablesAndSheetsLookInside) {
  // A check is green just when its result parameter holds true. False, a result without a value
  // and a missing result are all red.
  EXPECT_EQ(Icon(Relation("RelationExpCtr", factory->CreateBoolean("ok", ZOTJub::True))), "I_Wib2_LightCheck-Green");
  EXPECT_EQ(Icon(Relation("RelationExpCtr", factory->CreateBoolean("ok", ZOTJub::False))), "I_Wib2_LightCheck-Red");
  EXPECT_EQ(Icon(Relation("RelationExpCtr", factory->CreateParm(ZOTParmDictionary::BooleanType, "unset"))),
            "I_Wib2_LightCheck-Red");
  EXPECT_EQ(Icon(Relation("RelationExpCtr")), "I_Wib2_LightCheck-Red");
  EXPECT_EQ(Icon(Relation("DesignTable", nullptr, 0)), "I_Wib2_DesignTable_Text");
  EXPECT_EQ(Icon(Relation("DesignTable", nullptr, 1)), "I_Wib2_DesignTable_Excel");
  // The default sheet kind of -1 makes GetSheet fail, which leaves the plain design-table icon.
  EXPECT_EQ(Icon(Relation("DesignTable")), "I_Wib2_DesignTable");
  EXPECT_EQ(Icon(Relation("DTSheet", nullptr, 0)), "I_Wib2_TextFile");
  EXPECT_EQ(Icon(Relation("DTSheet", nullptr, 1)), "I_Wib2_ExcelFile");
  // Kinds 0 and 1 select the text and Excel icons; 7 is neither and gets the general sheet icon.
  EXPECT_EQ(Icon(Relation("DTSheet", nullptr, 7)), "I_Wib2_DesignTableSheet");
}

}  // namespace
