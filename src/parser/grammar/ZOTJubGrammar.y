/* The grammar of the language: one LALR(1) grammar for every text kind.
 *
 * The header token in front of a text chooses its section. Rules are written in their number order
 * (the order decides the reduce/reduce conflicts, lower number first); the banners name the group a
 * run of rules belongs to. Every action is one call: the reduction helpers of ZOTJubGrammarActions.h
 * make the parse tools and call the parse context (ZOTJubParseActions) through the pass in `run`.
 *
 * Conflicts are settled as yacc settles them: the five precedence levels below, then shift over
 * reduce and the lower-numbered rule between reductions. The build checks the counts bison reports
 * (CheckGrammarReport.cmake), because %expect cannot pin reduce/reduce conflicts of this parser.
 */

%define api.pure full
%define api.prefix {zotjub_yy}
%define lr.type lalr
%define lr.default-reduction consistent
%define parse.trace
%param {ZOTJubParseRun& run}

%code requires {
#include "ZOTJubCppParseType.h"
class ZOTJubParseRun;
// The semantic value; it is not trivially copyable, so the stacks grow by copies of ours (below).
#define ZOTJUB_YYSTYPE ZOTJubCppParseType
#define ZOTJUB_YYSTYPE_IS_DECLARED 1
}

%code {
#include "ZOTJubGrammarActions.h"
#include "ZOTJubParseRun.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace ZG = ZOTJubGrammar;

// The stacks hold 500 entries; the push of a 501st reports "yacc stack overflow". They start with
// 16, which small formulas never pass, and grow once to their full size in storage that the pass
// takes from the storage finished passes keep: the value type is not trivially copyable, so the
// generated parser cannot move them.
#define YYINITDEPTH 16
#define YYMAXDEPTH 501
#define yyoverflow(message, states, stateBytes, values, valueBytes, size) \
  GrowStacks(run, message, states, stateBytes, values, valueBytes, size)
// The parser's trace (only on for a traced pass) feeds the dump of reductions.
#define YYFPRINTF ZOTJubGrammarTrace

static int zotjub_yylex(ZOTJubCppParseType* lookahead, ZOTJubParseRun& run) {
  return run.NextToken(lookahead);
}
static void zotjub_yyerror(ZOTJubParseRun& run, const char* message) {
  run.SyntaxError(message);
}

// The generated parser's request for larger stacks. Full stacks are reported as the generated
// parser reports them, and left as they are: the parser then abandons the pass.
template <class State>
static void GrowStacks(ZOTJubParseRun& run, const char* message, State** states, std::ptrdiff_t stateBytes,
                       ZOTJubCppParseType** values, std::ptrdiff_t valueBytes, std::ptrdiff_t* size) {
  if (*size >= YYMAXDEPTH) {
    zotjub_yyerror(run, message);
    return;
  }
  State* grownStates = static_cast<State*>(run.StackStorage(YYMAXDEPTH * sizeof(State)));
  ZOTJubCppParseType* grownValues = run.ValueStackStorage(YYMAXDEPTH);
  std::memcpy(grownStates, *states, static_cast<std::size_t>(stateBytes));
  std::copy(*values, *values + valueBytes / static_cast<std::ptrdiff_t>(sizeof(ZOTJubCppParseType)), grownValues);
  *states = grownStates;
  *values = grownValues;
  *size = YYMAXDEPTH;
}
}

/* Token codes are those of the scanner. */
%token LET 257 SET 258 LBRACE 259 RBRACE 260 IDENT 261 PATHNAME 262 ASSIGNNAME 263 CALLNAME 264
%token OBJNAME 265 INDEXNAME 266 SCOPENAME 267 HREAL 268 HINTEGER 269 HSTRING 270 HBOOLEAN 271
%token HVOID 272 HIN 273 HOUT 274 HINOUT 275 HEXP 276 HCHK 277 HCON 278 HPROG 279 HEQU 280
%token HEXPED 281 HCONED 282 HCHKED 283 HPROGED 284 HEQUED 285 HSIG 286 HDIC 287 HMAT 288
%token IF 289 ELSE 290 THEN 291 FOR 292 INSIDE 293 WHILE 294 BREAK 295 CONTINUE 296 EXIT 297
%token IMPLY 298 OR 299 AND 300 POWER 301 ARROW 302 HKBEL 303 RULES 304 RULE 305 CHILDREN 306
%token ATTRIBUTES 307 INPUTS 308 OUTPUTS 309 NEUTRALS 310 CONCRETE 311 INCLUDE 312 INIT 313
%token CONCEPT 314 ON 315 EXTERNAL 316 PROPERTIES 317 VALUATION 318 DIALOGS 319 ORDERED 320
%token FILTERS 321 CONDITION 322 ONDEMAND 323 SPLIT 324 REALNUM 325 STRINGLIT 326 BOOLLIT 327
%token INTNUM 328 SCOPE 329 LIKE 330 NOTLIKE 331 NE 332 EQ 333 GE 334 LE 335

/* Loosest first; the unary minus shares the level of "-". */
%left OR
%left AND
%left '+' '-'
%left '*' '/'
%left POWER

%start text

%%

/* ==== Sections, headers, signatures and dictionaries ============================================ */

text
  : section_list                                          /* 1 */
  ;
section_list
  : section                                               /* 2 */
  | section_list section                                  /* 3 */
  ;
section
  : check_section                                         /* 4 */
  | formula_section                                       /* 5 */
  | program_section                                       /* 6 */
  | equations_section                                     /* 7 */
  | constraint_section                                    /* 8 */
  | edit_section                                          /* 9 */
  | signature_section                                     /* 10 */
  | dictionary_section                                    /* 11 */
  | concept_section                                       /* 12 */
  | matrix_section                                        /* 13 */
  ;
builtin_type
  : HINTEGER              { ZG::TypeKind($$, ZOTJubCppParseType::Integer); }   /* 14 */
  | HBOOLEAN              { ZG::TypeKind($$, ZOTJubCppParseType::Boolean); }   /* 15 */
  | HREAL                 { ZG::TypeKind($$, ZOTJubCppParseType::Real); }      /* 16 */
  | HVOID                 { ZG::TypeKind($$, ZOTJubCppParseType::Void); }      /* 17 */
  | HSTRING               { ZG::TypeKind($$, ZOTJubCppParseType::String); }    /* 18 */
  ;
type_spec
  : builtin_type          { ZG::TypeByKind(run, $$, $1); }     /* 19 */
  | name                  { ZG::TypeByTool(run, $$, $1); }     /* 20 */
  | STRINGLIT             { ZG::TypeByText(run, $$, $1); }     /* 21 */
  ;
argument_mode
  : HIN                   { ZG::ArgumentMode($$, 1); }         /* 22 */
  | HOUT                  { ZG::ArgumentMode($$, 2); }         /* 23 */
  | HINOUT                { ZG::ArgumentMode($$, 3); }         /* 24 */
  ;
argument_list
  : %empty                                                /* 25 */
  | argument_list ',' argument                            /* 26 */
  | argument                                              /* 27 */
  ;
argument
  : name ':' argument_mode type_spec      { ZG::AddParamEx(run, $1, $3, $4); }  /* 28 */
  ;
signature_tail
  : '(' argument_list ')' ':' type_spec   { ZG::SetReturnedType(run, $5); }     /* 29 */
  ;
/* A header named by a path (or a name not directly before its "(") starts its signature as well. */
program_header
  : HPROG name signature_tail             { ZG::MakeRule(run, $2); }            /* 30 */
  | HPROG CALLNAME signature_tail         { ZG::MakeRule(run, $2); }            /* 31 */
  ;
check_header
  : HCHK name signature_tail              { ZG::MakeCheck(run, $2); }           /* 32 */
  | HCHK CALLNAME signature_tail          { ZG::MakeCheck(run, $2); }           /* 33 */
  ;
constraint_header
  : HCON name signature_tail              { ZG::MakeConstraint(run, $2); }      /* 34 */
  | HCON CALLNAME signature_tail          { ZG::MakeConstraint(run, $2); }      /* 35 */
  ;
formula_header
  : HEXP name signature_tail              { ZG::MakeFormula(run, $2); }         /* 36 */
  | HEXP CALLNAME signature_tail          { ZG::MakeFormula(run, $2); }         /* 37 */
  ;
equations_header
  : HEQU name signature_tail              { ZG::MakeEquation(run, $2); }        /* 38 */
  | HEQU CALLNAME signature_tail          { ZG::MakeEquation(run, $2); }        /* 39 */
  ;
signature_section
  : HSIG name signature_tail              { ZG::MakeSignature(run, $2); }       /* 40 */
  | HSIG CALLNAME signature_tail          { ZG::MakeSignature(run, $2); }       /* 41 */
  ;
dictionary_section
  : HDIC dictionary_entries                                                     /* 42 */
  ;
dictionary_entries
  : dictionary_entries dictionary_entry ';'                                     /* 43 */
  | dictionary_entry ';'                                                        /* 44 */
  ;
dictionary_entry
  : name signature_tail                   { ZG::ListSignature(run, $1); }       /* 45 */
  | CALLNAME signature_tail               { ZG::ListSignature(run, $1); }       /* 46 */
  | ARROW name signature_tail             { ZG::ListSignatureMethode(run, $2); } /* 47 */
  | ARROW CALLNAME signature_tail         { ZG::ListSignatureMethode(run, $2); } /* 48 */
  | '*' name signature_tail               { ZG::ListSignatureEvent(run, $2); }  /* 49 */
  | '*' CALLNAME signature_tail           { ZG::ListSignatureEvent(run, $2); }  /* 50 */
  ;
program_section
  : program_header LBRACE include_list statement_block RBRACE { ZG::LinkRuleBody(run, $4); }   /* 51 */
  ;
check_section
  : check_header LBRACE check_body RBRACE                 { ZG::LinkCheckBody(run, $3); }      /* 52 */
  ;
constraint_section
  : constraint_header LBRACE constraint_body RBRACE       { ZG::LinkCheckBody(run, $3); }      /* 53 */
  ;
formula_section
  : formula_header LBRACE formula_body RBRACE             { ZG::LinkFormulaBody(run, $3); }    /* 54 */
  ;
equations_section
  : equations_header LBRACE equations_body RBRACE         { ZG::LinkEquationBody(run, $3); }   /* 55 */
  ;
edit_section
  : HEXPED formula_body                   { ZG::MakeFormulaEdit(run, $2); }     /* 56 */
  | HCHKED check_body                     { ZG::MakeCheckEdit(run, $2); }       /* 57 */
  | HCONED constraint_body                { ZG::MakeCheckEdit(run, $2); }       /* 58 */
  | HEQUED equations_body                 { ZG::MakeEquationEdit(run, $2); }    /* 59 */
  | HPROGED include_list statement_block  { ZG::MakeRuleEdit(run, $3); }        /* 60 */
  ;
name
  : IDENT                                                 /* 61 */
  | PATHNAME                                              /* 62 */
  ;
formula_body
  : expression                                            /* 63 */
  ;

/* ==== Statements and blocks ===================================================================== */

statement_block
  : %empty                                { ZG::EmptyProgramBlock(run, $$); }   /* 64 */
  | statement_list                        { ZG::ProgramBlock(run, $$, $1); }    /* 65 */
  ;

/* ==== Sections: bodies of equations and checks ================================================== */

equations_body
  : equation_list                         { ZG::EquationsBlock(run, $$); }      /* 66 */
  ;
equation_list
  : equation_list ';' equation            { ZG::AddListTerm(run, $3); }         /* 67 */
  | equation                              { ZG::OpenListWith(run, $1); }        /* 68 */
  ;
equation
  : IDENT ':' type_spec                   { ZG::SolvedVariable(run, $$, $1, $3); } /* 69 */
  | condition                                             /* 70 */
  ;
check_body
  : implication                                           /* 71 */
  | condition                                             /* 72 */
  ;

/* ==== Statements and blocks ===================================================================== */

statement_list
  : statement_list statement              { ZG::StatementListAppend(run, $$, $1, $2); } /* 73 */
  | statement                             { ZG::StatementListStart(run, $$, $1); }      /* 74 */
  ;
block_start
  : LBRACE                                { ZG::BlockStart(run, $$, $1); }      /* 75 */
  ;
block_end
  : RBRACE                                { ZG::BlockEnd(run, $$, $1); }        /* 76 */
  ;
statement_body
  : block_start statement_list block_end  { ZG::BracedBody(run, $$, $1, $2); }  /* 77 */
  | simple_statement                      { ZG::SingleStatementBody(run, $$, $1); } /* 78 */
  | block_start block_end                 { ZG::EmptyBody(run, $$, $1); }       /* 79 */
  ;
else_part
  : ELSE statement_body                   { ZG::IfThenElse(run, $$, 0, $1, nullptr, $2, nullptr); } /* 80 */
  | ELSE IF condition statement_body      { ZG::IfThenElse(run, $$, 1, $1, &$3, $4, nullptr); }     /* 81 */
  | ELSE IF condition statement_body else_part { ZG::IfThenElse(run, $$, 2, $1, &$3, $4, &$5); }    /* 82 */
  ;
statement
  : simple_statement                                      /* 83 */
  | IF condition statement_body           { ZG::IfThenElse(run, $$, 3, $1, &$2, $3, nullptr); }     /* 84 */
  | IF condition statement_body else_part { ZG::IfThenElse(run, $$, 4, $1, &$2, $3, &$4); }         /* 85 */
  | FOR variable INSIDE operand statement_body         { ZG::ForLoop(run, $$, $1, $2, $4, $5, 0); } /* 86 */
  | FOR simple_statement WHILE condition statement_body { ZG::ForWithInit(run, $$, $1, $2, $4, $5); } /* 87 */
  | FOR variable WHILE condition statement_body        { ZG::ForLoop(run, $$, $1, $2, $4, $5, 1); } /* 88 */
  | declaration                                           /* 89 */
  ;

/* ==== Sections: implications of checks ========================================================== */

implication
  : IF condition THEN condition           { ZG::IfThenDeclarative(run, $$, $1.line_, $2, $4); }     /* 90 */
  | condition IMPLY condition             { ZG::IfThenDeclarative(run, $$, ZG::Tline($1), $1, $3); } /* 91 */
  ;

/* ==== Expressions =============================================================================== */

expression
  : condition                             { ZG::FirstLine(run, ZG::Tline($1)); }                    /* 92 */
  | condition '?' operand ';' operand     { ZG::SingleLineIfElse(run, $$, $1, $3, $5); }            /* 93 */
  ;

/* ==== Statements and blocks: simple statements ================================================== */

simple_statement
  : SET ASSIGNNAME '=' expression         { ZG::SetStatement(run, $$, $1, $2, $4); }                /* 94 */
  | ASSIGNNAME '=' expression             { ZG::Affectation(run, $$, $1, $3); }                     /* 95 */
  | function_call                                         /* 96 */
  | library_call                                          /* 97 */
  | call_path                                             /* 98 */
  | call_path '=' expression              { ZG::PathAffectation(run, $$, $1, $3); }                 /* 99 */
  | attribute_path '=' expression         { ZG::PathAffectation(run, $$, $1, $3); }                 /* 100 */
  | INDEXNAME index_list '=' expression   { ZG::IndexedAffectation(run, $$, $1, $4); }              /* 101 */
  | BREAK                                 { ZG::Break(run, $$, $1); }                               /* 102 */
  | CONTINUE                              { ZG::Continue(run, $$, $1); }                            /* 103 */
  | EXIT                                  { ZG::Exit(run, $$, $1); }                                /* 104 */
  ;

/* ==== Expressions: conditions, index lists, comparisons ========================================= */

condition
  : condition AND condition               { ZG::Predicate(run, $$, $1, ZOTJubCppParseType::OpAnd, $3); } /* 105 */
  | condition OR condition                { ZG::Predicate(run, $$, $1, ZOTJubCppParseType::OpOr, $3); }  /* 106 */
  | comparison                                            /* 107 */
  ;
index_list
  : index_list '[' expression ']'         { ZG::AddIndex(run, $3, false); }     /* 108 */
  | '[' expression ']'                    { ZG::AddIndex(run, $2, true); }      /* 109 */
  ;
comparison
  : operand '>' operand                   { ZG::Comparator(run, $$, $1, ZOTJubCppParseType::OpGreater, $3, true); }      /* 110 */
  | operand '<' operand                   { ZG::Comparator(run, $$, $1, ZOTJubCppParseType::OpLess, $3, true); }         /* 111 */
  | operand LIKE operand                  { ZG::Comparator(run, $$, $1, ZOTJubCppParseType::OpLike, $3, true); }         /* 112 */
  | operand NOTLIKE operand               { ZG::Comparator(run, $$, $1, ZOTJubCppParseType::OpNotLike, $3, true); }      /* 113 */
  | operand EQ operand                    { ZG::Comparison(run, $$, $1, $3, true, true); }                               /* 114 */
  | operand NE operand                    { ZG::Comparison(run, $$, $1, $3, false, true); }                              /* 115 */
  | operand LE operand                    { ZG::Comparator(run, $$, $1, ZOTJubCppParseType::OpLessEqual, $3, true); }    /* 116 */
  | operand GE operand                    { ZG::Comparator(run, $$, $1, ZOTJubCppParseType::OpGreaterEqual, $3, true); } /* 117 */
  | operand                                               /* 118 */
  ;

/* ==== Sections: bodies of constraints =========================================================== */

constraint_body
  : operand '>' signed_number             { ZG::Comparator(run, $$, $1, ZOTJubCppParseType::OpGreater, $3, false); }      /* 119 */
  | operand '<' signed_number             { ZG::Comparator(run, $$, $1, ZOTJubCppParseType::OpLess, $3, false); }         /* 120 */
  | operand EQ signed_number              { ZG::Comparison(run, $$, $1, $3, true, false); }                               /* 121 */
  | operand NE signed_number              { ZG::Comparison(run, $$, $1, $3, false, false); }                              /* 122 */
  | operand LE signed_number              { ZG::Comparator(run, $$, $1, ZOTJubCppParseType::OpLessEqual, $3, false); }    /* 123 */
  | operand GE signed_number              { ZG::Comparator(run, $$, $1, ZOTJubCppParseType::OpGreaterEqual, $3, false); } /* 124 */
  ;

/* ==== Expressions: operands, primaries, calls, paths, literals ================================== */

operand
  : arithmetic                                            /* 125 */
  | primary                                               /* 126 */
  ;
arithmetic
  : '(' condition ')'                     { ZG::PassTool($$, $2); }             /* 127 */
  | operation                                             /* 128 */
  ;
primary
  : function_call                                         /* 129 */
  | library_call                                          /* 130 */
  | call_path                                             /* 131 */
  | attribute_path                                        /* 132 */
  | variable                                              /* 133 */
  | literal                                               /* 134 */
  | indexed_variable                                      /* 135 */
  | matrix                                                /* 136 */
  ;
operation
  : operand '+' operand                   { ZG::Operation(run, $$, &$1, ZOTJubCppParseType::OpPlus, $3, true); }   /* 137 */
  | operand '-' operand                   { ZG::Operation(run, $$, &$1, ZOTJubCppParseType::OpMinus, $3, true); }  /* 138 */
  | '-' operand                           { ZG::Operation(run, $$, nullptr, ZOTJubCppParseType::OpMinus, $2, true); } /* 139 */
  | operand '/' operand                   { ZG::Operation(run, $$, &$1, ZOTJubCppParseType::OpDivide, $3, true); } /* 140 */
  | operand '*' operand                   { ZG::Operation(run, $$, &$1, ZOTJubCppParseType::OpTimes, $3, true); }  /* 141 */
  | operand POWER operand                 { ZG::Operation(run, $$, &$1, ZOTJubCppParseType::OpPower, $3, true); }  /* 142 */
  | operand ':' name                      { ZG::Cast(run, $$, $1, $3); }        /* 143 */
  ;
function_call
  : CALLNAME call_arguments               { ZG::Function(run, $$, $1); }        /* 144 */
  ;
library_call
  : SCOPENAME SCOPE CALLNAME call_arguments { ZG::ReusableFunction(run, $$, &$1, $3, $1); } /* 145 */
  | SCOPE CALLNAME call_arguments           { ZG::ReusableFunction(run, $$, nullptr, $2, $2); } /* 146 */
  ;
object
  : OBJNAME                               { ZG::ObjectVariable(run, $$, $1); }  /* 147 */
  | literal                                               /* 148 */
  | '(' condition ')'                     { ZG::PassTool($$, $2); }             /* 149 */
  ;
method_call
  : object ARROW SCOPENAME SCOPE CALLNAME call_arguments { ZG::ReusableMethod(run, $$, $1, &$3, $5); } /* 150 */
  | object ARROW SCOPE CALLNAME call_arguments           { ZG::ReusableMethod(run, $$, $1, nullptr, $4); } /* 151 */
  | object ARROW CALLNAME call_arguments                 { ZG::Method(run, $$, $1, $3); }              /* 152 */
  ;
member_name
  : OBJNAME                                               /* 153 */
  | IDENT                                                 /* 154 */
  | ASSIGNNAME                                            /* 155 */
  ;
attribute_access
  : object ARROW member_name              { ZG::AttributeByName(run, $$, $1, $3); }  /* 156 */
  | object ARROW STRINGLIT                { ZG::AttributeByText(run, $$, $1, $3); }  /* 157 */
  ;
path
  : attribute_path                                        /* 158 */
  | call_path                                             /* 159 */
  | function_call                                         /* 160 */
  ;
call_path
  : method_call                                           /* 161 */
  | path ARROW SCOPENAME SCOPE CALLNAME call_arguments   { ZG::ReusableMethod(run, $$, $1, &$3, $5); }     /* 162 */
  | path ARROW SCOPE CALLNAME call_arguments             { ZG::ReusableMethod(run, $$, $1, nullptr, $4); } /* 163 */
  | path ARROW CALLNAME call_arguments                   { ZG::Method(run, $$, $1, $3); }                 /* 164 */
  ;
attribute_path
  : attribute_access                                      /* 165 */
  | path ARROW IDENT                      { ZG::AttributeByName(run, $$, $1, $3); }  /* 166 */
  | path ARROW STRINGLIT                  { ZG::AttributeByText(run, $$, $1, $3); }  /* 167 */
  ;
variable
  : name                                  { ZG::Variable(run, $$, $1); }        /* 168 */
  ;
literal
  : STRINGLIT                             { ZG::StringLiteral(run, $$, $1); }   /* 169 */
  | signed_number                                         /* 170 */
  | BOOLLIT                               { ZG::BooleanLiteral(run, $$, $1); }  /* 171 */
  ;
signed_number
  : number                                                /* 172 */
  | '-' number                            { ZG::Operation(run, $$, nullptr, ZOTJubCppParseType::OpMinus, $2, false); } /* 173 */
  ;
number
  : REALNUM IDENT                         { ZG::Dimension(run, $$, $1, $2); }   /* 174 */
  | INTNUM IDENT                          { ZG::Dimension(run, $$, $1, $2); }   /* 175 */
  | INTNUM                                { ZG::RealLiteral(run, $$, $1); }     /* 176 */
  | REALNUM                               { ZG::RealLiteral(run, $$, $1); }     /* 177 */
  ;
indexed_variable
  : INDEXNAME index_list                  { ZG::IndexedItem(run, $$, $1); }     /* 178 */
  ;
matrix
  : '[' matrix_rows ']'                   { ZG::Matrix(run, $$, $2); }          /* 179 */
  ;
matrix_rows
  : matrix_rows ';' matrix_row            { ZG::MatrixLine(run, $1); }          /* 180 */
  | matrix_row                            { ZG::MatrixLine(run, $1); }          /* 181 */
  ;
matrix_row
  : matrix_row ',' matrix_element         { ZG::FirstLine(run, $1.line_); }     /* 182 */
  | matrix_element                        { ZG::FirstLine(run, $1.line_); }     /* 183 */
  ;
matrix_element
  : expression                            { ZG::MatrixElement(run, $1); }       /* 184 */
  ;
call_arguments
  : '(' expression_list ')'                               /* 185 */
  | '(' ')'                               { ZG::OpenEmptyList(run); }           /* 186 */
  ;
expression_list
  : expression_list ',' expression        { ZG::AppendArgument(run, $1, $3); }  /* 187 */
  | expression                            { ZG::FirstArgument(run, $1); }       /* 188 */
  ;

/* ==== Statements and blocks: local declarations ================================================= */

declaration
  : LET ASSIGNNAME '=' literal            { ZG::DeclareInitialised(run, $$, $1, $2, $4); } /* 189 */
  | LET declared_names '(' name ')'       { ZG::DeclareTyped(run, $$, $1, $4); }           /* 190 */
  ;
declared_names
  : declared_names ',' declared_name                      /* 191 */
  | declared_name                                         /* 192 */
  ;
declared_name
  : CALLNAME                              { ZG::LocalVariableName(run, $1); }   /* 193 */
  | IDENT                                 { ZG::LocalVariableName(run, $1); }   /* 194 */
  ;

/* ==== Concept documents ========================================================================= */

concept_section
  : concept_document                                      /* 195 */
  | error RBRACE                          { ZG::Recover(run, ZG::Kbe, "UnknownError"); }  /* 196 */
  ;
concept_document
  : HKBEL LBRACE LBRACE LBRACE include_list global_variables concept_list RBRACE RBRACE RBRACE  /* 197 */
  | HKBEL LBRACE LBRACE LBRACE include_list concept_list RBRACE RBRACE RBRACE                   /* 198 */
  | HKBEL LBRACE LBRACE LBRACE global_variables concept_list RBRACE RBRACE RBRACE               /* 199 */
  | HKBEL LBRACE LBRACE LBRACE concept_list RBRACE RBRACE RBRACE                                /* 200 */
  | HKBEL LBRACE LBRACE LBRACE include_list RBRACE RBRACE RBRACE                                /* 201 */
  | HKBEL LBRACE LBRACE LBRACE global_variables RBRACE RBRACE RBRACE                            /* 202 */
  | HKBEL LBRACE LBRACE LBRACE RBRACE RBRACE RBRACE                                             /* 203 */
  | HKBEL LBRACE LBRACE LBRACE concept_list error
                                          { ZG::Recover(run, ZG::Kbe, "MissingEndBlockConcept"); }  /* 204 */
  | HKBEL LBRACE LBRACE LBRACE include_list concept_list error
                                          { ZG::Recover(run, ZG::Kbe, "MissingEndBlockConcept"); }  /* 205 */
  ;

/* ==== Statements and blocks: include lines ====================================================== */

include_list
  : include_list include                                  /* 206 */
  | include                                               /* 207 */
  | %empty                                                /* 208 */
  | error                                 { ZG::Recover(run, ZG::Wib, "IncludesDefError"); }  /* 209 */
  ;

/* ==== Concept documents: global variables ======================================================= */

global_variables
  : global_variable_list                                  /* 210 */
  ;
global_variable_list
  : global_variable_list global_variable                  /* 211 */
  | global_variable                                       /* 212 */
  ;
global_variable
  : attribute_type ASSIGNNAME '=' literal ';'  { ZG::GlobalVariable(run, $1, $2, &$4); }   /* 213 */
  | attribute_type attribute_name ';'          { ZG::GlobalVariable(run, $1, $2, nullptr); } /* 214 */
  | error ';'                             { ZG::Recover(run, ZG::Kbe, "GlobalVarError"); }  /* 215 */
  | error RBRACE                          { ZG::Recover(run, ZG::Kbe, "GlobalVarError"); }  /* 216 */
  ;

/* ==== Statements and blocks: include lines ====================================================== */

include
  : INCLUDE STRINGLIT ';'                                 /* 217 */
  | INCLUDE STRINGLIT                                     /* 218 */
  | INCLUDE error ';'                     { ZG::Recover(run, ZG::Wib, "IncludesDefError"); }         /* 219 */
  | INCLUDE error CONCEPT                 { ZG::Recover(run, ZG::Wib, "IncludesDefError"); }         /* 220 */
  | INCLUDE error RBRACE                  { ZG::Recover(run, ZG::Wib, "MissingSemicolonInclude"); }  /* 221 */
  ;

/* ==== Concept documents: concepts and their bodies ============================================== */

concept_list
  : concept_list concept                                  /* 222 */
  | concept                                               /* 223 */
  ;
concept_keyword
  : CONCEPT                                               /* 224 */
  ;
concept
  : concept_keyword concept_name ':' father_name concept_body { ZG::Concept(run, $4, $5); }  /* 225 */
  | concept_keyword concept_name ':' error   { ZG::Recover(run, ZG::Kbe, "InvalidTokenInsteadOfFatherName"); } /* 226 */
  | concept_keyword error                    { ZG::Recover(run, ZG::Kbe, "InvalidTokenInsteadOfFatherName"); } /* 227 */
  | concept_keyword concept_name error       { ZG::Recover(run, ZG::Kbe, "InvalidTokenInsteadOfColon"); }      /* 228 */
  | concept_keyword concept_name ':' father_name error { ZG::Recover(run, ZG::Kbe, "InvalidTokenInsteadOfBody"); } /* 229 */
  | error                                    { ZG::Recover(run, ZG::Kbe, "UnidentifiedErrorInConceptDef"); }   /* 230 */
  ;
concept_name
  : IDENT                                 { ZG::StartConcept(run, $1); }        /* 231 */
  ;
father_name
  : IDENT                                                 /* 232 */
  ;
concept_body
  : LBRACE object_declaration concept_part_list RBRACE   { ZG::PassTool($$, $2); }   /* 233 */
  | LBRACE object_declaration RBRACE                     { ZG::PassTool($$, $2); }   /* 234 */
  | LBRACE concept_part_list RBRACE                      { ZG::UntypedBody(run, $$); } /* 235 */
  | LBRACE error concept_part_list RBRACE  { ZG::Recover(run, ZG::Kbe, "InvalidObjectDef"); }          /* 236 */
  | LBRACE RBRACE                                                                                      /* 237 */
  | error RBRACE                           { ZG::Recover(run, ZG::Kbe, "MissingStartBlockConcept"); }  /* 238 */
  ;
concept_part_list
  : concept_part_list concept_part                        /* 239 */
  | concept_part                                          /* 240 */
  ;
concept_part
  : attribute_part                                        /* 241 */
  | children_part                                         /* 242 */
  | rules_part                                            /* 243 */
  | properties_part                                       /* 244 */
  | error                                 { ZG::RecoverAtToken(run, "UnexpectedStructure"); }  /* 245 */
  ;
object_declaration
  : IDENT ':' name ';'                    { ZG::ObjectDeclaration(run, $$, $1, $3); }          /* 246 */
  | IDENT ':' ASSIGNNAME sub_expression_start sub_expression ';'
                                          { ZG::ObjectFormula(run, $$, $1, $3, $5); }          /* 247 */
  ;

/* ==== Concept documents: attributes ============================================================= */

attribute_part
  : attributes_keyword LBRACE attribute_group_list RBRACE /* 248 */
  | attributes_keyword LBRACE RBRACE                      /* 249 */
  ;
attributes_keyword
  : ATTRIBUTES                                            /* 250 */
  | error                                 { ZG::RecoverAtToken(run, "UnexpectedAttrStruct"); }       /* 251 */
  ;
attribute_group_list
  : attribute_group_list attribute_group                  /* 252 */
  | attribute_group                                       /* 253 */
  ;
attribute_group
  : input_group                                           /* 254 */
  | output_group                                          /* 255 */
  | neutral_group                                         /* 256 */
  | error                                 { ZG::RecoverAtToken(run, "UnexpectedQualifierStruct"); }  /* 257 */
  ;
input_group
  : input_group_start input_attribute_list RBRACE         /* 258 */
  | input_group_start RBRACE                              /* 259 */
  ;
input_group_start
  : INPUTS LBRACE                                         /* 260 */
  | INPUTS error                          { ZG::Recover(run, ZG::Kbe, "UnexpectedTokenAfterInputs"); } /* 261 */
  | error                                 { ZG::RecoverAtToken(run, "UnexpectedQualifierStruct"); }     /* 262 */
  ;
input_attribute_list
  : input_attribute_list input_attribute                  /* 263 */
  | input_attribute                                       /* 264 */
  ;
input_attribute
  : attribute_type attribute_name enumeration range qualifier_list ';'
                  { ZG::Attribute(run, $1, $2, nullptr, ZG::Input, nullptr, nullptr); }       /* 265 */
  | attribute_type attribute_name enumeration range CONCRETE STRINGLIT qualifier_list ';'
                  { ZG::Attribute(run, $1, $2, nullptr, ZG::Input, &$6, nullptr); }           /* 266 */
  | error ';'     { ZG::RecoverAtToken(run, "IncorrectSyntaxInAttrInput"); }                  /* 267 */
  ;
output_group
  : output_group_start output_attribute_list RBRACE       /* 268 */
  | OUTPUTS LBRACE RBRACE                                 /* 269 */
  ;
output_group_start
  : OUTPUTS LBRACE                                        /* 270 */
  | OUTPUTS error                         { ZG::Recover(run, ZG::Kbe, "UnexpectedTokenAfterOutputs"); } /* 271 */
  ;
output_attribute_list
  : output_attribute_list output_attribute                /* 272 */
  | output_attribute                                      /* 273 */
  ;
output_attribute
  : attribute_type attribute_name enumeration range qualifier_list ';'
                  { ZG::Attribute(run, $1, $2, nullptr, ZG::Output, nullptr, nullptr); }      /* 274 */
  | attribute_type attribute_name enumeration range CONCRETE STRINGLIT qualifier_list ';'
                  { ZG::Attribute(run, $1, $2, nullptr, ZG::Output, &$6, nullptr); }          /* 275 */
  | attribute_type ASSIGNNAME '=' literal enumeration range qualifier_list ';'
                  { ZG::Attribute(run, $1, $2, &$4, ZG::Output, nullptr, nullptr); }          /* 276 */
  | attribute_type ASSIGNNAME '=' literal enumeration range CONCRETE STRINGLIT qualifier_list ';'
                  { ZG::Attribute(run, $1, $2, &$4, ZG::Output, &$8, nullptr); }              /* 277 */
  | attribute_type ASSIGNNAME sub_expression_start sub_expression enumeration range qualifier_list ';'
                  { ZG::FormulaAttribute(run, $1, $2, $4, ZG::Output, nullptr); }             /* 278 */
  | attribute_type ASSIGNNAME sub_expression_start sub_expression enumeration range CONCRETE STRINGLIT qualifier_list ';'
                  { ZG::FormulaAttribute(run, $1, $2, $4, ZG::Output, &$8); }                 /* 279 */
  | error         { ZG::RecoverAtToken(run, "IncorrectSyntaxInAttrOutput"); }                 /* 280 */
  ;
neutral_group
  : neutral_group_start neutral_attribute_list RBRACE     /* 281 */
  | NEUTRALS LBRACE RBRACE                                /* 282 */
  ;
neutral_group_start
  : NEUTRALS LBRACE                                       /* 283 */
  | NEUTRALS error                        { ZG::Recover(run, ZG::Kbe, "UnexpectedTokenAfterNeutrals"); } /* 284 */
  ;
neutral_attribute_list
  : neutral_attribute_list neutral_attribute              /* 285 */
  | neutral_attribute                                     /* 286 */
  ;
neutral_attribute
  : attribute_type attribute_name enumeration range qualifier_list ';'
                  { ZG::Attribute(run, $1, $2, nullptr, ZG::Neutral, nullptr, nullptr); }     /* 287 */
  | attribute_type attribute_name enumeration range CONCRETE STRINGLIT qualifier_list ';'
                  { ZG::Attribute(run, $1, $2, nullptr, ZG::Neutral, &$6, nullptr); }         /* 288 */
  | attribute_type ASSIGNNAME '=' literal qualifier_list ';'
                  { ZG::Attribute(run, $1, $2, &$4, ZG::Neutral, nullptr, nullptr); }         /* 289 */
  | attribute_type ASSIGNNAME '=' literal CONCRETE STRINGLIT qualifier_list ';'
                  { ZG::Attribute(run, $1, $2, &$4, ZG::Neutral, &$6, nullptr); }             /* 290 */
  | attribute_type ASSIGNNAME sub_expression_start sub_expression enumeration range qualifier_list ';'
                  { ZG::FormulaAttribute(run, $1, $2, $4, ZG::Neutral, nullptr); }            /* 291 */
  | attribute_type ASSIGNNAME sub_expression_start sub_expression enumeration range CONCRETE STRINGLIT qualifier_list ';'
                  { ZG::FormulaAttribute(run, $1, $2, $4, ZG::Neutral, &$8); }                /* 292 */
  | attribute_type CALLNAME '(' name ')' qualifier_list ';'
                  { ZG::Attribute(run, $1, $2, nullptr, ZG::Neutral, nullptr, &$4); }         /* 293 */
  | error         { ZG::RecoverAtToken(run, "IncorrectSyntaxInAttrNeutral"); }                /* 294 */
  ;
attribute_type
  : name                                                  /* 295 */
  ;
attribute_name
  : IDENT                                                 /* 296 */
  ;
qualifier_list
  : qualifier_list qualifier                              /* 297 */
  | qualifier                                             /* 298 */
  | %empty                                                /* 299 */
  ;
qualifier
  : ONDEMAND                              { ZG::OnDemand(run); }                /* 300 */
  ;

/* ==== Concept children, rules, calls and properties: children =================================== */

children_part
  : children_start child_list RBRACE                      /* 301 */
  | CHILDREN LBRACE RBRACE                                /* 302 */
  ;
children_start
  : CHILDREN LBRACE                                       /* 303 */
  | CHILDREN error                        { ZG::Recover(run, ZG::Kbe, "UnexpectedTokenAfterChildren"); } /* 304 */
  ;
child_list
  : child_list child                                      /* 305 */
  | child_list ordered_child_set                          /* 306 */
  | child                                                 /* 307 */
  | ordered_child_set                                     /* 308 */
  ;
ordered_child_set
  : ordered_set_start ordered_child_list RBRACE  { ZG::EndOrderedSet(run); }    /* 309 */
  | ordered_set_start error RBRACE               { ZG::EndOrderedSet(run); }    /* 310 */
  ;
ordered_set_start
  : ordered_set_kind LBRACE               { ZG::StartOrderedSet(run); }         /* 311 */
  ;
ordered_set_kind
  : ORDERED                               { ZG::OrderedSet(run, 1, 0); }        /* 312 */
  | SPLIT                                 { ZG::OrderedSet(run, 0, 1); }        /* 313 */
  | ORDERED SPLIT                         { ZG::OrderedSet(run, 1, 1); }        /* 314 */
  | SPLIT ORDERED                         { ZG::OrderedSet(run, 1, 1); }        /* 315 */
  ;
ordered_child_list
  : ordered_child_list child                              /* 316 */
  | child                                                 /* 317 */
  ;
child
  : child_type child_name ';'             { ZG::Child(run, $1, $2, nullptr); }            /* 318 */
  | child_concept_start concept_body ';'  { ZG::ChildConcept(run, $1, $2); }                        /* 319 */
  | child_type ASSIGNNAME sub_expression_start sub_expression ';' { ZG::FormulaChild(run, $1, $2, $4); } /* 320 */
  | child_type CALLNAME '(' constructor_arguments ')' ';'         { ZG::Child(run, $1, $2, nullptr); } /* 321 */
  | CALLNAME '(' child_type ')' child_name ';'                    { ZG::Child(run, $3, $5, &$1); }     /* 322 */
  | error                                 { ZG::RecoverAtToken(run, "IncorrectSyntaxInAttrChild"); } /* 323 */
  ;
child_concept_start
  : child_type ASSIGNNAME '='             { ZG::StartChildConcept(run, $1, $2); }  /* 324 */
  ;
constructor_arguments
  : constructor_arguments constructor_argument            /* 325 */
  | constructor_argument                                  /* 326 */
  ;
constructor_argument
  : ASSIGNNAME sub_expression_start sub_expression ';'    { ZG::ConstructorArgument(run, $1, $3); } /* 327 */
  ;
sub_expression_start
  : '='                                   { ZG::StartFormula(run); }            /* 328 */
  ;
child_type
  : IDENT                                                 /* 329 */
  ;
child_name
  : IDENT                                                 /* 330 */
  ;

/* ==== Concept children, rules, calls and properties: rules ====================================== */

rules_part
  : rules_start rule_list RBRACE                          /* 331 */
  | RULES LBRACE RBRACE                                   /* 332 */
  ;
rules_start
  : RULES LBRACE                                          /* 333 */
  | RULES error                           { ZG::Recover(run, ZG::Kbe, "UnexpectedTokenAfterRules"); }  /* 334 */
  ;
rule_list
  : rule_list rule_item                                   /* 335 */
  | rule_item                                             /* 336 */
  | error                                 { ZG::Recover(run, ZG::Kbe, "IncorrectSyntaxInRule"); }      /* 337 */
  ;
rule_item
  : EXTERNAL RULES LBRACE rule_call_list RBRACE           /* 338 */
  | EXTERNAL RULES LBRACE RBRACE                          /* 339 */
  | EXTERNAL error RBRACE                 { ZG::RecoverAtToken(run, "IncorrectSyntaxInExternalRule"); } /* 340 */
  | rule_start LBRACE statement_block RBRACE              { ZG::DefinedRule(run, $3, 0); }        /* 341 */
  | init_rule_start LBRACE statement_block RBRACE         { ZG::DefinedRule(run, $3, 1); }        /* 342 */
  | valuation_rule_start event_argument_list LBRACE statement_block RBRACE { ZG::DefinedRule(run, $4, 0); } /* 343 */
  | rule_start error RBRACE               { ZG::RecoverAtToken(run, "IncorrectSyntaxInDefinedRule"); } /* 344 */
  | conditional_rule                                      /* 345 */
  | DIALOGS LBRACE dialog_call_list RBRACE                /* 346 */
  | DIALOGS LBRACE RBRACE                                 /* 347 */
  | DIALOGS error RBRACE                  { ZG::RecoverAtToken(run, "IncorrectSyntaxInDialogCalls"); }  /* 348 */
  | FILTERS LBRACE filter_call_list RBRACE                /* 349 */
  | FILTERS LBRACE RBRACE                                 /* 350 */
  | FILTERS error RBRACE                  { ZG::RecoverAtToken(run, "IncorrectSyntaxInFilterCalls"); }  /* 351 */
  | error RBRACE                          { ZG::RecoverAtToken(run, "IncorrectSyntaxInRulesSection"); } /* 352 */
  ;
rule_start
  : RULE                                  { ZG::StartRule(run, nullptr); }      /* 353 */
  | RULE STRINGLIT                        { ZG::StartRule(run, &$2); }          /* 354 */
  ;
init_rule_start
  : RULE ON INIT                          { ZG::StartRule(run, nullptr); }      /* 355 */
  | RULE STRINGLIT ON INIT                { ZG::StartRule(run, &$2); }          /* 356 */
  ;
valuation_rule_start
  : RULE ON VALUATION                     { ZG::StartRule(run, nullptr); }      /* 357 */
  | RULE STRINGLIT ON VALUATION           { ZG::StartRule(run, &$2); }          /* 358 */
  ;
conditional_rule
  : conditional_rule_start condition_block else_blocks    { ZG::ConditionalRule(run); }  /* 359 */
  | conditional_rule_start condition_block                { ZG::ConditionalRule(run); }  /* 360 */
  ;
condition_block
  : condition LBRACE statement_block RBRACE               { ZG::RuleConditionAndBody(run, $1, $3); } /* 361 */
  ;
conditional_rule_start
  : RULE ON CONDITION                     { ZG::StartRule(run, nullptr); }      /* 362 */
  | RULE STRINGLIT ON CONDITION           { ZG::StartRule(run, &$2); }          /* 363 */
  ;
else_blocks
  : else_start IF condition_block else_blocks             /* 364 */
  | else_start IF condition_block                         /* 365 */
  | else_start LBRACE statement_block RBRACE              { ZG::RuleFinalElse(run, $3); }  /* 366 */
  ;
else_start
  : ELSE                                  { ZG::StartElseBranch(run); }         /* 367 */
  ;
rule_call_list
  : rule_call_list rule_call                              /* 368 */
  | rule_call                                             /* 369 */
  ;
rule_call
  : rule_call_name '(' rule_call_arguments ')' ';'        { ZG::RuleCall(run, $1); }  /* 370 */
  | rule_call_name '(' error ')' ';'      { ZG::Recover(run, ZG::Kbe, "InvalidArgInRuleCall"); }  /* 371 */
  ;
rule_call_name
  : CALLNAME                              { ZG::StartRuleCall(run); }           /* 372 */
  ;
rule_call_arguments
  : rule_call_arguments ',' rule_call_argument            /* 373 */
  | rule_call_argument                                    /* 374 */
  ;
rule_call_argument
  : name                                  { ZG::RuleArgument(run, &$1, nullptr); }  /* 375 */
  | literal                               { ZG::RuleArgument(run, nullptr, &$1); }  /* 376 */
  ;
event_argument_list
  : event_argument_list ',' event_argument                /* 377 */
  | event_argument                                        /* 378 */
  ;
event_argument
  : name                                  { ZG::RuleEventArgument(run, $1); }   /* 379 */
  ;

/* ==== Concept documents: formulas, enumerations ================================================= */

sub_expression
  : formula_body                                          /* 380 */
  ;
enumeration
  : LBRACE enumeration_values RBRACE                      /* 381 */
  | %empty                                                /* 382 */
  ;
enumeration_values
  : enumeration_values ',' enumeration_value              /* 383 */
  | enumeration_value                                     /* 384 */
  ;
enumeration_value
  : literal                               { ZG::EnumValue(run, $1); }           /* 385 */
  ;

/* ==== Concept children, rules, calls and properties: properties ================================= */

properties_part
  : properties_start property_list RBRACE                 /* 386 */
  | properties_start RBRACE                               /* 387 */
  ;
properties_start
  : PROPERTIES LBRACE                                     /* 388 */
  | PROPERTIES error                      { ZG::Recover(run, ZG::Kbe, "UnexpectedTokenAfterProperties"); } /* 389 */
  ;
property_list
  : property_list property                                /* 390 */
  | property                                              /* 391 */
  ;
property
  : ASSIGNNAME '=' literal ';'            { ZG::Property(run, $1, $3); }        /* 392 */
  | error ';'                             { ZG::Recover(run, ZG::Kbe, "IncorrectSyntaxInProperty"); }  /* 393 */
  ;

/* ==== Concept documents: ranges ================================================================= */

range
  : '[' literal ',' literal ']'           { ZG::Range(run, &$2, 1, &$4, 1); }          /* 394 */
  | ']' literal ',' literal ']'           { ZG::Range(run, &$2, 0, &$4, 1); }          /* 395 */
  | ']' literal ',' literal '['           { ZG::Range(run, &$2, 0, &$4, 0); }          /* 396 */
  | '[' literal ',' literal '['           { ZG::Range(run, &$2, 1, &$4, 0); }          /* 397 */
  | ']' ',' literal ']'                   { ZG::Range(run, nullptr, 0, &$3, 1); }      /* 398 */
  | ']' ',' literal '['                   { ZG::Range(run, nullptr, 0, &$3, 0); }      /* 399 */
  | '[' literal ',' '['                   { ZG::Range(run, &$2, 1, nullptr, 0); }      /* 400 */
  | ']' literal ',' '['                   { ZG::Range(run, &$2, 0, nullptr, 0); }      /* 401 */
  | %empty                                                /* 402 */
  ;

/* ==== Concept children, rules, calls and properties: dialogs and filters ======================== */

dialog_call_list
  : dialog_call_list dialog_call                          /* 403 */
  | dialog_call                                           /* 404 */
  | error                                 { ZG::Recover(run, ZG::Kbe, "UnknownErrorInDialogCall"); }  /* 405 */
  ;
dialog_call
  : dialog_name '(' dialog_argument_list ')' ';'          { ZG::Dialog(run, $1); }  /* 406 */
  | dialog_name error ';'                 { ZG::Recover(run, ZG::Kbe, "InvalidArgInDialogCall"); }    /* 407 */
  | dialog_name error RBRACE              { ZG::Recover(run, ZG::Kbe, "InvalidArgInDialogCall"); }    /* 408 */
  ;
dialog_name
  : CALLNAME                              { ZG::StartDialog(run); }             /* 409 */
  ;
dialog_argument_list
  : dialog_argument_list dialog_argument                  /* 410 */
  | dialog_argument                                       /* 411 */
  ;
dialog_argument
  : ASSIGNNAME '=' name ';'               { ZG::DialogArgument(run, $1, &$3, nullptr); }  /* 412 */
  | ASSIGNNAME '=' literal ';'            { ZG::DialogArgument(run, $1, nullptr, &$3); }  /* 413 */
  ;
filter_call_list
  : filter_call_list filter_call                          /* 414 */
  | filter_call                                           /* 415 */
  ;
filter_call
  : CALLNAME '(' IDENT ')' ';'            { ZG::Filter(run, $1, $3); }          /* 416 */
  | CALLNAME error ';'                    { ZG::Recover(run, ZG::Kbe, "InvalidArgInFilterCall"); }  /* 417 */
  | CALLNAME error RBRACE                 { ZG::Recover(run, ZG::Kbe, "InvalidArgInFilterCall"); }  /* 418 */
  ;

/* ==== Sections: matrix ========================================================================== */

matrix_section
  : HMAT LBRACE matrix RBRACE             { ZG::MakeMatrix(run, $3); }          /* 419 */
  ;

%%

// The grammar's name of a token code, for dumps ("IDENT", "'='").
const char* ZOTJubGrammarTokenName(int code) {
  return yysymbol_name(YYTRANSLATE(code));
}
