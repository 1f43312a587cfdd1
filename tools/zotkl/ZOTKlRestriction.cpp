// The host's restriction: its file's directives and its answers to the restriction checker.
#include "ZOTKlRestriction.h"

#include <sstream>
#include <vector>

namespace {

// Turns the text of a restriction file into sets of refused names and answers the checker's
// questions from those sets. ZOTKlReadRestriction splits a line into words and puts the second
// word into the set picked by the first; a ZOTKlRestriction holds rules of this shape. FillChecks
// tells from which sets are non-empty what is to be asked, and the Test methods look a name up, 1
// meaning refused and 0 allowed. Names are compared as exact UTF-8 text, so case matters.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Trailing blanks leave start at the end of the line; without this test they would add an
    // empty word, and ZOTKlReadRestriction reads words[0][0] unchecked.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The set of a directive, or null for a directive that is not one of the set kinds.
std::set<std::string>* SetOf(ZOTKlRestrictionRules& rules, const std::string& directive) {
  if (directive == "keyword") return &rules.keywords;
  if (directive == "function") return &rules.functions;
  if (directive == "method") return &rules.methods;
  if (directive == "operator") return &rules.operators;
  if (directive == "type") return &rules.types;
  return nullptr;
}

}  // namespace

bool ZOTKlReadRestriction(const std::string& text, ZOTKlRestrictionRules& rules, int& line, std::string& error) {
  rules = ZOTKlRestrictionRules();
  bool named = false;
  std::istringstream lines(text);
  std::string current;
  // The counter is the caller's variable, so a return from inside the loop leaves the number of
  // the bad line in it; only success resets it to 0.
  for (line = 1; std::getline(lines, current); ++line) {
    const std::vector<std::string> words = Words(current);
    // Only a leading "#" makes a comment: "type T # note" has four words and is refused below.
    if (words.empty() || words[0][0] == '#') continue;
    const std::string& directive = words[0];
    std::set<std::string>* set = SetOf(rules, directive);
    if (!set && directive != "name") {
      error = "unknown directive \"" + directive + "\" (name, keyword, function, method, operator, type)";
      return false;
    }
    if (words.size() != 2) {
      error = directive + " wants one word after it";
      return false;
    }
    // For "name" the set is null, which never equals the address of the keywords, so a restriction
    // may be named anything.
    if (set == &rules.keywords && words[1] != "if" && words[1] != "for") {
      error = "only the keywords if and for can be refused";
      return false;
    }
    if (!set) {
      if (named) {
        error = "the restriction is named twice";
        return false;
      }
      named = true;
      rules.name = words[1];
      continue;
    }
    set->insert(words[1]);
  }
  line = 0;
  return true;
}

void ZOTKlRestriction::FillChecks(unsigned char& nonAtomicTypes, unsigned char& atomicTypes, unsigned char& keywords,
                                  unsigned char& signatures, unsigned char& other) {
  // One set of type names serves both kinds of type, so both are asked for together.
  nonAtomicTypes = atomicTypes = rules_.types.empty() ? 0 : 1;
  keywords = rules_.keywords.empty() ? 0 : 1;
  signatures = rules_.functions.empty() && rules_.methods.empty() && rules_.operators.empty() ? 0 : 1;
  other = 0;
}

int ZOTKlRestriction::TestKeyword(const ZOTUnicodeString& keyword) {
  return rules_.keywords.count(keyword.ConvertToUTF8()) ? 1 : 0;
}

int ZOTKlRestriction::TestSignature(const ZOTIJubSignature_var& signature) {
  if (!signature) return 0;
  const std::set<std::string>* refused = nullptr;
  switch (signature->Notation()) {
    case ZOTIJubSignature::FunctionMode: refused = &rules_.functions; break;
    case ZOTIJubSignature::MethodMode: refused = &rules_.methods; break;
    case ZOTIJubSignature::OperatorMode: refused = &rules_.operators; break;
    default: return 0;
  }
  return refused->count(signature->Name().ConvertToUTF8()) ? 1 : 0;
}

int ZOTKlRestriction::TestType(const ZOTIJubType_var& type, int) {
  return type && rules_.types.count(type->Name().ConvertToUTF8()) ? 1 : 0;
}
