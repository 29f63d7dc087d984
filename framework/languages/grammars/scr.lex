# Token rules of the command-line script language, in rule order (see
# expr.lex for the notation). The actions belong to the script lexer.
%name ScrLex

Identifier  [A-Za-z][A-Za-z0-9_]*
Number      [0-9]+ | [0-9]+ "." [0-9]* | [+\-] [0-9]+ ("." [0-9]+)? | "." [0-9]+ | "." [0-9]+ [Ee] [+\-] [0-9]+
SQuoted     "'" [^']* "'"
DQuoted     "\"" [^"]* "\""
Hexadecimal "$" [A-Za-z0-9]+
Equal       "="
AtSign      "@"
Less        "<"
Comma       ","
LParen      "("
RParen      ")"
Semicolon   ";"
Comment     "/*" [^*]* "*/"
Blank       " "
Tab         "\t"
Newline     "\n"
LBrace      "{"
RBrace      "}"
Colon       ":"
Illegal     [\x01-\xff]
