// The rich text editor and the rich-text block with a word processor as the
// peer: a file LibreOffice wrote is read with its text and styles, drawn,
// edited in the editor by mouse and keys, written, and read back by
// LibreOffice with the same text and styles. The editor's tool buttons
// follow the selection. Screenshots go to <build>/ui-screenshots/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextList>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "framework/model/entities/VyRtfText.h"
#include "framework/model/richtext/VyRtfReader.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/ui/dialogs/VyRichTextEditor.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"

namespace {

// Builds the screenshot folder path under the build tree and creates it on each call; mkpath also
// succeeds when the folder already exists.
QString ScreenshotDir()
{
    const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/ui-screenshots");
    QDir().mkpath(dir);
    return dir;
}

// The Qt platform plugin name goes into screenshot file names, so runs under different backends
// keep separate images. It is "default" when QT_QPA_PLATFORM is unset.
QString Platform()
{
    return qEnvironmentVariable("QT_QPA_PLATFORM", "default");
}

// Splits the file on '\n' and drops a trailing '\r', so a CRLF file and an LF file give the same
// lines; trailing empty lines are removed. Example: "a\r\nb\r\n\r\n" gives ["a", "b"]. A file that
// fails to open records a test failure but still returns, with an empty list.
QByteArrayList FileLines(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QByteArrayList lines = f.readAll().split('\n');
    for (QByteArray &l : lines)
        if (l.endsWith('\r')) l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// What a paragraph holds: its text, alignment, bullet, and per run the
// formats that matter.
struct TextRun {
    QString text;
    QString family;
    int points = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    QRgb colour = 0;  // 0: automatic
    bool operator==(const TextRun &) const = default;
};
struct Paragraph {
    QString text;
    // Holds only the horizontal alignment flags that Describe keeps.
    Qt::Alignment align;
    bool bullet = false;
    std::vector<TextRun> runs;
    bool operator==(const Paragraph &) const = default;
};

// Reduces each block to its text, horizontal alignment, list membership and styled runs, so two
// documents compare by what a reader sees. Unset alignment counts as left, so a paragraph with
// explicit left alignment equals one with none. Fragments that Qt splits over formats TextRun
// ignores are joined into one run. Blank fragments are skipped, so run texts may omit spaces that
// are still in the paragraph text.
std::vector<Paragraph> Describe(const QTextDocument &doc)
{
    std::vector<Paragraph> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        Paragraph p;
        p.text = b.text();
        p.align = b.blockFormat().alignment() &
                  (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
        if (p.align == Qt::Alignment()) p.align = Qt::AlignLeft;
        p.bullet = b.textList() != nullptr;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            TextRun r;
            r.text = f.text();
            const QStringList families = c.fontFamilies().toStringList();
            r.family = families.isEmpty() ? QString() : families.first();
            // An unset point size reads as 0 and stays 0 here.
            r.points = qRound(c.fontPointSize());
            // Any weight above Medium counts as bold, so DemiBold and heavier all compare as bold.
            r.bold = c.fontWeight() > QFont::Medium;
            r.italic = c.fontItalic();
            r.underline = c.fontUnderline();
            r.strike = c.fontStrikeOut();
            // Only a set foreground brush gives a colour; otherwise the run keeps 0.
            if (c.foreground().style() != Qt::NoBrush) r.colour = c.foreground().color().rgb();
            if (r.colour == qRgb(0, 0, 0)) r.colour = 0;  // black is the automatic colour
            // Blank runs carry no visible style.
            if (r.text.trimmed().isEmpty()) continue;
            if (!p.runs.empty()) {
                TextRun &last = p.runs.back();
                // Copying this run with the previous run's text makes == compare only the formats.
                // Example: "Plain " and "text" with equal fields become one run "Plain text".
                TextRun merged = r;
                merged.text = last.text;
                if (merged == last) {
                    last.text += r.text;
                    continue;
                }
            }
            p.runs.push_back(r);
        }
        out.push_back(p);
    }
    return out;
}

// Text form of the description, used in failure messages and to compare two documents whole, so a
// mismatch shows the differing line. Alignment prints as its integer flag value.
std::string Dump(const std::vector<Paragraph> &ps)
{
    std::string s;
    for (const Paragraph &p : ps) {
        s += "[" + p.text.toStdString() + "] align " + std::to_string(int(p.align)) +
             (p.bullet ? " bullet" : "") + "\n";
        for (const TextRun &r : p.runs)
            s += "   <" + r.text.toStdString() + "> " + r.family.toStdString() + " " +
                 std::to_string(r.points) + (r.bold ? " b" : "") + (r.italic ? " i" : "") +
                 (r.underline ? " u" : "") + (r.strike ? " s" : "") + " " +
                 std::to_string(r.colour) + "\n";
    }
    return s;
}

// Returns the first run, in document order, whose text contains the given text, or nullptr when
// there is none. The pointer points into ps and is valid only while ps is alive and unchanged.
const TextRun *RunWith(const std::vector<Paragraph> &ps, const QString &text)
{
    for (const Paragraph &p : ps)
        for (const TextRun &r : p.runs)
            if (r.text.contains(text)) return &r;
    return nullptr;
}

// LibreOffice reads an RTF file and writes it again as RTF (a private
// profile, under a time limit); empty when it failed.
QByteArray ThroughLibreOffice(const QString &soffice, const QString &rtfFile,
                              const QTemporaryDir &work)
{
    // The converted file has the input's base name, so it must go to its own folder and not
    // overwrite the input in the work folder.
    const QString out = work.filePath("out");
    QDir().mkpath(out);
    QProcess p;
    // Merged channels let the failure message below show both stdout and stderr.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The UserInstallation profile inside the work folder keeps the run apart from the user's own
    // LibreOffice profile.
    p.start(soffice,
            {"-env:UserInstallation=file://" + work.filePath("profile"), "--headless",
             "--norestore", "--convert-to", "rtf:Rich Text Format", "--outdir", out, rtfFile});
    // Waits at most 180000 ms (three minutes). On timeout the process is killed and waited for
    // again, so it is reaped before the QProcess is destroyed.
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "LibreOffice did not finish in time";
        return {};
    }
    // Converting to rtf keeps the base name and uses the .rtf extension, so for an .rtf input the
    // result has the same file name.
    const QString result = out + "/" + QFileInfo(rtfFile).fileName();
    QFile f(result);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "LibreOffice wrote nothing: " << p.readAll().toStdString();
        return {};
    }
    return f.readAll();
}

const QString kFixture = QStringLiteral(USTRAVI_FIXTURES_DIR "/richtext/river-note.rtf");

// Each test gets the shared widget application and a TVyDialogsScope built over a recording
// dialogs object. The recorder is declared first, so it is built before the scope and destroyed
// after it.
class RichTextPeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureWidgetTestApp();
        dialogsScope = std::make_unique<TVyDialogsScope>(dialogs);
    }
    TVyRecordingDialogs dialogs;
    std::unique_ptr<TVyDialogsScope> dialogsScope;
};

}  // namespace

TEST_F(RichTextPeer, TheFileLibreOfficeWroteReadsWithItsTextAndStyles)
{
    // The editable entity is built from the fixture's lines, split as FileLines does.
    TVyRtfText e({0, 0}, {6, 4}, FileLines(kFixture));
    QTextDocument doc;
    e.ReadInto(doc);
    const std::vector<Paragraph> ps = Describe(doc);
    // The fixture must give exactly six paragraphs: title, plain, red, Korean and two bullets.
    ASSERT_EQ(ps.size(), 6u) << Dump(ps);
    EXPECT_EQ(ps[0].text, "Levee Inspection");
    EXPECT_EQ(ps[0].align, Qt::AlignHCenter);
    EXPECT_EQ(ps[1].text, "Plain text, bold, italic, underlined and struck words.");
    EXPECT_EQ(ps[2].text, "Red right-aligned line");
    EXPECT_EQ(ps[2].align, Qt::AlignRight);
    EXPECT_EQ(ps[3].text, QString::fromUtf8("금강 제방 점검"));
    EXPECT_EQ(ps[4].text, "First bullet");
    EXPECT_TRUE(ps[4].bullet);
    EXPECT_TRUE(ps[5].bullet);
    EXPECT_FALSE(ps[3].bullet);
    const TextRun *title = RunWith(ps, "Levee");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->family, "DejaVu Serif");
    EXPECT_EQ(title->points, 20);
    EXPECT_TRUE(title->bold);
    const TextRun *plain = RunWith(ps, "Plain");
    EXPECT_EQ(plain->family, "DejaVu Sans");
    EXPECT_EQ(plain->points, 12);
    EXPECT_FALSE(plain->bold);
    EXPECT_TRUE(RunWith(ps, "bold")->bold);
    EXPECT_TRUE(RunWith(ps, "italic")->italic);
    EXPECT_TRUE(RunWith(ps, "underlined")->underline);
    EXPECT_TRUE(RunWith(ps, "struck")->strike);
    EXPECT_EQ(RunWith(ps, "Red")->colour, qRgb(192, 0, 0));
    const TextRun *korean = RunWith(ps, QString::fromUtf8("금강"));
    EXPECT_EQ(korean->family, "NanumGothic");
    EXPECT_EQ(korean->points, 14);
}

TEST_F(RichTextPeer, TheFileIsDrawnIntoItsRectangle)
{
    TVyRtfText e({0, 0}, {6, 4}, FileLines(kFixture));
    // A 600×400 image is filled white first, so any ink counted below comes from the drawing.
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own scope so that it has ended before the image is saved and
        // read.
        QPainter p(&image);
        e.DrawDocument(p, QRectF(0, 0, 600, 400), 6, 4);
    }
    image.save(ScreenshotDir() + "/rich_text_block_" + Platform() + ".png");
    // Counts the pixels in r that match pred. The loops include both edges: QRect(200, 0, 200, 28)
    // covers x 200–399 and y 0–27.
    auto count = [&](const QRect &r, auto pred) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += pred(QColor(image.pixel(x, y)));
        return n;
    };
    // "Dark" means an HSV value below 100 out of 255; "red" needs a strong red with weak green and
    // blue.
    auto dark = [](const QColor &c) { return c.value() < 100; };
    auto red = [](const QColor &c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80; };
    // The centred title: ink in the middle of the first line, none at its
    // left end.
    EXPECT_GT(count(QRect(200, 0, 200, 28), dark), 100);
    EXPECT_EQ(count(QRect(0, 0, 100, 28), dark), 0);
    // The red line is right-aligned: red in the right half only.
    EXPECT_GT(count(QRect(300, 0, 300, 400), red), 50);
    // Zero red pixels in the left half confirms right alignment, not just that red was drawn.
    EXPECT_EQ(count(QRect(0, 0, 300, 400), red), 0);
}

TEST_F(RichTextPeer, EditedWrittenAndReadBackByLibreOfficeWithTheSameTextAndStyles)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    TVyRtfText e({0, 0}, {6, 4}, FileLines(kFixture));
    // In the editor: the title's first word italic, a new bold word typed at
    // the end of the plain paragraph, the Korean line centred.
    TfrmRichTextEditor *shown = nullptr;
    // EditRichText runs the dialog modally, so this queued lambda runs inside that modal loop,
    // where the dialog is the active modal widget. ASSERT_NE here returns only from the lambda.
    QTimer::singleShot(0, [&] {
        shown = dynamic_cast<TfrmRichTextEditor *>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        (void)QTest::qWaitForWindowExposed(shown);
        QTextEdit *ed = shown->Editor;
        QTest::keyClick(ed, Qt::Key_Home, Qt::ControlModifier);
        // Ctrl+Home goes to the start; Ctrl+Shift+Right selects the first word, "Levee", so only
        // it becomes italic.
        QTest::keyClick(ed, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::mouseClick(shown->ItalicButton, Qt::LeftButton);
        QTest::keyClick(ed, Qt::Key_Down);
        QTest::keyClick(ed, Qt::Key_End);
        QTest::keyClick(ed, Qt::Key_Left);  // before the full stop
        // With no selection, Bold sets the typing format, so " Checked" is typed bold before the
        // full stop.
        QTest::mouseClick(shown->BoldButton, Qt::LeftButton);
        QTest::keyClicks(ed, " Checked");
        // Two Down presses move from the plain paragraph past the red line to the Korean line,
        // index 3.
        QTest::keyClick(ed, Qt::Key_Down);
        QTest::keyClick(ed, Qt::Key_Down);
        QTest::mouseClick(shown->CenterAlign, Qt::LeftButton);
        GrabWidget(*shown).save(ScreenshotDir() + "/rich_text_editor_" + Platform() + ".png");
        QTest::mouseClick(shown->BtnOk, Qt::LeftButton);
    });
    // OK makes EditRichText return 1; Cancel returns 2, as the buttons test checks.
    ASSERT_EQ(EditRichText(e), 1);
    QTextDocument edited;
    e.ReadInto(edited);
    const std::vector<Paragraph> ours = Describe(edited);
    ASSERT_EQ(ours.size(), 6u) << Dump(ours);
    EXPECT_EQ(ours[1].text, "Plain text, bold, italic, underlined and struck words Checked.");
    EXPECT_TRUE(RunWith(ours, "Checked")->bold);
    EXPECT_TRUE(RunWith(ours, "Levee")->italic);
    // Inspection staying upright shows that italic reached only the selected word.
    EXPECT_FALSE(RunWith(ours, "Inspection")->italic);
    EXPECT_EQ(ours[3].align, Qt::AlignHCenter);

    QTemporaryDir work;
    const QString file = work.filePath("edited.rtf");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(e.Document());
    }
    const QByteArray back = ThroughLibreOffice(soffice, file, work);
    ASSERT_FALSE(back.isEmpty());
    QTextDocument theirs;
    ReadRtf(back, theirs);
    // Comparing the dumps, not the structs, prints the two documents side by side when they
    // differ.
    EXPECT_EQ(Dump(Describe(theirs)), Dump(ours));
}

TEST_F(RichTextPeer, ButtonsFollowTheSelectionAndSetTheTypingFormat)
{
    TVyRtfText e({0, 0}, {6, 4}, {});
    QTimer::singleShot(0, [&] {
        auto *dlg = dynamic_cast<TfrmRichTextEditor *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Rich Text Editor");
        QTextEdit *ed = dlg->Editor;
        // No selection: bold is taken for what is typed next.
        QTest::mouseClick(dlg->BoldButton, Qt::LeftButton);
        QTest::keyClicks(ed, "Strong");
        QTest::mouseClick(dlg->BoldButton, Qt::LeftButton);
        QTest::keyClicks(ed, " weak");
        QTest::mouseClick(dlg->CenterAlign, Qt::LeftButton);
        // Home and Right put the cursor inside "Strong", so the buttons must show centred and bold
        // there; at End, after " weak", bold must be off.
        QTest::keyClick(ed, Qt::Key_Home);
        EXPECT_TRUE(dlg->CenterAlign->isChecked());
        QTest::keyClick(ed, Qt::Key_Right);
        EXPECT_TRUE(dlg->BoldButton->isChecked());
        QTest::keyClick(ed, Qt::Key_End);
        EXPECT_FALSE(dlg->BoldButton->isChecked());
        // The empty editor's starting font size is expected to be 8 points.
        EXPECT_EQ(dlg->FontSize->value(), 8);
        QTest::mouseClick(dlg->BulletsButton, Qt::LeftButton);
        EXPECT_NE(ed->textCursor().currentList(), nullptr);
        QTest::mouseClick(dlg->Button2, Qt::LeftButton);  // Cancel
    });
    EXPECT_EQ(EditRichText(e), 2);
    EXPECT_TRUE(e.Lines().isEmpty());  // cancelled: the lines stay
}

// The editor opens with the focus in its text area: what is typed lands in
// the text, and a space is a space, not a press of the "…" (open) button.
TEST_F(RichTextPeer, TheTextAreaHasTheFocusWhenTheEditorOpens)
{
    TVyRtfText e({0, 0}, {6, 4}, {});
    QTimer::singleShot(0, [&] {
        auto *dlg = dynamic_cast<TfrmRichTextEditor *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        EXPECT_EQ(dlg->focusWidget(), dlg->Editor);
        EXPECT_EQ(QApplication::focusWidget(), dlg->Editor);
        // Typed where the focus is, as a user types.
        QWidget *typed = QApplication::focusWidget() ? QApplication::focusWidget() : dlg;
        QTest::keyClicks(typed, "Levee check");
        // A recorded folder request would mean the space pressed the open button instead of
        // reaching the text.
        EXPECT_TRUE(dialogs.Folders.empty()) << "a file dialog was asked for";
        EXPECT_EQ(dlg->Editor->toPlainText(), QStringLiteral("Levee check"));
        QTest::mouseClick(dlg->BtnOk, Qt::LeftButton);
    });
    ASSERT_EQ(EditRichText(e), 1);
    QTextDocument edited;
    e.ReadInto(edited);
    EXPECT_EQ(edited.toPlainText(), QStringLiteral("Levee check"));
}
