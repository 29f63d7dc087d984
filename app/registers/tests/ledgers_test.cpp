// The parcel-number register, the levee detail, the permit use status and
// the river-district decision statement on a fresh copy of the sample map,
// through their menu entries and hand-overs with real mouse and keys: the
// grids against answers computed here from the raw rows, the report forms
// read back from PDF with pdftotext, the drawings and pictures drawn, the
// hand-overs with their keys; and the file-name and picture checks with
// hostile names and bytes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "app/registers/common/CadDrawingView.h"
#include "framework/model/pictures/VyCheckedPicture.h"
#include "app/registers/common/MapPictureFile.h"
#include "app/registers/leveedetail/FrmBK7.h"
#include "app/registers/leveedetail/LeveeDrawingWindow.h"
#include "app/registers/parcels/FrmBK4.h"
#include "app/registers/permits/PermitUseStatus.h"
#include "app/registers/permits/PermitUseStatusPictures.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/DataEdits.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/DisplayFormat.h"
#include "app/shell/kit/HandOver.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/RegisterWindow.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/TypeText.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportFormat.h"
#include "framework/ui/reports/VyReportOutput.h"
#include "framework/ui/reports/VyReportPreview.h"

namespace {

// Registering at static-initialisation time makes gtest run this shell environment's set-up once
// before the first test and its tear-down after the last; gtest owns the object handed to it.
const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_ledgers_test"));

using TRow = QHash<QString, QString>;

// Turns Qt text into std::string so gtest prints readable text in failure messages and can compare
// it with plain string literals.
std::string S(const QString &t)
{
    return t.toStdString();
}

// Runs one query and returns every result row as a map from column name to text, so expected
// values can be built from the raw tables independently of the windows under test.
std::vector<TRow> Rows(sqlite3 *db, const QString &sql)
{
    std::vector<TRow> rows;
    sqlite3_stmt *st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
        << S(sql);
    // The loop stops at the first step result other than SQLITE_ROW, so a step error ends the list
    // early instead of failing the test.
    while (sqlite3_step(st) == SQLITE_ROW) {
        TRow r;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            // sqlite3_column_text yields null for SQL NULL; that becomes a null QString, which
            // compares equal to the empty text a missing key gives through value().
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            r.insert(QString::fromUtf8(sqlite3_column_name(st, c)),
                     t ? QString::fromUtf8(t) : QString());
        }
        rows.push_back(r);
    }
    // Finalizing a null statement is a harmless no-op in SQLite, so this also holds when the
    // prepare failed.
    sqlite3_finalize(st);
    return rows;
}

// ASSERT_EQ inside a void helper returns only from the helper, so a failed statement is recorded
// but the calling test goes on with the data unchanged.
void Exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " " << S(sql);
}

// Copies a folder tree recursively, creating each destination folder first; QFile::copy does not
// overwrite, so files already present in the target are kept.
void CopyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &f :
         QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (f.isDir())
            CopyTree(f.absoluteFilePath(), to + u'/' + f.fileName());
        else
            QFile::copy(f.absoluteFilePath(), to + u'/' + f.fileName());
    }
}

// With "-layout" pdftotext keeps text that stands side by side on one output line, which the
// two-column check of the decision statement relies on; "-" sends the text to stdout, and the page
// ends come out as form feeds. If the tool is missing or exceeds 30 seconds the result is simply
// empty or partial.
QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Text without blanks, so spaced form captions compare as words.
QString Tight(QString t)
{
    // Only spaces are removed; tabs and line breaks stay, so a caption split across lines still
    // does not match.
    t.remove(u' ');
    return t;
}

// What a preview showed: its pages as text (pdftotext, one entry per page)
// and the first page as a picture.
struct TPrinted {
    // Stays false when no modal preview was up when the timer fired, and then every other field
    // stays empty.
    bool Previewed = false;
    // Filled only when the PDF could be written; split on form feeds with empty parts skipped, so
    // the trailing feed after the last page adds no entry.
    QStringList Pages;
    QImage First;
    QString Caption;
};

// Each test opens registers against the work database; SetUp puts the sample pictures beside the
// map and hooks the map's blinking so a locate can be counted.
class Ledgers : public TWorkWindowFixture {
protected:
    void SetUp() override
    {
        TWorkWindowFixture::SetUp();
        // A fatal failure in the base set-up leaves no usable database or map, so nothing here may
        // run.
        if (HasFatalFailure()) return;
        // The same handle the windows read, so rows changed with Exec are what the next search,
        // print or picture window sees.
        db = Data->dBase.Handle();
        const QString sample = QStringLiteral(USTRAVI_BINARY_DIR "/resources/sample/금강");
        // The folder of the map document; pictures are looked up in its Image folder, so the
        // sample pictures are copied there.
        mapDir = QFileInfo(MapPath).absolutePath();
        CopyTree(sample + QStringLiteral("/Image"), mapDir + QStringLiteral("/Image"));
        // Every locate that reaches the map calls OnBlink, so a positive count shows a
        // double-click found its shape; BlinkRate is set to 1 before the hook.
        WorkContext().Links->BlinkRate = 1;
        WorkContext().Links->OnBlink = [this](const TVyEntity &) { ++blinks; };
    }

    // Opens a window by its registered name and casts it to the expected class; on a wrong class
    // or no window the failure is recorded and null returned, so callers follow with ASSERT_TRUE.
    template <class T> T *Open(const QString &name)
    {
        auto *w = dynamic_cast<T *>(OpenRegistered(name));
        EXPECT_NE(w, nullptr) << S(name);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    // Runs Act; while the modal preview shows, writes its report as PDF,
    // reads it back page by page, keeps a picture of the first page and a
    // screenshot, and closes the preview with its close button.
    TPrinted Printed(const std::function<void()> &act, const QString &shot)
    {
        // Captured by reference: the timer body fills it while act() is still blocked in the
        // preview's modal loop, and it is returned only after act() comes back.
        TPrinted seen;
        // The zero timer must be queued before act(), because act() does not return until the
        // preview closes; the timer fires from inside the modal loop the print button starts.
        QTimer::singleShot(0, [&] {
            auto *preview = dynamic_cast<TVyReportPreview *>(QApplication::activeModalWidget());
            // With no modal preview the lambda leaves, and the caller sees Previewed false.
            if (!preview) return;
            (void)QTest::qWaitForWindowExposed(preview);
            seen.Previewed = true;
            seen.Caption = preview->Document().Form().Caption;
            SaveScreenshot(*preview,
                           shot + u'-' + QGuiApplication::platformName() + QStringLiteral(".png"));
            const QString pdf = Work.filePath(shot + QStringLiteral(".pdf"));
            if (VyWriteReportPdf(preview->Document(), pdf))
                seen.Pages = PdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
            // Taken from the document itself, independent of whether the PDF write succeeded.
            seen.First = preview->Document().PageImage(0, 40);
            // Pressing the preview's own close button ends the modal loop, which lets act() and
            // then this method return.
            QTest::mouseClick(preview->findChild<QToolButton *>(QStringLiteral("btnClose")),
                              Qt::LeftButton);
        });
        act();
        return seen;
    }

    // Moves through the combo with Home and then Down keys, as a user would, so the combo's change
    // handlers run; for index 2 that is Home to item 0 and two Downs. The ASSERT only ends this
    // helper.
    static void Choose(QComboBox *combo, int index)
    {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), index);
    }

    // Collects the displayed text of one field for every row, in the model's order, for comparison
    // with the lists built from raw rows.
    static QStringList Column(const TQueryTableModel &m, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < m.RowCount(); ++r) out << m.Text(r, field);
        return out;
    }

    // Clicks the grid's row, then double-clicks it.
    static void DoubleClickRow(TDataGrid *grid, int row)
    {
        // A hidden column's rectangle is empty, so the click point is taken from the first visible
        // column.
        int column = 0;
        while (grid->isColumnHidden(column)) ++column;
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        // The single click makes the row current first; the double-click then starts the locate
        // for that row.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

    // Returns the texts of the dialogs shown since the last call, one per line, and forgets them,
    // so each check sees only new messages; a bare call just discards them.
    QString Messages()
    {
        QStringList t;
        for (const auto &b : Dialogs.Shown) t << b.Text;
        Dialogs.Shown.clear();
        return t.join(u'\n');
    }

    // Joins province, district, town and village names with no separator, matching the grids'
    // address text; an area code with no DONG row gives empty text.
    QString DongNames(const QString &code)
    {
        const auto r =
            Rows(db, QStringLiteral(
                         "SELECT SD_NAME, SGG_NAME, UMD_NAME, D_NAME FROM DONG WHERE D_CODE = '%1'")
                         .arg(code));
        if (r.empty()) return {};
        return r[0].value("SD_NAME") + r[0].value("SGG_NAME") + r[0].value("UMD_NAME") +
               r[0].value("D_NAME");
    }

    // Borrowed from the fixture's database object, which owns and closes it.
    sqlite3 *db = nullptr;
    QString mapDir;
    int blinks = 0;
};

// ---------------------------------------------------------------- files

TEST(MapFiles, NamesResolveInsideThePictureFolderOnly)
{
    // The temporary folder and everything made in it are removed when the test ends.
    QTemporaryDir dir;
    const QString map = dir.filePath(QStringLiteral("map/금강.VM2"));
    // The pictures live in a subfolder of the map's Image folder; the lookup below names it with
    // other letter case and a backslash.
    QDir().mkpath(dir.filePath(QStringLiteral("map/Image/인허가")));
    QDir().mkpath(dir.filePath(QStringLiteral("outside")));
    // An ASSERT inside this lambda only returns from the lambda, so a file that could not be made
    // shows as a failure of the later lookups too.
    const auto touch = [](const QString &p) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    touch(dir.filePath(QStringLiteral("map/Image/인허가/H1P1.jpg")));
    // The database file beside the map, which the climbing case names without its extension.
    touch(dir.filePath(QStringLiteral("map/금강.mdb")));
    touch(dir.filePath(QStringLiteral("outside/secret.JPG")));
    // A symbolic link inside the picture folder that points to the file outside it, and one that
    // points to a picture inside it; the lookup must tell them apart by where they lead.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside/secret.JPG")),
                            dir.filePath(QStringLiteral("map/Image/인허가/LINKOUT.JPG"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("map/Image/인허가/H1P1.jpg")),
                            dir.filePath(QStringLiteral("map/Image/인허가/LINKIN.JPG"))));
    // Each case gives a stored name, whether a file must be found, and whether the name must be
    // refused with a reason.
    struct {
        const char *Name;
        bool Found;
        bool Refused;
    } cases[] = {
        {"H1P1", true, false},        // ".JPG" finds ".jpg", "IMAGE" finds "Image"
        {"h1p1", true, false},        // the server's names ignore letter case
        {"H9P9", false, false},       // missing: no file, no refusal
        {"../../금강", false, true},  // climbing out to the map's database
        {"..", false, true},
        {"/etc/passwd", false, true},  // absolute
        {"C:\\WINDOWS\\WIN", false, true},
        {"sub/H1P1", false, true},
        {"..\\..\\금강", false, true},
        {"LINKOUT", false, true},  // a link to a file outside the folder
        {"LINKIN", true, false},   // a link that stays inside
        {"", false, true},
    };
    for (const auto &c : cases) {
        const TMapFileLookup r = FindMapFile(map, QStringLiteral("IMAGE\\인허가"),
                                             QString::fromUtf8(c.Name), QStringLiteral(".JPG"));
        // Found means a non-empty Path, refused means a non-empty reason; a missing but harmless
        // name like H9P9 has both empty.
        EXPECT_EQ(!r.Path.isEmpty(), c.Found) << c.Name;
        EXPECT_EQ(!r.Refused.isEmpty(), c.Refused) << c.Name;
        // The empty name is left out here because every text contains the empty text.
        if (c.Refused && *c.Name) {
            EXPECT_TRUE(r.Refused.contains(QString::fromUtf8(c.Name))) << c.Name;
        }
        if (c.Found) {
            // A found path must start with the canonical Image folder, so even LINKIN resolves to
            // a path inside it.
            EXPECT_TRUE(r.Path.startsWith(QDir(dir.filePath("map/Image")).canonicalPath()))
                << c.Name;
        }
    }
    // No map document: no folder.
    EXPECT_TRUE(FindMapFile(QString(), QStringLiteral("Image"), QStringLiteral("H1P1"),
                            QStringLiteral(".JPG"))
                    .Path.isEmpty());
}

// Encodes a solid red picture of the given size as JPEG bytes in memory, without touching any
// file.
QByteArray Jpeg(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "JPEG");
    return bytes;
}

TEST(Pictures, BytesAreCheckedBeforeTheyAreDecoded)
{
    const QByteArray good = Jpeg(40, 30);
    EXPECT_EQ(DecodeCheckedPicture(good, TPictureFormat::Jpeg).size(), QSize(40, 30));
    // A frame header that claims 60000 x 60000 pixels.
    QByteArray huge = good;
    // The baseline frame marker; after it come a two-byte length, one precision byte, then two
    // bytes of height and two of width, at offsets 5 to 8.
    const int sof = huge.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    // 0xEA60 is 60000, written as both height and width, so only the header claims a huge frame
    // while the data stays small.
    huge[sof + 5] = char(0xEA), huge[sof + 6] = char(0x60), huge[sof + 7] = char(0xEA),
               huge[sof + 8] = char(0x60);
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::blue);
    QByteArray pngBytes;
    QBuffer pb(&pngBytes);
    pb.open(QIODevice::WriteOnly);
    png.save(&pb, "PNG");
    // Each case must decode to a null image and fill in a non-empty reason.
    struct {
        const char *Label;
        QByteArray Bytes;
        TPictureFormat Format;
    } bad[] = {{"empty", {}, TPictureFormat::Any},
               {"text", "not a picture at all", TPictureFormat::Any},
               {"cut", good.left(20), TPictureFormat::Jpeg},
               {"huge frame", huge, TPictureFormat::Jpeg},
               {"png where a jpeg belongs", pngBytes, TPictureFormat::Jpeg},
               {"too many bytes", QByteArray("\xFF\xD8\xFF", 3) + QByteArray(kMaxPictureBytes, 'x'),
                TPictureFormat::Any}};
    for (const auto &c : bad) {
        QString why;
        EXPECT_TRUE(DecodeCheckedPicture(c.Bytes, c.Format, &why).isNull()) << c.Label;
        EXPECT_FALSE(why.isEmpty()) << c.Label;
    }
    // With Any the same PNG bytes are accepted; only the JPEG expectation refused them above.
    EXPECT_EQ(DecodeCheckedPicture(pngBytes, TPictureFormat::Any).size(), QSize(8, 8));

    // The map history's image stored in the sample database, whole and cut.
    sqlite3 *db = nullptr;
    // Opened read-only from the build's sample, not the test's work database, so nothing here can
    // change the data other tests read.
    ASSERT_EQ(sqlite3_open_v2(QStringLiteral(USTRAVI_BINARY_DIR "/resources/sample/금강/금강.mdb")
                                  .toUtf8()
                                  .constData(),
                              &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT IMAGE FROM IMAGE_", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The blob is copied into a QByteArray before finalize, which frees the column's memory.
    const QByteArray stored(static_cast<const char *>(sqlite3_column_blob(st, 0)),
                            sqlite3_column_bytes(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(DecodeCheckedPicture(stored, TPictureFormat::Jpeg).size(), QSize(160, 120));
    EXPECT_TRUE(
        DecodeCheckedPicture(stored.left(stored.size() / 3), TPictureFormat::Jpeg).isNull());
    EXPECT_TRUE(DecodeCheckedPicture(stored.mid(4), TPictureFormat::Jpeg).isNull());
}

TEST(RegisterDates, FebruaryTheTwentyNinthOnlyInLeapYears)
{
    struct {
        const char *Stored;
        const char *Shown;    // the edit's date format
        const char *Printed;  // a form's date mask
    } cases[] = {
        {"2012-02-29", "2012-02-29", "2012년 02월 29일"},
        {"2000-02-29", "2000-02-29", "2000년 02월 29일"},
        {"2011-02-29", "2011-02-29", "2011-02-29"},  // no such day: as stored, never 1 March
        {"1900-02-29", "1900-02-29", "1900-02-29"},
        {"2011-02-28", "2011-02-28", "2011년 02월 28일"}};
    // Every stored date goes through the edit's format and through a report mask; 2012 and 2000
    // are leap years (2000 divides by 400), while 2011 and 1900 (divides by 100, not 400) have no
    // 29 February, so those print as stored instead of rolling over.
    for (const auto &c : cases) {
        const QString stored = QString::fromUtf8(c.Stored);
        EXPECT_EQ(S(FormatValue(stored, DateFormat())), c.Shown);
        EXPECT_EQ(S(VyFormatReportValue(stored, QStringLiteral("yyyy년 mm월 dd일"))), c.Printed);
    }
}

// ---------------------------------------------------------------- menu entries

TEST_F(Ledgers, MenuEntriesOpenTheirRegisters)
{
    // Each entry pairs a menu text with the object name and caption of the window it must open.
    struct {
        const char *Item;
        const char *Window;
        const char *Caption;
    } entries[] = {{"구역결정조서", "frmBK3", "구역결정조서 조회"},
                   {"지번조서", "frmBK4", "구역의 지번조서"},
                   {"사용현황", "frmCA2", "인허가 사용현황"}};
    for (const auto &e : entries) {
        QAction *item = nullptr;
        for (QAction *a : Main->findChildren<QAction *>())
            if (a->text().remove(u'&') == QString::fromUtf8(e.Item)) item = a;
        ASSERT_TRUE(item) << e.Item;
        // (the permit menu is one of the hidden groups)
        EXPECT_TRUE(item->isEnabled() || FindWindowEntry(QString::fromLatin1(e.Window))->Hidden)
            << e.Item;
        // Enabled by hand because an entry of a hidden group may be disabled, and trigger() does
        // nothing on a disabled action.
        item->setEnabled(true);
        item->trigger();
        // Lets the triggered window be created and shown before the top-level widgets are
        // searched.
        QApplication::processEvents();
        QWidget *w = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == QString::fromLatin1(e.Window) && t->isVisible()) w = t;
        ASSERT_TRUE(w) << e.Window;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(e.Caption));
        // Listed on show (the first river holds no parcel or permit in the sample).
        EXPECT_TRUE(dynamic_cast<TRegisterWindow *>(w)->Page(0)->Model()->Active()) << e.Window;
        w->close();
        // Frees windows closed above, so the next entry finds only its own window.
        FreeClosedWindows();
    }
}

// ---------------------------------------------------------------- decision statement

TEST_F(Ledgers, DecisionStatementListsLocatesAndPrintsTwoToASheet)
{
    auto *w = Open<TRegisterWindow>(QStringLiteral("frmBK3"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("구역결정조서 조회"));
    EXPECT_EQ(w->RiverCombo()->currentIndex(), 0);
    const TQueryTableModel &m = *w->Page(0)->Model();
    // Every district of every river by the integer serial.
    auto all = Rows(db, QStringLiteral("SELECT * FROM DECISION"));
    std::stable_sort(all.begin(), all.end(), [](const TRow &a, const TRow &b) {
        return a.value("S_CODE").toInt() < b.value("S_CODE").toInt();
    });
    QStringList names, starts;
    for (const TRow &r : all) {
        names << r.value("NAME");
        // The start column is the area's names followed by the row's own area text, trimmed, which
        // is empty-names-plus-text when no DONG row exists.
        starts << (DongNames(r.value("DCODE_S")) + r.value("DCODE_S_S")).trimmed();
    }
    EXPECT_EQ(Column(m, QStringLiteral("NAME")), names);
    EXPECT_EQ(Column(m, QStringLiteral("시점")), starts);
    EXPECT_EQ(Column(m, QStringLiteral("좌우안Code")).first(), QStringLiteral("좌안"));

    // Locate: a river zone blinks on STV017; a permit area is no district kind.
    TDataGrid *grid = w->Page(0)->Grid();
    // The first district is a river zone, so locating it blinks and raises no message.
    DoubleClickRow(grid, 0);
    EXPECT_GT(blinks, 0);
    EXPECT_EQ(S(Messages()), "");
    const int permit = names.indexOf(QStringLiteral("곰나루 점용지"));
    // The permit area row is located too, and must give the message that such an area is not a
    // district kind.
    DoubleClickRow(grid, permit);
    EXPECT_EQ(S(Messages()), S(QStringLiteral("인허가지역는 포함되지 않습니다.!")));
    SaveScreenshot(*w, QStringLiteral("ledger-frmBK3-") + QGuiApplication::platformName() + ".png");

    // Print: the districts of the row's river, two columns to an A3 sheet.
    w->Page(0)->Model()->SetCurrentRow(0);
    TPrinted p = Printed([w] { QTest::mouseClick(w->PrintButton(), Qt::LeftButton); },
                         QStringLiteral("frmQR_BK3"));
    ASSERT_TRUE(p.Previewed);
    // Eight districts, two per sheet, make four sheets.
    ASSERT_EQ(p.Pages.size(), 4);  // eight districts
    const QString first = Tight(p.Pages[0]);
    EXPECT_TRUE(first.contains(Tight(names[0]))) << S(p.Pages[0]);
    EXPECT_TRUE(first.contains(QStringLiteral("하천구역(하류)")));
    EXPECT_FALSE(first.contains(QStringLiteral("금강연안구역")));
    EXPECT_TRUE(first.contains(QStringLiteral("1.현황")));
    EXPECT_TRUE(first.contains(QStringLiteral("3.결론:")));
    // District 1: no sub-number and no station plus; district 2 has both.
    const TRow &d1 = all[0], &d2 = all[1];
    // Expected text: start address, main number, then "(NO." with the station; district 2 adds "-"
    // with its sub-number and "+" with the station plus.
    EXPECT_TRUE(first.contains(
        Tight((DongNames(d1.value("DCODE_S")) + d1.value("DCODE_S_S")).trimmed() +
              d1.value("JIBUN_S1") + QStringLiteral("(NO.") + d1.value("ST_S1") + u')')))
        << S(p.Pages[0]);
    EXPECT_TRUE(first.contains(
        Tight((DongNames(d2.value("DCODE_S")) + d2.value("DCODE_S_S")).trimmed() +
              d2.value("JIBUN_S1") + u'-' + d2.value("JIBUN_S2") + QStringLiteral("(NO.") +
              d2.value("ST_S1") + u'+' + d2.value("ST_S2") + u')')));
    // Two columns side by side: the first district's name stands left of
    // the second's on the same line of the sheet.
    for (const QString &line : p.Pages[0].split(u'\n'))
        if (line.contains(QStringLiteral("결-1"))) {
            EXPECT_TRUE(line.contains(QStringLiteral("결-2"))) << S(line);
        }

    // Three districts print on two sheets; an area without a DONG row
    // prints only the row's own text.
    Exec(db, QStringLiteral("DELETE FROM DECISION WHERE CAST(S_CODE AS INTEGER) > 3"));
    // An area code with no DONG row and its own text, so district 3 prints only the row's text
    // before its numbers.
    Exec(db,
         QStringLiteral(
             "UPDATE DECISION SET DCODE_S = '0000000000', DCODE_S_S = '둔치' WHERE S_CODE = '3'"));
    p = Printed([w] { QTest::mouseClick(w->PrintButton(), Qt::LeftButton); },
                QStringLiteral("frmQR_BK3-3"));
    // Three districts at two to a sheet fill two sheets, the second holding district 3 alone.
    ASSERT_EQ(p.Pages.size(), 2);
    EXPECT_TRUE(Tight(p.Pages[1]).contains(QStringLiteral("둔치102(NO.10+40)"))) << S(p.Pages[1]);
}

// ---------------------------------------------------------------- parcel register

TEST_F(Ledgers, ParcelRegisterSearchesEveryParcelAndHandsTheSheetOver)
{
    // A parcel whose area has no DONG row and one without a sub-number.
    Exec(db, QStringLiteral(
                 "INSERT INTO JIBUN (R_STREAM, S_CODE, DCODE, BON, BN, CLASS_CODE, NAME, OWNER, "
                 "SORT_CODE, MAP_CODE, SAN_CODE, GONG_BU, PART_AREA) VALUES ('300100000', '17', "
                 "'9999999999', '47', '2', '01', '지-17', '무소속', 'H01', '2', 'M00', 10, 5)"));
    // The extra parcel is inserted before the window opens, so its first listing already includes
    // it.
    auto *w = Open<TfrmBK4>(QStringLiteral("frmBK4"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("구역의 지번조서"));
    // This register opens on combo item 1, unlike the decision statement, which opens on item 0.
    EXPECT_EQ(w->RiverCombo()->currentIndex(), 1);
    const TQueryTableModel &m = *w->Page(0)->Model();
    // The sample's parcels lie along the river 금강.
    const int river = w->RiverCombo()->findText(QStringLiteral("금강"));
    Choose(w->RiverCombo(), river);

    // The expected rows: ordinary parcels of the river by main and sub-number.
    const auto expected = [&](const std::function<bool(const TRow &)> &keep) {
        auto rows = Rows(db, QStringLiteral("SELECT * FROM JIBUN WHERE R_STREAM = '%1'")
                                 .arg(w->RiverCodes()[river - 1]));
        std::vector<TRow> kept;
        for (const TRow &r : rows)
            if (keep(r)) kept.push_back(r);
        std::stable_sort(kept.begin(), kept.end(), [](const TRow &a, const TRow &b) {
            const int ab = a.value("BON").trimmed().toInt(), bb = b.value("BON").trimmed().toInt();
            return ab != bb ? ab < bb
                            : a.value("BN").trimmed().toInt() < b.value("BN").trimmed().toInt();
        });
        QStringList out;
        for (const TRow &r : kept) out << r.value("S_CODE");
        return out;
    };
    // Ordinary parcels carry SAN_CODE "M00" in any letter case; the mountain parcels are left out
    // of the default search.
    const auto ordinary = [](const TRow &r) {
        return r.value("SAN_CODE").toUpper() == QStringLiteral("M00");
    };
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    const QStringList firstSearch = expected(ordinary);
    EXPECT_EQ(Column(m, QStringLiteral("S_CODE")), firstSearch);
    ASSERT_TRUE(firstSearch.contains(QStringLiteral("16")) &&
                firstSearch.contains(QStringLiteral("17")));
    const int noSub = firstSearch.indexOf(QStringLiteral("16")),
              noDong = firstSearch.indexOf(QStringLiteral("17"));
    // A parcel without a sub-number shows its main number alone, with no dash.
    EXPECT_EQ(S(m.Text(noSub, QStringLiteral("번지"))), "46");
    // The inserted parcel's area has no DONG row, so its names are empty and the address shows
    // only "47-2" from BON and BN.
    EXPECT_EQ(S(m.Text(noDong, QStringLiteral("SGG_NAME"))), "");
    EXPECT_EQ(S(m.Text(noDong, QStringLiteral("주소"))), "47-2");
    EXPECT_EQ(S(m.Text(firstSearch.indexOf(QStringLiteral("9999999999")), QStringLiteral("번지"))),
              "77-1");

    // Typed criteria, through the keyboard.
    const auto type = [](QLineEdit *e, const QString &t) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        TypeText(e, t);
    };
    // A sub-number without a main number leaves the criteria unchanged, so the first search's list
    // comes back.
    type(w->SubNumberEdit(), QStringLiteral("1"));  // a sub-number alone is ignored
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    EXPECT_EQ(Column(m, QStringLiteral("S_CODE")), firstSearch);
    type(w->MainNumberEdit(), QStringLiteral("110"));
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    EXPECT_EQ(Column(m, QStringLiteral("S_CODE")), QStringList{QStringLiteral("11")});
    // A quote-bearing text typed as main number must match nothing instead of returning every
    // parcel.
    type(w->MainNumberEdit(), QStringLiteral("' OR '1'='1"));
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    EXPECT_EQ(m.RowCount(), 0);
    // With no rows the list still prints its page with the heads.
    const TPrinted none = Printed([w] { QTest::mouseClick(w->PrintButton(), Qt::LeftButton); },
                                  QStringLiteral("frmQR_BK4-empty"));
    ASSERT_EQ(none.Pages.size(), 1);
    EXPECT_TRUE(Tight(none.Pages[0]).contains(QStringLiteral("구역의지번외조서")));
    EXPECT_TRUE(Tight(none.Pages[0]).contains(QStringLiteral("편입면적")));
    type(w->MainNumberEdit(), QString());
    type(w->SubNumberEdit(), QString());
    // The mountain box is toggled on for one search, which lists only the mountain parcel, and
    // toggled off again below.
    QTest::mouseClick(w->MountainBox(), Qt::LeftButton);
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    EXPECT_EQ(Column(m, QStringLiteral("번지")), QStringList{QStringLiteral("산45")});
    QTest::mouseClick(w->MountainBox(), Qt::LeftButton);
    // Item 2 of the kind list stands for class code "02", matched against CLASS_CODE.
    Choose(w->KindCombo(), 2);  // "답": code 02
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    EXPECT_EQ(Column(m, QStringLiteral("S_CODE")), expected([&](const TRow &r) {
                  return ordinary(r) && r.value("CLASS_CODE") == QStringLiteral("02");
              }));
    Choose(w->KindCombo(), 0);

    // The address cascade: province, district, town, village; the village
    // keeps the town chosen.
    Choose(w->AreaCombo(0), w->AreaCombo(0)->findText(QStringLiteral("충청남도")));
    EXPECT_TRUE(w->AreaCombo(1)->isEnabled());
    Choose(w->AreaCombo(1), w->AreaCombo(1)->findText(QStringLiteral("공주시")));
    Choose(w->AreaCombo(2), w->AreaCombo(2)->findText(QStringLiteral("이인면")));
    ASSERT_TRUE(w->AreaCombo(3)->isEnabled());
    Choose(w->AreaCombo(3), w->AreaCombo(3)->findText(QStringLiteral("중리")));
    EXPECT_EQ(w->AreaCombo(2)->currentText(), QStringLiteral("이인면"));
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    EXPECT_EQ(Column(m, QStringLiteral("S_CODE")), expected([&](const TRow &r) {
                  // The village's full area code, matched against each parcel's DCODE.
                  return ordinary(r) && r.value("DCODE") == QStringLiteral("3402003122");
              }));
    // Going back to item 0 of the province disables the lower levels and lifts the area criterion,
    // so the first search's list returns.
    Choose(w->AreaCombo(0), 0);
    EXPECT_FALSE(w->AreaCombo(1)->isEnabled());
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    EXPECT_EQ(Column(m, QStringLiteral("S_CODE")), firstSearch);
    SaveScreenshot(*w, QStringLiteral("ledger-frmBK4-") + QGuiApplication::platformName() + ".png");

    // Print: the rows as shown, the heads on the first page.
    TPrinted p = Printed([w] { QTest::mouseClick(w->PrintButton(), Qt::LeftButton); },
                         QStringLiteral("frmQR_BK4"));
    ASSERT_TRUE(p.Previewed);
    // All pages joined without spaces, so owners and areas are found whatever page they fall on.
    const QString all = Tight(p.Pages.join(QString()));
    EXPECT_TRUE(Tight(p.Pages[0]).contains(QStringLiteral("구역의지번외조서")));
    EXPECT_TRUE(Tight(p.Pages[0]).contains(QStringLiteral("토지소유자")));
    for (const char *owner : {"김가람", "무소속", "국(국토교통부)"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(owner))) << owner;
    EXPECT_TRUE(all.contains(QStringLiteral("1,100.00")) || all.contains(QStringLiteral("550.00")));

    // The annexed drawing viewer gets the river name and the map sheet.
    QStringList keys;
    // Records the keys it is opened with into the list Got points at and reports success, so the
    // hand-over can be checked without the real viewer.
    struct TStandIn : QWidget, TKeyedWindow {
        QStringList *Got = nullptr;
        bool OpenWithKeys(const QStringList &k) override
        {
            *Got = k;
            return true;
        }
    };
    // (the viewer's own factory, when the program has one, comes back afterwards)
    const TWindowEntry *viewer = FindWindowEntry(QStringLiteral("frmBK5_2"));
    ASSERT_TRUE(viewer);
    // Kept so the viewer's factory can be put back once the click has been handled.
    const TWindowFactory own = viewer->Factory;
    // While registered, the drawing button creates this window, which deletes itself on close and
    // writes its keys into the local list.
    ASSERT_TRUE(RegisterWindow(QStringLiteral("frmBK5_2"), [&keys](TWorkContext &) -> QWidget * {
        auto *s = new TStandIn;
        s->setObjectName(QStringLiteral("frmBK5_2"));
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->Got = &keys;
        return s;
    }));
    // The inserted parcel is made current; its river and MAP_CODE "2" are the expected keys.
    w->Page(0)->Model()->SetCurrentRow(noDong);
    QTest::mouseClick(w->DrawingButton(), Qt::LeftButton);
    // Restored right after the click, before any expectation, so later tests open the viewer's own
    // window.
    RegisterWindow(QStringLiteral("frmBK5_2"), own);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("금강"), QStringLiteral("2")}));
    // Locate: a parcel of the layer blinks.
    blinks = 0;
    DoubleClickRow(w->Page(0)->Grid(), 0);
    // Either a parcel shape blinks or the register says no parcel was found; both count as a
    // handled locate.
    EXPECT_TRUE(blinks > 0 || Messages() == QStringLiteral("해당 지적이 없습니다!"));
}

// ---------------------------------------------------------------- levee detail

TEST_F(Ledgers, LeveeDetailOpenedWithTheLeveeKeysPrintsAndShowsDrawings)
{
    // The levee with serial 3; its river, facility code and serial are the keys the detail window
    // opens with.
    const auto levee = Rows(db, QStringLiteral("SELECT * FROM BANK WHERE S_CODE = '3'"))[0];
    QWidget *opened =
        OpenWindowWithKeys(WorkContext(), QStringLiteral("frmBK7"),
                           {levee.value("R_STREAM"), levee.value("F_CODE"), levee.value("S_CODE")});
    auto *w = dynamic_cast<TfrmBK7 *>(opened);
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("제방상세 조회"));
    const TQueryTableModel &m = *w->Page(0)->Model();
    const auto works = Rows(db, QStringLiteral("SELECT * FROM BANK_DETAIL WHERE BANK_CODE = '3'"));
    // The grid must list exactly the works stored for that levee.
    ASSERT_EQ(m.RowCount(), int(works.size()));
    EXPECT_EQ(m.Text(0, QStringLiteral("WORK_NAME")), works[0].value("WORK_NAME"));
    EXPECT_EQ(m.Text(0, QStringLiteral("제방명")), levee.value("NAME"));
    // The record shows the contractor's resident number as the form has it.
    auto *id = w->findChild<TDbEdit *>(QStringLiteral("WORKER_ID"));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->text(), works[0].value("WORKER_ID"));
    EXPECT_EQ(w->DetailTabs()->tabText(0), QStringLiteral("공사개요"));
    // Another river keeps the levee filter.
    const int river = w->RiverCombo()->currentIndex();
    EXPECT_EQ(w->RiverCombo()->currentText(), QStringLiteral("금강"));
    Choose(w->RiverCombo(), 0);
    EXPECT_EQ(m.RowCount(), int(works.size()));
    Choose(w->RiverCombo(), river);
    SaveScreenshot(*w, QStringLiteral("ledger-frmBK7-") + QGuiApplication::platformName() + ".png");

    // Locate the levee on STV012.
    blinks = 0;
    DoubleClickRow(w->Page(0)->Grid(), 0);
    EXPECT_GT(blinks, 0);
    EXPECT_EQ(S(Messages()), "");

    // The works record: the selected work, then every work of the river.
    TPrinted p = Printed([w] { QTest::mouseClick(w->PrintButton(), Qt::LeftButton); },
                         QStringLiteral("frmQR_BK7"));
    ASSERT_TRUE(p.Previewed);
    ASSERT_EQ(p.Pages.size(), 1);
    const QString page = Tight(p.Pages[0]);
    for (const QString &t :
         {QStringLiteral("제방공사기록대장"), Tight(works[0].value("WORK_NAME")),
          levee.value("NAME"), QStringLiteral("금강"), QStringLiteral("주민등록번호"),
          works[0].value("WORKER_ID"), QStringLiteral("1,200,000,000원")})
        EXPECT_TRUE(page.contains(t)) << S(t) << "\n" << S(p.Pages[0]);
    // With AllAction the print takes every work of the river, one page each.
    w->AllAction()->trigger();
    p = Printed([w] { QTest::mouseClick(w->PrintButton(), Qt::LeftButton); },
                QStringLiteral("frmQR_BK7-all"));
    EXPECT_EQ(p.Pages.size(),
              int(Rows(db, QStringLiteral("SELECT * FROM BANK_DETAIL WHERE R_STREAM = '%1'")
                               .arg(levee.value("R_STREAM")))
                      .size()));

    // The location sketch: the levee's start and end with their areas.
    p = Printed([w] { QTest::mouseClick(w->SketchButton(), Qt::LeftButton); },
                QStringLiteral("frmQR_BK7_1"));
    ASSERT_TRUE(p.Previewed);
    const QString sketch = Tight(p.Pages.value(0));
    EXPECT_TRUE(sketch.contains(QStringLiteral("하천제방위치도")));
    EXPECT_TRUE(sketch.contains(levee.value("NAME")));
    EXPECT_TRUE(sketch.contains(Tight(DongNames(levee.value("DCODE_S"))))) << S(p.Pages.value(0));
    // The sketch state is over once its preview has closed.
    EXPECT_FALSE(w->Sketching());

    // The drawings of the work: the standard cross-section and the site plan.
    QTest::mouseClick(w->SectionButton(), Qt::LeftButton);
    TLeveeDrawingWindow *section = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *d = dynamic_cast<TLeveeDrawingWindow *>(t);
            d && d->objectName() == QStringLiteral("frmBK7_IMG1"))
            section = d;
    ASSERT_TRUE(section);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(section));
    EXPECT_EQ(Column(*section->Model(), QStringLiteral("FILENAME")),
              QStringList{QStringLiteral("B3C1")});
    ASSERT_TRUE(section->View()->HasDrawing());
    // The rendered view is sampled at every second pixel in both directions, counting pixels with
    // grey level above 60; more than 20 shows the drawing put something on screen.
    const QImage shot = section->View()->grab().toImage();
    int ink = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) ink += qGray(shot.pixel(x, y)) > 60;
    EXPECT_GT(ink, 20);
    SaveScreenshot(*section, QStringLiteral("ledger-frmBK7_IMG1-") +
                                 QGuiApplication::platformName() + ".png");
    QTest::mouseClick(w->SitePlanButton(), Qt::LeftButton);
    TLeveeDrawingWindow *site = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *d = dynamic_cast<TLeveeDrawingWindow *>(t);
            d && d->objectName() == QStringLiteral("frmBK7_IMG2"))
            site = d;
    ASSERT_TRUE(site);
    EXPECT_EQ(Column(*site->Model(), QStringLiteral("FILENAME")),
              QStringList{QStringLiteral("B3B1")});
    EXPECT_TRUE(site->View()->HasDrawing());
    EXPECT_EQ(S(Messages()), "");

    // A missing drawing, and a stored name that climbs out of the folder.
    QFile::remove(mapDir + QStringLiteral("/Image/제방상세/B3C1.DXF"));
    QTest::mouseClick(section->ShowButton(), Qt::LeftButton);
    EXPECT_EQ(S(Messages()), S(QStringLiteral("도면이 없거나 서버 연결에 문제가 있습니다.!")));
    // A stored name that climbs out of the folder must be refused, and the message must quote the
    // name.
    Exec(db,
         QStringLiteral("UPDATE BANK_DRAW SET FILENAME = '../../금강B%C' WHERE FILENAME = 'B3C1'"));
    QTest::mouseClick(w->SectionButton(), Qt::LeftButton);
    EXPECT_TRUE(Messages().contains(QStringLiteral("../../금강B%C")));
    // A work without drawings.
    Exec(db, QStringLiteral("DELETE FROM BANK_DRAW WHERE S_CODE = '3'"));
    QTest::mouseClick(w->SitePlanButton(), Qt::LeftButton);
    EXPECT_EQ(S(Messages()), S(QStringLiteral("해당 도면이 없습니다!")));
    section->close();
    site->close();
}

// ---------------------------------------------------------------- permit use status

TEST_F(Ledgers, PermitUseStatusPrintsAndShowsCheckedPictures)
{
    auto *w = Open<TfrmCA2>(QStringLiteral("frmCA2"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("인허가 사용현황"));
    // This register lists rivers only, with no combined first item.
    EXPECT_NE(w->RiverCombo()->itemText(0), QStringLiteral("전체"));  // the rivers only
    Choose(w->RiverCombo(), w->RiverCombo()->findText(QStringLiteral("금강")));
    const TQueryTableModel &m = *w->Page(0)->Model();
    // The permits of the river code the test takes for the chosen river, ordered by numeric serial
    // like the grid.
    const auto permits =
        Rows(db, QStringLiteral("SELECT * FROM APPROVAL WHERE R_STREAM = '300100000' "
                                "ORDER BY CAST(S_CODE AS INTEGER)"));
    QStringList works;
    for (const TRow &r : permits) works << r.value("WORK_CODE");
    EXPECT_EQ(Column(m, QStringLiteral("WORK_CODE")), works);
    SaveScreenshot(*w, QStringLiteral("ledger-frmCA2-") + QGuiApplication::platformName() + ".png");

    blinks = 0;
    DoubleClickRow(w->Page(0)->Grid(), 2);
    EXPECT_TRUE(blinks > 0 || Messages() == QStringLiteral("해당 인허가 지역이 없습니다!"));
    // Discards any message the locate left, so later checks start clean.
    Messages();

    // The print takes the current row, here the third permit.
    w->Page(0)->Model()->SetCurrentRow(2);
    TPrinted p = Printed([w] { QTest::mouseClick(w->PrintButton(), Qt::LeftButton); },
                         QStringLiteral("frmQR_CA2_1"));
    ASSERT_TRUE(p.Previewed);
    ASSERT_EQ(p.Pages.size(), 1);
    const QString page = Tight(p.Pages[0]);
    for (const QString &t : {QStringLiteral("인허가사용현황"), permits[2].value("APP_NO"),
                             permits[2].value("APP_PERSON"), Tight(permits[2].value("APP_ADDRESS")),
                             QStringLiteral("금강수계"), QStringLiteral("영구점용")})
        EXPECT_TRUE(page.contains(t)) << S(t) << "\n" << S(p.Pages[0]);
    w->AllAction()->trigger();
    p = Printed([w] { QTest::mouseClick(w->PrintButton(), Qt::LeftButton); },
                QStringLiteral("frmQR_CA2_1-all"));
    // With AllAction every permit of the river prints, one page each.
    EXPECT_EQ(p.Pages.size(), int(permits.size()));

    p = Printed([w] { QTest::mouseClick(w->SketchButton(), Qt::LeftButton); },
                QStringLiteral("frmQR_CA2"));
    ASSERT_TRUE(p.Previewed);
    EXPECT_TRUE(Tight(p.Pages.value(0)).contains(QStringLiteral("인허가위치도")));
    EXPECT_TRUE(Tight(p.Pages.value(0)).contains(permits[2].value("APP_NO")));

    // The scanned documents of the permit.
    QTest::mouseClick(w->PictureButton(1), Qt::LeftButton);
    TPermitPictureWindow *young = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *d = dynamic_cast<TPermitPictureWindow *>(t);
            d && d->objectName() == QStringLiteral("frmCA2_IMG1"))
            young = d;
    ASSERT_TRUE(young);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(young));
    EXPECT_EQ(young->windowTitle(), QStringLiteral("인허가대장 - 영구점용용지조서"));
    EXPECT_EQ(Column(*young->Model(), QStringLiteral("FILENAME")),
              QStringList{QStringLiteral("H3P1")});
    QTest::mouseClick(young->ShowButton(), Qt::LeftButton);
    // The sample picture decodes to 160 by 120 pixels without any message.
    EXPECT_EQ(young->Picture().size(), QSize(160, 120));
    EXPECT_EQ(S(Messages()), "");
    SaveScreenshot(*young, QStringLiteral("ledger-frmCA2_IMG1-") + QGuiApplication::platformName() +
                               ".png");

    // A picture that is no JPEG: an empty frame and the reason.
    {
        // Overwritten with bytes that are no JPEG, so showing it gives an empty picture and a
        // reason naming JPEG.
        QFile f(mapDir + QStringLiteral("/Image/인허가/H3P1.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("GIF89a but not really");
    }
    QTest::mouseClick(young->ShowButton(), Qt::LeftButton);
    EXPECT_TRUE(young->Picture().isNull());
    EXPECT_TRUE(Messages().contains(QStringLiteral("JPEG")));
    // Names from the database that leave the picture folder.
    const QString outside = Work.filePath(QStringLiteral("outside.jpg"));
    QFile::copy(mapDir + QStringLiteral("/Image/인허가/H3T1.jpg"), outside);
    QFile::link(outside, mapDir + QStringLiteral("/Image/인허가/H3P9.jpg"));
    // (each name holds "H" then "P", so the permanent-occupation list shows it)
    for (const char *name : {"../../../HP", "/HP/etc/passwd", "H3P9"}) {
        // Each round replaces the permit's drawing rows with one row holding the name, then
        // reopens the list.
        Exec(db, QStringLiteral("DELETE FROM APPROVAL_DRAW WHERE S_SCODE = '3'"));
        Exec(db, QStringLiteral(
                     "INSERT INTO APPROVAL_DRAW VALUES ('300100000', '%1', 'x', '1', 'H08', '3')")
                     .arg(QString::fromUtf8(name)));
        QTest::mouseClick(w->PictureButton(1), Qt::LeftButton);
        ASSERT_EQ(young->Model()->RowCount(), 1) << name;
        QTest::mouseClick(young->ShowButton(), Qt::LeftButton);
        // Every name must be refused with a message quoting it, and no picture may show.
        const QString said = Messages();
        EXPECT_TRUE(said.contains(QString::fromUtf8(name))) << name << " " << S(said);
        EXPECT_TRUE(young->Picture().isNull()) << name;
    }
    young->close();
}

}  // namespace
