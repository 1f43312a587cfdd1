// The family files of the knowledge folders: their filler "myXMLtraversal" and its handler.
//
// A family file ends in ".ZOTRuleExit" and lies in the "scripts" folder of a knowledge folder
// (ZOTKnowledgePath, ";"-separated); of two files of one name the first folder's is read. In it:
//
//   <Scripts>
//     <Script OpeningID="O" ScriptName="S" Type="T" Solution="P">   Type, Solution optional
//       <Condition Attribute="A" Value="V"/>                        "Name" when no Attribute
//     </Script>
//   </Scripts>
//
// A Script gives one rule: script S serves opening O for facts of type T (none: untyped) in
// solution P (none: any); its Conditions form one AND group on the context instance. Scripts of
// the same four attributes merge into one rule whose condition is the OR of their groups.
// Rejected or misplaced elements are counted (ZOTBRFamily::_nb_errors) and traced; a Script in
// which an element is rejected is dropped whole. The reader stops a file at its first refused
// element: the file is then reported as a failed parse (its earlier rules stay).
#pragma once

#include "ZOTBRFamily.h"
#include "ZOTSAXDefaultHandler.h"

#include <functional>
#include <memory>
#include <string>

class myXMLtraversal : public ZOTBRFamily_fillBRids {
  ZOT_DECLARE_CLASS(myXMLtraversal);
  myXMLtraversal();

  // Reads every family file of the knowledge folders into the index (opening is not used to
  // filter): S_OK once the reader's factory exists, whatever the files hold; E_FAIL without it.
  HRESULT fill(const ZOTUnicodeString& opening) override;

  // Where the lines of a failed parse go ("Erreur de parse du fichier de famille <path>\n", then
  // "==> " and the reader's message without a line feed): the standard output unless replaced
  // (an empty function restores it).
  using Output = std::function<void(const std::string& text)>;
  static void SetParseFailureOutput(Output output);

protected:
  ~myXMLtraversal() override = default;
};

// The data extension of "myXMLtraversal" that hears the reader's events. Its state lives for one
// fill and is cleared before each file.
class myXMLtraversal_Parser : public ZOTSAXDefaultHandler {
  ZOT_DECLARE_CLASS(myXMLtraversal_Parser);
  myXMLtraversal_Parser() = default;

  HRESULT StartDocument() override { return S_OK; }
  HRESULT EndDocument() override { return S_OK; }
  HRESULT StartElement(const ZOTUnicodeString& uri, const ZOTUnicodeString& localName, const ZOTUnicodeString& qName,
                       const ZOTISAXAttributes_var& attributes) override;
  HRESULT EndElement(const ZOTUnicodeString& uri, const ZOTUnicodeString& localName,
                     const ZOTUnicodeString& qName) override;
  HRESULT Warning(const ZOTSAXParseError&) override { return S_OK; }
  HRESULT Error(const ZOTSAXParseError&) override { return S_OK; }
  HRESULT FatalError(const ZOTSAXParseError&) override { return S_OK; }

  // The file the next events come from; the state of the previous file is dropped.
  void BeginFile(const ZOTUnicodeString& fileName);
  bool HasPendingConditions() const { return pending_ != nullptr; }

protected:
  ~myXMLtraversal_Parser() override = default;

private:
  HRESULT StartScript(const ZOTUnicodeString& localName, const ZOTISAXAttributes_var& attributes);
  HRESULT StartCondition(const ZOTUnicodeString& localName, const ZOTISAXAttributes_var& attributes);
  // Counts a refused element, drops the pending group and the Script it stands in.
  HRESULT Reject(const char* key, const ZOTUnicodeString& localName);
  void Misplaced();

  ZOTBRFamily::brid_type_scripts* family_ = nullptr;   // the current Script's family, not owned
  ZOTUnicodeString scriptName_;
  std::unique_ptr<ZOTBRFamily::AND_condition> pending_;
  ZOTUnicodeString fileName_;
};
