// The location-map prints of the facility searches on the sample map "금강":
// the main view's picture and real rows of the map database on the four
// report forms, the busy flag and the stay-on-top switching of the search
// window around the modal preview, on every path. Pictures of the previews
// go to <build>/shell-screenshots/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/shell/database/DM.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/locationprints/LocationPrint.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/settings/ShellSettings.h"
#include "app/shell/state/AppState.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyTempFiles.h"
#include "framework/storage/database/VyDatabase.h"
#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportOutput.h"
#include "framework/ui/reports/VyReportPreview.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Registers the shell environment once for the whole test binary; gtest owns the object, and the
// pointer is kept only so the call runs during static initialization.
const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("shell_locationprints_test"));

// Installed in the work context so messages from the print code are collected and counted instead
// of shown; Confirm always answers yes, so no question can block a test.
class TRecordingReporter : public TUserReporter {
public:
    QStringList Errors, Infos;
    void Error(const QString &Text) override { Errors << Text; }
    void Info(const QString &Text) override { Infos << Text; }
    bool Confirm(const QString &) override { return true; }
};

// Returns the text pdftotext extracts from the PDF with its layout kept; if the tool is missing or
// fails, the text is empty and every text check fails.
QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test gets a fresh copy of the sample map in a temporary folder, a main window with that map
// open, the work context aimed at it, and a stay-on-top search window as the print's caller.
class LocationPrints : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops at once when the sample map has not been built, since every later step needs it.
        ASSERT_TRUE(QFileInfo(kSample + QStringLiteral("/금강.VM2")).isFile())
            << "the sample map is made by the target sample_map";
        const QString mapDir = work.filePath(QStringLiteral("금강"));
        QDir().mkpath(mapDir);
        // Copies every file of the sample folder, not only the map file, so the map opens with its
        // companion files.
        for (const QFileInfo &f : QDir(kSample).entryInfoList(QDir::Files))
            QFile::copy(f.absoluteFilePath(), mapDir + QLatin1Char('/') + f.fileName());
        QDir().mkpath(work.filePath(QStringLiteral("prog")));
        // Settings and program data live in the temporary folder, so the user's own ones are
        // neither read nor changed.
        SetSettingsFileName(work.filePath(QStringLiteral("ustravi.INI")));
        SetProgramDataFolder(work.filePath(QStringLiteral("prog")));
        // Resets the shared state so that flags such as an opened map do not carry over from an
        // earlier test.
        AppState() = TAppState();
        dm = std::make_unique<TDModule>();
        main = std::make_unique<TfrmMain>();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        main->OpenMap(mapDir + QStringLiteral("/금강.VM2"));
        // Waits for the first paint because the prints picture the view as drawn.
        main->VyDrawBox1->WaitForPaint();
        ASSERT_TRUE(AppState().MapOpened);
        saved = WorkContext();
        WorkContext().View = main->VyDrawBox1;
        WorkContext().State = &AppState();
        WorkContext().Host = main.get();
        WorkContext().Reporter = &reporter;

        // The stay-on-top tool window is the state the prints must switch off around the preview
        // and then restore; its size is checked after each print.
        search.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
        search.setWindowTitle(QStringLiteral("검색"));
        search.setGeometry(100, 100, 300, 200);
        search.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    }
    void TearDown() override
    {
        // The work context is restored first, so it never points at a destroyed main window.
        WorkContext() = saved;
        search.close();
        if (main) {
            // Answers the close question with yes so that closing cannot wait on a dialog.
            main->ConfirmClose = [] { return true; };
            main->close();
            main.reset();
        }
        dm.reset();
        SetSettingsFileName(QString());
        SetProgramDataFolder(QString());
    }

    // A row of the map database with the look-up fields the searches add.
    TLocationRow Row(const QString &sql)
    {
        // Uses the first row of the query; an empty result is flagged as a failure, but the test
        // goes on.
        TVyQuery q(&dm->dBase);
        q.SetSQL(sql);
        q.Open();
        EXPECT_FALSE(q.IsEmpty()) << sql.toStdString();
        TLocationRow row = LocationRowOf(q);
        // insert replaces any value of these keys from the query, so the look-up fields always
        // hold these fixed values.
        row.insert(QStringLiteral("수계명"), QStringLiteral("금강수계"));
        row.insert(QStringLiteral("하천명"), QStringLiteral("금강"));
        row.insert(QStringLiteral("기점"), QStringLiteral("공주시신관동(NO.12+20)"));
        row.insert(QStringLiteral("종점"), QStringLiteral("공주시금성동(NO.15)"));
        row.insert(QStringLiteral("동"), QStringLiteral("공주시웅진동"));
        return row;
    }

    // Prints and, while the preview shows, records what the window and the
    // flag look like, saves the preview's picture and its report as PDF,
    // then closes the preview with its close button.
    struct TSeen {
        bool Previewed = false;
        bool BusyDuring = false;
        // Starts true so that a preview that never appears cannot pass the check that the flag was
        // off.
        bool OnTopDuring = true;
        QString Text;
        QImage Page;
    };
    TSeen Print(TLocationKind kind, const TLocationRow &row, const char *shot)
    {
        TSeen seen;
        // The zero timer fires only when an event loop runs, which is inside the modal preview
        // that PrintLocationMap opens; the lambda then finds that preview as the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            auto *preview = dynamic_cast<TVyReportPreview *>(QApplication::activeModalWidget());
            if (!preview) return;
            (void)QTest::qWaitForWindowExposed(preview);
            seen.Previewed = true;
            // busy and the flags are read while the preview is open, the only moment their
            // in-between state is visible.
            seen.BusyDuring = busy;
            seen.OnTopDuring = search.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/shell-screenshots");
            QDir().mkpath(dir);
            // The name joins shot and platform, e.g. "location_bank_offscreen.png" under the
            // offscreen platform, so runs on different platforms do not overwrite each other.
            preview->grab().save(dir + QLatin1Char('/') + QString::fromLatin1(shot) +
                                 QStringLiteral("_") + qEnvironmentVariable("QT_QPA_PLATFORM") +
                                 QStringLiteral(".png"));
            const QString pdf = work.filePath(QString::fromLatin1(shot) + QStringLiteral(".pdf"));
            if (VyWriteReportPdf(preview->Document(), pdf)) seen.Text = PdfText(pdf);
            // Page 0 at 50 dpi, the resolution that PictureInk's millimetre frame assumes.
            seen.Page = preview->Document().PageImage(0, 50);
            // The close click ends the modal loop, which lets PrintLocationMap return.
            QTest::mouseClick(preview->findChild<QToolButton *>(QStringLiteral("btnClose")),
                              Qt::LeftButton);
        });
        // busy is passed by reference; the tests expect it to be true while the preview shows and
        // false afterwards.
        PrintLocationMap(kind, &search, busy, row);
        return seen;
    }

    QTemporaryDir work;
    std::unique_ptr<TDModule> dm;
    std::unique_ptr<TfrmMain> main;
    TWorkContext saved;
    TRecordingReporter reporter;
    QWidget search;
    bool busy = false;
};

// Share of non-white pixels in the picture frame (125 mm from the top,
// 190 x 144 mm) of a 50 dpi page.
double PictureInk(const QImage &page)
{
    const double ppm = 50 / 25.4;
    // The frame is 2 mm inside the picture frame at top and bottom, so its border lines stay out;
    // at about 1.97 pixels per mm it covers roughly 366 x 275 pixels.
    const QRect frame(int(12 * ppm), int(127 * ppm), int(186 * ppm), int(140 * ppm));
    int ink = 0, all = 0;
    // Because QRect's right() and bottom() are inclusive, the strict comparisons skip the last
    // column and row.
    for (int y = frame.top(); y < frame.bottom(); ++y)
        for (int x = frame.left(); x < frame.right(); ++x, ++all)
            ink += qGray(page.pixel(x, y)) < 245;
    return all ? double(ink) / all : 0;
}

TEST_F(LocationPrints, FourFormsPrintTheRowAndTheMap)
{
    struct Case {
        TLocationKind Kind;
        const char *Sql;
        const char *Shot;
        QStringList Expect;
    };
    // Each case pairs a form with the table its row comes from and the fixed labels its PDF text
    // must contain.
    const Case cases[] = {
        {TLocationKind::Bank,
         "SELECT * FROM BANK ORDER BY INT(S_CODE)",
         "location_bank",
         {"하천제방 위치도", "제방의 명칭", "금강수계",
          "하구거리 :", "제방연장 :", "비 고(개수구간)"}},
        {TLocationKind::Revetment,
         "SELECT * FROM S_BANK_REVET ORDER BY INT(S_CODE)",
         "location_revetment",
         {"하천호안 위치도", "호안의 명칭", "호안면적 :", "호안연장 :"}},
        {TLocationKind::Appurtenance,
         "SELECT * FROM STRUCTURE ORDER BY INT(S_CODE)",
         "location_structure",
         {"하천 부속물 위치도", "부속물 명칭", "설치년도", "설치자"}},
        {TLocationKind::MarkerStone,
         "SELECT * FROM SURVEY ORDER BY INT(S_CODE)",
         "location_survey",
         {"하천표석 위치도", "기준점번호", "매설일 :", "매설자 :"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Shot);
        const TLocationRow row = Row(QString::fromUtf8(c.Sql));
        const TSeen seen = Print(c.Kind, row, c.Shot);
        ASSERT_TRUE(seen.Previewed);
        EXPECT_TRUE(seen.BusyDuring);
        // While the preview is open, the search window is off top so it cannot cover the modal
        // preview; afterwards it must be back on top, visible and unresized.
        EXPECT_FALSE(seen.OnTopDuring);
        EXPECT_FALSE(busy);
        EXPECT_TRUE(search.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(search.isVisible());
        EXPECT_EQ(search.geometry().size(), QSize(300, 200));
        EXPECT_TRUE(reporter.Errors.isEmpty()) << reporter.Errors.join(u'\n').toStdString();
        for (const QString &e : c.Expect) EXPECT_TRUE(seen.Text.contains(e)) << e.toStdString();
        // The row's own values are on the sheet.
        for (const TLocationBinding &b : LocationFormInfo(c.Kind).Bindings) {
            const QString v = row.value(b.Field).trimmed();
            // Empty values and values with spaces are not checked; the others must appear
            // verbatim.
            if (!v.isEmpty() && !v.contains(u' ')) {
                EXPECT_TRUE(seen.Text.contains(v))
                    << b.Field.toStdString() << "=" << v.toStdString();
            }
        }
        // A blank frame, or one with only stray lines, stays well below 5% ink.
        EXPECT_GT(PictureInk(seen.Page), 0.05) << "the map picture is missing";
    }
    // The scratch picture is in the private temporary folder, not beside
    // the program.
    const QString scratch = LocationScratchImage();
    // The scratch picture remains after the prints, inside the private temporary folder, and none
    // is written beside the executable.
    EXPECT_TRUE(QFileInfo(scratch).isFile());
    EXPECT_TRUE(scratch.startsWith(PrivateTempFolder()));
    EXPECT_EQ(QFileInfo(scratch).fileName(), QStringLiteral("Temp.JPG"));
    EXPECT_FALSE(
        QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Temp.JPG")));
}

// Two prints with a zoom between them must give different pictures in the same frame, so the
// picture is taken at each print.
TEST_F(LocationPrints, EachPrintShowsTheViewOfItsOwnMoment)
{
    const TLocationRow row = Row(QStringLiteral("SELECT * FROM BANK"));
    const TSeen first = Print(TLocationKind::Bank, row, "location_moment1");
    main->VyDrawBox1->ZoomIn(200);  // the view changes between the prints
    main->VyDrawBox1->WaitForPaint();
    const TSeen second = Print(TLocationKind::MarkerStone, row, "location_moment2");
    ASSERT_TRUE(first.Previewed && second.Previewed);
    const double ppm = 50 / 25.4;
    const QRect frame(int(12 * ppm), int(127 * ppm), int(186 * ppm), int(140 * ppm));
    EXPECT_NE(first.Page.copy(frame), second.Page.copy(frame));
}

TEST_F(LocationPrints, AnEmptyRowPrintsEmptyLabels)
{
    // Even an empty row still gives a preview with the form's title and no error.
    const TSeen seen = Print(TLocationKind::Appurtenance, TLocationRow(), "location_empty");
    ASSERT_TRUE(seen.Previewed);
    EXPECT_TRUE(seen.Text.contains(QStringLiteral("하천 부속물 위치도")));
    EXPECT_FALSE(busy);
    EXPECT_TRUE(reporter.Errors.isEmpty());
}

TEST_F(LocationPrints, WithoutAMapNothingChanges)
{
    // With no map open, the print only informs the user: busy stays false, the window stays on
    // top, and no preview opens.
    AppState().MapOpened = false;
    PrintLocationMap(TLocationKind::Bank, &search, busy, TLocationRow());
    EXPECT_EQ(reporter.Infos, QStringList{QStringLiteral("지도를 먼저 여십시요!")});
    EXPECT_FALSE(busy);
    EXPECT_TRUE(search.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(LocationPrints, AFailingPictureClearsTheBusyFlagAndRestoresTheWindow)
{
    // A folder in the scratch picture's place: saving the picture fails.
    const QString scratch = LocationScratchImage();
    // Removes any earlier picture so that a folder can be made at the same path.
    QFile::remove(scratch);
    ASSERT_TRUE(QDir().mkpath(scratch));
    bool previewed = false;
    // Closes any modal widget that appears, so a wrongly opened preview cannot hang the test;
    // previewed records that it happened.
    QTimer::singleShot(0, [&] {
        if (auto *w = QApplication::activeModalWidget()) {
            previewed = true;
            w->close();
        }
    });
    PrintLocationMap(TLocationKind::Revetment, &search, busy,
                     Row(QStringLiteral("SELECT * FROM S_BANK_REVET")));
    // rmdir succeeds because the folder is empty, and this frees the path for later prints.
    QDir().rmdir(scratch);
    EXPECT_FALSE(previewed);
    EXPECT_EQ(reporter.Errors.size(), 1);
    EXPECT_FALSE(busy);
    EXPECT_TRUE(search.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(search.isVisible());

    // Without a map view the same holds.
    WorkContext().View = nullptr;
    PrintLocationMap(TLocationKind::Bank, &search, busy, TLocationRow());
    EXPECT_EQ(reporter.Errors.size(), 2);
    EXPECT_FALSE(busy);
    EXPECT_TRUE(search.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace
