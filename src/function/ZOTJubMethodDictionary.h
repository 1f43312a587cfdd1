// ZOTJubMethodDictionary: the process-wide register of everything a call of the language can
// resolve to: the statement signatures, the built-in signatures of the type library, the host's
// functions declared through the function factory, the constants, and the reusable functions of
// the function libraries. ZOTJubMethodRemover takes signatures out of it again.
//
// The dictionary fills itself on first use (InitMethods): the twelve statement signatures in
// their fixed order, then the type library "ZOTJubDicoBaseMath", then the constants "false" and
// "true". Filling is guarded by the init-methods switch of the type and unit dictionary, which
// the constructor resets, so a new instance after DeleteStaticMethodDictionary fills itself again.
//
// The type library enters most of its rows later, block by block (DeferRows): a block declares
// the names it enters, and its signatures are made the first time a look-up by one of those
// names may reach them: every block that enters the name is entered then, in their order, with
// every block that shares a name with one of those (and so on), so that the list of each name
// holds what the filling all at once gives. A look-up of a name no block enters enters nothing;
// the types and constants are made at once. Until every block is in,
// the list of all signatures and the packages may lack some: listing every signature, reading
// a package's signatures, adding one to a package from outside, or resetting the type
// dictionary enters the rest first, and then puts the list of all signatures and the packages'
// lists in the order of the filling all at once (the built-ins in their order, then what was
// added from outside in its order).
//
// Contents and sources
//   creation, registration, access, look-up by name, trace, removal   ZOTJubMethodDictionary.cpp
//   filling: statement signatures, type library, constants           ZOTJubMethodDictionaryInit.cpp
//   rows entered on first need                                       ZOTJubMethodDictionaryDeferred.cpp
//   overload resolution (FindBestMethod and its steps)               ZOTJubOverloadResolution.cpp
//   remembered resolutions of FindBestMethod                         ZOTJubOverloadResolutionMemo.cpp
//   attribute accesses resolved through attribute descriptions       ZOTJubOverloadResolutionAttributes.cpp
//
// Process-wide and unlocked: one parse at a time.
#pragma once

#include "ZOTHashDico.h"
#include "ZOTIJubParm.h"
#include "ZOTIJubSignature.h"
#include "ZOTITypeDictionary.h"
#include "ZOTJubDictionary.h"
#include "ZOTListVal.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ZOTJubSignatureFromExprTree;

class ZOTJubMethodDictionary : public ZOTJubContext {
public:
  // Statement signatures of GetMethodIfThenElse.
  enum IfThenElseNode { Else = 0, ElseIf, ElseIfElse, IfThen, IfThenElse, For, ForWhile, ForWhileWithInit };

  // The type library of the built-ins, loaded by the filling.
  static constexpr const char* BaseLibrary = "ZOTJubDicoBaseMath";

  // ---- creation and deletion ----
  // The single instance, created empty on first call.
  static ZOTJubMethodDictionary* GetMethodDictionary();
  // Destroys the instance; the next GetMethodDictionary builds a new one that fills itself again.
  static void DeleteStaticMethodDictionary();

  ~ZOTJubMethodDictionary() override;
  void Init(const ZOTIContainer_var&) override {}
  ZOTIContainer_var Container() const override;
  // Fills the dictionary once (see the header comment).
  void InitMethods() const override;

  // ---- registration ----
  // Appends m to the list of all signatures (once) and to its name's list (every time).
  void AddMethod(const ZOTIJubSignature_var& m);
  // Appends p to the constants; null, "true" and "false" are not added.
  void AddConstant(const ZOTIJubParm_var& p);
  void AddReusableMethod(const ZOTUnicodeString& library, const ZOTIJubSignature_var& m);

  // ---- rows entered on first need (ZOTJubMethodDictionaryDeferred.cpp) ----
  // Appends a block of rows: enter, run later, makes the signatures of the names given (sorted,
  // each once) and puts them in packages through EnterInPackage. It must give the same rows
  // whatever was entered before it: it depends on no other block, makes no type and reads no
  // signature of the dictionary.
  void DeferRows(std::span<const std::string_view> names, std::function<void()> enter);
  // A block of rows of the table of the block declared last (a table split by name): its rows
  // take their place in the filling all at once by their row number in the table, which enter
  // gives before each row (RowOfTable).
  void DeferRowsOfSameTable(std::span<const std::string_view> names, std::function<void()> enter);
  void RowOfTable(std::uint32_t row) { row_ = row; }
  // Puts signature in package of types: at once, or, while a block is entered, when every block
  // is in (in the order of the filling all at once).
  void EnterInPackage(const ZOTITypeDictionary_var& types, const ZOTIJubSignature_var& signature,
                      const ZOTUnicodeString& package);
  // Enters every block still waiting (nothing while the dictionary fills itself).
  void EnterDeferredRows();
  // The blocks declared, those entered so far, and whether block k is in.
  std::size_t DeferredBlocks() const { return deferred_.size(); }
  std::size_t EnteredBlocks() const { return entered_; }
  bool IsBlockEntered(std::size_t k) const { return k < deferred_.size() && deferred_[k].entered; }
  std::span<const std::string_view> BlockNames(std::size_t k) const {
    return k < deferred_.size() ? deferred_[k].names : std::span<const std::string_view>();
  }
  // Whether the rows are deferred (the default) or entered when the filling ends; tests compare both.
  static void SetDeferRows(bool on);
  static bool DeferringRows();
  // Tests: called with each name a block enters, and the block's rank.
  static void SetEnteredNameWatch(std::function<void(std::size_t, const ZOTUnicodeString&)> watch);

  // ---- access (each fills the dictionary first) ----
  ZOTListValZOTBaseUnknown_var* Constants();
  ZOTListValZOTBaseUnknown_var* Methods();
  ZOTIJubSignature_var GetMethodAnd();
  ZOTIJubSignature_var GetMethodOr();
  ZOTIJubSignature_var GetMethodBlock();
  ZOTIJubSignature_var GetMethodIfThenDeclarative();
  ZOTIJubSignature_var GetMethodIfThenElse(IfThenElseNode node);
  // The single-line if-else signature of name; made on first request with the given result type.
  ZOTIJubSignature_var GetMethodSingleLineIfElse(const ZOTUnicodeString& name, const ZOTIJubType_var& type);
  ZOTIJubParm_var FindConstant(const ZOTUnicodeString& name);
  // Every signature registered under name, in registration order (null: none).
  const ZOTListValZOTBaseUnknown_var* SignaturesOfName(const ZOTUnicodeString& name) {
    InitMethods();
    return ListOfName(name);
  }
  // "Liste des formes generiques :\n", then one line per signature: eight blanks (runnable) or
  // " ?? --> " (not runnable), then its name.
  ZOTUnicodeString Trace();

  // ---- look-up without filling ----
  // The first signature of name whose prototype fits parms (null: no parameter list); when
  // signatures of the name exist but none fits, the last of them.
  ZOTIJubSignature_var FindMethodByName(const ZOTUnicodeString& name, ZOTListValZOTBaseUnknown_var* parms = nullptr);
  static unsigned char AreCompatibleTypes(const ZOTUnicodeString& first, const ZOTUnicodeString& second);
  void SortMethods() {}

  // ---- overload resolution (ZOTJubOverloadResolution.cpp) ----
  // The registered signature that serves the call m best; null when none serves.
  ZOTIJubSignature_var FindBestMethod(const ZOTIJubSignature_var& m, ZOTJub::Boolean flag,
                                      ZOTJubSignatureFromExprTree* actuals, ZOTUnicodeString* text);
  ZOTIJubSignature_var FindBestMethodInLib(const ZOTUnicodeString& library, const ZOTIJubSignature_var& m,
                                           ZOTJubSignatureFromExprTree* actuals);
  ZOTIJubSignature_var FindBestEvent(const ZOTIJubSignature_var& m);
  // The closest candidate that failed in the last resolution (null when none was recorded).
  ZOTIJubSignature_var SoLetsGetTheNearestMethod() const { return nearest_; }
  double NearestRanking() const { return nearestRanking_; }
  // Whether the last argument check accepted a list for a variable argument count.
  int LastMethodUsedListForMultipleArgs() const { return static_cast<int>(flags_ & 1u); }
  // Supertype steps from the actual type a up to the declared type b; -1 when b is not reached.
  static int ComputeTypeDistance(const ZOTIJubType_var& a, const ZOTIJubType_var& b, bool realRule);

  // Whether a signature can run: it has an evaluation function, and that function (when it is
  // an evaluator) says so.
  static bool IsRunnable(const ZOTIJubSignature_var& signature);

private:
  friend class ZOTJubMethodRemover;
  ZOTJubMethodDictionary();
  ZOTJubMethodDictionary(const ZOTJubMethodDictionary&) = delete;
  ZOTJubMethodDictionary& operator=(const ZOTJubMethodDictionary&) = delete;

  // Filling (Init.cpp)
  void RegisterStatements();
  void InitConstants();
  // The list of a name in the by-name dictionary (null when it has none), the blocks that enter
  // the name entered first.
  ZOTListValZOTBaseUnknown_var* ListOfName(const ZOTUnicodeString& name);
  // Rows entered on first need.
  struct DeferredBlock {
    std::span<const std::string_view> names;
    std::function<void()> enter;
    std::size_t table = 0;   // its place among the tables of rows, from 1
    std::uint64_t initials[2] = {0, 0};   // the first bytes of its names, one bit each
    bool entered = false;
  };
  struct PackageEntry {
    std::uint64_t rank;
    ZOTITypeDictionary_var types;
    ZOTBaseUnknown_var signature;
    ZOTUnicodeString package;
  };
  void DeclareBlock(std::span<const std::string_view> names, std::function<void()> enter, std::size_t table);
  static bool Enters(const DeferredBlock& block, std::string_view name);
  // The place in the filling all at once of what the running block enters now.
  std::uint64_t RunningRank() const;
  void EnterRowsNaming(const ZOTUnicodeString& name);
  void EnterBlock(std::size_t k);
  // The rank in the list of all signatures of the filling all at once of an item added now.
  void NoteRank(const ZOTBaseUnknown_var& item);
  // Every block in: the list of all signatures and the packages put in order.
  void CompleteDeferredRows();
  void WatchEnteredName(const ZOTUnicodeString& name) const;
  // Marks the dictionary as filling itself until the scope ends, also by an exception (a fatal
  // report the host turns into one).
  class FillingScope {
  public:
    explicit FillingScope(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~FillingScope() { flag_ = before_; }
    FillingScope(const FillingScope&) = delete;
    FillingScope& operator=(const FillingScope&) = delete;

  private:
    bool& flag_;
    bool before_;
  };
  static constexpr std::size_t kNoBlock = static_cast<std::size_t>(-1);

  // Overload resolution steps
  struct Recorded;
  int testFitMethod(const ZOTIJubSignature_var& m, int count, ZOTJubSignatureFromExprTree* actuals,
                    const ZOTIJubSignature_var& c, ZOTIJubSignature_var& best);
  bool FirstCanBeUsedForSecond(const ZOTIJubSignature_var& c, const ZOTIJubSignature_var& m,
                               ZOTJubSignatureFromExprTree* actuals);
  bool FullFillArgumentType(int mode, const ZOTIJubType_var& t, const ZOTIJubType_var& u, int i,
                            ZOTJubSignatureFromExprTree* actuals, Recorded& recorded, int variableTail);
  void NoteNearest(const ZOTIJubSignature_var& c, double ranking);
  // Ranks the candidates named like m; the best is kept in kept/keptRank.
  // walked, when given, receives whether each candidate gone through can run, in list order.
  void RankCandidates(const ZOTListValZOTBaseUnknown_var& candidates, const ZOTIJubSignature_var& m,
                      ZOTJubSignatureFromExprTree* actuals, ZOTIJubSignature_var& kept, int& keptRank,
                      std::vector<bool>* walked = nullptr);
  void ReportNotLoadable() const;

  // Remembered resolutions (ZOTJubOverloadResolutionMemo.cpp). The answer of FindBestMethod for
  // a call whose types are all known depends only on the call's shape (name, notation, result
  // and argument types), on the registered signatures of the name and on which of them can run:
  // it is kept under that shape with what the walk saw, and given again while the list of the
  // name is unchanged and the candidates the walk went through run or not as they did. A
  // registration or removal forgets every kept answer. Registered signatures are not changed
  // in place (their names, notations and argument types are those they were registered with).
  struct Resolution {
    const ZOTListValZOTBaseUnknown_var* list = nullptr;
    int listSize = 0;
    std::vector<bool> runnable;   // of the candidates walked, in list order
    std::vector<ZOTIJubType_var> types;   // the shape's types, held so that their addresses stay theirs
    ZOTIJubSignature_var kept, nearest;
    double nearestRanking = 0.0;
    std::uint32_t listFlag = 0;
  };
  // The shape of call m, and its types when asked; false when the answer depends on more than
  // its shape.
  static bool ResolutionShape(const ZOTIJubSignature_var& m, std::string& shape, std::vector<ZOTIJubType_var>* types);
  // Gives the kept answer of shape back (kept, nearest and list flag set as the walk set them).
  bool RecallResolution(const std::string& shape, const ZOTListValZOTBaseUnknown_var* list,
                        ZOTIJubSignature_var& kept);
  // Keeps the answer of a walk over list that went through candidates running as runnable says.
  void KeepResolution(std::string shape, std::vector<ZOTIJubType_var> types, const ZOTListValZOTBaseUnknown_var* list,
                      std::vector<bool> runnable, const ZOTIJubSignature_var& kept);
  void ForgetResolutions();
  // Attribute accesses: a fresh attribute signature for an attribute the owner's type describes;
  // null when m is no attribute access or nothing describes the attribute.
  ZOTIJubSignature_var FindAttribute(const ZOTIJubSignature_var& m, ZOTJubSignatureFromExprTree* actuals,
                                     ZOTUnicodeString* text);

  static ZOTJubMethodDictionary*& Instance();

  ZOTIJubSignature_var methodIfThenDeclarative_, and_, or_, methodBlock_, else_, elseIf_, elseIfElse_, ifThen_,
      ifThenElse_, for_, forWhile_, forWhileWithInit_;
  ZOTIJubSignature_var nearest_;
  double nearestRanking_ = 0.0;
  ZOTListValZOTBaseUnknown_var* constants_;
  ZOTHashDico* byName_;
  ZOTListValZOTBaseUnknown_var* all_;
  std::unordered_set<const ZOTBaseUnknown*> inAll_;   // the members of all_, tested without a walk
  ZOTHashDico* reusable_;
  std::uint32_t flags_ = 0;
  std::unordered_map<std::string, Resolution> resolutions_;
  std::uint64_t resolutionEpoch_ = 0;   // counts the times the kept answers were forgotten
  std::string shapeScratch_;
  std::vector<DeferredBlock> deferred_;
  std::size_t entered_ = 0;
  std::size_t running_ = kNoBlock;   // the block being entered
  std::uint32_t row_ = 0;            // its row in its table
  bool filling_ = false;   // InitMethods or a block runs: look-ups enter nothing
  // While blocks wait: the rank of each signature added to the list of all signatures by a block
  // (its table and row) or from outside (the last rank); those of the filling itself have none
  // (rank 0). The package entries of the blocks entered, in their order of entry.
  std::unordered_map<const ZOTBaseUnknown*, std::uint64_t> rankInAll_;
  std::vector<PackageEntry> packageEntries_;
};

class ZOTJubMethodRemover : public ZOTBaseUnknown {
public:
  // Removes the last signature of name, which must be a reusable function written in the
  // language: S_OK, or E_FAIL and nothing removed.
  static long RemoveMethodByName(ZOTJubMethodDictionary* d, const ZOTUnicodeString& name);
  // Removes m from the library's list: S_OK (also when it was not there); E_FAIL without dictionary.
  static long RemoveReusableMethod(ZOTJubMethodDictionary* d, const ZOTUnicodeString& library,
                                   const ZOTIJubSignature_var& m);
};
