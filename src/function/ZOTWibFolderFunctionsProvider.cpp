// One library file of a folder: read on demand, its functions parsed as signature proxies and
// registered in the method dictionary under the library's identifier.
#include "ZOTWibFolderFunctionsProvider.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubSignatureWithEvalProxy.h"
#include "ZOTJubTermFactory.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWIBError.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace {

ZOTUnicodeString PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return ZOTUnicodeString(std::string(text.begin(), text.end()));
}

// The text as the splitter reads it: without a leading byte-order mark and carriage returns.
std::string Normalised(std::string text) {
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  std::erase(text, '\r');
  return text;
}

// "folder-library:", the file's path, "#" and a number of the process: two providers of the
// same file never share their functions in the method dictionary.
ZOTUnicodeString NewIdentifier(const std::filesystem::path& file) {
  static int made = 0;
  return ZOTUnicodeString("folder-library:") + PathText(file) + "#" + ZOTUnicodeString::BuildFromNum(++made);
}

// What the parse of a function said; an error without a message (or none at all) still says
// which function did not parse.
ZOTUnicodeString ParseErrorText(const ZOTJubParseError* error, const std::string& function) {
  if (error && !error->GetMessage().IsEmpty()) return error->GetMessage();
  return ZOTGetNlsString(ZOTWibFolderFunctionsProvider::Catalog, "LibraryFunctionNotParsed", {ZOTUnicodeString(function)});
}

}  // namespace

ZOTWibFolderFunctionsProvider::ZOTWibFolderFunctionsProvider(const ZOTUnicodeString& library,
                                                             const std::filesystem::path& file)
    : library_(library), file_(file), identifier_(NewIdentifier(file)) {}

// Not taken out of the method dictionary here: a provider may outlive the dictionary at the end
// of the process. Its identifier is its own, so what it leaves there is never found again.
ZOTWibFolderFunctionsProvider::~ZOTWibFolderFunctionsProvider() = default;

// ---- parse ----

HRESULT ZOTWibFolderFunctionsProvider::Parse() {
  Stamp stamp;
  if (!ReadStamp(stamp)) {
    Unregister();
    Raise("LibraryUnreadable", {library_, PathText(file_)});
    return E_FAIL;
  }
  if ((!loaded_ || !(stamp == stamp_)) && FAILED(Load(stamp))) return E_FAIL;
  Register();
  return S_OK;
}

bool ZOTWibFolderFunctionsProvider::ReadStamp(Stamp& stamp) const {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file_, ec)) return false;
  stamp.time = std::filesystem::last_write_time(file_, ec);
  if (ec) return false;
  stamp.size = std::filesystem::file_size(file_, ec);
  return !ec;
}

// Reads the file and replaces the functions; on a failure the library keeps none.
HRESULT ZOTWibFolderFunctionsProvider::Load(const Stamp& stamp) {
  ++reads_;
  Unregister();
  loaded_ = false;
  std::ifstream in(file_, std::ios::binary);
  std::ostringstream content;
  if (in) content << in.rdbuf();
  if (!in || in.bad()) {
    Raise("LibraryUnreadable", {library_, PathText(file_)});
    return E_FAIL;
  }
  std::vector<ZOTIJubSignature_var> parsed;
  std::vector<ZOTWibLibraryFunctionText> texts;
  if (!ParseFunctions(Normalised(content.str()), parsed, texts)) return E_FAIL;
  functions_ = std::move(parsed);
  texts_ = std::move(texts);
  stamp_ = stamp;
  loaded_ = true;
  return S_OK;
}

bool ZOTWibFolderFunctionsProvider::ParseFunctions(const std::string& text, std::vector<ZOTIJubSignature_var>& parsed,
                                                   std::vector<ZOTWibLibraryFunctionText>& functions) {
  int faultLine = 0;
  const char* faultKey = nullptr;
  if (!ZOTWibSplitLibraryText(text, functions, faultLine, faultKey)) {
    Raise(faultKey, {library_, ZOTUnicodeString::BuildFromNum(faultLine)});
    return false;
  }
  const ZOTIWibFunctionsProvider_var self(this);
  for (const ZOTWibLibraryFunctionText& function : functions) {
    ZOTIJubSignature_var signature;
    std::unique_ptr<ZOTJubParseError> error;
    {
      // What the parse raises is dropped: the library's error below says it with its line.
      ZOTGoxErrorScope scope(ZOTGoxErrorManager::CloseDiscard);
      error.reset(ZOTJubTermFactory::myFactory().ParseSignatureProxy(function.name, function.signature, function.text,
                                                                     signature, self));
    }
    if (error || !signature) {
      // The parse counts the function's first line as its line 2 (after the header line).
      const int line = function.line + (error && error->GetLine() > 2 ? error->GetLine() - 2 : 0);
      Raise("LibraryParseError", {library_, ZOTUnicodeString::BuildFromNum(line), ParseErrorText(error.get(), function.name)});
      return false;
    }
    parsed.push_back(signature);
  }
  return true;
}

// ---- the method dictionary ----

// Taking each function out before adding it keeps one entry per function, also after the
// dictionary was rebuilt or another parse registered them already.
void ZOTWibFolderFunctionsProvider::Register() {
  ZOTJubMethodDictionary* dictionary = ZOTJubMethodDictionary::GetMethodDictionary();
  for (const ZOTIJubSignature_var& function : functions_) {
    ZOTJubMethodRemover::RemoveReusableMethod(dictionary, identifier_, function);
    dictionary->AddReusableMethod(identifier_, function);
  }
}

void ZOTWibFolderFunctionsProvider::Unregister() {
  ZOTJubMethodDictionary* dictionary = ZOTJubMethodDictionary::GetMethodDictionary();
  for (const ZOTIJubSignature_var& function : functions_)
    ZOTJubMethodRemover::RemoveReusableMethod(dictionary, identifier_, function);
  ReleaseCompiledFunctions();
  functions_.clear();
  texts_.clear();
}

void ZOTWibFolderFunctionsProvider::ReleaseCompiledFunctions() {
  for (const ZOTIJubSignature_var& function : functions_) {
    ZOTBaseUnknown* impl = function ? function->GetImpl(1) : nullptr;
    if (impl && impl->IsAKindOf("ZOTJubSignatureWithEvalProxy"))
      if (auto* proxy = dynamic_cast<ZOTJubSignatureWithEvalProxy*>(impl)) proxy->ReleaseProgram();
  }
}

ZOTBaseUnknown_var ZOTWibFolderFunctionsProvider::GetFunction(const ZOTUnicodeString& name) {
  for (const ZOTIJubSignature_var& function : functions_)
    if (function && function->Name() == name) return ZOTBaseUnknown_var(function);
  return nullptr;
}

const ZOTWibLibraryFunctionText* ZOTWibFolderFunctionsProvider::FunctionText(const ZOTUnicodeString& name) const {
  for (std::size_t i = 0; i < functions_.size() && i < texts_.size(); ++i)
    if (functions_[i] && functions_[i]->Name() == name) return &texts_[i];
  return nullptr;
}

// ---- errors ----

// Raised with Throw: kept inside an error scope (the parser's, around each include), unwinding
// otherwise. Callers leave their state consistent first.
void ZOTWibFolderFunctionsProvider::Raise(const char* key, std::vector<ZOTUnicodeString> params) {
  ZOTGoxError_var error =
      ZOTGoxError_var::Adopt(new ZOTGoxError(Catalog, key, std::move(params), ZOTWIBErrorSeverity::Error));
  error->SetSummary(ZOTGetNlsString(Catalog, "LibraryErrorTitle"));
  error->Throw();
}
