// Fuzzes the term factory's text entry points with the built-in library loaded: each text kind
// from its pieces (name, parameters, body), the edit forms with a light formula's Majordome over
// a few host parameters ("a1" ... "a4"), signatures, dictionaries, matrices, parse-and-evaluate
// and the two text utilities. Parsed terms are shown, never evaluated: a program may loop for
// ever and nothing bounds an evaluation. Only parse-and-evaluate runs what it parses, a value
// text, which has no loop.
//
// Input: one selector byte, then the pieces separated by '\x01' (missing pieces are empty).
#include "ZOTGoxErrorManager.h"
#include "ZOTJUBExpressionParseContext.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubMajordomeArg.h"
#include "ZOTJubMajordomeParm2.h"
#include "ZOTParmDictionary.h"
#include "ZOTJubTermFactory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Text = ZOTUnicodeString;

std::vector<Text> Pieces(const std::uint8_t* data, std::size_t size) {
  std::vector<Text> pieces;
  std::string piece;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 1) {
      pieces.emplace_back(piece);
      piece.clear();
    } else {
      piece.push_back(static_cast<char>(data[i]));
    }
  }
  pieces.emplace_back(piece);
  while (pieces.size() < 3) pieces.emplace_back();
  return pieces;
}

// The host parameters a light formula may name, matched by rank as "a1", "a2", ...
const ZOTListValZOTBaseUnknown_var& Candidates() {
  static const ZOTListValZOTBaseUnknown_var candidates = [] {
    ZOTJubRegisterTypeLibraries();
    ZOTListValZOTBaseUnknown_var list;
    const ZOTJubTypeConstant* types[] = {&ZOTParmDictionary::RealType, &ZOTParmDictionary::IntegerType,
                                         &ZOTParmDictionary::StringType, &ZOTParmDictionary::BooleanType};
    int rank = 0;
    for (const ZOTJubTypeConstant* type : types) {
      ZOTIJubParm_var p = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateParm(
          *type, Text("p") + Text::BuildFromNum(++rank));
      p->SetUserAccess(3);
      list.Append(ZOTBaseUnknown_var(p));
    }
    return list;
  }();
  return candidates;
}

// The result type a light formula is asked for (never null: its callers refuse a missing one).
ZOTIJubType_var Expected(std::uint8_t selector) {
  switch ((selector >> 4) & 3) {
    case 0: return ZOTParmDictionary::RealType;
    case 1: return ZOTParmDictionary::IntegerType;
    case 2: return ZOTParmDictionary::StringType;
    default: return ZOTParmDictionary::BooleanType;
  }
}

void Parse(std::uint8_t selector, const std::vector<Text>& p) {
  ZOTJubTermFactory& terms = ZOTJubTermFactory::myFactory();
  const Text &name = p[0], &params = p[1], &body = p[2];
  ZOTIJubTerm_var term;
  ZOTIJubSignature_var signature;
  ZOTListValZOTBaseUnknown_var list;
  ZOTJubMajordomeArg majordome;
  ZOTJubMajordomeParm2 light(&Candidates(), ZOTJub::False, nullptr, nullptr);
  std::unique_ptr<ZOTJubParseError> error;
  // A light formula's caller keeps the refusals its edit forms throw in an error scope.
  ZOTGoxErrorScope refusals;
  switch (selector % 16) {
    case 0: error.reset(terms.ParseFormula(name, Text(), params, body, term)); break;
    case 1: error.reset(terms.ParseCheck(name, Text(), params, body, term, nullptr)); break;
    case 2: error.reset(terms.ParseOptConstraint(name, Text(), params, body, term)); break;
    case 3: error.reset(terms.ParseRule(name, Text(), params, body, term, nullptr, (selector & 16) ? 1 : 0)); break;
    case 4: error.reset(terms.ParseRule(name, term)); break;
    case 5: {
      ZOTJUBExpressionParseContext context(terms, majordome);
      error.reset(terms.ParseSetOfEquations(name, Text(), params, body, &context, term));
      break;
    }
    case 6: {
      ZOTJUBExpressionParseContext context(terms, majordome);
      error.reset(terms.ParseKbeLanguage(name, Text(), params, body, &context, term));
      break;
    }
    case 7: error.reset(terms.ParseSignature(name, params, signature)); break;
    case 8: error.reset(terms.ParseSignatureProxy(name, params, body, signature, nullptr)); break;
    case 9: error.reset(terms.ParseDictionary(name, &list)); break;
    case 10: error.reset(terms.ParseMatrix(name, term)); break;
    case 11: error.reset(terms.ParseFormula(light, Expected(selector), name, term)); break;
    case 12: error.reset(terms.ParseCheck(light, name, term)); break;
    case 13: error.reset(terms.ParseOptConstraint(light, name, term)); break;
    case 14: error.reset(terms.ParseRule(light, name, term)); break;
    default: {
      ZOTJUBExpressionParseContext context(terms, light);
      error.reset(terms.ParseSetOfEquations(light, name, &context, term));
      break;
    }
  }
  if (error) (void)error->GetMessage();
  if (term) (void)term->Show();
  if (signature) (void)signature->Show();
  for (const ZOTBaseUnknown_var& item : list)
    if (ZOTIJubSignature_var s(item); s) (void)s->Show();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 16384) return 0;
  const std::vector<Text> pieces = Pieces(data + 1, size - 1);
  Parse(data[0], pieces);
  if ((data[0] & 0xc0) == 0xc0) {
    const ZOTIJubMagnitude_var length = ZOTParmDictionary::LengthType;
    ZOTIJubInst_var value = ZOTJubTermFactory::myFactory().ParseAndEval(pieces[0], (data[0] & 0x20) ? length : nullptr, 1);
    if (value) (void)value->AsDisplayString();
  }
  // The text utilities over the joined pieces.
  Text rule, params, body;
  ZOTJubTermFactory::GenerateRuleTextFromParamBody(pieces[0], pieces[1], pieces[2], rule);
  (void)ZOTJubTermFactory::ExtractBody(rule, params, body);
  (void)ZOTJubTermFactory::ExtractBody(pieces[0], params, body);
  // The errors handed to the error manager would pile up over the run.
  ZOTGoxErrorManager::ResetForTests();
  return 0;
}
