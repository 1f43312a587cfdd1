// Fuzzes the family files of the knowledge folders: the bytes are one family file of a knowledge
// folder, read into the family index, then the index is searched as a rule call searches it
// (a selection for each opening the file introduced, with a context instance and without) and
// listed. Script files are never there: every script the file names is missing.
#include "ProcessFolder.h"
#include "ZOTBRExecutionStructures.h"
#include "ZOTBRFamily.h"
#include "ZOTBRInternalServices.h"
#include "ZOTEnv.h"
#include "ZOTGoxBRError.h"
#include "ZOTTestKit.h"
#include "myXMLtraversal.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

const ZOTFuzz::ProcessFolder& Folder() {
  static const ZOTFuzz::ProcessFolder folder("zotkl_fuzz_family_files_");
  return folder;
}

void Search(const ZOTUnicodeString& opening, const ZOTIInstance_var& context) {
  for (const char* type : {static_cast<const char*>(nullptr), "Bolt"}) {
    ZOTIType_var factType = type ? ZOTTestTypes::DeclareChain({type, "Fastener"}) : ZOTIType_var();
    ZOTBRInternalServices services(opening, ZOTIJubObject_var(), context, factType, ZOTBRInternalServices::Execution,
                                   ZOTIType_var());
    ZOTBRFamily front(&services);
    ZOTGoxBRError errors(opening);
    execution_structure_single single;
    execution_structure_all_kindof all;
    (void)front.Solve(factType, &single, &errors);
    (void)front.Solve(factType, &all, &errors);
    for (int i = 1; i <= errors.getNbErrors(); ++i) (void)errors.getError(i)->strDump();
    (void)front.Exists(opening);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 16384) return 0;
  static const bool ready = [] {
    std::filesystem::create_directories(Folder().Path() / "scripts");
    ZOTSetEnvProvider(ZOTMapEnvProvider({{"ZOTKnowledgePath", Folder().Path().string()}}));
    myXMLtraversal::SetParseFailureOutput([](const std::string&) {});
    ZOTTestCustomerRules::Install();
    ZOTTestCustomerRules::MakeAbsent();
    return true;
  }();
  (void)ready;
  std::ofstream(Folder().Path() / "scripts" / "Fuzz.ZOTRuleExit", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  ZOTBRFamily loader(nullptr);
  (void)loader.ParseFamilies("O");
  const ZOTIInstance_var context = ZOTTestTypes::Context({{"Material", "Steel"}, {"Finish", "Painted"}});
  if (ZOTBRFamily::_brids_root)
    for (const ZOTUnicodeString& opening : ZOTBRFamily::_brids_root->openings()) {
      Search(opening, context);
      Search(opening, nullptr);
      if (!ZOTBRFamily::_brids_root) break;
      for (ZOTBRFamily::brid_type_scripts* family : *ZOTBRFamily::_brids_root->families(opening))
        for (ZOTBRFamily::brid_rule* rule : family->rules()) {
          ZOTUnicodeString text;
          rule->toString(text, context);
          (void)rule->complexite(context);
        }
    }
  ZOTBRFamily::ResetForTests();
  return 0;
}
