// ZOTJubCppParseType: the semantic value of every grammar symbol; ZOTJubParseTool: the pooled
// record of a name token or of a built term; the two pools of a parse pass.
//
// Values are plain data copied shallowly: string_ and tool_ point into the pools and are never
// owned by a value. The pools live for one parse pass and are emptied at its end (cleanPool). A
// pass installs its own pools (ZOTJubParserPools::Scope), so a parse started from inside another
// one works on pools of its own and gives the outer pass its pools back when it ends.
#pragma once

#include "ZOTError.h"
#include "ZOTJubContext.h"
#include "ZOTJubParserHandles.h"
#include "ZOTUnicodeString.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

class ZOTJubParseActions;

struct ZOTJubParseTool {
  ZOTIJubTerm_var term_;          // term built for the symbol by an action
  ZOTIJubType_var termType_;      // type built for the symbol by an action
  ZOTUnicodeString name_;         // text of the name token (masked names keep their mask)
  int position_ = 0;              // byte offset of the token in the masked text
  int index_ = 0;                 // occurrence index (rename records)
  int line_ = -1;                 // line of the token; -1 when none

  ZOTJubParseTool() = default;
  ZOTJubParseTool(const ZOTUnicodeString& name, int position) : name_(name), position_(position) {}

  // A fresh record of the current pass's pool; tool points to it.
  static void allocate(ZOTJubParseTool*& tool);
  // Removes and destroys tool when the current pool holds it and nulls the pointer; otherwise
  // does nothing.
  static void deallocate(ZOTJubParseTool*& tool);
  static void cleanPool();
};

class ZOTJubCppParseType : public ZOTJubContext {
public:
  enum Types { Void = 0, Boolean = 1, Integer = 3, Real = 4, String = 5 };
  // Positions of the operator and item names in the strings pool.
  enum StringsPoolEnum {
    OpPlus = 1, OpMinus = 2, OpDivide = 3, OpTimes = 4, OpPower = 5, OpGreater = 6,
    OpGreaterEqual = 7, OpLess = 8, OpLessEqual = 9, OpAnd = 10, OpOr = 11, OpLike = 12,
    OpNotLike = 13, GetItem = 14, SetItem = 15, QuickGetItem = 16, QuickSetItem = 17
  };
  static constexpr int FixedStrings = 17;

  int line_ = 0;
  int boolean_ = 0;
  double number_ = 0.0;
  int type_ = Void;
  ZOTUnicodeString* string_ = nullptr;
  bool flag_ = false;
  int mode_ = 1;
  ZOTJubParseTool* tool_ = nullptr;

  ZOTJubCppParseType() = default;
  ZOTJubCppParseType(const ZOTJubCppParseType&) = default;
  ZOTJubCppParseType& operator=(const ZOTJubCppParseType&) = default;
  ~ZOTJubCppParseType() override { string_ = nullptr; tool_ = nullptr; }

  // The context of the running pass (null when none runs).
  static ZOTJubParseActions* Cxt();
  // Reports a syntax error of the grammar to the current context at its current line.
  static void Error(const char* message, const char* tokenText);

  // Entry at position (1-based); raises ZOTJubCppParseTypeStringsPoolError past the end.
  static const ZOTUnicodeString& getStringsPool(StringsPoolEnum position);
  static const ZOTUnicodeString& getStringsPool(int position) {
    return getStringsPool(static_cast<StringsPoolEnum>(position));
  }
  // Appends an empty string and returns it; its address holds until cleanPool.
  static ZOTUnicodeString& getStringsPoolNew();
  static void cleanPool();
};

// The pools of one parse pass.
class ZOTJubParserPools {
public:
  // The pools in use: those of the running pass, or the process-wide idle pools.
  static ZOTJubParserPools& Current();
  // Frees the emptied pools that finished passes keep for the next ones.
  static void ReleaseKeptPools();

  // Installs fresh pools for the lifetime of the scope and gives back the previous ones after.
  // The pools of a finished scope are emptied (records destroyed, literals dropped) and kept for
  // the next scope, so that a pass does not build its pools and operator names again.
  class Scope {
  public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ZOTJubParserPools& Pools() { return *pools_; }
  private:
    std::unique_ptr<ZOTJubParserPools> pools_;
    ZOTJubParserPools* previous_;
  };

  const ZOTUnicodeString* StringAt(int position);   // null past the end
  ZOTUnicodeString& NewString();
  int StringCount() const { return strings_ ? static_cast<int>(strings_->size()) : 0; }
  void CleanStrings() { strings_.reset(); }

  ZOTJubParseTool* NewTool();
  bool DeleteTool(ZOTJubParseTool* tool);
  int ToolCount() const { return static_cast<int>(used_); }
  void CleanTools() { RecycleTools(); }

private:
  void EnsureStrings();
  // Destroys what every record in use holds and keeps the emptied records for the next ones.
  void RecycleTools();
  // Destroys what the record holds and gives it the values of a new one.
  static void EmptyTool(ZOTJubParseTool& tool);
  // Empties the pools for another pass: no record, no literal, the operator names kept.
  void Empty();
  std::unique_ptr<std::deque<ZOTUnicodeString>> strings_;
  // The records in use (the first used_, in allocation order), then the emptied ones that
  // NewTool hands out again before it makes new ones. A record is removed by a search from the
  // most recent one (records are almost never removed one by one: the whole pool goes at the
  // end of the pass).
  std::vector<std::unique_ptr<ZOTJubParseTool>> tools_;
  std::size_t used_ = 0;
};

// Raised when the strings pool is asked for a position it does not hold.
class ZOTJubCppParseTypeStringsPoolError : public ZOTError {
public:
  ZOTJubCppParseTypeStringsPoolError() = default;
  ZOTError* Clone() const override { return new ZOTJubCppParseTypeStringsPoolError(*this); }
protected:
  ZOTJubCppParseTypeStringsPoolError(const ZOTJubCppParseTypeStringsPoolError&) = default;
};
