# Grammar of the query expression language (LALR(1), yacc-style precedence).
# Productions are numbered from 1 in the order written; "{name}" after a
# production names its rule constant in the generated header.
%name ExprYacc

%token IDENTIFIER 257 UNSIGNED 258 SIGNED 259 DECIMAL 260 QUOTED 261
%token ',' 262 '(' 263 ')' 264 '[' 265 ']' 266 '.' 267 ';' 268
%token COMMENT 269 BLANK 270 TAB 271 NEWLINE 272
%token OR 273 XOR 274 AND 275 '=' 276 '<>' 277 '>' 278 '<' 279 '>=' 280 '<=' 281
%token BETWEEN 282 IN 283 LIKE 284 '+' 285 '-' 286 '/' 287 DIV 288 '*' 289
%token MOD 290 SHL 291 SHR 292 UMINUS 293 '^' 294 NOT 295 ILLEGAL 296
%token TRUE 297 FALSE 298 STRING 299 FLOAT 300 INTEGER 301 BOOLEAN 302
%token CASE 303 WHEN 304 THEN 305 ELSE 306 END 307 IF 308 CAST 309 AS 310
%token ESCAPE 311 WITHIN 312 ENTIRELY 313 CONTAINS 314 ENTIRE 315
%token INTERSECTS 316 EXTENT 317 OVERLAPS 318 SHARE 319 COMMON 320 POINT 321
%token LINE 322 CROSS 323 EDGE 324 TOUCHED 325 CENTROID 326 IDENTICAL 327
%token VECTOR 328 ALL 329 RECORDS 330 ENT 331 SCOPE 332 POLYLINE 333
%token POLYGON 334 BUFFER 335 WIDTH 336 ORDER 337 BY 338 DESC 339 DESCENDING 340

%left OR XOR AND
%left '=' '<>' '<' '>' '<=' '>=' BETWEEN IN LIKE
%left '+' '-'
%left '*' '/' DIV MOD SHL SHR
%nonassoc UMINUS
%right '^'
%left NOT

%start query
%%
query : expression order_clause {Query} ;

expression : constant {ExprConstant}
  | shape {ExprShape}
  | ENT {ExprEnt}
  | entity_ref {ExprEntityRef}
  | name_ref call_args {ExprName}
  | CAST '(' expression AS STRING ')' {CastString}
  | FLOAT call_args {FuncFloat}
  | CAST '(' expression AS FLOAT ')' {CastFloat}
  | INTEGER call_args {FuncInteger}
  | CAST '(' expression AS INTEGER ')' {CastInteger}
  | BOOLEAN call_args {FuncBoolean}
  | CAST '(' expression AS BOOLEAN ')' {CastBoolean}
  | IF call_args {FuncIf}
  | case_expr {ExprCase}
  | expression BETWEEN constant AND constant {Between}
  | expression NOT BETWEEN constant AND constant {NotBetween}
  | expression IN call_args {In}
  | expression NOT IN call_args {NotIn}
  | expression LIKE constant escape_clause {Like}
  | expression NOT LIKE constant escape_clause {NotLike}
  | '-' expression %prec UMINUS {Negate}
  | '+' expression %prec UMINUS {UnaryPlus}
  | NOT expression {Not}
  | expression '+' expression {Plus}
  | expression '-' expression {Minus}
  | expression '*' expression {Mult}
  | expression '/' expression {Divide}
  | expression DIV expression {Div}
  | expression '^' expression {Exp}
  | expression MOD expression {Mod}
  | expression SHL expression {Shl}
  | expression SHR expression {Shr}
  | expression '>=' expression {GTE}
  | expression '<=' expression {LTE}
  | expression '>' expression {GT}
  | expression '<' expression {LT}
  | expression '=' expression {Eq}
  | expression '<>' expression {NEQ}
  | expression AND expression {And}
  | expression OR expression {Or}
  | expression XOR expression {Xor}
  | '(' expression ')' {Paren}
  | spatial_query {ExprSpatial}
  ;

call_args : /* empty */ {ArgsNone}
  | open_paren ')' {ArgsEmpty}
  | open_paren arg_list ')' {ArgsList}
  ;

open_paren : '(' {OpenParen} ;

arg_list : expression {ArgFirst}
  | arg_list ',' expression {ArgNext}
  ;

case_expr : CASE when_list else_clause END {Case} ;

when_list : when_clause {WhenFirst}
  | when_list when_clause {WhenNext}
  ;

when_clause : WHEN expression THEN expression {WhenClause} ;

else_clause : /* empty */ {ElseNone}
  | ELSE expression {ElseValue}
  ;

name_ref : IDENTIFIER {NameRef}
  | IDENTIFIER '.' IDENTIFIER {LayerNameRef}
  ;

constant : UNSIGNED {ConstUnsigned}
  | SIGNED {ConstSigned}
  | DECIMAL {ConstDecimal}
  | QUOTED {ConstQuoted}
  | TRUE {ConstTrue}
  | FALSE {ConstFalse}
  ;

escape_clause : /* empty */ {EscapeNone}
  | ESCAPE QUOTED {EscapeQuoted}
  ;

relation : WITHIN {RelWithin}
  | ENTIRELY WITHIN {RelEntirelyWithin}
  | CONTAINS {RelContains}
  | CONTAINS ENTIRE {RelContainsEntire}
  | INTERSECTS {RelIntersects}
  | ENTIRELY WITHIN NOT EDGE TOUCHED {RelEntirelyWithinNotEdgeTouched}
  | CONTAINS ENTIRE NOT EDGE TOUCHED {RelContainsEntireNotEdgeTouched}
  | EXTENT OVERLAPS {RelExtentOverlaps}
  | SHARE COMMON POINT {RelShareCommonPoint}
  | SHARE COMMON LINE {RelShareCommonLine}
  | LINE CROSS {RelLineCross}
  | COMMON POINT OR LINE CROSS {RelCommonPointOrLineCross}
  | EDGE TOUCHED {RelEdgeTouched}
  | EDGE TOUCHED OR INTERSECTS {RelEdgeTouchedOrIntersects}
  | POINT IN POLYGON {RelPointInPolygon}
  | CENTROID IN POLYGON {RelCentroidInPolygon}
  | IDENTICAL {RelIdentical}
  ;

shape : shape_kind '(' '[' part_list ']' ')' width_clause {Shape} ;

shape_kind : VECTOR {KindVector}
  | POLYLINE {KindPolyline}
  | POLYGON {KindPolygon}
  | BUFFER {KindBuffer}
  ;

width_clause : /* empty */ {WidthNone}
  | WIDTH number {WidthValue}
  ;

part_list : point_list {PartFirst}
  | part_list part_separator point_list {PartNext}
  ;

part_separator : ';' {PartSeparator} ;

point_list : point {PointFirst}
  | point_list ',' point {PointNext}
  ;

point : '(' number ',' number ')' {Point} ;

number : UNSIGNED {NumUnsigned}
  | SIGNED {NumSigned}
  | DECIMAL {NumDecimal}
  ;

record_list : UNSIGNED {RecordFirst}
  | record_list ',' UNSIGNED {RecordNext}
  ;

entity_ref : IDENTIFIER '.' ENT {EntityRef} ;

spatial_query : entity_ref relation shape {QueryVector}
  | entity_ref SCOPE '(' expression ')' {QueryScope}
  | entity_ref relation entity_ref {QueryLayer}
  | entity_ref relation entity_ref RECORDS '(' record_list ')' {QueryLayerRecords}
  | entity_ref relation entity_ref ALL RECORDS {QueryLayerAll}
  | entity_ref relation spatial_query {QueryLayerNested}
  ;

order_clause : /* empty */ {OrderNone}
  | ORDER BY order_list {OrderList}
  ;

order_list : order_item {OrderFirst}
  | order_list ',' order_item {OrderNext}
  ;

order_item : expression direction {OrderItem} ;

direction : /* empty */ {DirAsc}
  | DESC {DirDesc}
  | DESCENDING {DirDescending}
  ;
