# Token rules of the query expression language, in rule order.
# The scanner takes the longest match; of two matches of equal length the
# earlier rule wins. One rule per line: NAME pattern. Patterns use
# character classes [..] (ranges, ^ negation, \xHH, \n, \t, \\, \]), ".",
# "literal" strings, grouping ( ), alternation |, and * + ?.
# The actions belong to TExprLexer (ExprLexer.cpp), selected by rule name.
%name ExprLex

Word        [A-Za-z_\x80-\xff][A-Za-z0-9_\x80-\xff]*
BracketName "[" [A-Za-z_\x80-\xff] [^\[\]]* "]"
Decimal     [0-9]+ "." [0-9]* | [+\-] [0-9]+ "." [0-9]+ | "." [0-9]+ | "." [0-9]+ [Ee] [+\-] [0-9]+
Unsigned    [0-9]+
Signed      [+\-] [0-9]+
Hex         "$" [0-9A-Fa-f]+
SQuoted     "'" [^']* "'"
DQuoted     "\"" [^"]* "\""
Date        "#" [^#]* "#"
Comma       ","
LParen      "("
RParen      ")"
LBracket    "["
RBracket    "]"
Greater     ">"
Less        "<"
Equal       "="
NotEqual    "<>"
GreaterEq   ">="
LessEq      "<="
Semicolon   ";"
Dot         "."
Star        "*"
Plus        "+"
Minus       "-"
Caret       "^"
Slash       "/"
Comment     "/*" [^*]* "*/"
Blank       " "
Newline     "\n"
Tab         "\t"
Illegal     [\x01-\xff]
