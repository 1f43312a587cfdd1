// The family files: finding them along the knowledge path, reading them, and the handler that
// turns their elements into families, rules and condition groups.
#include "myXMLtraversal.h"

#include "ZOTBRInternalServices.h"
#include "ZOTEnv.h"
#include "ZOTError.h"
#include "ZOTFileSystem.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubRegistration.h"
#include "ZOTSystem.h"
#include "ZOTTie.h"
#include "ZOTToken.h"

#include <cstdio>
#include <string>
#include <vector>

ZOT_DEFINE_CLASS(myXMLtraversal, ZOTMetaClass::Implementation, ZOTBRFamily_fillBRids::MetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CREATABLE_CLASS(myXMLtraversal_Parser, ZOTMetaClass::DataExtension, ZOTSAXDefaultHandler::MetaObject(),
                           "myXMLtraversal", "ZOTFormulary")

namespace {

constexpr const char* kCatalog = ZOTBRInternalServices::ZOTGoxBRulesErrors_CatalogName;

myXMLtraversal::Output& TheOutput() {
  // A local static is built on the first call, so a caller running during static initialisation
  // still finds it constructed. All fillers share this one output.
  static myXMLtraversal::Output output;
  return output;
}

void Print(const std::string& text) {
  // An empty std::function tests false and would throw if called, so it selects the standard
  // output below.
  if (TheOutput()) {
    TheOutput()(text);
    return;
  }
  std::fputs(text.c_str(), stdout);
  // The reader's message is printed without a line feed, so a line-buffered output would hold it
  // back without this flush.
  std::fflush(stdout);
}

void Trace(const char* key, const std::vector<ZOTUnicodeString>& params) {
  ZOTBRFamily::PrintStaticBusinessRulesTrace(nullptr, kCatalog, key, params);
}

// The family files of the knowledge folders: for each name, the first folder's.
std::vector<ZOTUnicodeString> FamilyFiles() {
  std::vector<ZOTUnicodeString> files, names;
  const char* path = ZOTGetEnv("ZOTKnowledgePath");
  ZOTToken folders{ZOTUnicodeString(path)};
  // The walk ends at the first empty token. The order of the folders decides which one wins when a
  // file name occurs twice.
  for (ZOTUnicodeString folder = folders.GetNextToken(";"); !folder.IsEmpty(); folder = folders.GetNextToken(";")) {
    const ZOTUnicodeString scripts = folder + "\\" + "scripts";
    ZOTDirectory* directory = nullptr;
    // A knowledge folder whose "scripts" folder cannot be opened is passed over, and the later
    // folders are still searched.
    if (FAILED(ZOTOpenDirectory(scripts, &directory))) continue;
    ZOTUnicodeString name;
    while (ZOTReadDirectory(directory, name) == S_OK) {
      if (!name.EndsWith(".ZOTRuleExit")) continue;
      bool known = false;
      // Bare names are compared, not paths. With folders a;b both holding x.ZOTRuleExit, only
      // a\scripts\x.ZOTRuleExit is listed, so a file in an earlier folder overrides its namesake.
      for (const ZOTUnicodeString& n : names) known = known || n == name;
      if (known) continue;
      files.push_back(scripts + "\\" + name);
      names.push_back(name);
    }
    ZOTCloseDirectory(directory);
  }
  return files;
}

// Appends the whole file to bytes in chunks of up to 8192: a file of 20000 bytes arrives as 8192,
// 8192 and 3616, then a count of 0 ends the loop. On false, bytes may hold a part of the file, and
// fill then skips it.
bool ReadBytes(const ZOTUnicodeString& path, std::string& bytes) {
  std::FILE* file = nullptr;
  if (FAILED(ZOTFOpen(path.c_str(), "rb", &file))) return false;
  char buffer[8192];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  // fread returns 0 both at the end of the file and on an error. Only the stream's error flag
  // tells them apart, and it must be read before the file is closed.
  const bool ok = !std::ferror(file);
  ZOTFClose(file);
  return ok;
}

}  // namespace

ZOT_DEFINE_CREATE_TIE(ZOTISAXContentHandler, myXMLtraversal_Parser, TIEZOTISAXContentHandler<myXMLtraversal_Parser>)
ZOT_DEFINE_CREATE_TIE(ZOTISAXErrorHandler, myXMLtraversal_Parser, TIEZOTISAXErrorHandler<myXMLtraversal_Parser>)

// The business rules' family of the library's registration: the handler of the family files
// (rows 6, 7), the interface of the PLM-solution provider (interface 10), the creation function
// "myXMLtraversal"; and the flush of the family index with the engine's dictionaries.
void ZOTBRRegisterFamilyFileRows() {
  ZOTJubRow<ZOTISAXContentHandler>(myXMLtraversal_Parser::MetaObject(),
                                   CreateTIEZOTISAXContentHandlermyXMLtraversal_Parser, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTISAXErrorHandler>(myXMLtraversal_Parser::MetaObject(), CreateTIEZOTISAXErrorHandlermyXMLtraversal_Parser,
                                 ZOTFillDictionary::TIE);
  ZOTFillDictionary::RegisterInterface(IID_ZOTIBRGetPLMSolution, CLSID_ZOTMetaClass,
                                       ZOTInterfaceMetaObject<ZOTIBRGetPLMSolution>());
  ZOTFillDictionary::RegisterFunctionCreation("myXMLtraversal", []() -> ZOTBaseUnknown* { return new myXMLtraversal; });
  // Only the function's address is handed over here; nothing is flushed at registration.
  ZOTJubExprServices::SetBusinessRulesFlush(&ZOTBRFamily::delete_brids_root);
}

// ---- the filler ---------------------------------------------------------------------------------

myXMLtraversal::myXMLtraversal() { ZOTJubRegisterLibrary(); }

void myXMLtraversal::SetParseFailureOutput(Output output) { TheOutput() = std::move(output); }

// One reader and one handler serve all the files in turn, and a file that fails to parse does not
// stop the ones after it.
HRESULT myXMLtraversal::fill(const ZOTUnicodeString&) {
  ZOTIXMLSAX2Factory_var factory;
  // Tested before the files are looked for, so a missing factory gives E_FAIL even when there is
  // no family file to read.
  if (FAILED(CreateZOTIXMLSAX2Factory(factory, CLSID_XML4C_SAX)) || !factory) return E_FAIL;
  const std::vector<ZOTUnicodeString> files = FamilyFiles();
  if (files.empty()) return S_OK;
  ZOTISAXXMLReader_var reader;
  factory->CreateXMLReader(reader);
  // The handler is the data extension of this same component.
  const ZOTISAXContentHandler_var content(static_cast<ZOTBaseUnknown*>(this));
  const ZOTISAXErrorHandler_var errors(static_cast<ZOTBaseUnknown*>(this));
  // BeginFile is not part of the SAX interfaces, so the handler's own class is needed behind the
  // interface pointer.
  auto* parser = content ? ZOTDynamicCast<myXMLtraversal_Parser>(content->GetImpl(1)) : nullptr;
  if (!reader || !parser || !errors || FAILED(reader->SetContentHandler(content)) ||
      FAILED(reader->SetErrorHandler(errors)))
    return S_OK;
  for (const ZOTUnicodeString& file : files) {
    // Declared before source and alive until the end of the iteration, so the buffer outlasts both
    // the parse and the source made from it.
    std::string bytes;
    ZOTISAXInputSource_var source;
    if (!ReadBytes(file, bytes) || FAILED(factory->CreateInputSource(bytes.data(), bytes.size(), file, source)) ||
        !source)
      continue;   // an unreadable file is skipped without a word
    Trace("ZOTGoxBRTraceRuleExitFound", {file});
    // Must come before Parse: a file that broke off inside a Script leaves its family and
    // conditions behind, and they would otherwise run into this file's first Script.
    parser->BeginFile(file);
    // Clears what earlier calls left, so that a message printed below belongs to this parse.
    ZOTError::ZOTCleanLastError();
    if (FAILED(reader->Parse(source))) {
      Print("Erreur de parse du fichier de famille " + file.ConvertToUTF8() + "\n");
      if (const ZOTError* last = ZOTError::ZOTGetLastError()) Print("==> " + last->GetMessage().ConvertToUTF8());
      ZOTError::ZOTCleanLastError();
    }
  }
  reader->SetContentHandler(nullptr);
  reader->SetErrorHandler(nullptr);
  return S_OK;
}

// ---- the handler --------------------------------------------------------------------------------

void myXMLtraversal_Parser::BeginFile(const ZOTUnicodeString& fileName) {
  family_ = nullptr;
  scriptName_ = ZOTUnicodeString();
  pending_.reset();
  fileName_ = fileName;
}

// Always returns E_FAIL, so a caller can return its result directly and thereby refuse the
// element. A null key counts the error without tracing it.
HRESULT myXMLtraversal_Parser::Reject(const char* key, const ZOTUnicodeString& localName) {
  ++ZOTBRFamily::_nb_errors;
  pending_.reset();
  // The Script the element stands in goes too: without its conditions its end would add a rule
  // that always applies.
  family_ = nullptr;
  scriptName_ = ZOTUnicodeString();
  if (key) Trace(key, {localName, fileName_});
  return E_FAIL;
}

// Milder than Reject: the current family and script name stay and no failure is returned, so the
// parse goes on and only the stray conditions are lost.
void myXMLtraversal_Parser::Misplaced() {
  Trace("ZOTGoxBRTraceRuleExitMisplacedConditionTagSyntaxError", {fileName_});
  pending_.reset();
  ++ZOTBRFamily::_nb_errors;
}

HRESULT myXMLtraversal_Parser::StartElement(const ZOTUnicodeString&, const ZOTUnicodeString& localName,
                                            const ZOTUnicodeString&, const ZOTISAXAttributes_var& attributes) {
  if (localName == "Scripts") return S_OK;
  if (localName == "Script") return StartScript(localName, attributes);
  if (localName == "Condition") return StartCondition(localName, attributes);
  return Reject("ZOTGoxBRTraceRuleExitInvalidTagSyntaxError", localName);
}

HRESULT myXMLtraversal_Parser::StartScript(const ZOTUnicodeString& localName, const ZOTISAXAttributes_var& attributes) {
  constexpr const char* invalid = "ZOTGoxBRTraceRuleExitInvalidAttributeSyntaxError";
  if (!attributes) return Reject(invalid, localName);
  ZOTUnicodeString opening, name, type, solution;
  if (FAILED(attributes->GetValue("OpeningID", opening)) || opening.IsEmpty()) return Reject(invalid, localName);
  if (FAILED(attributes->GetValue("ScriptName", name)) || name.IsEmpty()) return Reject(invalid, localName);
  // An absent Type is accepted and means untyped, but Type="" is refused. Solution below makes no
  // such difference: absent and empty both end as an empty text.
  if (SUCCEEDED(attributes->GetValue("Type", type)) && type.IsEmpty()) return Reject(invalid, localName);
  if (FAILED(attributes->GetValue("Solution", solution))) solution = ZOTUnicodeString();
  if (!ZOTBRFamily::_brids_root) return Reject(nullptr, localName);
  family_ = ZOTBRFamily::_brids_root->get_brid_type(opening, type, solution);
  scriptName_ = name;
  if (pending_) Misplaced();   // conditions written before the Script belong to none
  return S_OK;
}

HRESULT myXMLtraversal_Parser::StartCondition(const ZOTUnicodeString& localName,
                                              const ZOTISAXAttributes_var& attributes) {
  constexpr const char* invalid = "ZOTGoxBRTraceRuleExitInvalidAttributeSyntaxError";
  if (!attributes) return Reject(invalid, localName);
  ZOTUnicodeString attribute, value;
  // An empty Attribute counts as absent: Attribute="" with Name="A" tests A. When both are filled,
  // Attribute wins.
  if (FAILED(attributes->GetValue("Attribute", attribute)) || attribute.IsEmpty())
    if (FAILED(attributes->GetValue("Name", attribute)) || attribute.IsEmpty()) return Reject(invalid, localName);
  if (FAILED(attributes->GetValue("Value", value)) || value.IsEmpty()) return Reject(invalid, localName);
  // The group is made at the first Condition, so a null pending_ means that none was read; the
  // checks for misplaced conditions rely on this. Whether a Script is open is not tested here, so
  // a stray Condition is noticed only at the next Script or at the end of Scripts.
  if (!pending_) pending_ = std::make_unique<ZOTBRFamily::AND_condition>();
  pending_->add(new ZOTBRFamily::simple_condition(attribute, value));
  return S_OK;
}

HRESULT myXMLtraversal_Parser::EndElement(const ZOTUnicodeString&, const ZOTUnicodeString& localName,
                                          const ZOTUnicodeString&) {
  if (localName == "Script") {
    if (!family_) return E_FAIL;   // a refused Script adds nothing; its conditions stay pending
    ZOTBRFamily::cache_name_expression_builder_file builder(scriptName_);
    // release() hands the group over and leaves pending_ null, so the next Script does not take
    // these conditions for misplaced ones. Two Conditions arrive as one group of two; a Script
    // without any passes null, which gives a rule that always applies.
    family_->add_AND_condition(builder, ZOTBRFamily::_brids_root, pending_.release());
    family_ = nullptr;
    scriptName_ = ZOTUnicodeString();
    return S_OK;
  }
  if (localName == "Scripts") {
    // Conditions after the last Script have no later Script to reveal them, so they are caught
    // here. The file still ends with S_OK.
    if (pending_) Misplaced();
    return S_OK;
  }
  if (localName == "Condition") return S_OK;
  return E_FAIL;
}
