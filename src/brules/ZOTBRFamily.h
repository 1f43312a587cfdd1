// ZOTBRFamily: the family index of the business rules and the front of one service call.
//
// The index (one per process, ZOTBRFamily::_brids_root) holds, for each opening, families: the
// rules written for one fact type (or none) and one PLM solution (or any). A rule pairs one cached
// script with a condition on the context instance: an OR of AND groups of simple conditions
// (attribute == value). The family files of the knowledge folders are read once when the index is
// built ("myXMLtraversal", myXMLtraversal.h); the customer rules of an opening are asked once, of
// the filler "ZOTSetupDataBRFamily_fillBRidsImpl" that another library supplies. The selection
// (Solve, exists_brid) picks the scripts of a call; the execution services hand it a receiver
// (ZOTBRExecutionStructures.h).
//
// Contents and sources
//   the front: loading, flushing, preload, PLM solution, switches ........ ZOTBRFamilyLoad.cpp
//   the index: families, cached scripts by fact type name ................ ZOTBRFamilyIndex.cpp
//   cached scripts, script files, builders, preload actions .............. ZOTBRFamilyScripts.cpp
//   conditions: evaluation, complexity, text ............................. ZOTBRFamilyConditions.cpp
//   the selection and the existence tests ................................ ZOTBRFamilySelection.cpp
//   the trace lines of the index and of the selection .................... ZOTBRFamilyTraces.cpp
//
// Switches: no-optimisation mode (JUB_BR_NOOPTIM or JUB_CUSTO_DYNAMIC defined) rebuilds the index
// from the family files alone at every load and destroys it with every front; JUB_TEST_PRIORITYRULE
// makes file scripts whose name holds "_prioritaire" high priority; JUB_CUSTO_CONFLICTS_TOLERATED
// lets the last of equally good rules win. Each is read once through the switch cache.
// Everything here is process-wide and unlocked: one thread at a time.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTHashDico.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTIType.h"
#include "ZOTListVal.h"
#include "ZOTMetaClass.h"

#include <set>
#include <vector>

class ZOTBRInternalServices;
class ZOTGoxBRError;

class ZOTBRFamily : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTBRFamily);

  // ==== conditions (ZOTBRFamilyConditions.cpp) ===================================================
  // complexite: the dynamic complexity on an instance, the static one without.
  class racine_condition {
  public:
    virtual ~racine_condition() = default;
    virtual bool eval(const ZOTIInstance_var& instance) = 0;
    virtual int complexite_statique() = 0;
    // The static complexity when eval holds, else 0.
    virtual int complexite_dynamique(const ZOTIInstance_var& instance);
    // Writes the condition's text on the instance into text; answers 1.
    virtual int toString(ZOTUnicodeString& text, const ZOTIInstance_var& instance) = 0;
    int complexite(const ZOTIInstance_var& instance);
  };

  // Owns its sub-conditions. Its text is its joining word, then its members' texts between
  // parentheses, separated by ", ": or(and(Material[Steel]==Steel, Finish[Painted]==Painted)).
  class composite_condition : public racine_condition {
  public:
    ~composite_condition() override;
    void add(racine_condition* condition);   // takes it
    int size() const { return members_.Size(); }
    int toString(ZOTUnicodeString& text, const ZOTIInstance_var& instance) override;
    virtual void toStringComposite(ZOTUnicodeString& text) = 0;

  protected:
    ZOTListVal<racine_condition*> members_;
  };

  // True when every member holds (an empty group holds); complexities are sums, so the dynamic
  // one counts the satisfied conditions even of a group that does not hold.
  class AND_condition : public composite_condition {
  public:
    bool eval(const ZOTIInstance_var& instance) override;
    int complexite_statique() override;
    int complexite_dynamique(const ZOTIInstance_var& instance) override;
    void toStringComposite(ZOTUnicodeString& text) override { text = "and"; }
  };

  // True when a member holds, or when it has none; complexities are the largest of the members'.
  class OR_condition : public composite_condition {
  public:
    bool eval(const ZOTIInstance_var& instance) override;
    int complexite_statique() override;
    int complexite_dynamique(const ZOTIInstance_var& instance) override;
    void toStringComposite(ZOTUnicodeString& text) override { text = "or"; }
  };

  // The instance's attribute has a value; with an expected value, one whose text (the value's
  // reading as a text that may fail) equals it exactly. Static complexity 1. Its text is
  // A[value]==V, the brackets only when the instance gives the value's text.
  class simple_condition : public racine_condition {
  public:
    simple_condition(const ZOTUnicodeString& attribute, const ZOTUnicodeString& value)
        : attribute_(attribute), value_(value) {}
    bool eval(const ZOTIInstance_var& instance) override;
    int complexite_statique() override { return 1; }
    int toString(ZOTUnicodeString& text, const ZOTIInstance_var& instance) override;
    const ZOTUnicodeString& attribute() const { return attribute_; }
    const ZOTUnicodeString& value() const { return value_; }

  private:
    ZOTUnicodeString attribute_, value_;
  };

  // ==== preload actions (ZOTBRFamilyScripts.cpp) =================================================
  class cache_name_expression_plmcache_accumulator_action {
  public:
    virtual ~cache_name_expression_plmcache_accumulator_action() = default;
    virtual HRESULT run() = 0;
  };

  // Owns one action per key.
  class cache_name_expression_plmcache_accumulator {
  public:
    cache_name_expression_plmcache_accumulator() : actions_(10) {}
    ~cache_name_expression_plmcache_accumulator();
    cache_name_expression_plmcache_accumulator(const cache_name_expression_plmcache_accumulator&) = delete;
    cache_name_expression_plmcache_accumulator& operator=(const cache_name_expression_plmcache_accumulator&) = delete;
    // true, the action stored (and owned); false, nothing stored (the caller keeps its action)
    // when the key is taken.
    bool putAction(const ZOTUnicodeString& key, cache_name_expression_plmcache_accumulator_action* action);
    cache_name_expression_plmcache_accumulator_action* getAction(const ZOTUnicodeString& key) const;
    // Runs every action: S_OK when none answers a negative result, else E_FAIL.
    HRESULT execute();
    void clear();

  private:
    ZOTHashDico actions_;
  };

  // ==== cached scripts (ZOTBRFamilyScripts.cpp) ==================================================
  // One script for one fact type name, shared by every rule that names it there; counted (1 at
  // creation, the index's own reference). Its text is loaded at most once: a failed load marks it
  // as not generatable until the index is rebuilt. The execution services keep its compiled
  // program (and then empty its text).
  class cache_name_expression {
  public:
    explicit cache_name_expression(const ZOTUnicodeString& key) : key_(key) {}
    cache_name_expression(const cache_name_expression&) = delete;
    cache_name_expression& operator=(const cache_name_expression&) = delete;

    virtual HRESULT updatesPLMCache(cache_name_expression_plmcache_accumulator&) { return updatesPLMCache(); }
    virtual HRESULT updatesPLMCache() { return E_NOTIMPL; }
    virtual bool is_VND_cache() { return false; }
    virtual bool is_high_priority_cache() { return false; }
    // Obtains the script's text into its body.
    virtual bool load_script_body() = 0;
    virtual bool has_name(const ZOTUnicodeString& name) = 0;
    virtual ZOTUnicodeString get_name() = 0;

    int AddRef() { return ++refCount_; }
    int Release();
    // A compiled program, a text already loaded, or a text loaded now (tried once).
    bool expressionCanBeGenerated();

    int RefCount() const { return refCount_; }
    const ZOTUnicodeString& GetKey() const { return key_; }
    bool CanBeGenerated() const { return canBeGenerated_ != 0; }
    bool IsLoaded() const { return loaded_ != 0; }
    const ZOTBaseUnknown_var& GetCompiledExpression() const { return compiled_; }
    void SetCompiledExpression(const ZOTBaseUnknown_var& compiled) { compiled_ = compiled; }
    const ZOTUnicodeString& GetBody() const { return body_; }
    void SetBody(const ZOTUnicodeString& body) { body_ = body; }

  protected:
    virtual ~cache_name_expression() = default;

  private:
    int refCount_ = 1;
    unsigned char canBeGenerated_ = 1;
    ZOTUnicodeString key_;
    ZOTBaseUnknown_var compiled_;
    unsigned char loaded_ = 0;
    ZOTUnicodeString body_;
  };

  // The script of a script file, ScriptName + ".ZOTRule" in the "scripts" folder of the first
  // knowledge folder that holds it.
  class cache_name_expression_file : public cache_name_expression {
  public:
    cache_name_expression_file(const ZOTUnicodeString& key, const ZOTUnicodeString& scriptName)
        : cache_name_expression(key), scriptName_(scriptName) {}
    using cache_name_expression::updatesPLMCache;
    HRESULT updatesPLMCache(cache_name_expression_plmcache_accumulator&) override { return S_OK; }
    bool is_VND_cache() override { return true; }
    bool is_high_priority_cache() override;
    bool load_script_body() override;
    bool has_name(const ZOTUnicodeString& name) override { return name == scriptName_; }
    ZOTUnicodeString get_name() override { return scriptName_; }

  private:
    ZOTUnicodeString scriptName_;
  };

  // What the index asks of the maker of a cached script.
  class cache_name_expression_builder {
  public:
    virtual ~cache_name_expression_builder() = default;
    virtual ZOTUnicodeString get_name() = 0;
    virtual cache_name_expression* create_cache(const ZOTUnicodeString& key) = 0;
  };

  class cache_name_expression_builder_file : public cache_name_expression_builder {
  public:
    explicit cache_name_expression_builder_file(const ZOTUnicodeString& scriptName) : scriptName_(scriptName) {}
    ZOTUnicodeString get_name() override { return scriptName_; }
    cache_name_expression* create_cache(const ZOTUnicodeString& key) override {
      return new cache_name_expression_file(key, scriptName_);
    }

  private:
    ZOTUnicodeString scriptName_;
  };

  // ==== families and rules (ZOTBRFamilyIndex.cpp) ================================================
  // A rule: one cached script (a counted reference) and its condition, an OR of AND groups, or
  // none (the rule always applies, complexity 0, no text).
  class brid_rule : public racine_condition {
  public:
    brid_rule(cache_name_expression* script, const ZOTUnicodeString* solution);
    ~brid_rule() override;
    brid_rule(const brid_rule&) = delete;
    brid_rule& operator=(const brid_rule&) = delete;
    bool eval(const ZOTIInstance_var& instance) override;
    int complexite_statique() override;
    int complexite_dynamique(const ZOTIInstance_var& instance) override;
    int toString(ZOTUnicodeString& text, const ZOTIInstance_var& instance) override;
    // Takes group into the OR condition (made on the first group).
    void add_group(AND_condition* group);
    cache_name_expression* script() const { return script_; }
    const OR_condition* condition() const { return condition_; }
    const ZOTUnicodeString& solution() const { return *solution_; }

  private:
    cache_name_expression* script_;
    OR_condition* condition_ = nullptr;
    const ZOTUnicodeString* solution_;
  };

  class brids_root;

  // The rules of one (opening, fact type name, solution name); the names are empty for an untyped
  // family or one that serves every solution.
  class brid_type_scripts {
  public:
    brid_type_scripts(const ZOTUnicodeString& opening, const ZOTUnicodeString& typeName,
                      const ZOTUnicodeString& solution)
        : opening_(opening), typeName_(typeName), solution_(solution) {}
    ~brid_type_scripts();
    brid_type_scripts(const brid_type_scripts&) = delete;
    brid_type_scripts& operator=(const brid_type_scripts&) = delete;
    // The rule of the builder's script gets group (taken; may be null) as one more alternative;
    // the rule is made, with the index's cached script for the family's fact type name, when the
    // family has none. Without index (or a builder that makes no script) nothing is added and the
    // group is deleted.
    void add_AND_condition(cache_name_expression_builder& builder, brids_root* index, AND_condition* group);
    bool has_atleast_one_highpriority_rule();

    const ZOTUnicodeString& opening() const { return opening_; }
    const ZOTUnicodeString& typeName() const { return typeName_; }
    const ZOTUnicodeString& solution() const { return solution_; }
    const ZOTListVal<brid_rule*>& rules() const { return rules_; }

  private:
    int highPriority_ = 0;   // 0 not known, 1 a high-priority rule, 2 none
    ZOTUnicodeString opening_, typeName_, solution_;
    ZOTListVal<brid_rule*> rules_;
  };

  // ==== the selection's receiver ==================================================================
  // The receivers hold counted references to what they receive (ZOTBRExecutionStructures.h).
  class execution_structure {
  public:
    virtual void take_direct_script(cache_name_expression* script) = 0;
    virtual bool continue_after_direct_script() = 0;
    virtual bool collect_all() = 0;
    virtual void add_script(cache_name_expression* script) = 0;
    virtual bool kind_of_typing() = 0;

  protected:
    ~execution_structure() = default;
  };

  // ==== the index (ZOTBRFamilyIndex.cpp, selection in ZOTBRFamilySelection.cpp) ==================
  class brids_root {
  public:
    brids_root();
    ~brids_root();
    brids_root(const brids_root&) = delete;
    brids_root& operator=(const brids_root&) = delete;

    // The family of the triple, made (and appended to the opening's list) when there is none.
    brid_type_scripts* get_brid_type(const ZOTUnicodeString& opening, const ZOTUnicodeString& typeName,
                                     const ZOTUnicodeString& solution);
    // The cached script of the builder's name filed under key, with one reference for the caller;
    // made by the builder when create is set and there is none; else null.
    cache_name_expression* get_cache_expression(cache_name_expression_builder& builder, const ZOTUnicodeString& key,
                                                bool create);

    // The selection: S_OK something was found (and handed to the receiver); S_FALSE only without
    // receiver and context, when the only rules found have conditions; E_FAIL nothing found or a
    // conflict; E_INVALIDARG an empty opening.
    HRESULT exists_brid(ZOTBRInternalServices* services, const ZOTUnicodeString& opening, const ZOTIType_var& factType,
                        const ZOTIInstance_var& context, execution_structure* receiver, ZOTGoxBRError* errors);
    HRESULT exists_brid(ZOTBRInternalServices* services, const ZOTUnicodeString& opening,
                        const ZOTIInstance_var& context, execution_structure* receiver, ZOTGoxBRError* errors);
    // The has-opening test: a cached or loadable script of that name, or a rule of the opening
    // for the current solution; then the part after a single "|".
    unsigned char exists_brid(const ZOTUnicodeString& opening);

    // Runs the preload actions of every rule's cached script.
    HRESULT updatesPLMCache();

    // Reading the index: the openings in the order they came, an opening's families (null when it
    // has none), the cached scripts of every key in creation order.
    std::vector<ZOTUnicodeString> openings() const;
    const ZOTListVal<brid_type_scripts*>* families(const ZOTUnicodeString& opening) const;
    std::vector<cache_name_expression*> cached_scripts() const;
    bool is_loaded(const ZOTUnicodeString& opening) const { return loaded_.count(opening) != 0; }

  private:
    friend class ZOTBRFamily;
    ZOTHashDico familiesByOpening_;                           // opening -> ZOTListVal<brid_type_scripts*>*
    ZOTListVal<ZOTListVal<cache_name_expression*>*> cacheLists_;
    ZOTHashDico cacheByKey_;                                  // key -> ZOTListVal<cache_name_expression*>*
    std::set<ZOTUnicodeString> loaded_;                       // customer rules obtained
    std::set<ZOTUnicodeString> loading_;                      // customer filler running
  };

  // ==== the front (ZOTBRFamilyLoad.cpp) ===========================================================
  // services: the call's state, not owned; null for a front built only to preload or flush.
  explicit ZOTBRFamily(ZOTBRInternalServices* services);
  ZOTBRFamily(const ZOTBRFamily& other) : ZOTBaseUnknown(), services_(other.services_) {}
  ZOTBRFamily& operator=(const ZOTBRFamily& other) {
    services_ = other.services_;
    return *this;
  }
  // In no-optimisation mode the index goes with the front.
  ~ZOTBRFamily() override;

  // The index holds the families of opening: the family files when the index is made, the
  // customer rules of the opening once (a failed customer load is asked again next time).
  HRESULT ParseFamilies(const ZOTUnicodeString& opening);
  // Loads the call's opening and selects for the fact type into receiver (ZOTBRFamilySelection.cpp).
  HRESULT Solve(const ZOTIType_var& factType, execution_structure* receiver, ZOTGoxBRError* errors);
  unsigned char Exists(const ZOTUnicodeString& opening);
  HRESULT Exists();
  // Loads each opening, then runs the preload actions of the whole index.
  HRESULT UpdatesPLMCache(const ZOTListValZOTUnicodeString& openings);

  static void delete_brids_root();
  static int getNbErrors() { return _nb_errors; }
  static int delete_list_brid_type_scripts(ZOTListVal<brid_type_scripts*>* list);

  // Trace lines (ZOTBRFamilyTraces.cpp): the catalog message of key as one business-rule trace
  // line, when the call's trace level (the process level without services) is at least 1.
  static void PrintStaticBusinessRulesTrace(ZOTBRInternalServices* services, const char* catalog, const char* key,
                                            const std::vector<ZOTUnicodeString>& params);
  void PrintBusinessRulesTrace(const char* catalog, const char* key, const std::vector<ZOTUnicodeString>& params);

  // The script file "scripts\" + name + ".ZOTRule" along ZOTKnowledgePath (read at each call):
  // the result of reading it, E_FAIL when it is not found or name is empty. The text goes to
  // *body on success (body may be null); with traces, one trace line says whether it was found.
  static HRESULT LoadScriptFile(const ZOTUnicodeString& name, ZOTUnicodeString* body, bool traces);

  // The switches and the current PLM solution (asked once of "ZOTBRGetPLMSolution").
  static bool IsNoOptimisation();
  static bool IsPriorityRuleOn();
  static bool AreConflictsTolerated();
  static const ZOTUnicodeString& CurrentPLMSolution();

  // The index of the process (null until the first load and after a flush) and the number of
  // rejected or misplaced elements of the family files since it was built.
  static inline brids_root* _brids_root = nullptr;
  static inline int _nb_errors = 0;

  // Tests only: no index, no error, the PLM solution asked again.
  static void ResetForTests();

private:
  ZOTBRInternalServices* services_;
};

// A filler of the index, made by name: "myXMLtraversal" (the family files) and
// "ZOTSetupDataBRFamily_fillBRidsImpl" (the customer rules of one opening, another library's).
class ZOTBRFamily_fillBRids : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTBRFamily_fillBRids);
  virtual HRESULT fill(const ZOTUnicodeString& opening) = 0;

protected:
  ~ZOTBRFamily_fillBRids() override = default;
};

// The provider of the current PLM solution ("ZOTBRGetPLMSolution", another library's).
class ZOTIBRGetPLMSolution : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIBRGetPLMSolution);
  virtual HRESULT GetPLMSolution(ZOTUnicodeString& solution) = 0;
};
// {1B8E3B2F-CBC3-4FEA-BFB9-AB36D3AF2603}
ZOT_DEFINE_IID(ZOTIBRGetPLMSolution, 0x1B8E3B2F, 0xCBC3, 0x4FEA, 0xBF, 0xB9, 0xAB, 0x36, 0xD3, 0xAF, 0x26, 0x03)
using ZOTIBRGetPLMSolution_var = ZOTVar<ZOTIBRGetPLMSolution>;
