// ZOTJubMajordomeParm2: the Majordome of a light formula, a text without declared arguments.
// Every free name of the text that matches one of a list of candidate host parameters becomes a
// formal argument; after the parse the Majordome deduces the signature of those arguments (in the
// order of their first use) and rewrites the text with their internal names "#1_", "#2_", ...
// While the grammar resolves calls, the type of an argument that stands for an object may still
// be undetermined: the Majordome settles it from the uses it sees.
//
// Rank k designates the same argument in the matched parameters, the created arguments and the
// formal variables. An operation handed a formal variable that is not one of this Majordome's
// raises the assertion exception.
//
// Lives for one light-formula parse (CleanMajordome makes it reusable with the same candidates).
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTJubMajordome.h"

#include <optional>
#include <vector>

class ZOTJubMajordomeParm2 : public ZOTJubMajordome {
public:
  // candidates may be null (no candidate); with relativeNames the candidates are matched under
  // their names relative to publisher, else as "a1", "a2", ... by rank.
  ZOTJubMajordomeParm2(const ZOTListValZOTBaseUnknown_var* candidates, ZOTJub::Boolean relativeNames,
                       const ZOTIParmPublisher_var& publisher, const ZOTIWibResourceTableProvider_var& provider);
  ~ZOTJubMajordomeParm2() override;

  // A formal variable standing for the candidate the name matches (the same one for every
  // occurrence), else the base's look-up (locals, then constants). Each occurrence of an
  // argument name is recorded for the rename.
  ZOTIJubFvar_var FindParameter(const ZOTUnicodeString& name, int position, int decoded) override;
  // The signature of the body's outside variables, in the body's order, named "#k_", returning
  // an argument "rc" of type.
  ZOTIJubSignature_var DeduceSignature(const ZOTIJubTerm_var& body, const ZOTIJubType_var& type) override;
  // A new list (the caller deletes it) of the parameters the deduced signature's arguments stand for.
  ZOTListValZOTBaseUnknown_var* DeduceParms() override;
  // text with every recorded occurrence replaced by its "#k_" name, less the first headerLength
  // characters; kept as the renamed text.
  ZOTUnicodeString OperateRename(const ZOTUnicodeString& text, int headerLength) override;
  ZOTUnicodeString TextRenamed() override { return renamed_; }
  int SetExpectedType(const ZOTIJubFvar_var& variable, const ZOTIJubType_var& type) override;
  ZOTJub::Boolean IsSupporting(const ZOTIJubFvar_var& variable, const ZOTIJubType_var& type) override;
  // The description of the attribute on the object the variable's parameter holds (its
  // supported types in order), else on the parameter's type; the variable then takes the
  // describing type. Null, and infos null, when none describes the attribute or (after language
  // version 3) the type does not fit the variable's, with text (when asked) the reason.
  ZOTIAttributesDescription_var FindAttributesDescription(const ZOTIJubFvar_var& variable,
                                                         const ZOTUnicodeString& attribute, ZOTAttributeInfos*& infos,
                                                         ZOTUnicodeString* text) override;
  ZOTIJubType_var MainType(const ZOTIJubFvar_var& variable) override;
  ZOTIJubType_var VariableType(const ZOTIJubFvar_var& variable) override;
  // Forgets the matches, arguments, variables, deduced parameters and rename records, and the
  // information flags; keeps the candidates, their names and the renamed text.
  virtual void CleanMajordome();

  // "#" rank "_".
  static ZOTUnicodeString RenameArg(int rank);
  // Whether created argument rank may take type: its type is undetermined, or one is a kind of
  // the other. Otherwise false, with message (when asked) the incompatible-types text.
  ZOTJub::Boolean IsCompatible(int rank, const ZOTIJubType_var& type, ZOTUnicodeString* message = nullptr);

  // ---- state, for tests ----
  struct RenameRecord {
    ZOTUnicodeString name;   // "#k_"
    int position;            // byte offset of the occurrence in the (masked) text
    int index;               // k
  };
  const std::vector<RenameRecord>& RenameRecords() const { return records_; }
  const ZOTListValZOTBaseUnknown_var& MatchedParameters() const { return matched_; }
  const ZOTListValZOTBaseUnknown_var& CreatedArguments() const { return arguments_; }
  const ZOTListValZOTBaseUnknown_var& FormalVariables() const { return variables_; }

private:
  // The 1-based rank of variable among the formal variables, 0 when it is not one of them.
  int RankOf(const ZOTIJubFvar_var& variable) const;
  // The rank of variable, raising the assertion exception when it is not one of them.
  int CheckedRank(const ZOTIJubFvar_var& variable, int line) const;
  ZOTIJubParm_var MatchedParameter(const ZOTIJubFvar_var& variable, int line) const;
  ZOTIJubArg_var CreatedArgument(int rank) const;
  // The name under which candidate rank (1-based) is matched, computed once.
  const ZOTUnicodeString& CandidateName(int rank, const ZOTIJubParm_var& candidate);
  ZOTIJubFvar_var Match(const ZOTIJubParm_var& candidate, const ZOTUnicodeString& name);

  ZOTListValZOTBaseUnknown_var matched_;
  ZOTListValZOTBaseUnknown_var arguments_;
  ZOTListValZOTBaseUnknown_var variables_;
  ZOTListValZOTBaseUnknown_var deduced_;
  unsigned options_ = 0;   // bit 0: names relative to the publisher
  std::vector<RenameRecord> records_;
  ZOTListValZOTBaseUnknown_var candidates_;
  std::vector<std::optional<ZOTUnicodeString>> names_;   // by rank, once computed
  ZOTIParmPublisher_var publisher_;
  ZOTUnicodeString renamed_;
};
