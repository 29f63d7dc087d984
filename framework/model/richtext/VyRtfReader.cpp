/*
 * Parses an RTF byte string in one pass and rebuilds it in a QTextDocument through a QTextCursor.
 * Run walks the bytes: braces push and pop copies of TGroup, so each group inherits its parent's
 * destination and its character and paragraph state; a backslash goes to ControlWord, which splits
 * off the name, an optional signed number and a delimiter and hands them to Word or ControlSymbol;
 * other bytes go to Char. Text collects in text_ (with non-ASCII code-page bytes in bytes_), and
 * Flush inserts it with the group's format before any group or format change, so a change affects
 * only later text. The font and colour tables fill fonts_ and colours_ for CharFormat, and
 * FinishDocument settles the last paragraph.
 */
#include "framework/model/richtext/VyRtfReader.h"

#include <QColor>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"

namespace {

// The message is SRtfCorrupted, a colon and the reason, e.g. "Rich text is corrupted: a group is
// not closed".
[[noreturn]] void Corrupted(const char *why)
{
    throw EVyError(std::string(SRtfCorrupted) + ": " + why);
}

// What the text of a group is.
enum class TDest : uint8_t { Text, FontTable, FontEntry, ColorTable, Skip };

// Character format of one group; a child group starts from a copy, and popping the child restores
// the parent's format.
struct TCharState {
    int font = -1;        // font number, -1 the document's default
    // In half-points: the default 24 becomes 12 pt in CharFormat.
    int halfPoints = 24;  // \fs
    bool bold = false, italic = false, underline = false, strike = false;
    int colour = 0;  // \cf, 0 automatic
    // Double-byte (CJK) text may take a font and size of its own: \af and
    // \afs after \dbch; -1 when not given.
    bool dbch = false;
    int dbFont = -1;
    int dbHalfPoints = -1;
};

// Reset by \pard; bullet is set by \pnlvlblt or by \ls with a positive number.
struct TParaState {
    Qt::Alignment align = Qt::AlignLeft;
    bool bullet = false;
};

struct TGroup {
    TDest dest = TDest::Text;
    TCharState chr;
    TParaState para;
    int ucSkip = 1;
};

// number is the N of \fN, which \f in the text refers to.
struct TFont {
    int number = 0;
    QString name;
    bool korean = false;  // \fcharset129
};

// in_ is held by reference, so the byte array must outlive the reader; ReadRtf uses the reader as
// a temporary.
class TRtfReader {
public:
    TRtfReader(const QByteArray &rtf, QTextDocument &doc) : in_(rtf), doc_(doc), cursor_(&doc) {}

    void Run()
    {
        if (in_.size() > RtfMaxBytes) Corrupted("the text is too long");
        if (!in_.startsWith("{\\rtf")) Corrupted("it does not begin with {\\rtf");
        doc_.clear();
        // After clear the cursor is rebuilt so it stands in the single empty block of the emptied
        // document.
        cursor_ = QTextCursor(&doc_);
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                // Flushing before the push keeps the text read so far in the outer group's format.
                Flush();
                if (int(stack_.size()) >= RtfMaxDepth) Corrupted("groups are nested too deeply");
                TGroup g = stack_.empty() ? TGroup() : stack_.back();
                // A group nested in \fonttbl holds one font, e.g. in {\fonttbl{\f0 Arial;}} the
                // inner group reads as a font entry.
                if (g.dest == TDest::FontTable) g.dest = TDest::FontEntry;
                stack_.push_back(g);
                continue;
            }
            if (c == '}') {
                ++pos_;
                // Flushing before the pop gives the pending text the format of the group that is
                // closing.
                Flush();
                if (stack_.empty()) Corrupted("a group closes that was not opened");
                EndGroup();
                if (stack_.empty()) {
                    // The document's own group ended: only blanks may follow.
                    for (; pos_ < in_.size(); ++pos_)
                        if (!QChar::isSpace(uchar(in_[pos_])) && in_[pos_] != '\0')
                            Corrupted("text follows the document's group");
                    break;
                }
                continue;
            }
            if (stack_.empty()) Corrupted("text stands outside the document's group");
            if (c == '\\') {
                ++pos_;
                ControlWord();
                continue;
            }
            ++pos_;
            // Raw line ends and NULs are not content; paragraph breaks come only from \par, \sect
            // or a backslash before a line end.
            if (c == '\r' || c == '\n' || c == '\0') continue;
            // escaped is false, so a bare ';' ends a font entry.
            Char(static_cast<unsigned char>(c), false);
        }
        if (!stack_.empty()) Corrupted("a group is not closed");
        FinishDocument();
    }

private:
    TGroup &Top() { return stack_.back(); }

    // A font entry that closes without its ';' is still recorded, and a colour table that closes
    // with values not ended by ';' gets a last entry. lastPara_ keeps the outermost group's
    // paragraph state for FinishDocument.
    void EndGroup()
    {
        TGroup ended = stack_.back();
        stack_.pop_back();
        if (ended.dest == TDest::FontEntry) EndFontEntry();
        if (ended.dest == TDest::ColorTable && colourHasValue_) EndColour();
        if (stack_.empty()) lastPara_ = ended.para;
    }

    // ---- characters
    void Char(unsigned char c, bool escaped)
    {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        const TDest d = Top().dest;
        if (d == TDest::FontEntry) {
            // An escaped semicolon (\'3b) stays part of the name.
            if (c == ';' && !escaped) {
                EndFontEntry();
                return;
            }
            if (c < 0x20) return;
            if (fontName_.size() >= 256) Corrupted("a font name is too long");
            fontName_.append(char(c));
            return;
        }
        if (d == TDest::ColorTable) {
            // In the colour table each ';' closes an entry; one with no values becomes an invalid
            // QColor, the automatic slot.
            if (c == ';') EndColour();
            return;
        }
        if (d != TDest::Text) return;
        if (c < 0x20 && c != '\t') return;
        // Bytes of 0x80 and above are kept together so a multi-byte sequence is decoded as a whole
        // in FlushBytes.
        if (c >= 0x80) {
            bytes_.append(char(c));
            return;
        }
        // Pending bytes go out before the ASCII character so the order of the text is kept.
        FlushBytes();
        text_.append(QChar(c));
    }

    void Unicode(int value)
    {
        const TDest d = Top().dest;
        // The skip count is set even outside Text, so the fallback is dropped in tables and
        // skipped groups too.
        pendingSkip_ = Top().ucSkip;
        if (d != TDest::Text) return;
        FlushBytes();
        const char16_t unit = char16_t(value < 0 ? value + 65536 : value);
        if (unit < 0x20 && unit != '\t') return;
        text_.append(QChar(unit));
    }

    void Special(QChar ch)
    {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        if (Top().dest != TDest::Text) return;
        FlushBytes();
        text_.append(ch);
    }

    bool KoreanBytes() const
    {
        // Bytes decode as CP949 when the group's font (the \deff font when it has none) has
        // \fcharset129, or the document's code page is 949.
        if (const TFont *f = FontOf(stack_.back().chr.font)) return f->korean || codePage_ == 949;
        return codePage_ == 949;
    }

    void FlushBytes()
    {
        if (bytes_.isEmpty()) return;
        if (KoreanBytes())
            text_ += Cp949ToString(bytes_);
        else
            text_ += QString::fromLatin1(bytes_);
        bytes_.clear();
    }

    // Called before every change of group, destination or format, so text_ always holds text of
    // one character state.
    void Flush()
    {
        if (stack_.empty()) return;
        FlushBytes();
        if (text_.isEmpty()) return;
        const TCharState &c = Top().chr;
        TCharState cjk = c;
        // cjk is the format of double-byte runs: the \af font and \afs size where given, else the
        // group's own.
        if (c.dbFont >= 0) cjk.font = c.dbFont;
        if (c.dbHalfPoints > 0) cjk.halfPoints = c.dbHalfPoints;
        // Runs of double-byte characters take their own font and size.
        qsizetype start = 0;
        // The text splits into runs by IsDoubleByte: "AB" followed by two Hangul syllables gives
        // "AB" in c's format and the syllables in cjk's.
        while (start < text_.size()) {
            const bool wide = IsDoubleByte(text_[start]);
            qsizetype end = start + 1;
            while (end < text_.size() && IsDoubleByte(text_[end]) == wide) ++end;
            cursor_.insertText(text_.mid(start, end - start), CharFormat(wide ? cjk : c));
            start = end;
        }
        text_.clear();
        // The document no longer ends with an empty paragraph, which FinishDocument checks.
        endedWithPar_ = false;
    }

    // ---- formats
    static bool IsDoubleByte(QChar ch)
    {
        // The ranges match HasDoubleByte in the writer, so both split runs alike.
        const char16_t u = ch.unicode();
        return (u >= 0x1100 && u <= 0x11FF) || (u >= 0x2E80 && u <= 0x9FFF) ||
               (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF) ||
               (u >= 0xFF00 && u <= 0xFFEF);
    }

    const TFont *FontOf(int number) const
    {
        // A number of -1 means the \deff font; the first entry with the number is taken, nullptr
        // when the table has none.
        const int n = number < 0 ? defaultFont_ : number;
        for (const TFont &f : fonts_)
            if (f.number == n) return &f;
        return nullptr;
    }

    QTextCharFormat CharFormat(const TCharState &s) const
    {
        QTextCharFormat f;
        // An unknown font or an empty name leaves the family unset, so the document's default font
        // applies.
        if (const TFont *font = FontOf(s.font); font && !font->name.isEmpty())
            f.setFontFamilies({font->name});
        f.setFontPointSize(s.halfPoints / 2.0);
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        f.setFontStrikeOut(s.strike);
        // Colour 0, a number past the table and an invalid entry leave the foreground unset: with
        // "\colortbl;\red255\green0\blue0;" only \cf1 takes effect.
        if (s.colour > 0 && s.colour < int(colours_.size()) && colours_[s.colour].isValid())
            f.setForeground(colours_[s.colour]);
        return f;
    }

    // setBlockFormat replaces the whole block format, so only the alignment is kept from p.
    void ApplyParagraph(const TParaState &p)
    {
        QTextBlockFormat bf;
        bf.setAlignment(p.align);
        cursor_.setBlockFormat(bf);
        QTextList *list = cursor_.currentList();
        if (p.bullet && !list) {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            // A bullet paragraph right after the last bullet block joins lastList_; otherwise it
            // starts a new disc list.
            if (lastList_ && lastListBlock_ + 1 == cursor_.block().blockNumber())
                lastList_->add(cursor_.block());
            else
                lastList_ = cursor_.createList(lf);
        } else if (!p.bullet && list) {
            // Forgetting lastList_ keeps a later bullet from joining a list that this block has
            // left.
            if (list == lastList_) lastList_ = nullptr;
            list->remove(cursor_.block());
            QTextBlockFormat plain = cursor_.blockFormat();
            plain.setIndent(0);
            cursor_.setBlockFormat(plain);
        }
        // lastListBlock_ starts at -2, so block 0 never counts as following a bullet block.
        if (p.bullet) lastListBlock_ = cursor_.block().blockNumber();
    }

    // The group's paragraph state applies to the block being ended; the new block takes the
    // current character format, so an empty paragraph keeps the size in force.
    void Paragraph()
    {
        if (Top().dest != TDest::Text) return;
        ApplyParagraph(Top().para);
        cursor_.insertBlock(QTextBlockFormat(), CharFormat(Top().chr));
        endedWithPar_ = true;
    }

    void FinishDocument()
    {
        // The text after the last \par is a paragraph of its own only when
        // it holds something.
        if (endedWithPar_ && cursor_.block().length() <= 1 && doc_.blockCount() > 1) {
            // Joining the empty block to the one before keeps that one's
            // paragraph format and list.
            const QTextBlock last = cursor_.block().previous();
            const Qt::Alignment align = last.blockFormat().alignment();
            const bool bullet = last.textList() != nullptr;
            // Deleting the separator before the empty block joins it to the previous paragraph.
            cursor_.deletePreviousChar();
            QTextBlockFormat bf;
            bf.setAlignment(align);
            cursor_.mergeBlockFormat(bf);
            // When the join leaves the block outside a list although the previous paragraph was a
            // bullet, it rejoins the list before it or starts a disc list.
            if (bullet && !cursor_.currentList()) {
                const QTextBlock before = cursor_.block().previous();
                if (before.isValid() && before.textList()) {
                    before.textList()->add(cursor_.block());
                } else {
                    QTextListFormat lf;
                    lf.setStyle(QTextListFormat::ListDisc);
                    cursor_.createList(lf);
                }
            }
        } else {
            // Text after the last \par takes the outermost group's paragraph state as it was when
            // that group closed.
            ApplyParagraph(lastPara_);
        }
    }

    // ---- tables
    void EndFontEntry()
    {
        if (!fontOpen_) return;
        fontOpen_ = false;
        QByteArray name = fontName_.trimmed();
        fontName_.clear();
        if (int(fonts_.size()) >= RtfMaxTableEntries) Corrupted("there are too many fonts");
        TFont f;
        f.number = fontNumber_;
        f.korean = fontKorean_;
        // The name is decoded as its font's text is, CP949 for a Korean font or code page 949.
        f.name = fontKorean_ || codePage_ == 949 ? Cp949ToString(name) : QString::fromLatin1(name);
        fonts_.push_back(f);
    }

    // Components are reset so entries do not mix: "\red255;\blue9;" gives (255,0,0) and (0,0,9).
    void EndColour()
    {
        if (int(colours_.size()) >= RtfMaxTableEntries) Corrupted("there are too many colours");
        colours_.push_back(colourHasValue_ ? QColor(red_, green_, blue_) : QColor());
        red_ = green_ = blue_ = 0;
        colourHasValue_ = false;
    }

    // ---- control words
    void ControlWord()
    {
        if (pos_ >= in_.size()) Corrupted("the text ends inside a control word");
        const char c = in_[pos_];
        // A non-letter after the backslash is a one-character control symbol.
        if (!IsLetter(c)) {
            ++pos_;
            ControlSymbol(c);
            return;
        }
        const int start = pos_;
        while (pos_ < in_.size() && IsLetter(in_[pos_])) {
            if (pos_ - start >= RtfMaxWordLength) Corrupted("a control word is too long");
            ++pos_;
        }
        const QByteArray word = in_.mid(start, pos_ - start);
        bool hasNumber = false;
        long long number = 0;
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        const int digitsStart = pos_;
        while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
            // At most 10 digits, so the value fits in long long before the range check; the check
            // comes before the sign, so -2147483648 is refused.
            if (pos_ - digitsStart >= RtfMaxNumberDigits) Corrupted("a number is too long");
            number = number * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        hasNumber = pos_ > digitsStart;
        if (negative && !hasNumber) Corrupted("a minus sign has no number");
        if (number > 2147483647LL) Corrupted("a number is out of range");
        if (negative) number = -number;
        // A single space after a control word is its delimiter and is consumed; any other
        // delimiter stays in the input.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        Word(word, hasNumber, int(number));
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    static int Hex(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    void ControlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}': Char(static_cast<unsigned char>(c), true); break;
        case '\'': {
            if (pos_ + 2 > in_.size()) Corrupted("the text ends inside a \\' escape");
            const int hi = Hex(in_[pos_]), lo = Hex(in_[pos_ + 1]);
            if (hi < 0 || lo < 0) Corrupted("a \\' escape is not hexadecimal");
            pos_ += 2;
            // Passed as escaped so \'3b inside a font name does not end the entry.
            Char(static_cast<unsigned char>(hi * 16 + lo), true);
            break;
        }
        case '~': Special(QChar(0x00A0)); break;
        case '_': Special(QChar(0x2011)); break;
        case '*':
            // An ignorable destination: its group is skipped.
            Flush();
            // Marking the group Skip drops the text of every \* destination, whatever word
            // follows.
            Top().dest = TDest::Skip;
            break;
        case '\r':
        // A backslash before a line end is a paragraph break.
        case '\n': Paragraph(); break;
        default: break;  // \- and unknown symbols
        }
    }

    void Word(const QByteArray &w, bool hasNumber, int n)
    {
        TGroup &g = Top();
        // "\b" and "\b1" turn bold on, "\b0" turns it off.
        const bool on = !hasNumber || n != 0;
        // A bullet of the old paragraph numbering sits in a skipped group
        // and marks the paragraph around it.
        if (w == "pnlvlblt" && stack_.size() >= 2) {
            // The word sits in its own {\*\pn ...} group, whose state is dropped on close, so it
            // marks the parent's paragraph.
            stack_[stack_.size() - 2].para.bullet = true;
            return;
        }
        // Destinations: the whole group is read differently or skipped.
        if (w == "fonttbl") {
            Flush();
            g.dest = TDest::FontTable;
            return;
        }
        if (w == "colortbl") {
            Flush();
            g.dest = TDest::ColorTable;
            return;
        }
        static const char *const skipped[] = {"stylesheet",
                                              "info",
                                              "pict",
                                              "object",
                                              "header",
                                              "headerl",
                                              "headerr",
                                              "headerf",
                                              "footer",
                                              "footerl",
                                              "footerr",
                                              "footerf",
                                              "footnote",
                                              "pntext",
                                              "listtext",
                                              "fldinst",
                                              "listtable",
                                              "listoverridetable",
                                              "rsidtbl",
                                              "generator",
                                              "xmlnstbl",
                                              "themedata",
                                              "colorschememapping",
                                              "latentstyles",
                                              "datastore",
                                              "shp",
                                              "shppict",
                                              "nonshppict",
                                              "result",
                                              "bkmkstart",
                                              "bkmkend",
                                              "template",
                                              "revtbl",
                                              "pgdsctbl",
                                              "txfieldtext"};
        for (const char *s : skipped)
            if (w == s) {
                Flush();
                g.dest = TDest::Skip;
                return;
            }
        if (w == "bin") {
            // Binary data: skipped unread.
            if (!hasNumber || n < 0 || n > in_.size() - pos_) Corrupted("binary data is cut short");
            pos_ += n;
            return;
        }
        if (g.dest == TDest::FontEntry || g.dest == TDest::FontTable) {
            if (w == "f" && hasNumber) {
                // A font table without inner groups, e.g. {\fonttbl\f0 Arial;}, switches here to
                // collecting a name.
                if (g.dest == TDest::FontTable) g.dest = TDest::FontEntry;
                fontOpen_ = true;
                fontNumber_ = n;
                fontKorean_ = false;
                fontName_.clear();
            } else if (w == "fcharset") {
                // Only \fcharset129 marks a Korean font; any other value clears the mark.
                fontKorean_ = n == 129;
            } else if (w == "u" && hasNumber) {
                pendingSkip_ = g.ucSkip;
            }
            return;
        }
        if (g.dest == TDest::ColorTable) {
            // A missing number counts as 0; \red300 gives 255, a negative value 0.
            const int v = std::clamp(n, 0, 255);
            if (w == "red")
                red_ = v, colourHasValue_ = true;
            else if (w == "green")
                green_ = v, colourHasValue_ = true;
            else if (w == "blue")
                blue_ = v, colourHasValue_ = true;
            return;
        }
        if (w == "ansicpg") {
            codePage_ = n;
            return;
        }
        if (w == "deff") {
            defaultFont_ = n;
            return;
        }
        if (w == "uc") {
            if (!hasNumber || n < 0 || n > 10) Corrupted("a \\uc count is out of range");
            g.ucSkip = n;
            return;
        }
        if (w == "u") {
            if (!hasNumber || n < -32768 || n > 65535) Corrupted("a \\u value is out of range");
            Unicode(n);
            return;
        }
        if (g.dest != TDest::Text) return;
        // Characters that are control words.
        if (w == "par" || w == "sect") {
            Flush();
            Paragraph();
            return;
        }
        if (w == "line") return Special(QChar(QChar::LineSeparator));
        if (w == "tab") return Special(QLatin1Char('\t'));
        if (w == "bullet") return Special(QChar(0x2022));
        if (w == "emdash") return Special(QChar(0x2014));
        if (w == "endash") return Special(QChar(0x2013));
        if (w == "lquote") return Special(QChar(0x2018));
        if (w == "rquote") return Special(QChar(0x2019));
        if (w == "ldblquote") return Special(QChar(0x201C));
        if (w == "rdblquote") return Special(QChar(0x201D));
        // Em and en spaces both become a plain space.
        if (w == "emspace" || w == "enspace") return Special(QLatin1Char(' '));
        // Formatting: the text read so far keeps the format it had.
        Flush();
        TCharState &c = g.chr;
        TParaState &p = g.para;
        // \plain restores every default, including clearing dbch and the double-byte font and
        // size.
        if (w == "plain")
            c = TCharState();
        else if (w == "b")
            c.bold = on;
        else if (w == "i")
            c.italic = on;
        else if (w == "ul")
            c.underline = on;
        else if (w == "ulnone")
            c.underline = false;
        else if (w == "strike")
            c.strike = on;
        else if (w == "dbch")
            c.dbch = true;
        else if (w == "loch" || w == "hich")
            c.dbch = false;
        else if (w == "af" && hasNumber) {
            if (c.dbch) c.dbFont = n;
        } else if (w == "afs" && hasNumber) {
            // The size is kept only within 1 to 3276 half-points, i.e. up to 1638 pt.
            if (c.dbch && n > 0 && n <= 3276) c.dbHalfPoints = n;
        } else if (w == "f" && hasNumber)
            c.font = n;
        else if (w == "fs" && hasNumber) {
            if (n > 0 && n <= 3276) c.halfPoints = n;
        } else if (w == "cf" && hasNumber) {
            // A negative colour number means automatic.
            c.colour = n >= 0 ? n : 0;
        } else if (w == "pard") {
            p = TParaState();
        } else if (w == "ql")
            p.align = Qt::AlignLeft;
        else if (w == "qc")
            p.align = Qt::AlignHCenter;
        else if (w == "qr")
            p.align = Qt::AlignRight;
        else if (w == "qj")
            p.align = Qt::AlignJustify;
        else if (w == "pnlvlblt" || (w == "ls" && hasNumber && n > 0))
            p.bullet = true;
    }

    const QByteArray &in_;
    QTextDocument &doc_;
    QTextCursor cursor_;
    // An int is enough: Run refuses input over RtfMaxBytes.
    int pos_ = 0;
    std::vector<TGroup> stack_;
    QString text_;
    QByteArray bytes_;
    int pendingSkip_ = 0;
    // Used until \ansicpg; only 949 changes decoding.
    int codePage_ = 1252;
    int defaultFont_ = 0;
    std::vector<TFont> fonts_;
    // fontOpen_, fontNumber_, fontKorean_ and fontName_ describe the font entry being read.
    bool fontOpen_ = false;
    int fontNumber_ = 0;
    bool fontKorean_ = false;
    QByteArray fontName_;
    std::vector<QColor> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourHasValue_ = false;
    // True while nothing has been inserted since the last paragraph break.
    bool endedWithPar_ = false;
    TParaState lastPara_;
    // Belongs to the document; used with lastListBlock_ to continue a list.
    QTextList *lastList_ = nullptr;
    int lastListBlock_ = -2;
};

}  // namespace

// Any exception after the header checks leaves doc cleared and holding what was read before it.
void ReadRtf(const QByteArray &rtf, QTextDocument &doc)
{
    TRtfReader(rtf, doc).Run();
}
