# Grammar of the command-line script language (LALR(1)). Productions are
# numbered from 1 in the order written; "{name}" names the rule constant.
%name ScrYacc

%token IDENTIFIER 257 NUMBER 258 QUOTED 259 HEXADECIMAL 260
%token '=' 261 ATSIGN 262 '<' 263 ',' 264 '(' 265 ')' 266 ';' 267
%token COMMENT 268 BLANK 269 TAB 270 NEWLINE 271 '{' 272 '}' 273 ':' 274 ILLEGAL 275
%token TRUE 276 FALSE 277 PEN 278 BRUSH 279 FONT 280 VECTORFONT 281 SYMBOL 282
%token NONE 283 POINT 284 PLACE 285 PLINE 286 ARCS 287 AT 288 BEZIERS 289
%token POLYGON 290 LINE 291 RECTANGLE 292 ARC 293 ELLIPSE 294 TRUETYPETEXT 295
%token MTRUETYPETEXT 296 TRUETYPETEXTFX 297 FITTEDTEXT 298 JUSTIFTEXT 299
%token PICTUREREF 300 BANDSBITMAP 301 PERSISTBITMAP 302 CUSTPICT 303 TABLE 304
%token PREVIEW 305 SPLINE 306 SPLINETEXT 307 GROUP 308 DIMHORIZONTAL 309
%token DIMVERTICAL 310 DIMPARALLEL 311 INSERT 312 NEWLAYER 313 ACTIVELAYER 314
%token DATA 315 INFO 316 CHAR 317 FLOAT 318 INTEGER 319 DATETIME 320 LOGIC 321
%token MEMO 322 BINARY 323 COORDSYS 324 COLUMN 325 TITLE 326

%start script
%%
script : statement {ScriptFirst}
  | script statement {ScriptNext}
  ;

statement : point_input {StmtPoint}
  | relative_input {StmtRelative}
  | polar_input {StmtPolar}
  | vector_input {StmtVector}
  | number_input {StmtNumber}
  | text_input {StmtText}
  | style_statement {StmtStyle}
  | entity_statement {StmtEntity}
  | new_layer_statement {StmtNewLayer}
  | active_layer_statement {StmtActiveLayer}
  ;

point_input : NUMBER ',' NUMBER {PointInput} ;
relative_input : ATSIGN NUMBER ',' NUMBER {RelativeInput} ;
polar_input : ATSIGN NUMBER '<' NUMBER {PolarInput} ;
vector_input : part_list {VectorInput} ;
number_input : NUMBER {NumberInput} ;
text_input : QUOTED {TextInput} ;

pen_statement : PEN NUMBER ',' colour ',' NUMBER {Pen}
  | PEN NUMBER ',' colour ',' colour ',' flag {PenFlow}
  ;
brush_statement : BRUSH NUMBER ',' colour ',' colour {Brush}
  | BRUSH NUMBER ',' colour ',' colour ',' flag ',' NUMBER ',' NUMBER ',' NUMBER {BrushFill}
  ;
font_statement : FONT QUOTED ',' flag ',' flag ',' flag ',' flag ',' colour ',' NUMBER {Font} ;
vector_font_statement : VECTORFONT QUOTED {VectorFont} ;
symbol_statement : SYMBOL NUMBER ',' NUMBER ',' NUMBER {Symbol} ;

flag : TRUE {FlagTrue}
  | FALSE {FlagFalse}
  ;

point_list : point {PointFirst}
  | point_list ',' point {PointNext}
  ;
point : '(' NUMBER ',' NUMBER ')' {Point} ;
part_list : point_list {PartFirst}
  | part_list part_separator point_list {PartNext}
  ;
part_separator : ';' {PartSeparator} ;

item_list : field_item {ItemFirst}
  | item_list field_item {ItemNext}
  ;
field_item : IDENTIFIER ':' field_value {FieldValueItem} ;
field_value : QUOTED {ValueQuoted}
  | NUMBER {ValueNumber}
  | flag {ValueFlag}
  ;

entity_statement : entity {EntityStatement}
  | '{' entity DATA INFO item_list '}' {EntityWithData}
  ;
entity : simple_entity {EntitySimple}
  | group {EntityGroup}
  ;

simple_entity : none_entity {SimpleNone}
  | point_entity {SimplePoint}
  | place_entity {SimplePlace}
  | pline_entity {SimplePline}
  | polygon_entity {SimplePolygon}
  | line_entity {SimpleLine}
  | rectangle_entity {SimpleRectangle}
  | arc_entity {SimpleArc}
  | ellipse_entity {SimpleEllipse}
  | truetypetext_entity {SimpleTrueTypeText}
  | mtruetypetext_entity {SimpleMTrueTypeText}
  | truetypetextfx_entity {SimpleTrueTypeTextFX}
  | fittedtext_entity {SimpleFittedText}
  | justiftext_entity {SimpleJustifText}
  | pictureref_entity {SimplePictureRef}
  | bandsbitmap_entity {SimpleBandsBitmap}
  | persistbitmap_entity {SimplePersistBitmap}
  | custpict_entity {SimpleCustPict}
  | insert_entity {SimpleInsert}
  | spline_entity {SimpleSpline}
  | splinetext_entity {SimpleSplineText}
  | table_entity {SimpleTable}
  | preview_entity {SimplePreview}
  | dimhorizontal_entity {SimpleDimHorizontal}
  | dimvertical_entity {SimpleDimVertical}
  | dimparallel_entity {SimpleDimParallel}
  ;

none_entity : NONE {NoneEntity} ;
point_entity : POINT point {PointEntity} ;
insert_entity : INSERT point ',' QUOTED ',' NUMBER ',' NUMBER ',' NUMBER ',' QUOTED {InsertEntity} ;
place_entity : PLACE point ',' QUOTED {PlaceEntity} ;
arcs_clause : /* empty */ {ArcsNone}
  | ARCS AT arc_index_list {Arcs}
  ;
arc_index_list : NUMBER {ArcIndexFirst}
  | arc_index_list ',' NUMBER {ArcIndexNext}
  ;
beziers_clause : /* empty */ {BeziersNone}
  | BEZIERS AT bezier_list {Beziers}
  ;
bezier_list : bezier {BezierFirst}
  | bezier_list ',' bezier {BezierNext}
  ;
bezier : '(' NUMBER ',' point ',' point ',' NUMBER ')' {Bezier} ;
pline_entity : arcs_clause beziers_clause PLINE part_list {PlineEntity} ;
polygon_entity : arcs_clause beziers_clause POLYGON part_list {PolygonEntity} ;
line_entity : LINE point ',' point {LineEntity} ;
rectangle_entity : RECTANGLE point ',' point ',' NUMBER ',' NUMBER {RectangleEntity} ;
arc_entity : ARC point ',' NUMBER ',' NUMBER ',' NUMBER ',' flag ',' NUMBER {ArcCentreEntity}
  | ARC point ',' point ',' point ',' NUMBER {ArcThreePointEntity}
  ;
ellipse_entity : ELLIPSE point ',' point ',' NUMBER {EllipseEntity} ;
truetypetext_entity : TRUETYPETEXT point ',' QUOTED ',' NUMBER ',' NUMBER {TrueTypeTextEntity} ;
mtruetypetext_entity : MTRUETYPETEXT point ',' QUOTED ',' NUMBER ',' NUMBER ',' NUMBER ','
    NUMBER ',' NUMBER ',' NUMBER {MTrueTypeTextEntity} ;
truetypetextfx_entity : TRUETYPETEXTFX point ',' QUOTED ',' NUMBER ',' NUMBER ',' NUMBER ','
    point ',' colour ',' flag ',' NUMBER ',' NUMBER ',' flag {TrueTypeTextFXEntity} ;
fittedtext_entity : FITTEDTEXT point ',' QUOTED ',' NUMBER ',' NUMBER ',' NUMBER ',' colour
    {FittedTextEntity} ;
justiftext_entity : JUSTIFTEXT point ',' point ',' QUOTED ',' NUMBER ',' NUMBER ',' colour ','
    NUMBER ',' NUMBER {JustifTextEntity} ;
pictureref_entity : PICTUREREF point ',' point ',' QUOTED ',' NUMBER ',' NUMBER {PictureRefEntity} ;
bandsbitmap_entity : BANDSBITMAP point ',' point ',' QUOTED ',' NUMBER {BandsBitmapEntity} ;
persistbitmap_entity : PERSISTBITMAP point ',' point ',' QUOTED {PersistBitmapEntity} ;
custpict_entity : CUSTPICT point ',' point {CustPictEntity} ;
spline_entity : SPLINE point_list {SplineEntity} ;
splinetext_entity : SPLINETEXT flag ',' QUOTED ',' point_list {SplineTextEntity} ;
preview_entity : PREVIEW point ',' point ',' NUMBER ',' NUMBER ',' NUMBER ',' flag ',' NUMBER ','
    NUMBER ',' NUMBER ',' NUMBER {PreviewEntity} ;
dimhorizontal_entity : DIMHORIZONTAL point ',' point ',' NUMBER {DimHorizontalEntity} ;
dimvertical_entity : DIMVERTICAL point ',' point ',' NUMBER {DimVerticalEntity} ;
dimparallel_entity : DIMPARALLEL point ',' point ',' NUMBER {DimParallelEntity} ;

group : group_start group_body group_end {Group} ;
group_start : GROUP '{' {GroupStart} ;
group_end : '}' {GroupEnd} ;
group_body : group_item {GroupItemFirst}
  | group_body group_item {GroupItemNext}
  ;
group_item : style_statement {GroupStyle}
  | entity {GroupEntity}
  ;

style_statement : pen_statement {StylePen}
  | brush_statement {StyleBrush}
  | font_statement {StyleFont}
  | vector_font_statement {StyleVectorFont}
  | symbol_statement {StyleSymbol}
  ;

new_layer_statement : NEWLAYER QUOTED {NewLayer}
  | '{' NEWLAYER QUOTED DATA INFO field_list coordsys_clause '}' {NewLayerWithFields}
  ;
field_list : field_item {FieldFirst}
  | field_list field_item {FieldNext}
  ;
field_item : IDENTIFIER ':' field_type {FieldTypeItem} ;
field_type : CHAR '(' NUMBER ')' {TypeChar}
  | INTEGER '(' NUMBER ')' {TypeInteger}
  | DATETIME {TypeDateTime}
  | LOGIC {TypeLogic}
  | FLOAT '(' NUMBER ',' NUMBER ')' {TypeFloat}
  | MEMO {TypeMemo}
  | BINARY {TypeBinary}
  ;
coordsys_clause : /* empty */ {CoordSysNone}
  | COORDSYS INFO coordsys_list {CoordSys}
  ;
coordsys_list : coordsys_item {CoordSysFirst}
  | coordsys_list coordsys_item {CoordSysNext}
  ;
coordsys_item : IDENTIFIER '=' IDENTIFIER {CoordSysItem} ;

active_layer_statement : ACTIVELAYER QUOTED {ActiveLayer} ;

colour : HEXADECIMAL {ColourHex}
  | NUMBER {ColourNumber}
  ;

table_entity : table_head '{' column_section '}' {TableEntity} ;
table_head : TABLE point ',' point ',' NUMBER ',' NUMBER ',' flag ',' flag ',' flag ',' NUMBER ','
    colour ',' NUMBER ',' NUMBER ',' colour {TableHead} ;
column_section : /* empty */ {ColumnsNone}
  | column_list {Columns}
  ;
column_list : column {ColumnFirst}
  | column_list column {ColumnNext}
  ;
column : COLUMN '{' column_format column_title column_data '}' {Column} ;
column_format : font_statement NUMBER ',' flag ',' colour ',' NUMBER ',' NUMBER ',' NUMBER {ColumnFormat} ;
column_title : TITLE font_statement QUOTED ',' NUMBER ',' colour ',' flag ',' NUMBER {ColumnTitle} ;
column_data : DATA INFO text_list {ColumnData} ;
text_list : QUOTED {TextFirst}
  | text_list ',' QUOTED {TextNext}
  ;
