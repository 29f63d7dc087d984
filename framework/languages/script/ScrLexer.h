// Scanner of the command-line script language.
#pragma once

#include "framework/languages/parsing/LexLib.h"

#include <chrono>
#include <functional>

// Token codes of the script language.
namespace ScrToken {
enum : int {
    End = 0,
    Identifier = 257,
    Number,
    Quoted,
    Hexadecimal,
    Equal,
    AtSign,
    Less,
    Comma,
    LParen,
    RParen,
    Semicolon,
    Comment,
    Blank,
    Tab,
    Newline,
    LBrace,
    RBrace,
    Colon,
    Illegal,
    True = 276,
    False,
    Pen,
    Brush,
    Font,
    VectorFont,
    Symbol,
    None,
    Point,
    Place,
    PLine,
    Arcs,
    At,
    Beziers,
    Polygon,
    Line,
    Rectangle,
    Arc,
    Ellipse,
    TrueTypeText,
    MTrueTypeText,
    TrueTypeTextFX,
    FittedText,
    JustifText,
    PictureRef,
    BandsBitmap,
    PersistBitmap,
    CustPict,
    Table,
    Preview,
    Spline,
    SplineText,
    Group,
    DimHorizontal,
    DimVertical,
    DimParallel,
    Insert,
    NewLayer,
    ActiveLayer,
    Data,
    Info,
    Char,
    Float,
    Integer,
    DateTime,
    Logic,
    Memo,
    Binary,
    CoordSys,
    Column,
    Title
};
}

// Message of a parse stopped by the Escape key.
inline constexpr const char *SScriptCanceled = "Script canceled";

class TVyScrLexer : public TCustomLexer {
public:
    TVyScrLexer();

    // The code of a reserved word (compared without regard to case), else 0.
    static int ReservedWord(const std::string &word);

    // Asked, at most every 500 ms while blanks, tabs, line ends and comments
    // are skipped, whether the user pressed Escape; true stops the parse with
    // "Script canceled".
    void SetCancelCheck(std::function<bool()> check,
                        std::chrono::milliseconds interval = std::chrono::milliseconds(500))
    {
        cancelCheck_ = std::move(check);
        interval_ = interval;
    }

    int Lex() override;

protected:
    void Action(int rule) override;

private:
    void QuotedText(char quote);

    std::function<bool()> cancelCheck_;
    std::chrono::milliseconds interval_{500};
    bool clockStarted_ = false;
    std::chrono::steady_clock::time_point lastCheck_;
};
