// ZOTJubDictionaryIndexVisitorFunctions: a visitor of the type dictionary's index, for host
// code, that lists every indexed function, method or other element with a signature key as
// plain text (ZOTJubFunctionAsText), without loading any library.
//
//   ZOTJubFunctionAsText              name, return type, argument types (from the key), packages
//                                     (the element's repositories), kind code, variable argument
//                                     count and visibility (from the description)
//   ZOTListValZOTJubFunctionAsText    a 1-based list of owned copies, with RemoveDuplicates
//   ZOTJubDictionaryIndexVisitorFunctions   the visitor; getFcts gives the list
//
// An element whose description does not parse is still listed: kind 0, fixed argument count,
// visible. Keys without "@@", or starting with it, are skipped.
#pragma once

#include "ZOTJubDictionaryIndex.h"
#include "ZOTListVal.h"

class ZOTJubFunctionAsText {
public:
  ZOTJubFunctionAsText(const ZOTUnicodeString& name, const ZOTUnicodeString& returnType,
                       const ZOTListValZOTUnicodeString& argumentTypes, const ZOTListValZOTUnicodeString& packages,
                       int methodType, int variableArgsNb, unsigned char visibility);
  ZOTJubFunctionAsText(const ZOTJubFunctionAsText&) = default;
  ZOTJubFunctionAsText(ZOTJubFunctionAsText&&) = default;
  ZOTJubFunctionAsText& operator=(const ZOTJubFunctionAsText&) = default;
  ZOTJubFunctionAsText& operator=(ZOTJubFunctionAsText&&) = default;

  const ZOTUnicodeString& getName() const { return name_; }
  const ZOTUnicodeString& getReturnType() const { return returnType_; }
  const ZOTListValZOTUnicodeString& getArgumentTypes() const { return argumentTypes_; }
  const ZOTListValZOTUnicodeString& getPackages() const { return packages_; }
  // "F" 0, "M" 1, "A" 2, "O" 3, "E" 4, "S" 5.
  int getMethodType() const { return methodType_; }
  int hasVariableArgsNb() const { return variableArgsNb_; }
  unsigned char GetVisibility() const { return visibility_; }

  // Name, return type and argument types; packages, kind, flag and visibility do not count.
  bool operator==(const ZOTJubFunctionAsText& other) const;
  bool operator!=(const ZOTJubFunctionAsText& other) const { return !(*this == other); }

private:
  ZOTUnicodeString name_;
  ZOTUnicodeString returnType_;
  ZOTListValZOTUnicodeString argumentTypes_;
  ZOTListValZOTUnicodeString packages_;
  int methodType_;
  int variableArgsNb_;
  unsigned char visibility_;
};

class ZOTListValZOTJubFunctionAsText {
public:
  ZOTListValZOTJubFunctionAsText() = default;
  explicit ZOTListValZOTJubFunctionAsText(int capacity) : items_(capacity) {}
  ZOTListValZOTJubFunctionAsText(int capacity, int) : items_(capacity) {}
  ZOTListValZOTJubFunctionAsText(const ZOTListValZOTJubFunctionAsText& other);
  ZOTListValZOTJubFunctionAsText& operator=(const ZOTListValZOTJubFunctionAsText& other);
  ~ZOTListValZOTJubFunctionAsText();

  // The same list, or the same size with equal elements position by position.
  bool operator==(const ZOTListValZOTJubFunctionAsText& other) const;
  bool operator!=(const ZOTListValZOTJubFunctionAsText& other) const { return !(*this == other); }

  // 1-based; a position out of range raises the bound error.
  ZOTJubFunctionAsText& operator[](int position) { return *At(position); }
  const ZOTJubFunctionAsText& operator[](int position) const { return *At(position); }
  int Size() const { return items_.Size(); }

  void Append(const ZOTJubFunctionAsText& function) { items_.Append(new ZOTJubFunctionAsText(function)); }
  void RemovePosition(int position);
  // Deletes every element, the last first.
  void RemoveAll(ZOTCollec::MemoryHandling memory = ZOTCollec::KeepAllocatedMemory);
  // Removes every element equal to an earlier one; answers how many went.
  int RemoveDuplicates();

private:
  ZOTJubFunctionAsText* At(int position) const { return static_cast<ZOTJubFunctionAsText*>(items_[position]); }
  ZOTRawCollPV items_;
};

class ZOTJubDictionaryIndexVisitorFunctions : public ZOTJubDictionaryIndexVisitor {
public:
  ZOTJubDictionaryIndexVisitorFunctions() = default;
  ZOTJubDictionaryIndexVisitorFunctions(const ZOTJubDictionaryIndexVisitorFunctions&) = default;
  ZOTJubDictionaryIndexVisitorFunctions& operator=(const ZOTJubDictionaryIndexVisitorFunctions&) = default;
  ZOTJubDictionaryIndexVisitorFunctions& operator=(ZOTJubDictionaryIndexVisitorFunctions&& other) {
    fcts_ = other.fcts_;
    return *this;
  }
  ~ZOTJubDictionaryIndexVisitorFunctions() override = default;

  const ZOTListValZOTJubFunctionAsText& getFcts() const { return fcts_; }
  ZOTListValZOTJubFunctionAsText& getFcts() { return fcts_; }

  void visit(ZOTJubDictionaryIndexElement& element) override;
  int isTypeToBeInspected(ZOTJubDictionaryIndex::predefined_types) override { return 2; }
  int visitNotInstalledElement() override { return 0; }

private:
  ZOTListValZOTJubFunctionAsText fcts_;
};
