// Grammar of the modelling language: 622 productions, start symbol program.
// Every action works on the current environment (lang/ParserActions.h).
%code requires {
#include <type_traits>

#include "lang/ParseValue.h"
#include "lang/SourceLocation.h"
class CLanguageScanner;
// Stack entries are copied as bytes when the stacks grow.
static_assert(std::is_trivially_copyable_v<ParseValue> && std::is_trivially_copyable_v<SourceLocation>);
#define YYSTYPE_IS_TRIVIAL 1
#define YYLTYPE_IS_TRIVIAL 1
}

%code provides {
// The same parse for callers that hold the scanner by pointer (null: 1).
int yyparse(CLanguageScanner* scanner);
// The parser's own table sizes, for checks of the grammar.
struct GrammarTableSizes {
  int states, rules, tokens, nonterminals, maxTokenCode;
};
GrammarTableSizes GetGrammarTableSizes();
// Name of a grammar symbol by its token code (0 end of input), as error
// messages print it; null for codes that are no token.
const char* GrammarTokenName(int tokenCode);
}

%code top {
// The driver is compiled under another name; yyparse (epilogue) wraps it so
// that stack blocks are released on every path out (see ParserStackGuard).
#define yyparse ParseUnguarded
}

%code {
#include <cstdio>
#include <string>

#include "lang/LanguageScanner.h"
#include "lang/NumberBuffer.h"
#include "lang/ParseErrors.h"
#include "lang/ParseTimeEvaluation.h"
#include "lang/ParserActions.h"
#include "matrix/TokenCodes.h"

// The grammar's tokens carry the codes of the language's token table.
static_assert(int(DOUBLE) == int(tok::DOUBLE));
static_assert(int(MATRIX) == int(tok::MATRIX));
static_assert(int(SCALAR) == int(tok::SCALAR));
static_assert(int(STRING) == int(tok::STRING));
static_assert(int(PARAM) == int(tok::PARAM));
static_assert(int(INTEGER) == int(tok::INTEGER));
static_assert(int(NUMBER) == int(tok::NUMBER));
static_assert(int(TABLE2D) == int(tok::TABLE2D));
static_assert(int(TABLE3D) == int(tok::TABLE3D));
static_assert(int(TABLE4D) == int(tok::TABLE4D));
static_assert(int(quoted_string) == int(tok::quoted_string));
static_assert(int(BLANK_NAME) == int(tok::BLANK_NAME));
static_assert(int(MATRIX_NAME) == int(tok::MATRIX_NAME));
static_assert(int(STRING_NAME) == int(tok::STRING_NAME));
static_assert(int(FUNCTIONSTR) == int(tok::FUNCTIONSTR));
static_assert(int(FUNCTION) == int(tok::FUNCTION));
static_assert(int(FUNCTION2) == int(tok::FUNCTION2));
static_assert(int(FUNCTION3) == int(tok::FUNCTION3));
static_assert(int(FUNCTION0) == int(tok::FUNCTION0));
static_assert(int(FUNCTION_INT) == int(tok::FUNCTION_INT));
static_assert(int(TABLE_NAME) == int(tok::TABLE_NAME));
static_assert(int(SUB_NAME) == int(tok::SUB_NAME));
static_assert(int(MODEL_NAME) == int(tok::MODEL_NAME));
static_assert(int(DATA_SCOPE_NAME) == int(tok::DATA_SCOPE_NAME));
static_assert(int(SCALAR_NAME) == int(tok::SCALAR_NAME));
static_assert(int(SET_NAME) == int(tok::SET_NAME));
static_assert(int(CASE_NAME) == int(tok::CASE_NAME));
static_assert(int(STRING_ARRAY_NAME) == int(tok::STRING_ARRAY_NAME));
static_assert(int(C4DTABLE_NAME) == int(tok::C4DTABLE_NAME));
static_assert(int(C3DTABLE_NAME) == int(tok::C3DTABLE_NAME));
static_assert(int(C2DTABLE_NAME) == int(tok::C2DTABLE_NAME));
static_assert(int(GROUP_NAME) == int(tok::GROUP_NAME));
static_assert(int(TIME_PERIOD_NAME) == int(tok::TIME_PERIOD_NAME));
static_assert(int(TIME_NAME) == int(tok::TIME_NAME));
static_assert(int(PARAM_SCALAR_NAME) == int(tok::PARAM_SCALAR_NAME));
static_assert(int(PARAM_MATRIX_NAME) == int(tok::PARAM_MATRIX_NAME));
static_assert(int(TABLE_DATA_NAME) == int(tok::TABLE_DATA_NAME));
static_assert(int(STRING_LIST_NAME) == int(tok::STRING_LIST_NAME));
static_assert(int(MATRIX_DERIVATIVE_NAME) == int(tok::MATRIX_DERIVATIVE_NAME));
static_assert(int(SCALAR_DERIVATIVE_NAME) == int(tok::SCALAR_DERIVATIVE_NAME));
static_assert(int(ARRAY_MATRIX_NAME) == int(tok::ARRAY_MATRIX_NAME));
static_assert(int(ARRAY_SCALAR_NAME) == int(tok::ARRAY_SCALAR_NAME));
static_assert(int(ARRAY_STRING_NAME) == int(tok::ARRAY_STRING_NAME));
static_assert(int(ARRAY_PARAM_SCALAR_NAME) == int(tok::ARRAY_PARAM_SCALAR_NAME));
static_assert(int(ARRAY_PARAM_MATRIX_NAME) == int(tok::ARRAY_PARAM_MATRIX_NAME));
static_assert(int(ARRAY_NAME) == int(tok::ARRAY_NAME));
static_assert(int(FORMAT_NAME) == int(tok::FORMAT_NAME));
static_assert(int(ARRAY_C2DTABLE_NAME) == int(tok::ARRAY_C2DTABLE_NAME));
static_assert(int(ARRAY_C3DTABLE_NAME) == int(tok::ARRAY_C3DTABLE_NAME));
static_assert(int(ARRAY_C4DTABLE_NAME) == int(tok::ARRAY_C4DTABLE_NAME));
static_assert(int(MATRIX_EQ_NAME) == int(tok::MATRIX_EQ_NAME));
static_assert(int(SCALAR_EQ_NAME) == int(tok::SCALAR_EQ_NAME));
static_assert(int(REGRESS_EQ_NAME) == int(tok::REGRESS_EQ_NAME));
static_assert(int(PRINT) == int(tok::PRINT));
static_assert(int(IF) == int(tok::IF));
static_assert(int(ELSE) == int(tok::ELSE));
static_assert(int(ELSEIF) == int(tok::ELSEIF));
static_assert(int(THEN) == int(tok::THEN));
static_assert(int(WHILE) == int(tok::WHILE));
static_assert(int(EQ) == int(tok::EQ));
static_assert(int(GE) == int(tok::GE));
static_assert(int(LE) == int(tok::LE));
static_assert(int(OLS) == int(tok::OLS));
static_assert(int(LSQ) == int(tok::LSQ));
static_assert(int(INST) == int(tok::INST));
static_assert(int(ML) == int(tok::ML));
static_assert(int(AR1) == int(tok::AR1));
static_assert(int(AR1CORC) == int(tok::AR1CORC));
static_assert(int(AR1CORC2) == int(tok::AR1CORC2));
static_assert(int(AR1HILU) == int(tok::AR1HILU));
static_assert(int(GEN) == int(tok::GEN));
static_assert(int(TSLS) == int(tok::TSLS));
static_assert(int(GLS) == int(tok::GLS));
static_assert(int(ISFILEEXIST) == int(tok::ISFILEEXIST));
static_assert(int(FOR) == int(tok::FOR));
static_assert(int(TO) == int(tok::TO));
static_assert(int(NEXT) == int(tok::NEXT));
static_assert(int(STEP) == int(tok::STEP));
static_assert(int(AND) == int(tok::AND));
static_assert(int(OR) == int(tok::OR));
static_assert(int(AXISNAME) == int(tok::AXISNAME));
static_assert(int(ITEMNAME) == int(tok::ITEMNAME));
static_assert(int(HEAD) == int(tok::HEAD));
static_assert(int(ROWITEMNAME) == int(tok::ROWITEMNAME));
static_assert(int(COLITEMNAME) == int(tok::COLITEMNAME));
static_assert(int(GROUP) == int(tok::GROUP));
static_assert(int(GROUPCOL) == int(tok::GROUPCOL));
static_assert(int(GROUPROW) == int(tok::GROUPROW));
static_assert(int(GROUPSHEET) == int(tok::GROUPSHEET));
static_assert(int(GROUPBOOK) == int(tok::GROUPBOOK));
static_assert(int(GRATE) == int(tok::GRATE));
static_assert(int(NOTEQ) == int(tok::NOTEQ));
static_assert(int(INSERT) == int(tok::INSERT));
static_assert(int(COPY) == int(tok::COPY));
static_assert(int(REMOVE) == int(tok::REMOVE));
static_assert(int(MOVE) == int(tok::MOVE));
static_assert(int(SET) == int(tok::SET));
static_assert(int(RESET) == int(tok::RESET));
static_assert(int(OPTION) == int(tok::OPTION));
static_assert(int(SERIES) == int(tok::SERIES));
static_assert(int(GRAPH) == int(tok::GRAPH));
static_assert(int(DUMMY) == int(tok::DUMMY));
static_assert(int(CONSTANT) == int(tok::CONSTANT));
static_assert(int(TREND) == int(tok::TREND));
static_assert(int(SELECT) == int(tok::SELECT));
static_assert(int(LET) == int(tok::LET));
static_assert(int(MAKE) == int(tok::MAKE));
static_assert(int(INVER) == int(tok::INVER));
static_assert(int(TRANS) == int(tok::TRANS));
static_assert(int(IDENT) == int(tok::IDENT));
static_assert(int(MMULT) == int(tok::MMULT));
static_assert(int(ZERO) == int(tok::ZERO));
static_assert(int(UNIT) == int(tok::UNIT));
static_assert(int(SAVEDATA) == int(tok::SAVEDATA));
static_assert(int(STOP) == int(tok::STOP));
static_assert(int(RETURN) == int(tok::RETURN));
static_assert(int(END) == int(tok::END));
static_assert(int(EXIT) == int(tok::EXIT));
static_assert(int(DIAG) == int(tok::DIAG));
static_assert(int(FORECAST) == int(tok::FORECAST));
static_assert(int(VAL) == int(tok::VAL));
static_assert(int(STR) == int(tok::STR));
static_assert(int(LEN) == int(tok::LEN));
static_assert(int(AR) == int(tok::AR));
static_assert(int(SAR) == int(tok::SAR));
static_assert(int(AR1TO) == int(tok::AR1TO));
static_assert(int(MA) == int(tok::MA));
static_assert(int(SMA) == int(tok::SMA));
static_assert(int(MA1TO) == int(tok::MA1TO));
static_assert(int(DERIV) == int(tok::DERIV));
static_assert(int(HESSIAN) == int(tok::HESSIAN));
static_assert(int(GRADIENT) == int(tok::GRADIENT));
static_assert(int(ELAST) == int(tok::ELAST));
static_assert(int(ZEROIFLAG) == int(tok::ZEROIFLAG));
static_assert(int(PDL) == int(tok::PDL));
static_assert(int(MAXIMIZE) == int(tok::MAXIMIZE));
static_assert(int(WEIGHT) == int(tok::WEIGHT));
static_assert(int(TIME) == int(tok::TIME));
static_assert(int(VECTOR) == int(tok::VECTOR));
static_assert(int(REPORT) == int(tok::REPORT));
static_assert(int(HIDE) == int(tok::HIDE));
static_assert(int(FORMAT) == int(tok::FORMAT));
static_assert(int(SUB) == int(tok::SUB));
static_assert(int(MODEL) == int(tok::MODEL));
static_assert(int(CASE) == int(tok::CASE));
static_assert(int(RUN) == int(tok::RUN));
static_assert(int(DOT) == int(tok::DOT));
static_assert(int(DELT) == int(tok::DELT));
static_assert(int(SUM) == int(tok::SUM));
static_assert(int(SUMCOL) == int(tok::SUMCOL));
static_assert(int(SUMROW) == int(tok::SUMROW));
static_assert(int(LOADDATA) == int(tok::LOADDATA));
static_assert(int(LOADMODEL) == int(tok::LOADMODEL));
static_assert(int(SIZE) == int(tok::SIZE));
static_assert(int(TITLE) == int(tok::TITLE));
static_assert(int(LEGEND) == int(tok::LEGEND));
static_assert(int(XTITLE) == int(tok::XTITLE));
static_assert(int(YTITLE) == int(tok::YTITLE));
static_assert(int(ON) == int(tok::ON));
static_assert(int(OFF) == int(tok::OFF));
static_assert(int(OF) == int(tok::OF));
static_assert(int(ONEBYONE) == int(tok::ONEBYONE));
static_assert(int(LOOP) == int(tok::LOOP));
static_assert(int(MINUSMINUS) == int(tok::MINUSMINUS));
static_assert(int(PLUSPLUS) == int(tok::PLUSPLUS));

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
// Stack blocks beyond the initial ones are tracked so that an exception
// thrown by an action (a run-time error of a statement run at parse time)
// cannot leak them; see ParserStackGuard.
#define YYSTACK_USE_ALLOCA 0
#define YYMALLOC AllocateParserStack
#define YYFREE ReleaseParserStack
// Messages of the driver in the texts of the language.
#define YY_(Msgid) ParserDriverText(Msgid)

// Spans of nonterminals: from the first symbol's start to the last
// symbol's end; an empty production has no start (startChar -1).
#define YYLLOC_DEFAULT(Current, Rhs, N)                              \
  do {                                                               \
    if (N) {                                                         \
      (Current) = YYRHSLOC(Rhs, 1);                                  \
      (Current).endByte = YYRHSLOC(Rhs, N).endByte;                  \
      (Current).endChar = YYRHSLOC(Rhs, N).endChar;                  \
    } else {                                                         \
      (Current) = YYRHSLOC(Rhs, 0);                                  \
      (Current).startChar = -1;                                      \
    }                                                                \
  } while (0)

static void yyerror(CLanguageScanner&, const char* message) { ReportDriverMessage(message); }

static int yylex(CLanguageScanner& scanner) {
  const int token = ScanNextToken(scanner);
  yylloc = yylval.location;
  return token;
}

// After a whole item of a data block, when no token has been read ahead,
// the parser is back in the block's state for its next token: the scanner
// may then read the plain items that follow into the block itself.
static void DataItemTaken(CLanguageScanner& scanner, ProgramNode* block, bool nothingAhead) {
  if (nothingAhead) scanner.ExpectDataItems(block);
}
}

%define api.value.type {ParseValue}
%define api.location.type {SourceLocation}
%define parse.error custom
%locations
%parse-param {CLanguageScanner& scanner}
%lex-param {scanner}
%expect 15


%token DOUBLE 258
%token MATRIX 259
%token SCALAR 260
%token STRING 261
%token PARAM 262
%token INTEGER 263
%token NUMBER 264
%token TABLE2D 265
%token TABLE3D 266
%token TABLE4D 267
%token quoted_string 268
%token BLANK_NAME 269
%token MATRIX_NAME 270
%token STRING_NAME 271
%token FUNCTIONSTR 272
%token FUNCTION 273
%token FUNCTION2 274
%token FUNCTION3 275
%token FUNCTION0 276
%token FUNCTION_INT 277
%token TABLE_NAME 278
%token SUB_NAME 279
%token MODEL_NAME 280
%token DATA_SCOPE_NAME 281
%token SCALAR_NAME 282
%token SET_NAME 283
%token CASE_NAME 284
%token STRING_ARRAY_NAME 285
%token C4DTABLE_NAME 286
%token C3DTABLE_NAME 287
%token C2DTABLE_NAME 288
%token GROUP_NAME 289
%token TIME_PERIOD_NAME 290
%token TIME_NAME 291
%token PARAM_SCALAR_NAME 292
%token PARAM_MATRIX_NAME 293
%token TABLE_DATA_NAME 294
%token STRING_LIST_NAME 295
%token MATRIX_DERIVATIVE_NAME 296
%token SCALAR_DERIVATIVE_NAME 297
%token ARRAY_MATRIX_NAME 298
%token ARRAY_SCALAR_NAME 299
%token ARRAY_STRING_NAME 300
%token ARRAY_PARAM_SCALAR_NAME 301
%token ARRAY_PARAM_MATRIX_NAME 302
%token ARRAY_NAME 303
%token FORMAT_NAME 304
%token ARRAY_C2DTABLE_NAME 305
%token ARRAY_C3DTABLE_NAME 306
%token ARRAY_C4DTABLE_NAME 307
%token MATRIX_EQ_NAME 308
%token SCALAR_EQ_NAME 309
%token REGRESS_EQ_NAME 310
%token PRINT 311
%token IF 312
%token ELSE 313
%token ELSEIF 314
%token THEN 315
%token WHILE 316
%token EQ 317
%token GE 318
%token LE 319
%token OLS 320
%token LSQ 321
%token INST 322
%token ML 323
%token AR1 324
%token AR1CORC 325
%token AR1CORC2 326
%token AR1HILU 327
%token GEN 328
%token TSLS 329
%token GLS 330
%token ISFILEEXIST 331
%token FOR 332
%token TO 333
%token NEXT 334
%token STEP 335
%token AND 336
%token OR 337
%token AXISNAME 338
%token ITEMNAME 339
%token HEAD 340
%token ROWITEMNAME 341
%token COLITEMNAME 342
%token GROUP 343
%token GROUPCOL 344
%token GROUPROW 345
%token GROUPSHEET 346
%token GROUPBOOK 347
%token GRATE 348
%token NOTEQ 349
%token INSERT 350
%token COPY 351
%token REMOVE 352
%token MOVE 353
%token SET 354
%token RESET 355
%token OPTION 356
%token SERIES 357
%token GRAPH 358
%token DUMMY 359
%token CONSTANT 360
%token TREND 361
%token SELECT 362
%token LET 363
%token MAKE 364
%token INVER 365
%token TRANS 366
%token IDENT 367
%token MMULT 368
%token ZERO 369
%token UNIT 370
%token SAVEDATA 371
%token STOP 372
%token RETURN 373
%token END 374
%token EXIT 375
%token DIAG 376
%token FORECAST 377
%token VAL 378
%token STR 379
%token LEN 380
%token AR 381
%token SAR 382
%token AR1TO 383
%token MA 384
%token SMA 385
%token MA1TO 386
%token DERIV 387
%token HESSIAN 388
%token GRADIENT 389
%token ELAST 390
%token ZEROIFLAG 391
%token PDL 392
%token MAXIMIZE 393
%token WEIGHT 394
%token TIME 395
%token VECTOR 396
%token REPORT 397
%token HIDE 398
%token FORMAT 399
%token SUB 400
%token MODEL 401
%token CASE 402
%token RUN 403
%token DOT 404
%token DELT 405
%token SUM 406
%token SUMCOL 407
%token SUMROW 408
%token LOADDATA 409
%token LOADMODEL 410
%token SIZE 411
%token TITLE 412
%token LEGEND 413
%token XTITLE 414
%token YTITLE 415
%token ON 416
%token OFF 417
%token OF 418
%token ONEBYONE 419
%token LOOP 420
%token MINUSMINUS 421
%token PLUSPLUS 422
%token '<' '>' '+' '-' '*' '/' '(' ')' '[' ']' '|' '~' '^' '!' '{' '}' '=' ';' '$' ':' ',' '%' '#' '@'
%token YYUNDEF 257
%token NEG 423

%left AND OR
%left ',' ':'
%left '<' '>' EQ NOTEQ GE LE
%left '+' '-' NEG
%left '*' '/' '%'
%left '^' MMULT
%precedence '!'
%precedence INVER TRANS '~' '(' '['

%start program

%%

program
  : statement_list  /* 1 */
  ;
statement_list
  : statement_list statement ';'  /* 2 */
      { if ($2.node()) $$.pointer = MakeNode(yylloc, Statement_Type, Statement_List_Node, {}, $1.node(), $2.node());
        else $$.pointer = $1.pointer; }
  | statement_list loadmodel_statement ';'  /* 3 */
      { if (!LoadModelStatement(scanner, $2.node())) $$.pointer = nullptr; }
  | statement_list ';'  /* 4 */
  | %empty  /* 5 */
      { $$ = ParseValue{}; $$.pointer = TakePendingLoadModel(); }
  | error ';'  /* 6 */
      { yyerrok; $$ = ParseValue{}; }
  ;
statement
  : general_declare_statement  /* 7 */
  | set_declare_statement  /* 8 */
      { RunAtParseTime($1.node()); }
  | group_statement  /* 9 */
  | run_eq_statement  /* 10 */
  | all_regress_statement  /* 11 */
  | scalar_eq_assign_express  /* 12 */
  | matrix_eq_assign_express  /* 13 */
  | regress_eq_assign_express  /* 14 */
  | table_assign_statement  /* 15 */
  | print_statement  /* 16 */
  | report_statement  /* 17 */
  | other_statement  /* 18 */
  | load_text_data_express  /* 19 */
  | report_matrix_statement  /* 20 */
  | format_show_matrix_statement  /* 21 */
  | matrix_assign_statement  /* 22 */
  | scalar_assign_statement  /* 23 */
  | FORMAT string_assign_statement  /* 24 */
      { $$.pointer = $2.pointer; if ($2.node()) SetKind($2.node()->child1.variable(), tok::FORMAT_NAME); }
  | string_assign_statement  /* 25 */
  | make_c3dtable_statement  /* 26 */
  | make_c4dtable_statement  /* 27 */
  | run_sub_statement ')'  /* 28 */
      { // A refused call builds no statement (its value is never the record).
        $$.pointer = MakeRunSubStatement(@$, static_cast<RunSubRecord*>($1.pointer)); }
  ;
symbol_type
  : STRING  /* 29 */
      { $$ = ParseValue{}; $$.number = tok::STRING; }
  | SCALAR  /* 30 */
      { $$ = ParseValue{}; $$.number = tok::SCALAR; }
  | MATRIX  /* 31 */
      { $$ = ParseValue{}; $$.number = tok::MATRIX; }
  | TABLE2D  /* 32 */
      { $$ = ParseValue{}; $$.number = tok::TABLE2D; }
  | TABLE3D  /* 33 */
      { $$ = ParseValue{}; $$.number = tok::TABLE3D; }
  | TABLE4D  /* 34 */
      { $$ = ParseValue{}; $$.number = tok::TABLE4D; }
  | PARAM  /* 35 */
      { SetParametersDeclared(); $$ = ParseValue{}; $$.number = tok::PARAM; }
  ;
NAME
  : ONE_SYMBOL_NAME  /* 36 */
  | ARRAY_SYMBOL_NAME  /* 37 */
  ;
ONE_SYMBOL_NAME
  : BLANK_NAME  /* 38 */
  | ONE_DECLARED_SYMBOL_NAME  /* 39 */
  ;
ONE_DECLARED_SYMBOL_NAME
  : STRING_NAME  /* 40 */
  | SCALAR_NAME  /* 41 */
  | MATRIX_NAME  /* 42 */
  | PARAM_SCALAR_NAME  /* 43 */
  | PARAM_MATRIX_NAME  /* 44 */
  | C2DTABLE_NAME  /* 45 */
  | C3DTABLE_NAME  /* 46 */
  | C4DTABLE_NAME  /* 47 */
  ;
POSSIBLE_SET_NAME
  : BLANK_NAME  /* 48 */
      { SetKind($1.variable(), tok::SET_NAME); }
  | SET_NAME  /* 49 */
  ;
POSSIBLE_SET_MEMBER
  : MATRIX_EQ_NAME  /* 50 */
  | SCALAR_EQ_NAME  /* 51 */
  | REGRESS_EQ_NAME  /* 52 */
  | BLANK_NAME  /* 53 */
  ;
POSSIBLE_MATRIX_NAME
  : MATRIX_SYMBOL_NAME  /* 54 */
  | BLANK_NAME  /* 55 */
      { SetKind($1.variable(), tok::MATRIX_NAME); }
  ;
MATRIX_SYMBOL_NAME
  : MATRIX_NAME  /* 56 */
  | PARAM_MATRIX_NAME  /* 57 */
  ;
SCALAR_SYMBOL_NAME
  : SCALAR_NAME  /* 58 */
  | PARAM_SCALAR_NAME  /* 59 */
  ;
ARRAY_SYMBOL_NAME
  : ARRAY_NAME  /* 60 */
  | ARRAY_MATRIX_NAME  /* 61 */
  | ARRAY_SCALAR_NAME  /* 62 */
  ;
calc_result_express
  : string_express  /* 63 */
      { SetValueKind($1.node(), tok::STRING_NAME); }
  | scalar_express  /* 64 */
      { SetValueKind($1.node(), tok::SCALAR_NAME); }
  ;
general_declare_statement
  : symbol_type NAME  /* 65 */
      { $$.pointer = DeclareItem(@$, int($1.number), $2.variable(), nullptr, {}, nullptr); }
  | symbol_type NAME time_period_express  /* 66 */
      { $$.pointer = DeclareItem(@$, int($1.number), $2.variable(), $3.node(), {}, nullptr); }
  | general_declare_statement ',' NAME  /* 67 */
      { if (!$1.node()) { yyerror("declaration error for %s ", VariableName($3.variable())); $$.pointer = nullptr; }
        else $$.pointer = DeclareItem(@$, $1.node()->valueKind, $3.variable(), nullptr, {}, $1.node()); }
  | general_declare_statement ',' NAME time_period_express  /* 68 */
      { if (!$1.node()) { yyerror("time period declare is limited to matrix"); SetLastErrorLocation(@3); $$.pointer = nullptr; }
        else $$.pointer = DeclareItem(@$, $1.node()->valueKind, $3.variable(), $4.node(), $1.node(), $1.node()); }
  ;
set_declare_statement
  : SET POSSIBLE_SET_NAME '=' POSSIBLE_SET_MEMBER  /* 69 */
      { FreshSetValue($2.variable()); $$.pointer = MakeNode(@$, SetDeclare_Type, Set_Declare_Node, {}, $2.variable(), $4.variable()); }
  | SET POSSIBLE_SET_NAME '=' SET_NAME  /* 70 */
      { FreshSetValue($2.variable()); $$.pointer = MakeNode(@$, SetDeclare_Type, Set_Declare_From_Set_Node, {}, $2.variable(), $4.variable()); }
  | set_declare_statement ',' POSSIBLE_SET_MEMBER  /* 71 */
      { $$.pointer = MakeNode(@$, SetDeclare_Type, Set_Member_Node, {}, $1.node(), $3.variable()); }
  | set_declare_statement TO POSSIBLE_SET_MEMBER  /* 72 */
      { $$.pointer = MakeNode(@$, SetDeclare_Type, Set_Member_Range_Node, {}, $1.node(), $3.variable()); }
  | set_declare_statement ',' SET_NAME  /* 73 */
      { $$.pointer = MakeNode(@$, SetDeclare_Type, Set_Members_Of_Set_Node, {}, $1.node(), $3.variable()); }
  ;
sub_arguments
  : ONE_DECLARED_SYMBOL_NAME  /* 74 */
      { VariableList* list = NewVariableList(); list->push_back($1.variable()); $$ = ParseValue{}; $$.pointer = list; }
  | sub_arguments ',' ONE_DECLARED_SYMBOL_NAME  /* 75 */
      { static_cast<VariableList*>($1.pointer)->push_back($3.variable()); }
  ;
matrix_name_array
  : POSSIBLE_MATRIX_NAME  /* 76 */
      { VariableList* list = NewVariableList(); list->push_back(MatrixNameTarget($1.variable())); $$ = ParseValue{}; $$.pointer = list; }
  | matrix_name_array POSSIBLE_MATRIX_NAME  /* 77 */
      { static_cast<VariableList*>($1.pointer)->push_back(MatrixNameTarget($2.variable())); }
  | matrix_name_array ',' POSSIBLE_MATRIX_NAME  /* 78 */
      { static_cast<VariableList*>($1.pointer)->push_back(MatrixNameTarget($3.variable())); }
  ;
data_scope_express
  : DATA_SCOPE_NAME  /* 79 */
      { $$.pointer = MakeNode(@$, General_Type, Data_Scope_Name_Node, {}, $1.variable()); }
  | MODEL_NAME '[' SUB_NAME ']'  /* 80 */
      { $$.pointer = MakeNode(@$, General_Type, Model_Case_Scope_Node, {}, $3.variable(), $1.variable()); }
  | MODEL_NAME '[' ']'  /* 81 */
      { $$.pointer = MakeNode(@$, General_Type, Model_Case_Scope_Node, {}, {}, $1.variable()); }
  | MODEL '[' '#' scalar_express ']'  /* 82 */
      { $$.pointer = MakeNode(@$, General_Type, Model_Index_Scope_Node, {}, $4.node()); }
  | '[' '#' scalar_express ']'  /* 83 */
      { $$.pointer = MakeNode(@$, General_Type, Index_Scope_Node, {}, $3.node()); }
  ;
run_sub_statement
  : run_sub_statement1  /* 84 */
  | run_sub_statement2  /* 85 */
  ;
run_sub_statement1
  : RUN SUB_NAME '('  /* 86 */
      { $$.pointer = NewRunSubRecord($2.variable()); }
  ;
run_sub_statement2
  : RUN SUB_NAME '(' calc_result_express  /* 87 */
      { RunSubRecord* r = NewRunSubRecord($2.variable()); AppendSubArgument(r, $4.node()); $$.pointer = r; }
  | RUN SUB_NAME '(' matrix_express  /* 88 */
      { RunSubRecord* r = NewRunSubRecord($2.variable()); SetValueKind($4.node(), tok::MATRIX_NAME);
        AppendSubArgument(r, $4.node()); $$.pointer = r; }
  | run_sub_statement2 ',' calc_result_express  /* 89 */
      { AppendSubArgument(static_cast<RunSubRecord*>($1.pointer), $3.node()); }
  | run_sub_statement2 ',' matrix_express  /* 90 */
      { SetValueKind($3.node(), tok::MATRIX_NAME); AppendSubArgument(static_cast<RunSubRecord*>($1.pointer), $3.node()); }
  ;
one_group_statement
  : INTEGER '=' INTEGER  /* 91 */
      { $$.pointer = MakeNode(@$, Group_Type, Group_Start_Node, {}, NodeSlot::Record(NewGroupEntry($1.number)),
                              NodeSlot::NumberCell(NewNumberCell($3.number))); }
  | one_group_statement ',' INTEGER  /* 92 */
      { $$.pointer = MakeNode(@$, Group_Type, Group_Member_Node, {}, $1.node(), NodeSlot::NumberCell(NewNumberCell($3.number))); }
  | one_group_statement TO INTEGER  /* 93 */
      { $$.pointer = MakeNode(@$, Group_Type, Group_Member_Range_Node, {}, $1.node(), NodeSlot::NumberCell(NewNumberCell($3.number))); }
  ;
one_group_statement_list
  : one_group_statement_list one_group_statement ';'  /* 94 */
      { $$.pointer = MakeNode(yylloc, Group_Type, Group_List_Node, {}, $1.node(), $2.node()); }
  | one_group_statement ';'  /* 95 */
  | one_group_statement_list ';'  /* 96 */
  ;
group_statement
  : GROUP BLANK_NAME one_group_statement_list END GROUP  /* 97 */
      { MakeGroupVariable($2.variable()); $$.pointer = MakeNode(@$, Group_Type, Group_Declare_Node, {}, $2.variable(), $3.node()); }
  ;
print_statement
  : PRINT scalar_express  /* 98 */
      { $$.pointer = MakeNode(@$, Print_Type, Print_Scalar_Node, {}, {}, $2.node()); }
  | PRINT '(' scalar_express ')' scalar_express  /* 99 */
      { $$.pointer = MakeNode(@$, Print_Type, Print_Scalar_Node, $3.node(), {}, $5.node()); }
  | PRINT string_express  /* 100 */
      { $$.pointer = MakeNode(@$, Print_Type, Print_String_Node, {}, {}, $2.node()); }
  | PRINT string_array_express  /* 101 */
      { $$.pointer = MakeNode(@$, Print_Type, Print_String_Array_Node, {}, {}, $2.node()); }
  | PRINT  /* 102 */
      { $$.pointer = MakeNode(@$, Print_Type, Print_Empty_Node); }
  | print_statement ',' scalar_express  /* 103 */
      { $$.pointer = MakeNode(@$, Print_Type, Print_Scalar_Node, {}, $1.node(), $3.node()); }
  | print_statement ',' '(' scalar_express ')' scalar_express  /* 104 */
      { $$.pointer = MakeNode(@$, Print_Type, Print_Scalar_Node, $4.node(), $1.node(), $6.node()); }
  | print_statement ',' string_express  /* 105 */
      { $$.pointer = MakeNode(@$, Print_Type, Print_String_Node, {}, $1.node(), $3.node()); }
  ;
report_statement
  : REPORT scalar_express  /* 106 */
      { $$.pointer = MakeNode(@$, Print_Type, Report_Scalar_Node, {}, $2.node()); }
  | REPORT SET_NAME  /* 107 */
      { $$.pointer = MakeNode(@$, Print_Type, Report_Set_Node, {}, $2.variable()); }
  | REPORT string_express  /* 108 */
      { $$.pointer = MakeNode(@$, Print_Type, Report_String_Node, {}, $2.node()); }
  | report_statement ',' scalar_express  /* 109 */
      { $$.pointer = MakeNode(@$, Print_Type, Report_Scalar_Node, $1.node(), $3.node()); }
  | report_statement ',' SET_NAME  /* 110 */
      { $$.pointer = MakeNode(@$, Print_Type, Report_Set_Node, $1.node(), $3.variable()); }
  | report_statement ',' string_express  /* 111 */
      { $$.pointer = MakeNode(@$, Print_Type, Report_String_Node, $1.node(), $3.node()); }
  ;
POSSIBLE_SAVE_2D3D4D_NAME
  : C2DTABLE_NAME  /* 112 */
  | ARRAY_C2DTABLE_NAME  /* 113 */
  | C3DTABLE_NAME  /* 114 */
  | ARRAY_C3DTABLE_NAME  /* 115 */
  | C4DTABLE_NAME  /* 116 */
  | ARRAY_C4DTABLE_NAME  /* 117 */
  ;
loadmodel_statement
  : LOADMODEL string_express  /* 118 */
      { if (IsSilentParse()) { yyerror("dont load model while silence"); $$.pointer = nullptr; }
        else $$.pointer = $2.pointer; }
  ;
run_model_statement_tmp
  : RUN MODEL_NAME '(' ')'  /* 119 */
      { $$.pointer = MakeNode(@$, Statement_Type, Run_Model_Node, {}, $2.variable()); }
  | RUN MODEL_NAME '(' time_period_express ')'  /* 120 */
      { $$.pointer = MakeNode(@$, Statement_Type, Run_Model_Node, $4.node(), $2.variable()); }
  | RUN MODEL_NAME '(' time_period_express ',' scalar_express ')'  /* 121 */
      { $$.pointer = MakeNode(@$, Statement_Type, Run_Model_Node, $4.node(), $2.variable(), {}, $6.node()); }
  | RUN MODEL_NAME '(' time_period_express ',' SUB_NAME ')'  /* 122 */
      { $$.pointer = MakeNode(@$, Statement_Type, Run_Model_Node, $4.node(), $2.variable(), $6.variable()); }
  | RUN MODEL_NAME '(' time_period_express ',' SUB_NAME ',' scalar_express ')'  /* 123 */
      { $$.pointer = MakeNode(@$, Statement_Type, Run_Model_Node, $4.node(), $2.variable(), $6.variable(), $8.node()); }
  ;
run_model_statement
  : run_model_statement_tmp  /* 124 */
  | run_model_statement_tmp ON data_scope_express  /* 125 */
      { SetRunTargetScope($1.node(), $3.node()); }
  | run_model_statement_tmp ON BLANK_NAME  /* 126 */
      { SetRunTargetRecord($1.node(), $3.variable(), nullptr); }
  | run_model_statement_tmp ON BLANK_NAME '[' BLANK_NAME ']'  /* 127 */
      { SetRunTargetRecord($1.node(), $3.variable(), $5.variable()); }
  | run_model_statement_tmp ON BLANK_NAME '[' SUB_NAME ']'  /* 128 */
      { SetRunTargetRecord($1.node(), $3.variable(), $5.variable()); }
  | run_model_statement_tmp ON MODEL_NAME '[' BLANK_NAME ']'  /* 129 */
      { SetRunTargetRecord($1.node(), $3.variable(), $5.variable()); }
  ;
report_matrix_statement
  : REPORT matrix_express  /* 130 */
      { $$.pointer = MakeNode(@$, Print_Type, Report_Matrix_Node, {}, $2.node()); }
  | REPORT '(' scalar_express ')' matrix_express  /* 131 */
      { $$.pointer = MakeNode(@$, Print_Type, Report_Matrix_Node, NodeSlot::Integer(1), $5.node(), $3.node()); }
  | REPORT '(' string_express ')' matrix_express  /* 132 */
      { $$.pointer = MakeNode(@$, Print_Type, Report_Matrix_Node, NodeSlot::Integer(2), $5.node(), $3.node()); }
  | REPORT '(' SET_NAME ')' matrix_express  /* 133 */
      { $$.pointer = MakeNode(@$, Print_Type, Report_Matrix_Node, NodeSlot::Integer(3), $5.node(), $3.variable()); }
  ;
format_show_matrix_statement
  : FORMAT '(' scalar_express ')' report_matrix_statement  /* 134 */
      { $$.pointer = MakeNode(@$, Print_Type, Format_Report_Matrix_Node, $3.node(), $5.node()); }
  | FORMAT '(' scalar_express ',' scalar_express ')' report_matrix_statement  /* 135 */
      { $$.pointer = MakeNode(@$, Print_Type, Format_Report_Matrix_Node, $3.node(), $7.node(), $5.node()); }
  | FORMAT '(' FORMAT_NAME ')' report_matrix_statement  /* 136 */
      { $$.pointer = MakeNode(@$, Print_Type, Format_Report_Matrix_Node, {}, $5.node(), {}, $3.variable()); }
  | FORMAT '(' FORMAT_NAME ',' scalar_express ')' report_matrix_statement  /* 137 */
      { $$.pointer = MakeNode(@$, Print_Type, Format_Report_Matrix_Node, {}, $7.node(), $5.node(), $3.variable()); }
  ;
other_statement
  : MAXIMIZE scalar_express  /* 138 */
      { $$.pointer = MakeNode(@$, Derivative_Type, Maximize_Node, {}, $2.node()); }
  | PRINT matrix_express  /* 139 */
      { $$.pointer = MakeNode(@$, Print_Type, Print_Matrix_Node, {}, $2.node()); }
  | PRINT '(' scalar_express ')' matrix_express  /* 140 */
      { $$.pointer = MakeNode(@$, Print_Type, Print_Matrix_Node, $3.node(), $5.node()); }
  | PRINT TABLE_NAME  /* 141 */
      { $$.pointer = MakeNode(@$, Print_Type, Print_Table_Node, {}, $2.variable()); }
  | GRAPH matrix_express  /* 142 */
      { $$.pointer = MakeNode(@$, Print_Type, Graph_Matrix_Node, {}, $2.node()); }
  | GRAPH '(' string_express ')' matrix_express  /* 143 */
      { $$.pointer = MakeNode(@$, Print_Type, Graph_Matrix_Node, $3.node(), $5.node()); }
  | MODEL BLANK_NAME statement_list END MODEL  /* 144 */
      { $$.pointer = DefineModel(@$, $2.variable(), $3.node(), nullptr); }
  | DERIV MODEL BLANK_NAME '(' scalar_express ')' statement_list END MODEL  /* 145 */
      { $$.pointer = DefineModel(@$, $3.variable(), $7.node(), $5.node()); }
  | run_model_statement  /* 146 */
  | SUB BLANK_NAME statement_list END SUB  /* 147 */
      { $$.pointer = DefineSub(@$, $2.variable(), nullptr, $3.node()); }
  | SUB BLANK_NAME '(' ')' statement_list END SUB  /* 148 */
      { $$.pointer = DefineSub(@$, $2.variable(), nullptr, $5.node()); }
  | SUB BLANK_NAME '(' sub_arguments ')' statement_list END SUB  /* 149 */
      { $$.pointer = DefineSub(@$, $2.variable(), static_cast<VariableList*>($4.pointer), $6.node()); }
  | IF scalar_express THEN statement_list else_part END IF  /* 150 */
      { $$.pointer = MakeNode(@$, Statement_Type, If_Node, $2.node(), $4.node(), $5.node()); }
  | WHILE scalar_express statement_list END WHILE  /* 151 */
      { $$.pointer = MakeNode(@$, Statement_Type, While_Node, $2.node(), $3.node()); }
  | for_half_express statement_list NEXT SCALAR_NAME  /* 152 */
      { $$.pointer = CloseForLoop(@$, $1.node(), $2.node(), $4.variable()); }
  | SELECT CASE scalar_express case_statement END SELECT  /* 153 */
      { $$.pointer = MakeNode(@$, Statement_Type, Select_Case_Node, $3.node(), $4.node()); }
  | SELECT CASE scalar_express case_statement case_else_statement END SELECT  /* 154 */
      { $$.pointer = MakeNode(@$, Statement_Type, Select_Case_Node, $3.node(), $4.node(), $5.node()); }
  | LOOP SET_NAME statement_list END LOOP  /* 155 */
      { $$.pointer = MakeNode(@$, Statement_Type, Loop_Set_Node, $2.variable(), $3.node()); }
  | EXIT FOR  /* 156 */
      { $$.pointer = MakeNode(@$, Statement_Type, ExitForNode); }
  | EXIT WHILE  /* 157 */
      { $$.pointer = MakeNode(@$, Statement_Type, ExitWhileNode); }
  | EXIT LOOP  /* 158 */
      { $$.pointer = MakeNode(@$, Statement_Type, Exit_Loop_Node); }
  | EXIT SUB  /* 159 */
      { $$.pointer = MakeNode(@$, Statement_Type, ExitSubNode); }
  | STOP  /* 160 */
      { $$.pointer = MakeNode(@$, Statement_Type, Stop_Node); }
  | EXIT  /* 161 */
      { $$.pointer = MakeNode(@$, Statement_Type, Exit_Node); }
  | BLANK_NAME '=' data_scope_express  /* 162 */
      { GiveKindAndValue($1.variable(), tok::DATA_SCOPE_NAME);
        $$.pointer = MakeNode(@$, ElementAssign_Type, Data_Scope_Assign_Node, {}, $1.variable(), $3.node()); }
  | BLANK_NAME '=' string_array_express  /* 163 */
      { GiveKindAndValue($1.variable(), tok::STRING_ARRAY_NAME);
        $$.pointer = MakeNode(@$, ElementAssign_Type, String_Array_Assign_Node, {}, $1.variable(), $3.node()); }
  | ARRAY_STRING_NAME '=' string_array_express  /* 164 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, String_Array_Assign_Node, {}, $1.variable(), $3.node()); }
  | BLANK_NAME '=' time_period_express  /* 165 */
      { GiveKindAndValue($1.variable(), tok::TIME_PERIOD_NAME);
        $$.pointer = MakeNode(@$, ElementAssign_Type, Time_Period_Assign_Node, {}, $1.variable(), $3.node()); }
  | TIME_PERIOD_NAME '=' time_period_express  /* 166 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Time_Period_Assign_Node, {}, $1.variable(), $3.node()); }
  | BLANK_NAME '=' time_express  /* 167 */
      { GiveKindAndValue($1.variable(), tok::TIME_NAME);
        $$.pointer = MakeNode(@$, ElementAssign_Type, Time_Assign_Node, {}, $1.variable(), $3.node()); }
  | TIME_NAME '=' time_express  /* 168 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Time_Assign_Node, {}, $1.variable(), $3.node()); }
  | BLANK_NAME '=' table_data_express  /* 169 */
      { SetKind($1.variable(), tok::TABLE_DATA_NAME); SetTableDataValue($1.variable(), $3.node());
        $$.pointer = MakeNode(@$, ElementAssign_Type, Table_Data_Assign_Node, {}, $1.variable(), $3.node()); }
  | TABLE_DATA_NAME '=' table_data_express  /* 170 */
      { SetTableDataValue($1.variable(), $3.node());
        $$.pointer = MakeNode(@$, ElementAssign_Type, Table_Data_Assign_Node, {}, $1.variable(), $3.node()); }
  | OPTION MODEL '=' scalar_express  /* 171 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Model_Node, {}, $4.node()); }
  | OPTION ON ZERO '=' scalar_express  /* 172 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_On_Zero_Node, {}, $5.node()); }
  | OPTION HEAD '=' ON  /* 173 */
      { SetHeadOption(1); $$.pointer = nullptr; }
  | OPTION HEAD '=' OFF  /* 174 */
      { SetHeadOption(0); $$.pointer = nullptr; }
  | OPTION TIME '=' ON  /* 175 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Time_On_Node); RunAtParseTime($$.node()); }
  | OPTION TIME '=' OFF  /* 176 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Time_Off_Node); RunAtParseTime($$.node()); }
  | OPTION TIME '=' time_period_express  /* 177 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Time_Period_Node, {}, $4.node()); RunAtParseTime($$.node()); }
  | OPTION GRAPH SIZE '=' '(' scalar_express ',' scalar_express ')'  /* 178 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Graph_Size_Node, {}, $6.node(), $8.node()); }
  | OPTION GRAPH TITLE '=' ON  /* 179 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Graph_Title_On_Node); }
  | OPTION GRAPH TITLE '=' OFF  /* 180 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Graph_Title_Off_Node); }
  | OPTION GRAPH YTITLE '=' ON  /* 181 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Graph_YTitle_On_Node); }
  | OPTION GRAPH YTITLE '=' OFF  /* 182 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Graph_YTitle_Off_Node); }
  | OPTION GRAPH XTITLE '=' ON  /* 183 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Graph_XTitle_On_Node); }
  | OPTION GRAPH XTITLE '=' OFF  /* 184 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Graph_XTitle_Off_Node); }
  | OPTION GRAPH LEGEND '=' ON  /* 185 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Graph_Legend_On_Node); }
  | OPTION GRAPH LEGEND '=' OFF  /* 186 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Graph_Legend_Off_Node); }
  | OPTION GRAPH ONEBYONE '=' ON  /* 187 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Graph_One_By_One_On_Node); }
  | OPTION GRAPH ONEBYONE '=' OFF  /* 188 */
      { $$.pointer = MakeNode(@$, Option_Type, Option_Graph_One_By_One_Off_Node); }
  | SAVEDATA POSSIBLE_SAVE_2D3D4D_NAME ',' string_express  /* 189 */
      { $$.pointer = SaveDataNode(@$, Table_Save_Node, {}, $2.variable(), $4.node(), {}); }
  | SAVEDATA POSSIBLE_SAVE_2D3D4D_NAME ',' string_express ',' scalar_express  /* 190 */
      { $$.pointer = SaveDataNode(@$, Table_Save_Node, $6.node(), $2.variable(), $4.node(), {}); }
  | SAVEDATA POSSIBLE_SAVE_2D3D4D_NAME ',' string_express ',' scalar_express ',' scalar_express  /* 191 */
      { $$.pointer = SaveDataNode(@$, Table_Save_Node, $6.node(), $2.variable(), $4.node(), $8.node()); }
  | SAVEDATA save_data_list ',' string_express  /* 192 */
      { $$.pointer = SaveDataNode(@$, Matrix_Save_Node, {}, $2.node(), $4.node(), {}); }
  | SAVEDATA save_data_list ',' string_express ',' scalar_express  /* 193 */
      { $$.pointer = SaveDataNode(@$, Matrix_Save_Node, $6.node(), $2.node(), $4.node(), {}); }
  | SAVEDATA save_data_list ',' string_express ',' scalar_express ',' scalar_express  /* 194 */
      { $$.pointer = SaveDataNode(@$, Matrix_Save_Node, $6.node(), $2.node(), $4.node(), $8.node()); }
  | SAVEDATA REPORT ',' string_express  /* 195 */
      { $$.pointer = SaveDataNode(@$, Report_Save_Node, {}, {}, $4.node(), {}); }
  | SAVEDATA REPORT ',' string_express ',' scalar_express  /* 196 */
      { $$.pointer = SaveDataNode(@$, Report_Save_Node, $6.node(), {}, $4.node(), {}); }
  | SAVEDATA REPORT ',' string_express ',' scalar_express ',' scalar_express  /* 197 */
      { $$.pointer = SaveDataNode(@$, Report_Save_Node, $6.node(), {}, $4.node(), $8.node()); }
  | LOADDATA string_express  /* 198 */
      { $$.pointer = LoadDataNode(@$, {}, $2.node(), {}, {}, nullptr); }
  | LOADDATA string_express ',' scalar_express ',' scalar_express  /* 199 */
      { $$.pointer = LoadDataNode(@$, $6.node(), $2.node(), $4.node(), {}, nullptr); }
  | LOADDATA string_express ',' scalar_express ',' scalar_express ',' string_express  /* 200 */
      { $$.pointer = LoadDataNode(@$, $6.node(), $2.node(), $4.node(), $8.node(), nullptr); }
  | FORECAST time_period_express matrix_assign_statement  /* 201 */
      { $$.pointer = MakeNode(@$, MatrixAssign_Type, Forecast_Assign_Node, $2.node(), $3.node()); }
  | time_period_express matrix_assign_statement  /* 202 */
      { $$.pointer = MakeNode(@$, MatrixAssign_Type, Forecast_Assign_Node, $1.node(), $2.node()); }
  | CONSTANT '+' time_period_express matrix_assign_statement  /* 203 */
      { $$.pointer = MakeNode(@$, MatrixAssign_Type, Constant_Forecast_Assign_Node, $3.node(), $4.node()); }
  | RESET REPORT  /* 204 */
      { $$.pointer = MakeNode(@$, Print_Type, Reset_Report_Node); }
  | RESET MODEL  /* 205 */
      { $$.pointer = MakeNode(@$, Print_Type, Reset_Model_Node); }
  | RESET data_scope_express  /* 206 */
      { $$.pointer = MakeNode(@$, Print_Type, Reset_Model_Node, {}, $2.node()); }
  | SUB MODEL SUB_NAME  /* 207 */
      { $$.pointer = MakeNode(@$, Statement_Type, Sub_Model_Sub_Node, {}, {}, $3.variable()); }
  | SUB MODEL MODEL_NAME  /* 208 */
      { $$.pointer = MakeNode(@$, Statement_Type, Sub_Model_Model_Node, {}, {}, $3.variable()); }
  | MATRIX_DERIVATIVE_NAME '=' matrix_derivative_express  /* 209 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Matrix_Derivative_Assign_Node, {}, $1.variable(), $3.node()); }
  | BLANK_NAME '=' matrix_derivative_express  /* 210 */
      { SetKind($1.variable(), tok::MATRIX_DERIVATIVE_NAME);
        $$.pointer = MakeNode(@$, ElementAssign_Type, Matrix_Derivative_Assign_Node, {}, $1.variable(), $3.node()); }
  | SCALAR_DERIVATIVE_NAME '=' scalar_derivative_express  /* 211 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Scalar_Derivative_Assign_Node, {}, $1.variable(), $3.node()); }
  | BLANK_NAME '=' scalar_derivative_express  /* 212 */
      { SetKind($1.variable(), tok::SCALAR_DERIVATIVE_NAME);
        $$.pointer = MakeNode(@$, ElementAssign_Type, Scalar_Derivative_Assign_Node, {}, $1.variable(), $3.node()); }
  ;
number_express
  : INTEGER  /* 213 */
  | DOUBLE  /* 214 */
  | '-' INTEGER  /* 215 */
      { $$.number = -$2.number; }
  | '+' INTEGER  /* 216 */
      { $$.number = $2.number; }
  | '-' DOUBLE  /* 217 */
      { $$.number = -$2.number; }
  | '+' DOUBLE  /* 218 */
      { $$.number = $2.number; }
  ;
load_text_data_express1
  : LOADDATA matrix_name_array  /* 219 */
      { $$.pointer = OpenDataBlock(@$, static_cast<VariableList*>($2.pointer)); }
  | load_text_data_express1 string_array_express  /* 220 */
      { if (DataBlockActive($1.node())) RunAtParseTime($2.node()); }
  | load_text_data_express1 '[' INTEGER ']'  /* 221 */
      { if (DataBlockActive($1.node())) { AddTimeMark($1.node(), $3.number); DataItemTaken(scanner, $1.node(), yychar == YYEMPTY); } }
  | load_text_data_express1 '[' DOUBLE ']'  /* 222 */
      { if (DataBlockActive($1.node())) { AddTimeMark($1.node(), $3.number); DataItemTaken(scanner, $1.node(), yychar == YYEMPTY); } }
  | load_text_data_express1 number_express  /* 223 */
      { if (DataBlockActive($1.node())) { AppendBlockValue($1.node(), $2.number); DataItemTaken(scanner, $1.node(), yychar == YYEMPTY); } }
  ;
load_text_data_express
  : load_text_data_express1 END LOADDATA  /* 224 */
      { CloseDataBlock($1.node()); }
  ;
derivative_rhs_express
  : SCALAR_NAME  /* 225 */
      { $$.pointer = DerivativeListItem(@$, nullptr, $1.variable(), tok::PARAM_SCALAR_NAME); }
  | PARAM_SCALAR_NAME  /* 226 */
      { ProgramNode* p = MakeNode(@$, ScalarExpr_Type, Param_Scalar_Name_Node, {}, $1.variable());
        $$.pointer = MakeNode(@$, Derivative_Type, Derivative_Scalar_Variable_Node, {}, {}, p); }
  | PARAM '(' scalar_express ')'  /* 227 */
      { SetParametersDeclared(); ProgramNode* p = MakeNode(@$, ScalarExpr_Type, Param_Index_Node, {}, $3.node());
        $$ = ParseValue{}; $$.pointer = MakeNode(@$, Derivative_Type, Derivative_Param_Index_Node, {}, {}, p); }
  | derivative_rhs_express ',' SCALAR_NAME  /* 228 */
      { $$.pointer = DerivativeListItem(@$, $1.node(), $3.variable(), tok::PARAM_SCALAR_NAME); }
  | derivative_rhs_express ',' PARAM_SCALAR_NAME  /* 229 */
      { ProgramNode* p = MakeNode(@3, ScalarExpr_Type, Param_Scalar_Name_Node, {}, $3.variable());
        $$.pointer = MakeNode(@$, Derivative_Type, Derivative_Scalar_Variable_Node, {}, $1.node(), p); }
  | derivative_rhs_express ',' PARAM '(' scalar_express ')'  /* 230 */
      { SetParametersDeclared(); ProgramNode* p = MakeNodeSpan(@3, @6, ScalarExpr_Type, Param_Index_Node, {}, $5.node());
        $$.pointer = MakeNode(@$, Derivative_Type, Derivative_Param_Index_Node, {}, $1.node(), p); }
  | MATRIX_SYMBOL_NAME  /* 231 */
      { $$.pointer = DerivativeListItem(@$, nullptr, $1.variable(), tok::PARAM_MATRIX_NAME); }
  | derivative_rhs_express ',' MATRIX_SYMBOL_NAME  /* 232 */
      { $$.pointer = DerivativeListItem(@$, $1.node(), $3.variable(), tok::PARAM_MATRIX_NAME); }
  ;
matrix_derivative_express
  : MATRIX_DERIVATIVE_NAME  /* 233 */
      { $$.pointer = MakeNode(@$, Derivative_Type, Matrix_Derivative_Variable_Node, {}, $1.variable()); }
  | DERIV '(' matrix_express '|' derivative_rhs_express ')'  /* 234 */
      { $$.pointer = MakeNode(@$, Derivative_Type, Matrix_Derivative_Node, {}, $3.node(), $5.node()); }
  | DERIV '(' matrix_express '|' derivative_rhs_express '|' scalar_express ')'  /* 235 */
      { $$.pointer = MakeNode(@$, Derivative_Type, Matrix_Derivative_Node, $7.node(), $3.node(), $5.node()); }
  | HESSIAN '(' matrix_express '|' derivative_rhs_express ')'  /* 236 */
      { $$.pointer = MakeNode(@$, Derivative_Type, Matrix_Hessian_Node, {}, $3.node(), $5.node()); }
  | GRADIENT '(' matrix_express '|' derivative_rhs_express ')'  /* 237 */
      { $$.pointer = MakeNode(@$, Derivative_Type, Matrix_Gradient_Node, {}, $3.node(), $5.node()); }
  | HESSIAN '(' scalar_express '|' derivative_rhs_express ')'  /* 238 */
      { $$.pointer = MakeNode(@$, Derivative_Type, Scalar_Hessian_Node, {}, $3.node(), $5.node()); }
  | GRADIENT '(' scalar_express '|' derivative_rhs_express ')'  /* 239 */
      { $$.pointer = MakeNode(@$, Derivative_Type, Scalar_Gradient_Node, {}, $3.node(), $5.node()); }
  ;
scalar_derivative_express
  : SCALAR_DERIVATIVE_NAME  /* 240 */
      { $$.pointer = MakeNode(@$, Derivative_Type, Scalar_Derivative_Variable_Node, {}, $1.variable()); }
  | DERIV '(' scalar_express '|' derivative_rhs_express ')'  /* 241 */
      { $$.pointer = MakeNode(@$, Derivative_Type, Scalar_Derivative_Node, {}, $3.node(), $5.node()); }
  ;
derivative_express
  : matrix_derivative_express  /* 242 */
  | scalar_derivative_express  /* 243 */
  ;
string_assign_statement
  : BLANK_NAME '=' string_express  /* 244 */
      { SetKind($1.variable(), tok::STRING_NAME);
        $$.pointer = MakeNode(@$, ElementAssign_Type, String_Assign_Node, {}, $1.variable(), $3.node()); }
  | STRING_NAME '=' string_express  /* 245 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, String_Assign_Node, {}, $1.variable(), $3.node()); }
  | FORMAT_NAME '=' string_express  /* 246 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, String_Assign_Node, {}, $1.variable(), $3.node()); }
  | ARRAY_NAME '=' string_express  /* 247 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Array_String_Assign_Node, {}, $1.variable(), $3.node());
        DeclareArrayElement($1.variable(), tok::ARRAY_STRING_NAME); }
  | ARRAY_STRING_NAME '=' string_express  /* 248 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Array_String_Assign_Node, {}, $1.variable(), $3.node()); }
  | string_express OF MATRIX_SYMBOL_NAME '=' string_express  /* 249 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Item_Name_Assign_Node, $1.node(), $3.variable(), $5.node()); }
  ;
scalar_assign_statement
  : ARRAY_NAME '=' scalar_express  /* 250 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Array_Scalar_Assign_Node, {}, $1.variable(), $3.node());
        DeclareArrayElement($1.variable(), tok::ARRAY_SCALAR_NAME); }
  | ARRAY_SCALAR_NAME '=' scalar_express  /* 251 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Array_Scalar_Assign_Node, {}, $1.variable(), $3.node()); }
  | SCALAR_SYMBOL_NAME '=' scalar_express  /* 252 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Scalar_Assign_Node, {}, $1.variable(), $3.node()); }
  | PARAM '(' scalar_express ')' '=' scalar_express  /* 253 */
      { SetParametersDeclared(); $$ = ParseValue{};
        $$.pointer = MakeNode(@$, ElementAssign_Type, Param_Assign_Node, {}, $3.node(), $6.node()); }
  | FUNCTION '(' BLANK_NAME ')' '=' scalar_express  /* 254 */
      { SetKind($3.variable(), tok::SCALAR_NAME); $$.pointer = SolvedScalarFunction(@$, $1.variable(), $3.variable(), $6.node(), nullptr); }
  | FUNCTION '(' SCALAR_SYMBOL_NAME ')' '=' scalar_express  /* 255 */
      { $$.pointer = SolvedScalarFunction(@$, $1.variable(), $3.variable(), $6.node(), nullptr); }
  | BLANK_NAME '=' scalar_express  /* 256 */
      { SetKind($1.variable(), tok::SCALAR_NAME);
        $$.pointer = MakeNode(@$, ElementAssign_Type, Scalar_Assign_Node, {}, $1.variable(), $3.node()); }
  | SCALAR_SYMBOL_NAME OPERATOR_NAME scalar_express '=' scalar_express  /* 257 */
      { ProgramNode* t = MakeNode(@$, ScalarExpr_Type, InverseSubtype(Scalar_Plus_Node, $2.code), {}, $5.node(), $3.node());
        $$.pointer = MakeNode(@$, ElementAssign_Type, Scalar_Assign_Node, {}, $1.variable(), t); }
  | FUNCTION '(' SCALAR_SYMBOL_NAME OPERATOR_NAME scalar_express ')' '=' scalar_express  /* 258 */
      { $$.pointer = SolvedScalarFunctionOperator(@$, $1.variable(), $3.variable(), $4.code, $5.node(), $8.node(), nullptr); }
  | FUNCTION '(' BLANK_NAME OPERATOR_NAME scalar_express ')' '=' scalar_express  /* 259 */
      { SetKind($3.variable(), tok::SCALAR_NAME);
        $$.pointer = SolvedScalarFunctionOperator(@$, $1.variable(), $3.variable(), $4.code, $5.node(), $8.node(), nullptr); }
  | SCALAR_SYMBOL_NAME MINUSMINUS  /* 260 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Increment_Statement_Node, {}, $1.variable(), NodeSlot::Integer(0)); }
  | SCALAR_SYMBOL_NAME PLUSPLUS  /* 261 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Increment_Statement_Node, {}, $1.variable(), NodeSlot::Integer(1)); }
  | DERIV '(' SCALAR_NAME ON SCALAR_NAME ')' '=' scalar_express  /* 262 */
      { CVariable* v = DerivativeVariable($3.variable(), $5.variable(), -1, tok::SCALAR_NAME);
        $$.pointer = MakeNode(@$, ElementAssign_Type, Scalar_Assign_Node, {}, v, $8.node()); }
  | DERIV '[' INTEGER ']' '(' SCALAR_NAME ON SCALAR_NAME ')' '=' scalar_express  /* 263 */
      { CVariable* v = DerivativeVariable($6.variable(), $8.variable(), $3.number, tok::SCALAR_NAME);
        $$.pointer = MakeNode(@$, ElementAssign_Type, Scalar_Assign_Node, {}, v, $11.node()); }
  ;
run_eq_statement
  : RUN eq_assign_express  /* 264 */
      { $$.pointer = MakeNode(@$, Statement_Type, Run_Equation_Node, {}, $2.node()); }
  | RUN MATRIX_EQ_NAME  /* 265 */
      { $$.pointer = MakeNode(@$, Statement_Type, Run_Equation_Name_Node, {}, $2.variable()); }
  | RUN SCALAR_EQ_NAME  /* 266 */
      { $$.pointer = MakeNode(@$, Statement_Type, Run_Equation_Name_Node, {}, $2.variable()); }
  | RUN REGRESS_EQ_NAME  /* 267 */
      { $$.pointer = MakeNode(@$, Statement_Type, Run_Equation_Name_Node, {}, $2.variable()); }
  | RUN SET_NAME  /* 268 */
      { $$.pointer = MakeNode(@$, Statement_Type, Run_Equation_Set_Node, {}, $2.variable()); }
  ;
eq_assign_express
  : matrix_eq_assign_express  /* 269 */
  | scalar_eq_assign_express  /* 270 */
  | regress_eq_assign_express  /* 271 */
  ;
matrix_eq_assign_express
  : BLANK_NAME matrix_assign_statement  /* 272 */
      { SetKind($1.variable(), tok::MATRIX_EQ_NAME);
        $$.pointer = MakeNode(@$, ElementAssign_Type, Matrix_Equation_Define_Node, {}, $1.variable(), $2.node()); }
  | MATRIX_EQ_NAME matrix_assign_statement  /* 273 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Matrix_Equation_Define_Node, {}, $1.variable(), $2.node()); }
  ;
scalar_eq_assign_express
  : BLANK_NAME scalar_assign_statement  /* 274 */
      { SetKind($1.variable(), tok::SCALAR_EQ_NAME);
        $$.pointer = MakeNode(@$, ElementAssign_Type, Scalar_Equation_Define_Node, {}, $1.variable(), $2.node()); }
  | SCALAR_EQ_NAME scalar_assign_statement  /* 275 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Scalar_Equation_Define_Node, {}, $1.variable(), $2.node()); }
  ;
regress_eq_assign_express
  : BLANK_NAME all_regress_statement  /* 276 */
      { SetKind($1.variable(), tok::REGRESS_EQ_NAME);
        $$.pointer = MakeNode(@$, ElementAssign_Type, Regress_Equation_Define_Node, {}, $1.variable(), $2.node()); }
  | REGRESS_EQ_NAME all_regress_statement  /* 277 */
      { $$.pointer = MakeNode(@$, ElementAssign_Type, Regress_Equation_Define_Node, {}, $1.variable(), $2.node()); }
  ;
all_regress_statement
  : regress_statement  /* 278 */
      { $$.pointer = MakeNode(@$, Regression_Type, Regress_Statement_Node, {}, $1.node()); }
  | regress_statement INST '=' matrix_express  /* 279 */
      { $$.pointer = MakeNode(@$, Regression_Type, Regress_Statement_Node, $4.node(), $1.node()); }
  | regress_statement FOR matrix_express '=' matrix_express  /* 280 */
      { $$.pointer = MakeNode(@$, Regression_Type, Regress_Statement_Node, {}, $1.node(), $3.node(), $5.node()); }
  | regress_statement INST '=' matrix_express FOR matrix_express '=' matrix_express  /* 281 */
      { $$.pointer = MakeNode(@$, Regression_Type, Regress_Statement_Node, $4.node(), $1.node(), $6.node(), $8.node()); }
  | regress_statement FOR matrix_express '=' matrix_express INST '=' matrix_express  /* 282 */
      { $$.pointer = MakeNode(@$, Regression_Type, Regress_Statement_Node, $8.node(), $1.node(), $3.node(), $5.node()); }
  ;
matrix_assign_statement
  : LET matrix_assign_statement  /* 283 */
      { if ($2.node()) $2.node()->letFlag = 1; $$.pointer = $2.pointer; }
  | BLANK_NAME '=' matrix_express  /* 284 */
      { SetKind($1.variable(), tok::MATRIX_NAME);
        $$.pointer = MatrixAssignment(@$, $1.variable(), $3.node(), NodeSlot{}, NodeSlot{}); }
  | MATRIX_SYMBOL_NAME '=' matrix_express  /* 285 */
      { $$.pointer = MatrixAssignment(@$, $1.variable(), $3.node(), NodeSlot{}, NodeSlot{}); }
  | DERIV '(' MATRIX_NAME ON MATRIX_NAME ')' '=' matrix_express  /* 286 */
      { CVariable* v = DerivativeVariable($3.variable(), $5.variable(), -1, tok::MATRIX_NAME);
        ProgramNode* e = ExpandTerms(nullptr, v, -1, nullptr, $8.node());
        $$.pointer = MakeNode(@$, MatrixAssign_Type, Matrix_Assign_Node, {}, v, e); }
  | DERIV '[' INTEGER ']' '(' MATRIX_NAME ON MATRIX_NAME ')' '=' matrix_express  /* 287 */
      { CVariable* v = DerivativeVariable($6.variable(), $8.variable(), $3.number, tok::MATRIX_NAME);
        ProgramNode* e = ExpandTerms(nullptr, v, -1, nullptr, $11.node());
        $$.pointer = MakeNode(@$, MatrixAssign_Type, Matrix_Assign_Node, {}, v, e); }
  | BLANK_NAME '(' string_express ')' '=' matrix_express  /* 288 */
      { SetKind($1.variable(), tok::MATRIX_NAME);
        $$.pointer = MatrixAssignment(@$, $1.variable(), $6.node(), NodeSlot{}, $3.node()); }
  | FUNCTION '(' BLANK_NAME ')' '=' matrix_express  /* 289 */
      { SetKind($3.variable(), tok::MATRIX_NAME);
        $$.pointer = BuildInverseFunctionAssignment($1.variable(), @1, $3.variable(), @3, $6.node(), @6, {}); }
  | ARRAY_MATRIX_NAME '=' matrix_express  /* 290 */
      { $$.pointer = MakeNode(@$, MatrixAssign_Type, Array_Matrix_Assign_Node, {}, $1.variable(), $3.node()); }
  | ARRAY_MATRIX_NAME '=' scalar_express  /* 291 */
      { $$.pointer = MakeNode(@$, MatrixAssign_Type, Array_Matrix_Assign_Scalar_Node, {}, $1.variable(), $3.node()); }
  | ARRAY_NAME '=' matrix_express  /* 292 */
      { $$.pointer = MakeNode(@$, MatrixAssign_Type, Array_Matrix_Assign_Node, {}, $1.variable(), $3.node());
        DeclareArrayElement($1.variable(), tok::ARRAY_MATRIX_NAME); }
  | MATRIX_SYMBOL_NAME '(' string_express ')' '=' matrix_express  /* 293 */
      { $$.pointer = MatrixAssignment(@$, $1.variable(), $6.node(), $3.node(), NodeSlot{}); }
  | FUNCTION '(' MATRIX_SYMBOL_NAME ')' '=' matrix_express  /* 294 */
      { $$.pointer = BuildInverseFunctionAssignment($1.variable(), @1, $3.variable(), @3, $6.node(), @6, {}); }
  | MATRIX_SYMBOL_NAME '=' scalar_express  /* 295 */
      { MarkAssigned($1.variable());
        $$.pointer = MakeNode(@$, MatrixAssign_Type, Matrix_Assign_Scalar_Node, {}, $1.variable(), $3.node()); }
  | MATRIX_SYMBOL_NAME cell_express '=' scalar_express  /* 296 */
      { $$.pointer = MakeNode(@$, MatrixAssign_Type, Matrix_Cell_Assign_Node, $2.node(), $1.variable(), $4.node()); }
  | MATRIX_SYMBOL_NAME time_express '=' scalar_express  /* 297 */
      { MarkAssigned($1.variable());
        $$.pointer = MakeNode(@$, MatrixAssign_Type, Matrix_Assign_Scalar_Node, $2.node(), $1.variable(), $4.node()); }
  | FUNCTION '(' MATRIX_SYMBOL_NAME time_express ')' '=' scalar_express  /* 298 */
      { $$.pointer = BuildInverseFunctionAssignment($1.variable(), @1, $3.variable(), @3, $7.node(), @7, $4.node()); }
  | FUNCTION '(' MATRIX_SYMBOL_NAME ')' '=' scalar_express  /* 299 */
      { $$.pointer = BuildInverseFunctionAssignment($1.variable(), @1, $3.variable(), @3, $6.node(), @6, {}); }
  | MATRIX_SYMBOL_NAME OPERATOR_NAME matrix_express '=' matrix_express  /* 300 */
      { $$.pointer = SolvedMatrixAssignment(@$, $1.variable(), $2.code, $3.node(), $5.node(), Matrix_Plus_Matrix_Node); }
  | MATRIX_SYMBOL_NAME OPERATOR_NAME scalar_express '=' matrix_express  /* 301 */
      { $$.pointer = SolvedMatrixAssignment(@$, $1.variable(), $2.code, $3.node(), $5.node(), Matrix_Plus_Scalar_Node); }
  | MATRIX_SYMBOL_NAME OPERATOR_NAME matrix_express '=' scalar_express  /* 302 */
      { $$.pointer = SolvedMatrixAssignment(@$, $1.variable(), $2.code, $3.node(), $5.node(), Scalar_Plus_Matrix_Node); }
  | BLANK_NAME OPERATOR_NAME matrix_express '=' matrix_express  /* 303 */
      { SetKind($1.variable(), tok::MATRIX_NAME);
        $$.pointer = SolvedMatrixAssignment(@$, $1.variable(), $2.code, $3.node(), $5.node(), Matrix_Plus_Matrix_Node); }
  | BLANK_NAME OPERATOR_NAME scalar_express '=' matrix_express  /* 304 */
      { SetKind($1.variable(), tok::MATRIX_NAME);
        $$.pointer = SolvedMatrixAssignment(@$, $1.variable(), $2.code, $3.node(), $5.node(), Matrix_Plus_Scalar_Node); }
  | BLANK_NAME OPERATOR_NAME matrix_express '=' scalar_express  /* 305 */
      { SetKind($1.variable(), tok::MATRIX_NAME);
        $$.pointer = SolvedMatrixAssignment(@$, $1.variable(), $2.code, $3.node(), $5.node(), Scalar_Plus_Matrix_Node); }
  | MATRIX_SYMBOL_NAME OPERATOR_NAME scalar_express '=' scalar_express  /* 306 */
      { $$.pointer = SolvedMatrixAssignment(@$, $1.variable(), $2.code, $3.node(), $5.node(), Scalar_Plus_Node); }
  | FUNCTION '(' MATRIX_SYMBOL_NAME OPERATOR_NAME matrix_express ')' '=' matrix_express  /* 307 */
      { $$.pointer = SolvedMatrixFunction(@$, 307, $1.variable(), $3.variable(), $4.code, $5.node(), $8.node(), nullptr); }
  | FUNCTION '(' MATRIX_SYMBOL_NAME OPERATOR_NAME scalar_express ')' '=' matrix_express  /* 308 */
      { $$.pointer = SolvedMatrixFunction(@$, 308, $1.variable(), $3.variable(), $4.code, $5.node(), $8.node(), nullptr); }
  | FUNCTION '(' MATRIX_SYMBOL_NAME OPERATOR_NAME matrix_express ')' '=' scalar_express  /* 309 */
      { $$.pointer = SolvedMatrixFunction(@$, 309, $1.variable(), $3.variable(), $4.code, $5.node(), $8.node(), nullptr); }
  | FUNCTION '(' BLANK_NAME OPERATOR_NAME matrix_express ')' '=' matrix_express  /* 310 */
      { SetKind($3.variable(), tok::MATRIX_NAME);
        $$.pointer = SolvedMatrixFunction(@$, 307, $1.variable(), $3.variable(), $4.code, $5.node(), $8.node(), nullptr); }
  | FUNCTION '(' BLANK_NAME OPERATOR_NAME scalar_express ')' '=' matrix_express  /* 311 */
      { SetKind($3.variable(), tok::MATRIX_NAME);
        $$.pointer = SolvedMatrixFunction(@$, 308, $1.variable(), $3.variable(), $4.code, $5.node(), $8.node(), nullptr); }
  | FUNCTION '(' BLANK_NAME OPERATOR_NAME matrix_express ')' '=' scalar_express  /* 312 */
      { SetKind($3.variable(), tok::MATRIX_NAME);
        $$.pointer = SolvedMatrixFunction(@$, 309, $1.variable(), $3.variable(), $4.code, $5.node(), $8.node(), nullptr); }
  | FUNCTION '(' MATRIX_SYMBOL_NAME OPERATOR_NAME scalar_express ')' '=' scalar_express  /* 313 */
      { $$.pointer = SolvedMatrixFunction(@$, 313, $1.variable(), $3.variable(), $4.code, $5.node(), $8.node(), nullptr); }
  ;
for_half_express
  : FOR SCALAR_NAME '=' scalar_express TO scalar_express STEP scalar_express  /* 314 */
      { $$.pointer = MakeNode(@$, Statement_Type, For_Head_Node, $6.node(), $2.variable(), $4.node(), $8.node()); }
  | FOR SCALAR_NAME '=' scalar_express TO scalar_express  /* 315 */
      { $$.pointer = MakeNode(@$, Statement_Type, For_Head_Node, $6.node(), $2.variable(), $4.node()); }
  | FOR BLANK_NAME '=' scalar_express TO scalar_express STEP scalar_express  /* 316 */
      { SetKind($2.variable(), tok::SCALAR_NAME);
        $$.pointer = MakeNode(@$, Statement_Type, For_Head_Node, $6.node(), $2.variable(), $4.node(), $8.node()); }
  | FOR BLANK_NAME '=' scalar_express TO scalar_express  /* 317 */
      { SetKind($2.variable(), tok::SCALAR_NAME);
        $$.pointer = MakeNode(@$, Statement_Type, For_Head_Node, $6.node(), $2.variable(), $4.node()); }
  ;
AXIS_NUMBER
  : GROUPCOL  /* 318 */
      { $$ = ParseValue{}; $$.code = 0; }
  | GROUPROW  /* 319 */
      { $$ = ParseValue{}; $$.code = 1; }
  | GROUPSHEET  /* 320 */
      { $$ = ParseValue{}; $$.code = 2; }
  | GROUPBOOK  /* 321 */
      { $$ = ParseValue{}; $$.code = 3; }
  ;
TABLE_RESTRUCTURE_NUMBER
  : INSERT  /* 322 */
      { $$ = ParseValue{}; $$.code = 0; }
  | COPY  /* 323 */
      { $$ = ParseValue{}; $$.code = 1; }
  | REMOVE  /* 324 */
      { $$ = ParseValue{}; $$.code = 2; }
  | MOVE  /* 325 */
      { $$ = ParseValue{}; $$.code = 3; }
  ;
REGRESS_METHOD
  : OLS  /* 326 */
      { $$ = ParseValue{}; $$.code = tok::OLS; }
  | INST  /* 327 */
      { $$ = ParseValue{}; $$.code = tok::INST; }
  | ML  /* 328 */
      { $$ = ParseValue{}; $$.code = tok::ML; }
  | AR1  /* 329 */
      { $$ = ParseValue{}; $$.code = tok::AR1; }
  | AR1CORC  /* 330 */
      { $$ = ParseValue{}; $$.code = tok::AR1CORC; }
  | AR1CORC2  /* 331 */
      { $$ = ParseValue{}; $$.code = tok::AR1CORC2; }
  | AR1HILU  /* 332 */
      { $$ = ParseValue{}; $$.code = tok::AR1HILU; }
  | GLS  /* 333 */
      { $$ = ParseValue{}; $$.code = tok::GLS; }
  | TSLS  /* 334 */
      { $$ = ParseValue{}; $$.code = tok::TSLS; }
  | LSQ  /* 335 */
      { $$ = ParseValue{}; $$.code = tok::LSQ; }
  ;
regress_statement
  : REGRESS_METHOD matrix_express '=' matrix_express  /* 336 */
      { $$.pointer = MakeNode(@$, Regression_Type, Regress_Node, NodeSlot::Integer($1.code), $2.node(), $4.node()); ResetTermCounts(); }
  | time_period_express REGRESS_METHOD matrix_express '=' matrix_express  /* 337 */
      { $$.pointer = MakeNode(@$, Regression_Type, Regress_Node, NodeSlot::Integer($2.code), $3.node(), $5.node(), $1.node()); ResetTermCounts(); }
  | REGRESS_METHOD time_period_express matrix_express '=' matrix_express  /* 338 */
      { $$.pointer = MakeNode(@$, Regression_Type, Regress_Node, NodeSlot::Integer($1.code), $3.node(), $5.node(), $2.node()); ResetTermCounts(); }
  | REGRESS_METHOD matrix_express  /* 339 */
      { $$.pointer = MakeNode(@$, Regression_Type, Regress_Single_Node, NodeSlot::Integer($1.code), $2.node()); ResetTermCounts(); }
  | time_period_express REGRESS_METHOD matrix_express  /* 340 */
      { $$.pointer = MakeNode(@$, Regression_Type, Regress_Single_Node, NodeSlot::Integer($2.code), $3.node(), {}, $1.node()); ResetTermCounts(); }
  | REGRESS_METHOD time_period_express matrix_express  /* 341 */
      { $$.pointer = MakeNode(@$, Regression_Type, Regress_Single_Node, NodeSlot::Integer($1.code), $3.node(), {}, $2.node()); ResetTermCounts(); }
  | REGRESS_METHOD scalar_express  /* 342 */
      { if ($1.code != tok::ML) yyerror("Only the method ML can maximize a scalar expression");
        $$.pointer = MakeNode(@$, Regression_Type, Regress_Single_Node, NodeSlot::Integer($1.code), $2.node()); ResetTermCounts(); }
  ;
else_part
  : elseif_part  /* 343 */
  | elseif_part ELSE statement_list  /* 344 */
      { if (CrossReferenceActive()) $$.pointer = nullptr;
        else if (!$3.node()) $$.pointer = $1.pointer;
        else $$.pointer = MakeNode(@$, Statement_Type, If_Node, {}, $3.node(), {}, $1.node()); }
  ;
elseif_part
  : %empty  /* 345 */
      { $$ = ParseValue{}; }
  | elseif_part ELSEIF scalar_express THEN statement_list  /* 346 */
      { if (CrossReferenceActive()) $$.pointer = nullptr;
        else $$.pointer = MakeNode(@$, Statement_Type, If_Node, $3.node(), $5.node(), {}, $1.node()); }
  ;
case_statement
  : CASE scalar_express statement_list  /* 347 */
      { $$.pointer = MakeNode(@$, Statement_Type, Case_Node, $2.node(), $3.node()); }
  | case_statement CASE scalar_express statement_list  /* 348 */
      { $$.pointer = MakeNode(@$, Statement_Type, Case_Node, $3.node(), $4.node(), $1.node()); }
  ;
case_else_statement
  : CASE ELSE statement_list  /* 349 */
      { $$.pointer = $3.pointer; }
  ;
string_express
  : quoted_string  /* 350 */
      { $$.pointer = MakeNode(@$, StringExpr_Type, Quoted_String_Node, {}, NodeSlot::Text($1.text())); }
  | string_express '+' string_express  /* 351 */
      { $$.pointer = MakeNode(@$, StringExpr_Type, String_Concat_Node, {}, $1.node(), $3.node()); }
  | STRING_NAME  /* 352 */
      { $$.pointer = MakeNode(@$, StringExpr_Type, String_Name_Node, {}, $1.variable()); }
  | STR '(' SET_NAME '[' scalar_express ']' ')'  /* 353 */
      { $$.pointer = MakeNode(@$, StringExpr_Type, Set_Member_String_Node, {}, $3.variable(), $5.node()); }
  | STR '(' SET_NAME ')'  /* 354 */
      { $$.pointer = MakeNode(@$, StringExpr_Type, Set_Member_String_Node, {}, $3.variable()); }
  | STR '(' scalar_express ')'  /* 355 */
      { $$.pointer = MakeNode(@$, StringExpr_Type, Number_To_String_Node, {}, $3.node()); }
  | STR '(' string_express ',' scalar_express ')'  /* 356 */
      { $$.pointer = MakeNode(@$, StringExpr_Type, String_Format_Node, {}, $3.node(), $5.node()); }
  | FUNCTIONSTR '(' ')'  /* 357 */
      { $$.pointer = MakeNode(@$, StringExpr_Type, String_Function_Node, {}, $1.variable()); }
  | STR '(' derivative_express ')'  /* 358 */
      { $$.pointer = MakeNode(@$, StringExpr_Type, Derivative_Text_Node, {}, $3.node()); }
  | ARRAY_STRING_NAME  /* 359 */
      { $$.pointer = MakeNode(@$, StringExpr_Type, Array_String_Name_Node, {}, $1.variable()); }
  | STRING LOADDATA '(' string_express ',' scalar_express ',' scalar_express ',' scalar_express ')'  /* 360 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, StringExpr_Type, String_Load_Data_Node, $8.node(), $4.node(), $6.node(), $10.node()); }
  | string_array_express '[' scalar_express ']'  /* 361 */
      { $$.pointer = MakeNode(@$, StringExpr_Type, String_Array_Element_Node, {}, $1.node(), $3.node()); }
  ;
scalar_express
  : INTEGER  /* 362 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Integer_Node, {}, NodeSlot::NumberCell(NewNumberCell($1.number))); }
  | DOUBLE  /* 363 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Double_Node, {}, NodeSlot::NumberCell(NewNumberCell($1.number))); }
  | VAL '(' SET_NAME '[' string_express ']' ')'  /* 364 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Set_Member_Value_Node, {}, $3.variable(), $5.node()); }
  | VAL '(' SET_NAME ')'  /* 365 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Set_Member_Value_Node, {}, $3.variable()); }
  | VAL '(' string_express ')'  /* 366 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, String_Value_Node, {}, $3.node()); }
  | LEN '(' string_express ')'  /* 367 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, String_Length_Node, {}, $3.node()); }
  | SCALAR_NAME  /* 368 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Name_Node, {}, $1.variable()); }
  | PARAM_SCALAR_NAME  /* 369 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Param_Scalar_Name_Node, {}, $1.variable(), {}, {}, $1.variable()); }
  | PARAM '(' scalar_express ')'  /* 370 */
      { SetParametersDeclared(); $$ = ParseValue{};
        $$.pointer = MakeNode(@$, ScalarExpr_Type, Param_Index_Node, {}, $3.node()); }
  | '(' time_express ')'  /* 371 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Time_Value_Node, {}, $2.node()); }
  | TREND  /* 372 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Trend_Node); }
  | matrix_express time_express  /* 373 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Matrix_At_Time_Node, {}, $1.node(), $2.node()); }
  | GRATE '(' matrix_express ',' time_period_express ')'  /* 374 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Growth_Rate_Node, {}, $3.node(), $5.node()); }
  | MINUSMINUS SCALAR_NAME  /* 375 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Increment_Node, NodeSlot::Integer(1), $2.variable(), NodeSlot::Integer(0)); }
  | PLUSPLUS SCALAR_NAME  /* 376 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Increment_Node, NodeSlot::Integer(1), $2.variable(), NodeSlot::Integer(1)); }
  | SCALAR_NAME MINUSMINUS  /* 377 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Increment_Node, NodeSlot::Integer(0), $1.variable(), NodeSlot::Integer(0)); }
  | SCALAR_NAME PLUSPLUS  /* 378 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Increment_Node, NodeSlot::Integer(0), $1.variable(), NodeSlot::Integer(1)); }
  | '-' scalar_express %prec NEG  /* 379 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Negate_Node, {}, $2.node()); }
  | '+' scalar_express %prec NEG  /* 380 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Unary_Plus_Node, {}, $2.node()); }
  | '(' scalar_express ')'  /* 381 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Paren_Node, {}, $2.node()); }
  | scalar_express '^' scalar_express  /* 382 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Power_Node, {}, $1.node(), $3.node()); }
  | FUNCTION '(' scalar_express ')'  /* 383 */
      { if (IsDotDeltFamily($1.variable())) { yyerror("Delt() and Dot( )dont call while silence"); $$.pointer = nullptr; }
        else $$.pointer = MakeNode(@$, ScalarExpr_Type, Function_Node, {}, $1.variable(), $3.node()); }
  | FUNCTION_INT '(' scalar_express ')'  /* 384 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Function_Int_Node, {}, $1.variable(), $3.node()); }
  | FUNCTION0 '(' ')'  /* 385 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Function0_Node, {}, $1.variable()); }
  | FUNCTION2 '(' scalar_express ',' scalar_express ')'  /* 386 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Function2_Node, $5.node(), $1.variable(), $3.node()); }
  | FUNCTION3 '(' scalar_express ',' scalar_express ',' scalar_express ')'  /* 387 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Function3_Node, $5.node(), $1.variable(), $3.node(), $7.node()); }
  | scalar_express '+' scalar_express  /* 388 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Plus_Node, {}, $1.node(), $3.node()); }
  | scalar_express '-' scalar_express  /* 389 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Minus_Node, {}, $1.node(), $3.node()); }
  | scalar_express '*' scalar_express  /* 390 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Times_Node, {}, $1.node(), $3.node()); }
  | scalar_express '/' scalar_express  /* 391 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Divide_Node, {}, $1.node(), $3.node()); }
  | scalar_express '%' scalar_express  /* 392 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Modulo_Node, {}, $1.node(), $3.node()); }
  | scalar_express '<' scalar_express  /* 393 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Less_Node, {}, $1.node(), $3.node()); }
  | scalar_express '>' scalar_express  /* 394 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Greater_Node, {}, $1.node(), $3.node()); }
  | scalar_express EQ scalar_express  /* 395 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Equal_Node, {}, $1.node(), $3.node()); }
  | scalar_express NOTEQ scalar_express  /* 396 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Not_Equal_Node, {}, $1.node(), $3.node()); }
  | scalar_express GE scalar_express  /* 397 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Greater_Equal_Node, {}, $1.node(), $3.node()); }
  | scalar_express LE scalar_express  /* 398 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Less_Equal_Node, {}, $1.node(), $3.node()); }
  | string_express '<' string_express  /* 399 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, String_Less_Node, {}, $1.node(), $3.node()); }
  | string_express '>' string_express  /* 400 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, String_Greater_Node, {}, $1.node(), $3.node()); }
  | string_express EQ string_express  /* 401 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, String_Equal_Node, {}, $1.node(), $3.node()); }
  | string_express NOTEQ string_express  /* 402 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, String_Not_Equal_Node, {}, $1.node(), $3.node()); }
  | string_express GE string_express  /* 403 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, String_Greater_Equal_Node, {}, $1.node(), $3.node()); }
  | string_express LE string_express  /* 404 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, String_Less_Equal_Node, {}, $1.node(), $3.node()); }
  | '!' scalar_express  /* 405 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Not_Node, {}, $2.node()); }
  | scalar_express AND scalar_express  /* 406 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_And_Node, {}, $1.node(), $3.node()); }
  | scalar_express OR scalar_express  /* 407 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Or_Node, {}, $1.node(), $3.node()); }
  | matrix_express cell_express  /* 408 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Matrix_Cell_Node, {}, $1.node(), $2.node()); }
  | '|' matrix_express '|'  /* 409 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, ScalarExpr_Type, Matrix_Determinant_Node, {}, $2.node()); }
  | SUM '(' matrix_express ')'  /* 410 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Matrix_Sum_Node, {}, $3.node()); }
  | SCALAR REGRESS_EQ_NAME '[' INTEGER ']'  /* 411 */
      { int n = TruncateToInt($4.number);
        if (n < 17 || n > 25) yyerror("Index to get a scalar from a regression result is out of range");
        $$ = ParseValue{}; $$.pointer = MakeNode(@$, ScalarExpr_Type, Regression_Scalar_Node, {}, $2.variable(), NodeSlot::Integer(n)); }
  | VAL '(' scalar_derivative_express ')'  /* 412 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Derivative_Value_Node, {}, $3.node()); }
  | ELAST '(' scalar_express '|' MATRIX_SYMBOL_NAME ')'  /* 413 */
      { $$.pointer = BuildElasticity(@1, @6, $3.node(), $5.variable(), 1, @5, {}); }
  | ELAST '(' scalar_express '|' SCALAR_SYMBOL_NAME ')'  /* 414 */
      { $$.pointer = BuildElasticity(@1, @6, $3.node(), $5.variable(), 0, @5, {}); }
  | DERIV '(' SCALAR_NAME ON SCALAR_NAME ')'  /* 415 */
      { CVariable* v = DerivativeVariable($3.variable(), $5.variable(), -1, tok::SCALAR_NAME);
        $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Derivative_Name_Node, {}, v); }
  | DERIV '[' INTEGER ']' '(' SCALAR_NAME ON SCALAR_NAME ')'  /* 416 */
      { CVariable* v = DerivativeVariable($6.variable(), $8.variable(), $3.number, tok::SCALAR_NAME);
        $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Derivative_Name_Node, {}, v); }
  | ARRAY_SCALAR_NAME  /* 417 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Array_Scalar_Name_Node, {}, $1.variable()); }
  | ISFILEEXIST '(' string_express ')'  /* 418 */
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, File_Exists_Node, {}, $3.node()); }
  | SCALAR LOADDATA '(' string_express ',' scalar_express ',' scalar_express ',' scalar_express ')'  /* 419 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Load_Data_Node, $8.node(), $4.node(), $6.node(), $10.node()); }
  ;
sexp_array_open
  : '|' scalar_express  /* 420 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, General_Type, Scalar_Row_Start_Node, {}, $2.node()); }
  | sexp_array_open ',' scalar_express  /* 421 */
      { $$.pointer = AppendArrayElement(@$, $1.node(), $3.node()); }
  ;
sexp_array_row_open
  : '[' scalar_express  /* 422 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, General_Type, Scalar_Row_Start_Node, {}, $2.node()); }
  | sexp_array_row_open ',' scalar_express  /* 423 */
      { $$.pointer = AppendArrayElement(@$, $1.node(), $3.node()); }
  ;
sexp_array_close
  : sexp_array_open '|'  /* 424 */
      { $$.pointer = MakeNode(@$, General_Type, Scalar_Row_Close_Node, NodeSlot::Integer(0), $1.node()); }
  | sexp_array_row_open ']'  /* 425 */
      { $$.pointer = MakeNode(@$, General_Type, Scalar_Row_Close_Node, NodeSlot::Integer(1), $1.node()); }
  ;
matrix_express
  : MATRIX_SYMBOL_NAME  /* 426 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Name_Node, {}, $1.variable()); }
  | '{' table_data_express ',' matrix_express '}'  /* 427 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Table_Data_Matrix_Node, $2.node(), {}, $4.node(), NodeSlot::Integer(1)); }
  | '{' matrix_express ',' table_data_express '}'  /* 428 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Table_Data_Matrix_Node, $4.node(), {}, $2.node(), NodeSlot::Integer(0)); }
  | MATRIX_SYMBOL_NAME '@' data_scope_express  /* 429 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_In_Scope_Node, {}, $1.variable(), $3.node()); }
  | DERIV '(' MATRIX_NAME ON MATRIX_NAME ')' '@' data_scope_express  /* 430 */
      { CVariable* v = DerivativeVariable($3.variable(), $5.variable(), -1, tok::MATRIX_NAME);
        $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_In_Scope_Node, {}, v, $8.node()); }
  | DERIV '[' INTEGER ']' '(' MATRIX_NAME ON MATRIX_NAME ')' '@' data_scope_express  /* 431 */
      { CVariable* v = DerivativeVariable($6.variable(), $8.variable(), $3.number, tok::MATRIX_NAME);
        $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_In_Scope_Node, {}, v, $11.node()); }
  | ARRAY_MATRIX_NAME  /* 432 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Array_Matrix_Name_Node, {}, $1.variable()); }
  | sexp_array_close  /* 433 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Scalar_List_Matrix_Node, {}, $1.node()); }
  | '$'  /* 434 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, MatrixExpr_Type, Dollar_Matrix_Node); }
  | '<' table_express '>'  /* 435 */
      { if (!$2.node() || $2.node()->valueKind != tok::C2DTABLE_NAME) yyerror("Only 2D-table can be turned to a matrix");
        $$ = ParseValue{}; $$.pointer = MakeNode(@$, MatrixExpr_Type, Table_To_Matrix_Node, {}, $2.node()); }
  | GROUPCOL '(' matrix_express ',' GROUP_NAME ')'  /* 436 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Group_Matrix_Node, NodeSlot::Integer(0), $3.node(), $5.variable()); }
  | GROUPROW '(' matrix_express ',' GROUP_NAME ')'  /* 437 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Group_Matrix_Node, NodeSlot::Integer(1), $3.node(), $5.variable()); }
  | CONSTANT  /* 438 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Constant_Matrix_Node); }
  | AR '(' scalar_express ')'  /* 439 */
      { ++TermCounts().arTermCount; $$.pointer = MakeNode(@$, MatrixExpr_Type, AR_Term_Node, {}, $3.node()); }
  | AR1TO '(' scalar_express ')'  /* 440 */
      { ++TermCounts().arTermCount; $$.pointer = MakeNode(@$, MatrixExpr_Type, AR1TO_Term_Node, {}, $3.node()); }
  | SAR '(' scalar_express ')'  /* 441 */
      { ++TermCounts().arTermCount; yyerror("SAR() has not been implemented."); $$.pointer = nullptr; }
  | MA '(' scalar_express ')'  /* 442 */
      { ++TermCounts().maTermCount; $$.pointer = MakeNode(@$, MatrixExpr_Type, MA_Term_Node, {}, $3.node()); }
  | MA1TO '(' scalar_express ')'  /* 443 */
      { ++TermCounts().maTermCount; $$.pointer = MakeNode(@$, MatrixExpr_Type, MA1TO_Term_Node, {}, $3.node()); }
  | SMA '(' scalar_express ')'  /* 444 */
      { ++TermCounts().maTermCount; yyerror("SMA() has not been implemented."); $$.pointer = nullptr; }
  | PDL '(' matrix_express ',' scalar_express ',' scalar_express ')'  /* 445 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, PDL_Matrix_Node, $7.node(), $3.node(), $5.node()); }
  | PDL '(' matrix_express ',' scalar_express ',' scalar_express ',' scalar_express ')'  /* 446 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, PDL_Matrix_Node, $7.node(), $3.node(), $5.node(), $9.node()); }
  | IDENT '[' scalar_express ']'  /* 447 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Identity_Matrix_Node, {}, $3.node()); }
  | TIME  /* 448 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Time_Matrix_Node); }
  | '(' matrix_express ')'  /* 449 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Paren_Node, {}, $2.node()); }
  | matrix_express '(' scalar_express ')'  /* 450 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Lag_Node, {}, $1.node(), $3.node()); }
  | DUMMY time_express  /* 451 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Dummy_At_Time_Node, {}, $2.node()); }
  | DUMMY time_period_express  /* 452 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Dummy_In_Period_Node, {}, $2.node()); }
  | FUNCTION '(' matrix_express ')'  /* 453 */
      { if (IsDotDeltFamily($1.variable())) $$.pointer = ExpandDotDelt(@$, $1.variable(), $3.node());
        else $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Function_Node, {}, $1.variable(), $3.node()); }
  | FUNCTION2 '(' matrix_express ',' scalar_express ')'  /* 454 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Function2_Node, $5.node(), $1.variable(), $3.node()); }
  | FUNCTION3 '(' matrix_express ',' scalar_express ',' scalar_express ')'  /* 455 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Function3_Node, $5.node(), $1.variable(), $3.node(), $7.node()); }
  | DOT '(' matrix_express ')'  /* 456 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Dot_Node, {}, $3.node()); }
  | SUM '(' matrix_express ',' time_period_express ')'  /* 457 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Sum_Period_Node, {}, $3.node(), $5.node()); }
  | SUM '(' matrix_express ',' SET_NAME ')'  /* 458 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Sum_Matrix_Set_Node, {}, $3.node(), $5.variable()); }
  | SUM '(' SET_NAME ',' matrix_express ')'  /* 459 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Sum_Set_Name_Node, $3.variable(), $5.node()); }
  | SUMCOL '(' matrix_express ')'  /* 460 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Sum_Col_Node, {}, $3.node()); }
  | SUMROW '(' matrix_express ')'  /* 461 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Sum_Row_Node, {}, $3.node()); }
  | DELT '(' matrix_express ')'  /* 462 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Delt_Node, {}, $3.node()); }
  | scalar_express '+' matrix_express  /* 463 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Scalar_Plus_Matrix_Node, {}, $1.node(), $3.node()); }
  | matrix_express '+' scalar_express  /* 464 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Scalar_Plus_Matrix_Node, {}, $3.node(), $1.node()); }
  | matrix_express '+' matrix_express  /* 465 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Plus_Matrix_Node, {}, $1.node(), $3.node()); }
  | scalar_express '-' matrix_express  /* 466 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Scalar_Minus_Matrix_Node, {}, $1.node(), $3.node()); }
  | matrix_express '-' scalar_express  /* 467 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Minus_Scalar_Node, {}, $1.node(), $3.node()); }
  | matrix_express '-' matrix_express  /* 468 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Minus_Matrix_Node, {}, $1.node(), $3.node()); }
  | '-' matrix_express %prec NEG  /* 469 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Negate_Node, {}, $2.node()); }
  | '+' matrix_express %prec NEG  /* 470 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Unary_Plus_Node, {}, $2.node()); }
  | scalar_express '*' matrix_express  /* 471 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Scalar_Times_Matrix_Node, {}, $1.node(), $3.node()); }
  | matrix_express '*' scalar_express  /* 472 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Scalar_Times_Matrix_Node, {}, $3.node(), $1.node()); }
  | matrix_express '*' matrix_express  /* 473 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Times_Matrix_Node, {}, $1.node(), $3.node()); }
  | scalar_express '/' matrix_express  /* 474 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Scalar_Divide_Matrix_Node, {}, $1.node(), $3.node()); }
  | matrix_express '/' scalar_express  /* 475 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Divide_Scalar_Node, {}, $1.node(), $3.node()); }
  | matrix_express '/' matrix_express  /* 476 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Divide_Matrix_Node, {}, $1.node(), $3.node()); }
  | matrix_express '^' scalar_express  /* 477 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Power_Node, {}, $1.node(), $3.node()); }
  | matrix_express INVER  /* 478 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Inverse_Node, {}, $1.node()); }
  | matrix_express TRANS  /* 479 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Transpose_Node, {}, $1.node()); }
  | matrix_express '~'  /* 480 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Tilde_Node, {}, $1.node()); }
  | DIAG '(' matrix_express ')'  /* 481 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Diag_Node, {}, $3.node()); }
  | matrix_express MMULT matrix_express  /* 482 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Product_Node, {}, $1.node(), $3.node()); }
  | matrix_express range_express  /* 483 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Range_Node, {}, $1.node(), $2.node()); }
  | matrix_express '(' time_period_express ')'  /* 484 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_In_Period_Node, {}, $1.node(), $3.node()); }
  | ZERO cell_express  /* 485 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Zero_Matrix_Node, {}, $2.node()); }
  | UNIT cell_express  /* 486 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Unit_Matrix_Node, {}, $2.node()); }
  | matrix_express ',' matrix_express  /* 487 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Join_Rows_Node, {}, $1.node(), $3.node()); }
  | MATRIX '(' scalar_express ')' ',' matrix_express  /* 488 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, MatrixExpr_Type, Count_Join_Rows_Matrix_Node, {}, $3.node(), $6.node()); }
  | matrix_express ',' MATRIX '(' scalar_express ')'  /* 489 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Join_Rows_Count_Node, {}, $1.node(), $5.node()); }
  | matrix_express ':' matrix_express  /* 490 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Join_Columns_Node, {}, $1.node(), $3.node()); }
  | MATRIX '(' scalar_express ')' ':' matrix_express  /* 491 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, MatrixExpr_Type, Count_Join_Columns_Matrix_Node, {}, $3.node(), $6.node()); }
  | matrix_express ':' MATRIX '(' scalar_express ')'  /* 492 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Join_Columns_Count_Node, {}, $1.node(), $5.node()); }
  | MATRIX REGRESS_EQ_NAME '[' INTEGER ']'  /* 493 */
      { int n = TruncateToInt($4.number);
        if (n < 1 || n > 16) yyerror("Index to get a scalar from a regression result is out of range");
        $$ = ParseValue{}; $$.pointer = MakeNode(@$, MatrixExpr_Type, Regression_Matrix_Node, {}, $2.variable(), NodeSlot::Integer(n)); }
  | matrix_express '<' scalar_express  /* 494 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Less_Node, {}, $1.node(), $3.node()); }
  | matrix_express '>' scalar_express  /* 495 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Greater_Node, {}, $1.node(), $3.node()); }
  | matrix_express EQ scalar_express  /* 496 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Equal_Node, {}, $1.node(), $3.node()); }
  | matrix_express NOTEQ scalar_express  /* 497 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Not_Equal_Node, {}, $1.node(), $3.node()); }
  | matrix_express GE scalar_express  /* 498 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Greater_Equal_Node, {}, $1.node(), $3.node()); }
  | matrix_express LE scalar_express  /* 499 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Less_Equal_Node, {}, $1.node(), $3.node()); }
  | scalar_express '<' matrix_express  /* 500 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Less_Node, NodeSlot::Integer(1), $3.node(), $1.node()); }
  | scalar_express '>' matrix_express  /* 501 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Greater_Node, NodeSlot::Integer(1), $3.node(), $1.node()); }
  | scalar_express EQ matrix_express  /* 502 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Equal_Node, NodeSlot::Integer(1), $3.node(), $1.node()); }
  | scalar_express NOTEQ matrix_express  /* 503 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Not_Equal_Node, NodeSlot::Integer(1), $3.node(), $1.node()); }
  | scalar_express GE matrix_express  /* 504 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Greater_Equal_Node, NodeSlot::Integer(1), $3.node(), $1.node()); }
  | scalar_express LE matrix_express  /* 505 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Less_Equal_Node, NodeSlot::Integer(1), $3.node(), $1.node()); }
  | VAL '(' matrix_derivative_express ')'  /* 506 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Derivative_Value_Node, {}, $3.node()); }
  | ELAST '(' matrix_express ',' MATRIX_SYMBOL_NAME ')'  /* 507 */
      { $$.pointer = BuildElasticity(@1, @6, $3.node(), $5.variable(), 1, @5, {}); }
  | ELAST '(' matrix_express ',' SCALAR_SYMBOL_NAME ')'  /* 508 */
      { $$.pointer = BuildElasticity(@1, @6, $3.node(), $5.variable(), 0, @5, {}); }
  | ELAST '(' matrix_express ',' MATRIX_SYMBOL_NAME '|' scalar_express ')'  /* 509 */
      { $$.pointer = BuildElasticity(@1, @8, $3.node(), $5.variable(), 1, @5, $7.node()); }
  | ELAST '(' matrix_express ',' SCALAR_SYMBOL_NAME '|' scalar_express ')'  /* 510 */
      { $$.pointer = BuildElasticity(@1, @8, $3.node(), $5.variable(), 0, @5, $7.node()); }
  | ZEROIFLAG '(' ')'  /* 511 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Zero_If_Lag_Node); }
  | DERIV '(' MATRIX_NAME ON MATRIX_NAME ')'  /* 512 */
      { CVariable* v = DerivativeVariable($3.variable(), $5.variable(), -1, tok::MATRIX_NAME);
        $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Derivative_Name_Node, {}, v); }
  | DERIV '[' INTEGER ']' '(' MATRIX_NAME ON MATRIX_NAME ')'  /* 513 */
      { CVariable* v = DerivativeVariable($6.variable(), $8.variable(), $3.number, tok::MATRIX_NAME);
        $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Derivative_Name_Node, {}, v); }
  | matrix_express '(' scalar_express TO scalar_express ')'  /* 514 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Lag_Range_Node, $5.node(), $1.node(), $3.node()); }
  | matrix_express '(' WEIGHT '=' matrix_express ')'  /* 515 */
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Weighted_Matrix_Node, {}, $1.node(), $5.node()); }
  ;
ALL_TABLE_NAME
  : C2DTABLE_NAME  /* 516 */
  | ARRAY_C2DTABLE_NAME  /* 517 */
  | C3DTABLE_NAME  /* 518 */
  | ARRAY_C3DTABLE_NAME  /* 519 */
  | C4DTABLE_NAME  /* 520 */
  | ARRAY_C4DTABLE_NAME  /* 521 */
  ;
string_array_express
  : STRING_ARRAY_NAME  /* 522 */
      { $$.pointer = MakeNode(@$, StringArray_Type, String_Array_Name_Node, {}, $1.variable()); }
  | '{' string_list_express '}'  /* 523 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, StringArray_Type, String_Array_Literal_Node, {}, $2.node()); }
  | COLITEMNAME OF MATRIX_SYMBOL_NAME  /* 524 */
      { $$.pointer = MakeNode(@$, StringArray_Type, Item_Names_Of_Matrix_Node, {}, $3.variable(), NodeSlot::Integer(0)); }
  | ROWITEMNAME OF MATRIX_SYMBOL_NAME  /* 525 */
      { $$.pointer = MakeNode(@$, StringArray_Type, Item_Names_Of_Matrix_Node, {}, $3.variable(), NodeSlot::Integer(1)); }
  | ITEMNAME '[' scalar_express ']' OF MATRIX_SYMBOL_NAME  /* 526 */
      { $$.pointer = MakeNode(@$, StringArray_Type, Item_Names_Of_Axis_Node, {}, $6.variable(), $3.node()); }
  | ITEMNAME '[' scalar_express ']' OF ALL_TABLE_NAME  /* 527 */
      { $$.pointer = MakeNode(@$, StringArray_Type, Item_Names_Of_Table_Node, {}, $6.variable(), $3.node()); }
  ;
string_list_express
  : string_express  /* 528 */
      { $$.pointer = MakeNode(@$, StringArray_Type, String_List_Node, {}, $1.node()); }
  | string_list_express ',' string_express  /* 529 */
      { $$.pointer = MakeNode(@$, StringArray_Type, String_List_More_Node, {}, $1.node(), $3.node()); }
  ;
time_express
  : '[' TIME_NAME ']'  /* 530 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, Time_Type, Time_Name_Node, {}, $2.variable()); }
  | '[' scalar_express '#' scalar_express ']'  /* 531 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, Time_Type, Time_Point_Node, {}, $2.node(), $4.node()); }
  | '[' scalar_express ']'  /* 532 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, Time_Type, Time_Point_Node, {}, $2.node()); }
  ;
table_data_express
  : '{' scalar_list_express '}'  /* 533 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, Series_Type, Table_Data_Literal_Node, {}, $2.node()); }
  | TABLE_DATA_NAME  /* 534 */
      { $$.pointer = MakeNode(@$, Series_Type, Table_Data_Name_Node, {}, $1.variable()); }
  ;
scalar_list_express
  : scalar_express  /* 535 */
      { $$.pointer = MakeNode(@$, Series_Type, Scalar_List_Node, {}, $1.node()); }
  | scalar_list_express ',' scalar_express  /* 536 */
      { $$.pointer = MakeNode(@$, Series_Type, Scalar_List_More_Node, {}, $1.node(), $3.node()); }
  ;
time_period_express
  : TIME_PERIOD_NAME  /* 537 */
      { $$.pointer = MakeNode(@$, Time_Type, Time_Period_Name_Node, {}, $1.variable()); }
  | '[' scalar_express TO scalar_express '#' scalar_express ']'  /* 538 */
      { ProgramNode* a = MakeNode(@$, Time_Type, Time_Point_Node, {}, $2.node(), $6.node());
        ProgramNode* b = MakeNode(@$, Time_Type, Time_Point_Node, {}, $4.node(), $6.node());
        $$ = ParseValue{}; $$.pointer = MakeNode(@$, Time_Type, Time_Period_Node, {}, a, b); }
  | '[' scalar_express TO scalar_express ']'  /* 539 */
      { ProgramNode* a = MakeNode(@$, Time_Type, Time_Point_Node, {}, $2.node());
        ProgramNode* b = MakeNode(@$, Time_Type, Time_Point_Node, {}, $4.node());
        $$ = ParseValue{}; $$.pointer = MakeNode(@$, Time_Type, Time_Period_Node, {}, a, b); }
  | time_express TO time_express  /* 540 */
      { $$.pointer = MakeNode(@$, Time_Type, Time_Period_Node, {}, $1.node(), $3.node()); }
  ;
cell_express
  : '[' scalar_express ',' scalar_express ']'  /* 541 */
      { $$ = ParseValue{}; $$.pointer = MakeNode(@$, General_Type, Cell_Node, {}, $2.node(), $4.node()); }
  ;
range_express
  : '[' scalar_express ',' scalar_express ',' scalar_express ',' scalar_express ']'  /* 542 */
      { ProgramNode* a = MakeNode(@$, General_Type, Cell_Node, {}, $2.node(), $4.node());
        ProgramNode* b = MakeNode(@$, General_Type, Cell_Node, {}, $6.node(), $8.node());
        $$ = ParseValue{}; $$.pointer = MakeNode(@$, General_Type, Range_Node, {}, a, b); }
  ;
OPERATOR_NAME
  : '+'  /* 543 */
      { $$ = ParseValue{}; $$.code = 0; }
  | '-'  /* 544 */
      { $$ = ParseValue{}; $$.code = 1; }
  | '*'  /* 545 */
      { $$ = ParseValue{}; $$.code = 2; }
  | '/'  /* 546 */
      { $$ = ParseValue{}; $$.code = 3; }
  ;
ASSIGN
  : '='  /* 547 */
      { $$ = ParseValue{}; $$.code = 4; }
  | '+' '='  /* 548 */
      { $$ = ParseValue{}; $$.code = 0; }
  | '-' '='  /* 549 */
      { $$ = ParseValue{}; $$.code = 1; }
  | '*' '='  /* 550 */
      { $$ = ParseValue{}; $$.code = 2; }
  | '/' '='  /* 551 */
      { $$ = ParseValue{}; $$.code = 3; }
  ;
table_express
  : ALL_TABLE_NAME  /* 552 */
      { $$.pointer = MakeNode(@$, TableExpr_Type, Table_Name_Node, {}, $1.variable());
        SetValueKind($$.node(), TableKindOf($1.variable())); }
  | table_express '[' SET_NAME ']'  /* 553 */
      { $$.pointer = TableChild(@$, $1.node(), Table_Child_By_Set_Node, $3.variable()); }
  | table_express '[' BLANK_NAME ']'  /* 554 */
      { $$.pointer = TableChild(@$, $1.node(), Table_Child_By_Name_Node, $3.variable()); }
  | table_express '[' string_express ']'  /* 555 */
      { $$.pointer = TableChild(@$, $1.node(), Table_Child_By_Text_Node, $3.node()); }
  | table_express '[' scalar_express ']'  /* 556 */
      { $$.pointer = TableChild(@$, $1.node(), Table_Child_By_Index_Node, $3.node()); }
  | table_express '<' scalar_express '>'  /* 557 */
      { $$.pointer = TableChild(@$, $1.node(), Table_Sheet_Node, $3.node()); }
  | '+' table_express  /* 558 */
      { $$.pointer = $2.pointer; }
  | '(' table_express ')'  /* 559 */
      { $$.pointer = $2.pointer; }
  | table_express '+' table_express  /* 560 */
      { $$.pointer = TableWithTable(@$, Table_Op_Table_Node, 0, $1.node(), $3.node()); }
  | table_express '-' table_express  /* 561 */
      { $$.pointer = TableWithTable(@$, Table_Op_Table_Node, 1, $1.node(), $3.node()); }
  | table_express '*' table_express  /* 562 */
      { $$.pointer = TableWithTable(@$, Table_Op_Table_Node, 2, $1.node(), $3.node()); }
  | table_express '/' table_express  /* 563 */
      { $$.pointer = TableWithTable(@$, Table_Op_Table_Node, 3, $1.node(), $3.node()); }
  | table_express '+' matrix_express  /* 564 */
      { $$.pointer = TableOperation(@$, Table_Op_Matrix_Node, 0, $1.node(), $3.node(), $1.node()); }
  | table_express '-' matrix_express  /* 565 */
      { $$.pointer = TableOperation(@$, Table_Op_Matrix_Node, 1, $1.node(), $3.node(), $1.node()); }
  | table_express '*' matrix_express  /* 566 */
      { $$.pointer = TableOperation(@$, Table_Op_Matrix_Node, 2, $1.node(), $3.node(), $1.node()); }
  | table_express '/' matrix_express  /* 567 */
      { $$.pointer = TableOperation(@$, Table_Op_Matrix_Node, 3, $1.node(), $3.node(), $1.node()); }
  | matrix_express '+' table_express  /* 568 */
      { $$.pointer = TableOperation(@$, Matrix_Op_Table_Node, 0, $1.node(), $3.node(), $3.node()); }
  | matrix_express '-' table_express  /* 569 */
      { $$.pointer = TableOperation(@$, Matrix_Op_Table_Node, 1, $1.node(), $3.node(), $3.node()); }
  | matrix_express '*' table_express  /* 570 */
      { $$.pointer = TableOperation(@$, Matrix_Op_Table_Node, 2, $1.node(), $3.node(), $3.node()); }
  | matrix_express '/' table_express  /* 571 */
      { $$.pointer = TableOperation(@$, Matrix_Op_Table_Node, 3, $1.node(), $3.node(), $3.node()); }
  | table_express '+' scalar_express  /* 572 */
      { $$.pointer = TableOperation(@$, Table_Op_Scalar_Node, 0, $1.node(), $3.node(), $1.node()); }
  | table_express '-' scalar_express  /* 573 */
      { $$.pointer = TableOperation(@$, Table_Op_Scalar_Node, 1, $1.node(), $3.node(), $1.node()); }
  | table_express '*' scalar_express  /* 574 */
      { $$.pointer = TableOperation(@$, Table_Op_Scalar_Node, 2, $1.node(), $3.node(), $1.node()); }
  | table_express '/' scalar_express  /* 575 */
      { $$.pointer = TableOperation(@$, Table_Op_Scalar_Node, 3, $1.node(), $3.node(), $1.node()); }
  | scalar_express '+' table_express  /* 576 */
      { $$.pointer = TableOperation(@$, Scalar_Op_Table_Node, 0, $1.node(), $3.node(), $3.node()); }
  | scalar_express '-' table_express  /* 577 */
      { $$.pointer = TableOperation(@$, Scalar_Op_Table_Node, 1, $1.node(), $3.node(), $3.node()); }
  | '-' table_express  /* 578 */
      { $$ = ParseValue{}; $$.pointer = TableOperation(@$, Scalar_Op_Table_Node, 1, nullptr, $2.node(), $2.node()); }
  | scalar_express '*' table_express  /* 579 */
      { $$.pointer = TableOperation(@$, Scalar_Op_Table_Node, 2, $1.node(), $3.node(), $3.node()); }
  | scalar_express '/' table_express  /* 580 */
      { $$.pointer = TableOperation(@$, Scalar_Op_Table_Node, 3, $1.node(), $3.node(), $3.node()); }
  | table_express ',' table_express  /* 581 */
      { $$.pointer = TableWithTable(@$, Table_Append_Columns_Node, -1, $1.node(), $3.node()); }
  | table_express ':' table_express  /* 582 */
      { $$.pointer = TableWithTable(@$, Table_Append_Rows_Node, -1, $1.node(), $3.node()); }
  | GROUPCOL '(' table_express ',' GROUP_NAME ')'  /* 583 */
      { $$.pointer = TableOperation(@$, Table_Group_Node, 0, $3.node(), $5.variable(), $3.node()); }
  | GROUPROW '(' table_express ',' GROUP_NAME ')'  /* 584 */
      { $$.pointer = TableOperation(@$, Table_Group_Node, 1, $3.node(), $5.variable(), $3.node()); }
  ;
table_assign_statement
  : LET ALL_TABLE_NAME ASSIGN table_express  /* 585 */
      { if (!$4.node() || TableKindOf($2.variable()) != $4.node()->valueKind) { yyerror("Not compatible table assignment"); $$.pointer = nullptr; }
        else $$.pointer = MakeNode(@$, TableStatement_Type, Table_Assign_Node, NodeSlot::Integer($3.code), $2.variable(), $4.node()); }
  | LET ALL_TABLE_NAME ASSIGN scalar_express  /* 586 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Table_Assign_Scalar_Node, NodeSlot::Integer($3.code), $2.variable(), $4.node()); }
  | LET ALL_TABLE_NAME cell_express ASSIGN scalar_express  /* 587 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Table_Cell_Assign_Node, NodeSlot::Integer($4.code), $2.variable(), $5.node(), $3.node()); }
  | LET ALL_TABLE_NAME cell_express ASSIGN ALL_TABLE_NAME cell_express  /* 588 */
      { if (!SameName($2.variable(), $5.variable())) { yyerror("Can not assign values between different tables."); $$.pointer = nullptr; }
        else $$.pointer = MakeNode(@$, TableStatement_Type, Table_Cell_Copy_Node, NodeSlot::Integer($4.code), $2.variable(), $6.node(), $3.node()); }
  | LET ALL_TABLE_NAME cell_express ASSIGN scalar_express '*' ALL_TABLE_NAME cell_express  /* 589 */
      { if (!SameName($2.variable(), $7.variable())) { yyerror("Can not assign values between different tables."); $$.pointer = nullptr; }
        else $$.pointer = MakeNode(@$, TableStatement_Type, Table_Cell_Copy_Node, NodeSlot::Integer($4.code), $2.variable(), $8.node(), $3.node(), $5.node()); }
  | LET ALL_TABLE_NAME range_express ASSIGN scalar_express  /* 590 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Table_Range_Assign_Node, NodeSlot::Integer($4.code), $2.variable(), $5.node(), $3.node()); }
  | LET ALL_TABLE_NAME GROUPROW scalar_express ASSIGN scalar_express  /* 591 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Table_Row_Group_Assign_Node, NodeSlot::Integer($5.code), $2.variable(), $6.node(), $4.node()); }
  | LET ALL_TABLE_NAME GROUPCOL scalar_express ASSIGN scalar_express  /* 592 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Table_Col_Group_Assign_Node, NodeSlot::Integer($5.code), $2.variable(), $6.node(), $4.node()); }
  | LET ALL_TABLE_NAME GROUPROW scalar_express ASSIGN GROUPROW scalar_express  /* 593 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Table_Row_Group_Copy_Node, NodeSlot::Integer($5.code), $2.variable(), $7.node(), $4.node()); }
  | LET ALL_TABLE_NAME GROUPCOL scalar_express ASSIGN GROUPCOL scalar_express  /* 594 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Table_Col_Group_Copy_Node, NodeSlot::Integer($5.code), $2.variable(), $7.node(), $4.node()); }
  | LET ALL_TABLE_NAME GROUPROW scalar_express ASSIGN scalar_express '*' GROUPROW scalar_express  /* 595 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Table_Row_Group_Copy_Node, NodeSlot::Integer($5.code), $2.variable(), $9.node(), $4.node(), $6.node()); }
  | LET ALL_TABLE_NAME GROUPCOL scalar_express ASSIGN scalar_express '*' GROUPCOL scalar_express  /* 596 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Table_Col_Group_Copy_Node, NodeSlot::Integer($5.code), $2.variable(), $9.node(), $4.node(), $6.node()); }
  | LET AXISNAME OF ALL_TABLE_NAME '=' string_array_express  /* 597 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Axis_Names_Assign_Node, {}, $4.variable(), $6.node()); }
  | LET AXISNAME '[' scalar_express ']' OF ALL_TABLE_NAME '=' string_express  /* 598 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Axis_Name_Assign_Node, $4.node(), $7.variable(), $9.node()); }
  | LET ITEMNAME '[' scalar_express ']' OF ALL_TABLE_NAME '=' string_array_express  /* 599 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Item_Names_Assign_Node, $4.node(), $7.variable(), $9.node()); }
  | LET ITEMNAME '[' scalar_express ']' '[' scalar_express ']' OF ALL_TABLE_NAME '=' string_express  /* 600 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Item_Name_Assign_At_Node, $4.node(), $10.variable(), $12.node(), $7.node()); }
  | LET COLITEMNAME OF matrix_express '=' string_array_express  /* 601 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Matrix_Item_Names_Assign_Node, {}, $4.node(), $6.node()); }
  | LET ROWITEMNAME OF matrix_express '=' string_array_express  /* 602 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Matrix_Item_Names_Assign_Node, NodeSlot::Integer(1), $4.node(), $6.node()); }
  | LET ALL_TABLE_NAME TABLE_RESTRUCTURE_NUMBER AXIS_NUMBER scalar_express STEP scalar_express  /* 603 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Table_Restructure_Node, $7.node(), $2.variable(), $5.node(),
                              NodeSlot::Integer(10 * $4.code + $3.code)); }
  | LET ALL_TABLE_NAME TABLE_RESTRUCTURE_NUMBER AXIS_NUMBER scalar_express  /* 604 */
      { $$.pointer = MakeNode(@$, TableStatement_Type, Table_Restructure_Node, {}, $2.variable(), $5.node(),
                              NodeSlot::Integer(10 * $4.code + $3.code)); }
  ;
ALL_3D_NAME
  : C3DTABLE_NAME  /* 605 */
  | ARRAY_C3DTABLE_NAME  /* 606 */
  ;
ALL_4D_NAME
  : C4DTABLE_NAME  /* 607 */
  | ARRAY_C4DTABLE_NAME  /* 608 */
  ;
make_c3dtable_statement
  : MAKE ALL_3D_NAME '=' matrix_express  /* 609 */
      { MarkAssigned($2.variable());
        $$.pointer = MakeNode(@$, TableStatement_Type, Make_3D_Table_Node, {}, $2.variable(), $4.node(), NodeSlot::Integer(1)); }
  | MAKE ALL_3D_NAME '+' '=' matrix_express  /* 610 */
      { MarkAssigned($2.variable());
        $$.pointer = MakeNode(@$, TableStatement_Type, Make_3D_Table_Node, {}, $2.variable(), $5.node(), NodeSlot::Integer(0)); }
  | make_c3dtable_statement AND matrix_express  /* 611 */
      { $$.pointer = MakeNode(@$, Statement_Type, Make_3D_Table_Part_Node, {}, $1.node(), $3.node()); }
  | MAKE ALL_3D_NAME '=' matrix_express '(' ITEMNAME '=' string_express ')'  /* 612 */
      { MarkAssigned($2.variable());
        $$.pointer = MakeNode(@$, TableStatement_Type, Make_3D_Table_Node, $8.node(), $2.variable(), $4.node(), NodeSlot::Integer(1)); }
  | MAKE ALL_3D_NAME '+' '=' matrix_express '(' ITEMNAME '=' string_express ')'  /* 613 */
      { MarkAssigned($2.variable());
        $$.pointer = MakeNode(@$, TableStatement_Type, Make_3D_Table_Node, $9.node(), $2.variable(), $5.node(), NodeSlot::Integer(0)); }
  | make_c3dtable_statement AND matrix_express '(' ITEMNAME '=' string_express ')'  /* 614 */
      { $$.pointer = MakeNode(@$, Statement_Type, Make_3D_Table_Part_Node, $7.node(), $1.node(), $3.node()); }
  ;
POSSIBLE_4D_MEMBER
  : C3DTABLE_NAME  /* 615 */
  | ARRAY_C3DTABLE_NAME  /* 616 */
  ;
make_c4dtable_statement
  : MAKE ALL_4D_NAME '=' POSSIBLE_4D_MEMBER  /* 617 */
      { MarkAssigned($2.variable());
        $$.pointer = MakeNode(@$, TableStatement_Type, Make_4D_Table_Node, {}, $2.variable(), $4.variable(), NodeSlot::Integer(1)); }
  | MAKE ALL_4D_NAME '+' '=' POSSIBLE_4D_MEMBER  /* 618 */
      { MarkAssigned($2.variable());
        $$.pointer = MakeNode(@$, TableStatement_Type, Make_4D_Table_Node, {}, $2.variable(), $5.variable(), NodeSlot::Integer(0)); }
  | make_c4dtable_statement AND POSSIBLE_4D_MEMBER  /* 619 */
      { $$.pointer = MakeNode(@$, Statement_Type, Make_4D_Table_Part_Node, {}, $1.node(), $3.variable()); }
  | MAKE ALL_4D_NAME '=' POSSIBLE_4D_MEMBER '(' ITEMNAME '=' string_express ')'  /* 620 */
      { MarkAssigned($2.variable());
        $$.pointer = MakeNode(@$, TableStatement_Type, Make_4D_Table_Node, $8.node(), $2.variable(), $4.variable(), NodeSlot::Integer(1)); }
  | MAKE ALL_4D_NAME '+' '=' POSSIBLE_4D_MEMBER '(' ITEMNAME '=' string_express ')'  /* 621 */
      { MarkAssigned($2.variable());
        $$.pointer = MakeNode(@$, TableStatement_Type, Make_4D_Table_Node, $9.node(), $2.variable(), $5.variable(), NodeSlot::Integer(0)); }
  | make_c4dtable_statement AND POSSIBLE_4D_MEMBER '(' ITEMNAME '=' string_express ')'  /* 622 */
      { $$.pointer = MakeNode(@$, Statement_Type, Make_4D_Table_Part_Node, $7.node(), $1.node(), $3.variable()); }
  ;

// The variables of SAVEDATA: matrix expressions (which collect their names)
// and scalar names, separated by ','. An item ends before a ',' (its rule
// takes the precedence of '<', above ','), so a list of matrix names reads
// as items rather than as rows joined by ','.
save_data_list
  : save_data_item
  | save_data_list ',' save_data_item
      { $$.pointer = MakeNode(@$, MatrixExpr_Type, Matrix_Join_Rows_Node, {}, $1.node(), $3.node()); }
  ;
save_data_item
  : matrix_express %prec '<'  /* binds tighter than ',': the item ends before a ',' */
  | SCALAR_NAME
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Scalar_Name_Node, {}, $1.variable()); }
  | PARAM_SCALAR_NAME
      { $$.pointer = MakeNode(@$, ScalarExpr_Type, Param_Scalar_Name_Node, {}, $1.variable(), {}, {}, $1.variable()); }
  ;

%%

// Syntax errors: "parse error", and the expected terminals when fewer than
// five fit. Token names can hold '%', so the text is never a format.
static int yyreport_syntax_error(const yypcontext_t* context, CLanguageScanner&) {
  try {
    std::string message = "parse error";
    yysymbol_kind_t expected[4];
    int count = yypcontext_expected_tokens(context, expected, 4);
    for (int i = 0; i < count; ++i) {
      message += i == 0 ? ", expecting `" : " or `";
      message += yysymbol_name(expected[i]);
      message += "'";
    }
    yyerror("%s", message.c_str());
  } catch (const std::bad_alloc&) {
    yyerror("parse error; also virtual memory exceeded");
  }
  return 0;
}

#undef yyparse
int yyparse(CLanguageScanner& scanner) {
  ParserStackGuard guard;
  return ParseUnguarded(scanner);
}

int yyparse(CLanguageScanner* scanner) { return scanner ? yyparse(*scanner) : 1; }

GrammarTableSizes GetGrammarTableSizes() {
  return {YYNSTATES, YYNRULES, YYNTOKENS, YYNNTS, YYMAXUTOK};
}

const char* GrammarTokenName(int tokenCode) {
  if (tokenCode < 0 || tokenCode > YYMAXUTOK) return nullptr;
  return yysymbol_name(YYTRANSLATE(tokenCode));
}
