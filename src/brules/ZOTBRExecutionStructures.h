// The receivers of the selection that the execution services hand to ZOTBRFamily::Solve.
//
//   receiver                         direct script   goes on after it   collects   kind-of typing
//   execution_structure_single       held (replaces)       no              no           no
//   execution_structure_all          appended              yes             yes          no
//   execution_structure_all_kindof   appended              yes             yes          yes
//
// Each holds a counted reference to every cached script it holds and releases them when it goes;
// the collecting ones take a script name once (the direct script first).
// What they received is read back in order, each script with whether it was the direct one.
#pragma once

#include "ZOTBRFamily.h"

#include <vector>

class execution_structure_single : public ZOTBRFamily::execution_structure {
public:
  execution_structure_single() = default;
  execution_structure_single(const execution_structure_single&) = delete;
  execution_structure_single& operator=(const execution_structure_single&) = delete;
  virtual ~execution_structure_single();

  void take_direct_script(ZOTBRFamily::cache_name_expression* script) override { Hold(script, true); }
  bool continue_after_direct_script() override { return false; }
  bool collect_all() override { return false; }
  void add_script(ZOTBRFamily::cache_name_expression* script) override { Hold(script, false); }
  bool kind_of_typing() override { return false; }

  // The script held (null when none), and whether it is the direct one.
  ZOTBRFamily::cache_name_expression* script() const { return script_; }
  bool direct() const { return direct_; }

private:
  void Hold(ZOTBRFamily::cache_name_expression* script, bool direct);
  ZOTBRFamily::cache_name_expression* script_ = nullptr;
  bool direct_ = false;
};

class execution_structure_all : public ZOTBRFamily::execution_structure {
public:
  struct Received {
    ZOTBRFamily::cache_name_expression* script;
    bool direct;
  };
  execution_structure_all() = default;
  execution_structure_all(const execution_structure_all&) = delete;
  execution_structure_all& operator=(const execution_structure_all&) = delete;
  virtual ~execution_structure_all();

  void take_direct_script(ZOTBRFamily::cache_name_expression* script) override { Append(script, true); }
  bool continue_after_direct_script() override { return true; }
  bool collect_all() override { return true; }
  void add_script(ZOTBRFamily::cache_name_expression* script) override { Append(script, false); }
  bool kind_of_typing() override { return false; }

  const std::vector<Received>& scripts() const { return scripts_; }

private:
  void Append(ZOTBRFamily::cache_name_expression* script, bool direct);
  std::vector<Received> scripts_;
};

class execution_structure_all_kindof : public execution_structure_all {
public:
  bool kind_of_typing() override { return true; }
};
