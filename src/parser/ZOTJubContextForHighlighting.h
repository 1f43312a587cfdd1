// Syntax colouring for a language editor.
//
//   ZOTJubTokenForHighlighting     one coloured piece of a text: start, end, category and text
//   ZOTJubContextForHighlighting   the editor's context: the pieces of its last computation and
//                                  the names it has classified (types, constants, included
//                                  libraries), which later computations reuse
//
// ComputeTokens runs the highlighting scanner (ZOTJubHighlightLexer.h) over the whole text; each
// piece it recognises becomes a record through the static AddTokenToCurrentContext, and an
// identifier is re-typed by GetTokenTypeForID as a constant, a type name, a concept type name, a
// unit or an included library. ComputeTokensFromSelection marks the occurrences of a selected
// text instead.
//
// Offsets count the characters (code points) of the editor's text; a carriage return is not
// counted, wherever it stands.
//
// Process-wide state: _NbChars (the offset of the next character, advanced by the scanner) and
// _CurrentContext (the context that receives the records). One computation runs at a time; a
// context that is destroyed while it is the current one is forgotten.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTITypeDictionary.h"
#include "ZOTListVal.h"
#include "ZOTMetaClass.h"
#include "ZOTUnicodeString.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

class ZOTJubTokenForHighlighting : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTJubTokenForHighlighting);

  // The categories of a piece.
  enum HighlightTokenType {
    Keyword = 0,            // keywords and concept-language words
    String = 1,             // single- and double-quoted literals
    Comment = 2,            // line and block comments
    WordOperator = 3,       // or, and, like, notlike
    Identifier = 4,         // names, paths, back-quoted names, any other character
    Operator = 5,           // => <> == >= <= **
    Constant = 6,           // numbers, true, false, constants of the method dictionary
    Brace = 7,              // { }
    Unit = 8,               // an identifier written right after a constant
    TypeName = 9,           // a type of the type dictionary that is not a unit
    ConceptTypeName = 10,   // such a type whose implementation is a kind of "ZOTKbeConcept"
    Blank = 11,             // blank, tab, line feed, ";" and the single-character operators
    Selection = 12,         // an occurrence of the selected text
    IncludedLibrary = 13,   // a library the text includes
  };

  ZOTJubTokenForHighlighting(int start, int end, int category, const ZOTUnicodeString& text)
      : start_(start), end_(end), category_(category), text_(text) {}

  int Start() const { return start_; }
  int End() const { return end_; }
  int Category() const { return category_; }
  const ZOTUnicodeString& Text() const { return text_; }
  void SetCategory(int category) { category_ = category; }

protected:
  ~ZOTJubTokenForHighlighting() override = default;

private:
  int start_;
  int end_;            // just after the last character: end_ - start_ is the length
  int category_;
  ZOTUnicodeString text_;
};

class ZOTJubContextForHighlighting : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTJubContextForHighlighting);

  // Empty lists; the type dictionary is the process's.
  ZOTJubContextForHighlighting();
  // Copies share the records, each context holding its own reference.
  ZOTJubContextForHighlighting(const ZOTJubContextForHighlighting& other);
  ZOTJubContextForHighlighting& operator=(const ZOTJubContextForHighlighting& other);
  ~ZOTJubContextForHighlighting() override;

  // The records of text. S_OK, or E_FAIL after a fatal error of the scanner (its message was
  // written to the standard output), the records made until then kept. With no type dictionary
  // the null-handle error leaves at the first name that is neither seen nor a constant.
  HRESULT ComputeTokens(const ZOTUnicodeString& text);
  // One record of category 12 for each occurrence of selection in text, none overlapping; an
  // empty selection gives none.
  void ComputeTokensFromSelection(const ZOTUnicodeString& text, const ZOTUnicodeString& selection);

  // The record pointers of the last computation (no reference added): valid until the next
  // computation or the context's destruction.
  ZOTRawCollPV GetTokens() const;
  // The dictionary used for re-typing; null when dictionary does not answer the engine's side.
  void SetDictionaryForTypes(const ZOTITypeDictionary_var& dictionary);
  // The category of an identifier: 6, 9, 10 or 13 by what the name is, 8 for a name right after
  // a constant, else 4.
  int GetTokenTypeForID(const ZOTUnicodeString& name);
  // Appends record (null ignored), re-typing an identifier; the context takes over the record's
  // reference.
  void AddToken(ZOTJubTokenForHighlighting* record);

  // The scanner's entry: a record for the current context; nothing when there is none.
  static void AddTokenToCurrentContext(long start, long end, int category, const char* text);

  // The offset of the next character of the running computation.
  static long _NbChars;

private:
  void ReleaseTokens();

  ZOTRawCollPV tokens_;
  // The names classified: one entry a name, kept over the computations (only seenNames_ starts
  // again, from the included libraries). A type name keeps whether it is a concept type.
  std::unordered_set<std::string> seenNames_;
  std::unordered_map<std::string, bool> typeNames_;
  std::unordered_set<std::string> constantNames_;
  std::unordered_set<std::string> includedLibs_;
  ZOTITypeDictionaryInternal_var typeDictionary_;

  static ZOTJubContextForHighlighting* _CurrentContext;
};
using ZOTJubContextForHighlighting_var = ZOTVar<ZOTJubContextForHighlighting>;
