// The function list of the type dictionary's index.
#include "ZOTJubDictionaryIndexVisitorFunctions.h"

#include "ZOTJubIndexDescription.h"

#include <utility>

// ---- ZOTJubFunctionAsText ----

ZOTJubFunctionAsText::ZOTJubFunctionAsText(const ZOTUnicodeString& name, const ZOTUnicodeString& returnType,
                                           const ZOTListValZOTUnicodeString& argumentTypes,
                                           const ZOTListValZOTUnicodeString& packages, int methodType,
                                           int variableArgsNb, unsigned char visibility)
    : name_(name),
      returnType_(returnType),
      argumentTypes_(argumentTypes),
      packages_(packages),
      methodType_(methodType),
      variableArgsNb_(variableArgsNb),
      visibility_(visibility) {}

// Leaving out the packages lets the same signature indexed from two places count as a duplicate.
bool ZOTJubFunctionAsText::operator==(const ZOTJubFunctionAsText& other) const {
  return name_ == other.name_ && returnType_ == other.returnType_ && argumentTypes_ == other.argumentTypes_;
}

// ---- ZOTListValZOTJubFunctionAsText ----

ZOTListValZOTJubFunctionAsText::ZOTListValZOTJubFunctionAsText(const ZOTListValZOTJubFunctionAsText& other)
    : items_(other.Size()) {
  // Each element is copied because both lists delete what they hold; sharing the pointers would
  // free them twice.
  for (int i = 1; i <= other.Size(); ++i) Append(other[i]);
}

ZOTListValZOTJubFunctionAsText& ZOTListValZOTJubFunctionAsText::operator=(const ZOTListValZOTJubFunctionAsText& other) {
  // Without this test, self-assignment would empty the list before copying from it.
  if (this == &other) return *this;
  RemoveAll();
  for (int i = 1; i <= other.Size(); ++i) Append(other[i]);
  return *this;
}

// The collection stores bare pointers, so the elements have to be deleted here explicitly.
ZOTListValZOTJubFunctionAsText::~ZOTListValZOTJubFunctionAsText() { RemoveAll(); }

bool ZOTListValZOTJubFunctionAsText::operator==(const ZOTListValZOTJubFunctionAsText& other) const {
  if (this == &other) return true;
  if (Size() != other.Size()) return false;
  for (int i = 1; i <= Size(); ++i)
    if ((*this)[i] != other[i]) return false;
  return true;
}

void ZOTListValZOTJubFunctionAsText::RemovePosition(int position) {
  // The element is deleted while its position still designates it; once removed from the
  // collection, its pointer would be lost. A bad position raises the bound error before anything
  // is deleted.
  delete At(position);
  items_.RemovePosition(position);
}

void ZOTListValZOTJubFunctionAsText::RemoveAll(ZOTCollec::MemoryHandling memory) {
  for (int i = Size(); i >= 1; --i) delete At(i);
  items_.RemoveAll(memory);
}

// Keeps the first of equal elements, with its packages and kind, and preserves order. For A, B, A,
// A the third position is removed twice, leaving A, B and answering 2. The cost grows with the
// square of the size.
int ZOTListValZOTJubFunctionAsText::RemoveDuplicates() {
  int removed = 0;
  for (int i = 1; i <= Size(); ++i)
    for (int j = i + 1; j <= Size();) {
      if ((*this)[i] == (*this)[j]) {
        RemovePosition(j);   // j now designates the next element
        ++removed;
      } else {
        ++j;
      }
    }
  return removed;
}

// ---- the visitor ----

void ZOTJubDictionaryIndexVisitorFunctions::visit(ZOTJubDictionaryIndexElement& element) {
  ZOTJubDictionaryIndex::Key key;
  // An unreadable key is the only reason to leave an element out of the list.
  if (!ZOTJubDictionaryIndex::ReadKey(element.getKey(), key)) return;
  ZOTListValZOTUnicodeString argumentTypes;
  for (std::string& t : key.tokens) argumentTypes.Append(ZOTUnicodeString(std::move(t)));
  ZOTListValZOTUnicodeString packages;
  for (const ZOTString& r : element.getRepositories()) packages.Append(ZOTUnicodeString(r));
  // These values stand when the description does not parse, so the element is listed as a visible
  // function with fixed arguments.
  int methodType = 0;
  int variableArgs = 0;
  unsigned char visibility = 1;
  ZOTJubIndexDescription description;
  if (SUCCEEDED(ZOTJubParseIndexDescription<monDocHandler>(element, description))) {
    methodType = ZOTJubIndexKindCode(description.kind);
    // Only the exact value "Y" sets the flag; it is 0 or 1, not a number of arguments.
    variableArgs = description.variableArgs == "Y" ? 1 : 0;
    visibility = description.visible ? 1 : 0;
  }
  // The strings of the local key are moved out, so key must not be read after this point.
  fcts_.Append(ZOTJubFunctionAsText(ZOTUnicodeString(std::move(key.name)), ZOTUnicodeString(std::move(key.returnType)),
                                    argumentTypes, packages, methodType, variableArgs, visibility));
}
