// The rich-text block: its record, the RTF subset it reads into a text
// document and writes back, the checks of the reader, and its drawing into
// its rectangle.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyRtfText.h"
#include "framework/model/richtext/VyRtfReader.h"
#include "framework/model/richtext/VyRtfWriter.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/tests/support/VyGuiTestApp.h"

namespace {

QByteArray Record(TVyEntity &e)
{
    // Serialises the entity into a fresh memory stream and returns the bytes, so two records can
    // be compared byte for byte or read back through the registry.
    TVyMemoryStream s;
    e.SaveToStream(s);
    return s.ToByteArray();
}

class RtfText : public ::testing::Test {
protected:
    // Each test lays out text, loads fonts or paints into a QImage, and Qt needs a GUI application
    // object for fonts and text layout.
    void SetUp() override { EnsureGuiTestApp(); }
};

// Scans the blocks in order and, within each, the fragments, returning the format of the first
// fragment whose text contains the given piece. If none does, it records a non-fatal failure and
// returns a default format, so the expectation that follows fails as well instead of crashing.
QTextCharFormat FormatAt(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text)) return it.fragment().charFormat();
    ADD_FAILURE() << "no fragment holds " << text.toStdString();
    return {};
}

// Returns the same document it was given, and the callers here ignore the pointer; any reader
// exception passes straight through.
QTextDocument *Read(const QByteArray &rtf, QTextDocument &doc)
{
    ReadRtf(rtf, doc);
    return &doc;
}

}  // namespace

// ---------------------------------------------------------------- record

TEST_F(RtfText, RecordHoldsTheLinesAfterTheClosedEntity)
{
    TVyRtfText e({0, 0}, {10, 5}, {"abcdef", "g"});
    TVyRtfText empty({0, 0}, {10, 5}, {});
    // Two lines of 6 and 1 bytes: 4 + (4 + 6) + (4 + 1) beyond an empty list.
    EXPECT_EQ(e.StorageSize() - empty.StorageSize(), (4 + 6) + (4 + 1));
    // The empty list ends its record with a line count of zero (checked below). With lines, that
    // count becomes 2 and is followed by 4+6 and 4+1 bytes, so the record is 15 bytes longer.
    const QByteArray rec = Record(e), plain = Record(empty);
    ASSERT_EQ(rec.size(), plain.size() + 15);
    // Everything before the line count is the same in both records, so the lines do not change the
    // fields stored ahead of them.
    EXPECT_EQ(rec.left(plain.size() - 4), plain.left(plain.size() - 4));
    // The last 19 bytes are the 32-bit little-endian count 2, the length 6, "abcdef", the length 1
    // and "g".
    EXPECT_EQ(rec.mid(plain.size() - 4), QByteArray("\x02\x00\x00\x00\x06\x00\x00\x00"
                                                    "abcdef\x01\x00\x00\x00g",
                                                    19));
    EXPECT_EQ(plain.right(4), QByteArray(4, '\0'));

    TVyMemoryStream in(rec);
    // Reads the record through the registry by type id. Writing the result again gives the same
    // bytes, and the size counted while reading matches the computed size.
    auto back = ReadEntityRecord(idRtfText, in);
    auto &text = static_cast<TVyRtfText &>(*back);
    EXPECT_EQ(text.Lines(), (QByteArrayList{"abcdef", "g"}));
    EXPECT_EQ(Record(text), rec);
    EXPECT_FALSE(text.Points().CanGrow);
    EXPECT_EQ(text.StoredSize(), text.StorageSize());
}

TEST_F(RtfText, EmptyLinesAreStoredAsALengthOfZero)
{
    TVyRtfText e({0, 0}, {1, 1}, {"{\\rtf1", "", "}"});
    const QByteArray rec = Record(e);
    TVyMemoryStream in(rec);
    auto back = ReadEntityRecord(idRtfText, in);
    EXPECT_EQ(static_cast<TVyRtfText &>(*back).Lines(), (QByteArrayList{"{\\rtf1", "", "}"}));
    // Three 4-byte lengths plus 6, 0 and 1 text bytes. The middle line adds only its length field.
    EXPECT_EQ(e.StorageSize(), TVyRtfText({0, 0}, {1, 1}, {}).StorageSize() + 4 * 3 + 6 + 1);
}

TEST_F(RtfText, ACountOrLengthBeyondTheRecordIsAReadErrorNotAnAllocation)
{
    TVyRtfText e({0, 0}, {1, 1}, {"abc"});
    const QByteArray rec = Record(e);
    // For a one-line record, the last 11 bytes are the count (4), the length (4) and "abc" (3), so
    // this offset is where the count starts.
    const int at = int(rec.size()) - 3 - 4 - 4;  // the line count
    for (int field : {at, at + 4}) {
        QByteArray bad = rec;
        // Sets the high byte of each little-endian 32-bit field, first the count and then the
        // length, which makes it at least 0x7f000000. That is far past the record's end, and
        // reading must throw a stream error for it.
        bad[field + 3] = '\x7f';
        TVyMemoryStream in(bad);
        EXPECT_THROW(ReadEntityRecord(idRtfText, in), EVyStreamError) << field;
    }
}

TEST_F(RtfText, CreateCopiesTheCallersLinesAndValidityNeedsTwoPoints)
{
    QByteArrayList mine{"one", "two"};
    TVyRtfText e({0, 0}, {4, 3}, mine);
    // Clearing the caller's list after construction must leave the entity's lines unchanged.
    mine.clear();
    EXPECT_EQ(e.Lines(), (QByteArrayList{"one", "two"}));
    EXPECT_TRUE(e.IsValid());
    // Both an entity with one point and one with three points must be invalid; only the two-corner
    // entity above passes.
    TVyRtfText one(2, true);
    one.Points().AddPoint({1, 1});
    EXPECT_FALSE(one.IsValid());
    TVyRtfText three(3, true);
    three.Points().AddPoints(TVyPointArray{{0, 0}, {1, 1}, {2, 2}});
    EXPECT_FALSE(three.IsValid());
}

TEST_F(RtfText, FrameAndHandlesFollowTheCorners)
{
    // The corners are given high first. The frame is five points, with index 1 at (4,0) and index
    // 3 at (0,3), so it follows the given corners without sorting them.
    TVyRtfText e({4, 3}, {0, 0}, {"x"});
    const TVyVector &f = e.DrawPoints();
    ASSERT_EQ(f.Count(), 5);
    EXPECT_EQ(f.GetPoint(1).X, 4);
    EXPECT_EQ(f.GetPoint(1).Y, 0);
    EXPECT_EQ(f.GetPoint(3).X, 0);
    EXPECT_EQ(f.GetPoint(3).Y, 3);
    // Nine handles. Index 8 is the centre, (4+0)/2 and (3+0)/2 = (2, 1.5), and it moves the whole
    // entity.
    auto h = e.GetControlPoints(nullptr);
    ASSERT_EQ(h->Count(), 9);
    EXPECT_EQ(h->GetPoint(8).X, 2);
    EXPECT_EQ(h->GetPoint(8).Y, 1.5);
    EXPECT_EQ(e.GetControlPointType(8), cptMove);
    EXPECT_EQ(e.GetControlPointType(3), cptNode);
    e.UpdateControlPoint(3, {10, 99}, nullptr);  // right edge: X2 only
    // The extent comes back ordered low to high even though the corners were given high first.
    EXPECT_EQ(e.Extent(), (TVyRect{0, 0, 10, 3}));
    // The old centre of 0..10 by 0..3 is (5, 1.5). Moving it to (6, 2.5) shifts both corners by
    // (1, 1).
    e.UpdateControlPoint(8, {6, 2.5}, nullptr);  // the centre moves by (1, 1)
    EXPECT_EQ(e.Extent(), (TVyRect{1, 1, 11, 4}));
}

// ---------------------------------------------------------------- reader

TEST_F(RtfText, ReaderTakesTheCharacterAndParagraphFormats)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman "
        "Courier New;}{\\f2\\fnil\\fcharset129 \\'b1\\'bc\\'b8\\'b2;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "\\pard\\qc\\f0\\fs24 plain {\\b bold} {\\i italic} {\\ul under} {\\strike gone}"
        "\\par\r\n\\pard\\qr{\\f1\\fs40\\cf2 big blue}\\par\r\n"
        "\\pard{\\f2 \\'c7\\'d1\\'b1\\'db} {\\f0 \\u54620?\\u44544?}\\par\r\n"
        "\\pard\\qj tab\\tab and\\line break \\{braces\\}\\par}";
    QTextDocument doc;
    Read(rtf, doc);
    // Four \par give four blocks. On failure the plain text is printed to show where the split
    // went wrong.
    ASSERT_EQ(doc.blockCount(), 4) << doc.toPlainText().toStdString();
    EXPECT_EQ(doc.begin().text(), QStringLiteral("plain bold italic under gone"));
    // Only the horizontal bits are compared, so any vertical alignment flags the reader sets do
    // not matter.
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(FormatAt(doc, "bold").fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(doc, "plain").fontWeight(), QFont::Normal);
    EXPECT_TRUE(FormatAt(doc, "italic").fontItalic());
    EXPECT_TRUE(FormatAt(doc, "under").fontUnderline());
    EXPECT_TRUE(FormatAt(doc, "gone").fontStrikeOut());
    EXPECT_EQ(FormatAt(doc, "plain").fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_EQ(FormatAt(doc, "plain").fontPointSize(), 12);
    const QTextCharFormat big = FormatAt(doc, "big");
    EXPECT_EQ(big.fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_EQ(big.fontPointSize(), 20);
    EXPECT_EQ(big.foreground().color(), QColor(0, 0, 255));
    const QTextBlock second = doc.begin().next();
    EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const QTextBlock third = second.next();
    EXPECT_EQ(third.text(), QString::fromUtf8("한글 한글"));
    EXPECT_EQ(FormatAt(doc, QString::fromUtf8("한글")).fontFamilies().toStringList(),
              QStringList{QString::fromUtf8("굴림")});
    const QTextBlock fourth = third.next();
    // \tab gives a tab character, \line gives a line separator inside the same block, and \{ and
    // \} give literal braces.
    EXPECT_EQ(fourth.text(), QString("tab\tand") + QChar(QChar::LineSeparator) + "break {braces}");
    EXPECT_EQ(fourth.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
}

// Links, pictures and embedded objects are neither followed nor shown: a
// field shows its result text only.
TEST_F(RtfText, ReaderSkipsLinksPicturesObjectsAndIgnorableGroups)
{
    // The \* groups, \info and \stylesheet contribute no text, and each field contributes only its
    // \fldrslt text. The object's \result text, the picture's hex data and the two bytes consumed
    // by \bin2 are dropped too. \bin2 takes "{}" as data, so those braces are not counted as
    // groups.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
        "{\\*\\generator evil;}{\\info{\\title secret}}{\\stylesheet{\\s0 Normal;}}"
        "see {\\field{\\*\\fldinst HYPERLINK \"file:///etc/passwd\"}{\\fldrslt here}} "
        "{\\field{\\*\\fldinst INCLUDETEXT \"/etc/hostname\"}{\\fldrslt x}}"
        "{\\object\\objemb{\\*\\objdata 0102}{\\result{obj}}}"
        "{\\pict\\pngblip 89504e47}{\\*\\unknown hidden}{\\bin2 {}} end\\par}";
    QTextDocument doc;
    Read(rtf, doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("see here x end"));
}

TEST_F(RtfText, ReaderRefusesWhatIsNotRtfOrBreaksALimit)
{
    // The outer group plus RtfMaxDepth inner groups is one level more than the limit allows. The
    // deepOk case, with RtfMaxDepth-2 inner groups, stays under it.
    const QByteArray deep =
        "{\\rtf1 " + QByteArray(RtfMaxDepth, '{') + "x" + QByteArray(RtfMaxDepth, '}') + "}";
    const QByteArray deepOk = "{\\rtf1 " + QByteArray(RtfMaxDepth - 2, '{') + "x" +
                              QByteArray(RtfMaxDepth - 2, '}') + "}";
    QByteArray fonts = "{\\rtf1{\\fonttbl";
    // Writes RtfMaxTableEntries+1 font entries. The colour table likewise gets that many entries
    // after its empty default.
    for (int i = 0; i <= RtfMaxTableEntries; ++i) fonts += "{\\f" + QByteArray::number(i) + " F;}";
    fonts += "}x}";
    QByteArray colours = "{\\rtf1{\\colortbl;";
    for (int i = 0; i <= RtfMaxTableEntries; ++i) colours += "\\red1;";
    colours += "}x}";
    const struct {
        const char *name;
        QByteArray rtf;
    } bad[] = {
        {"not rtf", "hello"},
        {"empty", ""},
        {"unclosed", "{\\rtf1 abc"},
        {"closed twice", "{\\rtf1 abc}}"},
        {"too deep", deep},
        {"long word", "{\\rtf1\\" + QByteArray(RtfMaxWordLength + 1, 'a') + " x}"},
        {"long number", "{\\rtf1\\fs" + QByteArray(RtfMaxNumberDigits + 1, '1') + " x}"},
        {"number out of range", "{\\rtf1\\fs9999999999 x}"},
        {"bad hex", "{\\rtf1 \\'zz}"},
        {"cut hex", "{\\rtf1 \\'4"},
        {"binary past the end", "{\\rtf1 \\bin99 ab}"},
        {"uc out of range", "{\\rtf1\\uc99 x}"},
        {"too many fonts", fonts},
        {"too many colours", colours},
        {"too long", "{\\rtf1 " + QByteArray(RtfMaxBytes, 'x') + "}"},
    };
    // Each case gets its own document, and any EVyError subtype satisfies the check.
    for (const auto &c : bad) {
        QTextDocument doc;
        EXPECT_THROW(ReadRtf(c.rtf, doc), EVyError) << c.name;
    }
    QTextDocument doc;
    // Input just under the depth limit must read without error and give its one character.
    EXPECT_NO_THROW(ReadRtf(deepOk, doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("x"));
}

// ---------------------------------------------------------------- writer

TEST_F(RtfText, WrittenDocumentReadsBackWithTheSameTextAndFormats)
{
    // Builds four blocks: a bold run followed by a coloured Korean run with a tab, a centred
    // struck-out line, and two items of one bulleted list. The braces and backslash test the
    // writer's escaping.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontFamilies({QStringLiteral("Arial")});
    bold.setFontPointSize(14);
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Bold {x} \\ "), bold);
    QTextCharFormat red;
    red.setFontFamilies({QString::fromUtf8("굴림")});
    red.setFontPointSize(9);
    red.setFontItalic(true);
    red.setFontUnderline(true);
    red.setForeground(QColor(200, 10, 20));
    c.insertText(QString::fromUtf8("빨간 글씨\tend"), red);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centre);
    QTextCharFormat strike;
    strike.setFontPointSize(11);
    strike.setFontStrikeOut(true);
    c.insertText(QStringLiteral("centred"), strike);
    c.insertBlock(QTextBlockFormat());
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    c.createList(lf);
    c.insertText(QStringLiteral("first bullet"));
    c.insertBlock();
    c.insertText(QStringLiteral("second bullet"));

    // Every written byte must be below 0x80, so non-ASCII text and the font name must be escaped
    // in the output.
    const QByteArrayList lines = WriteRtf(doc);
    for (const QByteArray &line : lines)
        for (char ch : line) ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << line.toStdString();
    QTextDocument back;
    // The lines are joined with CRLF, the same separator the reader test uses between lines.
    ReadRtf(lines.join("\r\n"), back);
    ASSERT_EQ(back.blockCount(), 4);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    const QTextCharFormat b = FormatAt(back, "Bold");
    EXPECT_EQ(b.fontWeight(), QFont::Bold);
    EXPECT_EQ(b.fontPointSize(), 14);
    EXPECT_EQ(b.fontFamilies().toStringList(), QStringList{"Arial"});
    const QTextCharFormat r = FormatAt(back, QString::fromUtf8("빨간"));
    EXPECT_EQ(r.fontFamilies().toStringList(), QStringList{QString::fromUtf8("굴림")});
    EXPECT_TRUE(r.fontItalic());
    EXPECT_TRUE(r.fontUnderline());
    EXPECT_EQ(r.foreground().color(), QColor(200, 10, 20));
    EXPECT_EQ(r.fontPointSize(), 9);
    EXPECT_TRUE(FormatAt(back, "centred").fontStrikeOut());
    const QTextBlock second = back.begin().next();
    EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The centred block must stay outside the list, and both bullet blocks must come back in one
    // shared list.
    EXPECT_EQ(second.textList(), nullptr);
    ASSERT_NE(second.next().textList(), nullptr);
    EXPECT_EQ(second.next().textList(), second.next().next().textList());
    // Written again, the same lines.
    EXPECT_EQ(WriteRtf(back), lines);
}

// ---------------------------------------------------------------- drawing

namespace {

class TTestPageHost : public TVyRtfPageHost {
public:
    // Without an owner there is no printable page, and drawing has nothing to map into the
    // rectangle.
    bool PrintablePage(void *owner, double &w, double &h) override
    {
        if (!owner) return false;
        w = width;
        h = height;
        return true;
    }
    double width = 2, height = 1;
};

struct DrawScene {
    DrawScene()
    {
        image.fill(Qt::white);
        grapher.SetViewport(0, 0, 400, 200);
        grapher.SetWindow(0, 400, 0, 200);
        // The 400 by 200 viewport gives one pixel per window unit, so entity coordinates can be
        // checked directly as pixel rectangles.
        grapher.AllocateBuffers(4096, 50);
    }
    int DarkPixels(const QRect &r) const
    {
        // QRect's right and bottom are inclusive, so every pixel in the rectangle is counted;
        // anything with a gray value under 128 is dark.
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += qGray(image.pixel(x, y)) < 128;
        return n;
    }
    void Draw(TVyRtfText &e, TVyDrawMode mode = dmNormal)
    {
        QPainter p(&image);
        e.Draw(grapher, p, grapher.Window(), mode, nullptr);
    }
    QImage image{400, 200, QImage::Format_RGB32};
    TVyGrapher grapher{false};
};

const QByteArray kBlackBlock =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 NanumGothic;}}\\f0\\fs36 \\u9608?\\u9608?\\par}";

}  // namespace

TEST_F(RtfText, NormalDrawingStretchesThePrintablePageIntoTheRectangle)
{
    TTestPageHost host;
    // The page host is global state and is reset at the end so that no later test reaches this
    // local object.
    SetRtfPageHost(&host);
    int owner = 0;
    TVyRtfText e({100, 50}, {300, 150}, QByteArrayList{kBlackBlock});
    e.SetOwner(&owner);
    DrawScene full;
    full.Draw(e);
    // With a 2 by 1 page in a 200 by 100 pixel rectangle, ink must land inside the rectangle and
    // nowhere above row 49 or right of column 300.
    EXPECT_GT(full.DarkPixels({100, 50, 200, 100}), 200);
    EXPECT_EQ(full.DarkPixels({0, 0, 400, 49}), 0);
    EXPECT_EQ(full.DarkPixels({301, 0, 99, 200}), 0);
    // Half the page's width in the same rectangle: the text stretches to
    // twice its width.
    host.width = 1;
    DrawScene wide;
    wide.Draw(e);
    EXPECT_GT(wide.DarkPixels({100, 50, 200, 100}), full.DarkPixels({100, 50, 200, 100}) * 3 / 2);
    SetRtfPageHost(nullptr);
}

TEST_F(RtfText, NothingIsDrawnWithoutLinesTextsPageViewOrOwner)
{
    TTestPageHost host;
    SetRtfPageHost(&host);
    int owner = 0;
    TVyRtfText empty({100, 50}, {300, 150}, {});
    empty.SetOwner(&owner);
    // An entity without lines draws nothing in any of the three modes.
    for (TVyDrawMode mode : {dmNormal, dmRubberPen, dmSelection}) {
        DrawScene s;
        s.Draw(empty, mode);
        EXPECT_EQ(s.DarkPixels({0, 0, 400, 200}), 0) << int(mode);
    }
    TVyRtfText e({100, 50}, {300, 150}, QByteArrayList{kBlackBlock});
    {
        DrawScene s;  // no owner: no page view found
        s.Draw(e);
        EXPECT_EQ(s.DarkPixels({0, 0, 400, 200}), 0);
    }
    e.SetOwner(&owner);
    // ShowTexts is a global preference. With it off, neither normal nor selection drawing marks
    // the image, and it is set back on afterwards for the tests that follow.
    GlobalPreferences().ShowTexts = false;
    {
        DrawScene s;
        s.Draw(e);
        s.Draw(e, dmSelection);
        EXPECT_EQ(s.DarkPixels({0, 0, 400, 200}), 0);
    }
    GlobalPreferences().ShowTexts = true;
    SetRtfPageHost(nullptr);
    {
        DrawScene s;  // no host at all
        s.Draw(e);
        EXPECT_EQ(s.DarkPixels({0, 0, 400, 200}), 0);
    }
    {
        // In selection mode, without a host, only the frame is drawn: the band around the left
        // edge has dark pixels, and the interior stays white.
        DrawScene s;  // the frame only, in selection drawing
        s.Draw(e, dmSelection);
        EXPECT_GT(s.DarkPixels({95, 45, 10, 110}), 0);
        EXPECT_EQ(s.DarkPixels({150, 80, 100, 40}), 0);
    }
    // An unclosed group makes the reader throw, as checked above. Drawing must contain that error
    // and not pass it to the caller.
    TVyRtfText corrupt({100, 50}, {300, 150}, {"{\\rtf1 {{{"});
    corrupt.SetOwner(&owner);
    SetRtfPageHost(&host);
    DrawScene s;
    EXPECT_NO_THROW(s.Draw(corrupt));
    SetRtfPageHost(nullptr);
}
