/*
 * Turns script text into tokens for the script parser. Table-driven matching comes from
 * TCustomLexer, and Action maps each matched rule to a token code, looking identifiers up among
 * the reserved words and finishing quoted texts by hand. Lex wraps the base scanner to poll a
 * cancel callback, set through SetCancelCheck, only while skippable tokens come through, throttled
 * by a steady clock. A true answer from the callback ends the scan with an ELexFatal exception.
 */
#include "framework/languages/script/ScrLexer.h"

#include "framework/languages/ScrLexRules.h"

#include <cctype>
#include <unordered_map>

// The generated lexer tables come from ScrLexRules and drive the base scanner.
TVyScrLexer::TVyScrLexer() : TCustomLexer(kScrLexTables) {}

int TVyScrLexer::ReservedWord(const std::string &word)
{
    using namespace ScrToken;
    static const std::unordered_map<std::string, int> words = {{"TRUE", True},
                                                               {"FALSE", False},
                                                               {"PEN", Pen},
                                                               {"BRUSH", Brush},
                                                               {"FONT", Font},
                                                               {"VECTORFONT", VectorFont},
                                                               {"SYMBOL", Symbol},
                                                               {"NONE", None},
                                                               {"POINT", Point},
                                                               {"PLACE", Place},
                                                               {"PLINE", PLine},
                                                               {"ARCS", Arcs},
                                                               {"AT", At},
                                                               {"BEZIERS", Beziers},
                                                               {"POLYGON", Polygon},
                                                               {"LINE", Line},
                                                               {"RECTANGLE", Rectangle},
                                                               {"ARC", Arc},
                                                               {"ELLIPSE", Ellipse},
                                                               {"TRUETYPETEXT", TrueTypeText},
                                                               {"MTRUETYPETEXT", MTrueTypeText},
                                                               {"TRUETYPETEXTFX", TrueTypeTextFX},
                                                               {"FITTEDTEXT", FittedText},
                                                               {"JUSTIFTEXT", JustifText},
                                                               {"PICTUREREF", PictureRef},
                                                               {"BANDSBITMAP", BandsBitmap},
                                                               {"PERSISTBITMAP", PersistBitmap},
                                                               {"CUSTPICT", CustPict},
                                                               {"TABLE", Table},
                                                               {"PREVIEW", Preview},
                                                               {"SPLINE", Spline},
                                                               {"SPLINETEXT", SplineText},
                                                               {"GROUP", Group},
                                                               {"DIMHORIZONTAL", DimHorizontal},
                                                               {"DIMVERTICAL", DimVertical},
                                                               {"DIMPARALLEL", DimParallel},
                                                               {"INSERT", Insert},
                                                               {"NEWLAYER", NewLayer},
                                                               {"ACTIVELAYER", ActiveLayer},
                                                               {"DATA", Data},
                                                               {"INFO", Info},
                                                               {"CHAR", Char},
                                                               {"FLOAT", Float},
                                                               {"INTEGER", Integer},
                                                               {"DATETIME", DateTime},
                                                               {"LOGIC", Logic},
                                                               {"MEMO", Memo},
                                                               {"BINARY", Binary},
                                                               {"COORDSYS", CoordSys},
                                                               {"COLUMN", ScrToken::Column},
                                                               {"TITLE", Title}};
    // No reserved word is longer than 14 characters (TRUETYPETEXTFX has exactly 14), so a longer
    // word skips the copy and the lookup.
    if (word.size() > 14) return 0;
    std::string upper = word;
    // Each byte goes through unsigned char, so bytes above 127 never reach toupper as negative
    // values. For example, "Pline" becomes "PLINE" and yields PLine.
    for (auto &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto it = words.find(upper);
    return it == words.end() ? 0 : it->second;
}

int TVyScrLexer::Lex()
{
    const int code = TCustomLexer::Lex();
    // By the enum order, Comment..Newline covers Comment, Blank, Tab and Newline, so polling
    // happens only between tokens of substance. The first such token only starts the clock, and
    // later ones ask once at least interval_ has passed. With 500 ms, skip tokens at 0, 200 and
    // 600 ms ask only at 600.
    if (code >= ScrToken::Comment && code <= ScrToken::Newline && cancelCheck_) {
        const auto now = std::chrono::steady_clock::now();
        if (!clockStarted_) {
            clockStarted_ = true;
            lastCheck_ = now;
        } else if (now - lastCheck_ >= interval_) {
            lastCheck_ = now;
            // The exception leaves the parse entirely, carrying the canceled message.
            if (cancelCheck_()) throw ELexFatal(SScriptCanceled);
        }
    }
    return code;
}

// A quote written twice inside quoted text stands for one quote and the
// text goes on; the token keeps its quotes and doubled quotes (see
// ScrUnquote).
void TVyScrLexer::QuotedText(char quote)
{
    // Runs after the base rule matched one complete quoted text. Each immediately following quote
    // reopens the text up to the next quote. For 'it''s', the base matches 'it', the loop appends
    // the doubled quote, then s and the closing quote, finds no further quote and ends with
    // 'it''s'.
    for (;;) {
        const char c = GetChar();
        if (c != quote) {
            UngetChar(c);
            break;
        }
        text_ += c;
        for (;;) {
            const char d = GetChar();
            // A zero char means the input ended inside reopened text, so the zero is put back for
            // the scanner and the token becomes Illegal.
            if (d == 0) {
                UngetChar(d);
                ReturnToken(ScrToken::Illegal);
                return;
            }
            text_ += d;
            if (d == quote) break;
        }
    }
    // The token value keeps its quotes and doubled quotes, and the parser's Text removes them
    // through ScrUnquote.
    value_ = text_;
    ReturnToken(ScrToken::Quoted);
}

void TVyScrLexer::Action(int rule)
{
    using namespace ScrToken;
    switch (rule) {
    case ScrLexRule::Identifier: {
        // Any identifier that is not a reserved word, in any letter case, stays a plain
        // Identifier.
        const int code = ReservedWord(text_);
        ReturnToken(code ? code : Identifier);
        break;
    }
    case ScrLexRule::Number: ReturnToken(Number); break;
    case ScrLexRule::SQuoted: QuotedText('\''); break;
    case ScrLexRule::DQuoted: QuotedText('"'); break;
    case ScrLexRule::Hexadecimal: ReturnToken(Hexadecimal); break;
    case ScrLexRule::Equal: ReturnToken(Equal); break;
    case ScrLexRule::AtSign: ReturnToken(AtSign); break;
    case ScrLexRule::Less: ReturnToken(ScrToken::Less); break;
    case ScrLexRule::Comma: ReturnToken(Comma); break;
    case ScrLexRule::LParen: ReturnToken(LParen); break;
    case ScrLexRule::RParen: ReturnToken(RParen); break;
    case ScrLexRule::Semicolon: ReturnToken(Semicolon); break;
    case ScrLexRule::Comment: ReturnToken(Comment); break;
    case ScrLexRule::Blank: ReturnToken(Blank); break;
    case ScrLexRule::Tab: ReturnToken(Tab); break;
    case ScrLexRule::Newline: ReturnToken(Newline); break;
    case ScrLexRule::LBrace: ReturnToken(LBrace); break;
    case ScrLexRule::RBrace: ReturnToken(RBrace); break;
    case ScrLexRule::Colon: ReturnToken(Colon); break;
    // Any rule not listed above becomes an Illegal token.
    default: ReturnToken(Illegal); break;
    }
}
