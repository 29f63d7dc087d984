// The levee map history, the river navigation and the object attribute
// window on a fresh copy of the sample map, through their menu entries and
// real mouse clicks: the saved map image and the IMAGE_ row read back; the
// navigation trees list each office's rivers and a click on a river moves
// the main map onto its centre line.
#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <sqlite3.h>

#include "app/registers/leveehistory/FrmET3.h"
#include "app/registers/leveehistory/LeveeHistory.h"
#include "app/registers/navigation/FrmIndex1.h"
#include "app/registers/navigation/FrmSelObjectList.h"
#include "app/registers/navigation/RiverTrees.h"
#include "app/registers/tests/support/MapClicks.h"
#include "app/registers/tests/support/MapRecordsFixture.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/settings/ShellSettings.h"
#include "app/shell/state/AppState.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/TypeText.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyTempFiles.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// gtest takes ownership of this environment and runs its SetUp before the first test of this
// binary and its TearDown after the last one. The pointer is kept only so the registration runs
// during static initialisation.
const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_mapwindows_test"));

// Converts to std::string so that gtest failure messages print the Korean texts as UTF-8 and not
// as QString internals.
std::string S(const QString &t)
{
    return t.toStdString();
}

// One IMAGE_ row as the tests compare it. Every text column is held as a QString, and the stored
// picture is held as raw bytes.
struct TImageRow {
    QString River, FCode, SCode, FileName, Discript, Man, Date;
    QByteArray Image;
};

// Reads every IMAGE_ row, ordered by the numeric value of S_CODE. Serial "10" therefore sorts
// after "2", and the newest serial in these tests is always the last element. An empty table gives
// an empty vector.
std::vector<TImageRow> ImageRows(sqlite3 *db)
{
    std::vector<TImageRow> rows;
    sqlite3_stmt *st = nullptr;
    EXPECT_EQ(
        sqlite3_prepare_v2(db,
                           "SELECT R_STREAM, F_CODE, S_CODE, FILENAME, DISCRIPT, C_MAN, C_DATE, "
                           "IMAGE FROM IMAGE_ ORDER BY CAST(S_CODE AS INTEGER)",
                           -1, &st, nullptr),
        SQLITE_OK);
    // sqlite3_column_text returns a null pointer for a NULL column. That becomes an empty QString,
    // so a NULL C_MAN compares equal to QString().
    auto text = [st](int c) {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        return t ? QString::fromUtf8(t) : QString();
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Image is left empty in the brace list and filled next, because a blob needs its byte
        // count as well as its pointer.
        TImageRow r{text(0), text(1), text(2), text(3), text(4), text(5), text(6), {}};
        // Copies the IMAGE blob into an owned QByteArray before the statement steps on. A NULL or
        // empty blob gives an empty array.
        r.Image = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, 7)),
                             sqlite3_column_bytes(st, 7));
        rows.push_back(r);
    }
    // Finalizing releases the statement even when the loop ended on an error rather than on
    // SQLITE_DONE.
    sqlite3_finalize(st);
    return rows;
}

// Adds to the map records fixture the helpers that drive the levee history pick and the navigation
// window. It also keeps the values the history window showed, so each test can check them after
// the click has returned.
class MapWindows : public TMapRecordsFixture {
protected:
    // The river trees of office "02", shown, and their group 금강.
    void OpenGeumTree(QTreeWidget *&Tree, QTreeWidgetItem *&Geum)
    {
        // The office code must be set before the window opens, because the navigation test shows
        // that the office decides which tree is shown.
        AppState().OfficeCode = QStringLiteral("02");
        auto *w = dynamic_cast<TfrmIndex1 *>(OpenRegistered(QStringLiteral("frmIndex1")));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        Tree = w->ShownTree();
        // MatchExactly searches only the top-level items by their text, so this finds the river
        // group and never a river with the same name.
        const QList<QTreeWidgetItem *> found =
            Tree->findItems(QStringLiteral("금강"), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        Geum = found.front();
    }
    // The hidden menu item "제방이력저장".
    void StartPick()
    {
        // The action is found by its object name. The test expects it to be hidden from the menu
        // and still triggerable; triggering it arms the levee pick mode.
        QAction *item = Main->ActionNamed(QStringLiteral("mnu_mnuMapSave"));
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isVisible());
        EXPECT_EQ(item->text(), QStringLiteral("제방이력저장"));
        item->trigger();
    }
    // When the history window runs: types the description and presses
    // "저장" (or "취소").
    void AnswerWindow(const QString &description, bool save)
    {
        // The closure holds a shared_ptr to itself. That keeps it alive across timer shots, so it
        // can reschedule itself every 10 ms until the history window is the active modal widget.
        auto answer = std::make_shared<std::function<void()>>();
        *answer = [this, description, save, answer] {
            // This is null, or a different dialog, until the history window's modal loop has
            // started.
            auto *w = dynamic_cast<TfrmET3 *>(QApplication::activeModalWidget());
            if (!w) {
                QTimer::singleShot(10, *answer);
                return;
            }
            // These values are copied out while the window is still open. The test checks them
            // only after ClickLevee returns.
            windowRan = true;
            shownFCode = w->Panel(QStringLiteral("pnlFCode"))->text();
            shownSerial = w->Panel(QStringLiteral("pnlSCode"))->text();
            shownRiver = w->Panel(QStringLiteral("pnlRStream"))->text();
            shownFileName = w->Panel(QStringLiteral("pnlFileName"))->text();
            SaveScreenshot(*w, QStringLiteral("leveehistory_window.png"));
            // The description box gets focus first so that the key events from TypeText reach it.
            w->Description()->setFocus();
            TypeText(w->Description(), description);
            QTest::mouseClick(save ? w->SaveButton()
                                   : w->findChild<QPushButton *>(QStringLiteral("btnCancel")),
                              Qt::LeftButton);
            // A save that failed leaves the window open: the test goes on.
            if (w->isVisible()) {
                ADD_FAILURE() << "the history window stayed open";
                w->reject();
            }
        };
        QTimer::singleShot(10, *answer);
    }
    // A real click on the levee of that serial; waits until the pick ended.
    void ClickLevee(const QString &serial)
    {
        // Record looks up the STV012 record whose S_CODE equals serial. A result of zero or less
        // means no such levee exists, and clicking would be meaningless.
        const int recno = Record("STV012", "S_CODE", serial);
        ASSERT_GT(recno, 0);
        ASSERT_TRUE(mapclicks::ClickRecord(*Main->VyDrawBox1, *Layer("STV012"), recno));
        // The pick is over once the map mode leaves mmLeveeHistory, whether the levee was saved or
        // cancelled. Without this wait, the checks would run before the modal steps had finished.
        ASSERT_TRUE(mapclicks::WaitFor([] { return AppState().MapMode != mmLeveeHistory; }));
    }

    // Set by AnswerWindow when the history window appeared. A test that picks twice must reset it
    // by hand between the two picks.
    bool windowRan = false;
    QString shownFCode, shownSerial, shownRiver, shownFileName;
};

TEST_F(MapWindows, APickedLeveesMapImageIsStoredWithItsRiverAndTheNextSerial)
{
    // The baseline is the sample's single row with serial 1, so the next serial must be 2.
    const std::vector<TImageRow> before = ImageRows(db);
    ASSERT_EQ(before.size(), 1u);  // the sample's one row, serial 1
    StartPick();
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Text, QStringLiteral("저장할 제방을 선택하세요!"));
    EXPECT_EQ(Main->StatusPanel(2)->text(), QStringLiteral("제방이력저장"));
    EXPECT_EQ(AppState().MapMode, mmLeveeHistory);
    TVyBaseLayers *layers = Main->VyGIS1->Layers();
    // During the pick only the levee layer STV012 is selectable, compared case-insensitively by
    // name. Each failing layer is named in the message.
    for (int i = 0; i < layers->Count(); ++i)
        EXPECT_EQ(layers->Items(i)->LayerInfo()->GetSelectable(),
                  layers->Items(i)->Name().compare(QLatin1String("STV012"), Qt::CaseInsensitive) ==
                      0)
            << S(layers->Items(i)->Name());
    // Cleared so that the pick's own dialogs below start at index 0.
    Dialogs.Shown.clear();

    // The map's river filter is "%" once a map is open; the row takes the
    // picked levee's river.
    ASSERT_EQ(AppState().CurrentRiverCode, QStringLiteral("%"));
    // IDOK is queued before the click because the "save?" question is asked during the click.
    // AnswerWindow is scheduled first so that its timer is already polling when the history window
    // opens modally.
    Dialogs.Answers.push_back(IDOK);
    AnswerWindow(QStringLiteral("가척제 홍수 후"), true);
    // This "2" is the levee's S_CODE in STV012. The history window's serial is also 2, because it
    // is one above the stored serial 1.
    ClickLevee(QStringLiteral("2"));
    EXPECT_TRUE(windowRan);
    ASSERT_EQ(Dialogs.Shown.size(), 2u);
    EXPECT_EQ(Dialogs.Shown[0].Text,
              QStringLiteral("[가척제]제방이 선택되었습니다. 저장 하겠습니까?"));
    EXPECT_EQ(Dialogs.Shown[0].Caption, QStringLiteral("확인"));
    EXPECT_EQ(Dialogs.Shown[1].Text, QStringLiteral("저장 되었습니다!"));
    // The river comes from the picked levee, not from the "%" filter. The file name is the river
    // code followed by the levee code: 300100000 + B012.
    EXPECT_EQ(shownRiver, QStringLiteral("300100000"));
    EXPECT_EQ(shownFCode, QStringLiteral("B012"));
    EXPECT_EQ(shownSerial, QStringLiteral("2"));
    EXPECT_EQ(shownFileName, QStringLiteral("300100000B012"));
    EXPECT_EQ(AppState().MapMode, mmIdle);
    // Ending the pick also empties the map selection.
    EXPECT_EQ(Main->VyDrawBox1->Selection().Count(), 0);

    // The scratch image lies in the user's private temporary folder, not
    // beside the program, and the row holds its bytes.
    const QString image = LeveeMapImageFile();
    EXPECT_EQ(QFileInfo(image).fileName(), QStringLiteral("SaveMap.JPG"));
    EXPECT_EQ(QFileInfo(image).absolutePath(), QFileInfo(PrivateTempFolder()).absoluteFilePath());
    // Nothing is written into the program folder.
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("SaveMap.JPG")));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const std::vector<TImageRow> after = ImageRows(db);
    ASSERT_EQ(after.size(), 2u);
    const TImageRow &r = after[1];
    EXPECT_EQ(r.River, QStringLiteral("300100000"));
    EXPECT_EQ(r.FCode, QStringLiteral("B012"));
    EXPECT_EQ(r.SCode, QStringLiteral("2"));
    EXPECT_EQ(r.FileName, QStringLiteral("300100000B012"));
    EXPECT_EQ(r.Discript, QStringLiteral("가척제 홍수 후"));
    EXPECT_EQ(r.Man, QString());
    // C_MAN is stored empty, and C_DATE is today's date in yyyy-MM-dd form.
    EXPECT_EQ(r.Date, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The row's blob equals the scratch file byte for byte, so the file on disk is exactly what
    // was stored.
    EXPECT_EQ(r.Image, bytes);
    const QImage stored = QImage::fromData(r.Image, "JPG");
    ASSERT_FALSE(stored.isNull());
    // The stored JPG decodes and has the same pixel size as the draw box bitmap, so the whole
    // visible map was saved.
    EXPECT_EQ(stored.size(), Main->VyDrawBox1->Bitmap().size());

    // The same levee again: the next serial, the same levee code.
    StartPick();
    Dialogs.Answers.push_back(IDOK);
    // Reset because the previous pick set it.
    windowRan = false;
    AnswerWindow(QStringLiteral("두 번째"), true);
    ClickLevee(QStringLiteral("2"));
    EXPECT_TRUE(windowRan);
    const std::vector<TImageRow> twice = ImageRows(db);
    ASSERT_EQ(twice.size(), 3u);
    // With serials 1 and 2 stored, the next is 3 (max + 1) while the levee code stays B012.
    // Serials count per table, not per levee.
    EXPECT_EQ(twice[2].SCode, QStringLiteral("3"));
    EXPECT_EQ(twice[2].FCode, QStringLiteral("B012"));
}

TEST_F(MapWindows, CancellingTheQuestionOrTheWindowStoresNothingAndEndsThePick)
{
    StartPick();
    // IDCANCEL answers the "save?" question, so the history window never opens and no AnswerWindow
    // poller is needed.
    Dialogs.Answers.push_back(IDCANCEL);
    ClickLevee(QStringLiteral("4"));
    EXPECT_FALSE(windowRan);
    EXPECT_EQ(AppState().MapMode, mmIdle);
    EXPECT_EQ(Main->VyDrawBox1->Selection().Count(), 0);
    EXPECT_EQ(ImageRows(db).size(), 1u);

    StartPick();
    Dialogs.Answers.push_back(IDOK);
    // This time the question is accepted and the window opens, but its cancel button is pressed.
    // The row count must stay at 1 here too.
    AnswerWindow(QStringLiteral("취소할 설명"), false);
    ClickLevee(QStringLiteral("4"));
    EXPECT_TRUE(windowRan);
    EXPECT_EQ(AppState().MapMode, mmIdle);
    EXPECT_EQ(ImageRows(db).size(), 1u);
}

TEST_F(MapWindows, AnObjectThatIsNotALeveeKeepsThePickArmed)
{
    StartPick();
    Dialogs.Shown.clear();
    // The object is selected and SaveLeveeHistory is called directly. A real click could not reach
    // STV017, because during the pick only STV012 is selectable.
    TVyBaseLayer *zones = Layer("STV017");
    Main->VyDrawBox1->Selection().Add(zones, 1);
    SaveLeveeHistory(WorkContext(), zones, 1);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Text,
              QStringLiteral("제방객체에 문제가 있거나 제방이 아닙니다. 다시선택하세요!"));
    // The mode stays mmLeveeHistory, so the user can pick again without re-triggering the menu
    // item.
    EXPECT_EQ(AppState().MapMode, mmLeveeHistory);
    EXPECT_EQ(ImageRows(db).size(), 1u);
}

TEST_F(MapWindows, WithAnEmptyTableTheFirstSerialIsOne)
{
    // Emptying the table makes the window's next serial fall back to 1.
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM IMAGE_", nullptr, nullptr, nullptr), SQLITE_OK);
    // The window is built directly, without a pick, so no levee code is set in it.
    TfrmET3 w(WorkContext(), LeveeMapImageFile());
    EXPECT_EQ(w.Panel(QStringLiteral("pnlSCode"))->text(), QStringLiteral("1"));
    // Without a levee nothing is stored.
    EXPECT_FALSE(w.Save());
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Text, QStringLiteral("제방코드를 선택하세요!"));
    EXPECT_TRUE(ImageRows(db).empty());
}

// ---------------------------------------------------------------------------
// River navigation

TEST_F(MapWindows, TheNavigationWindowShowsTheTreeOfTheUsersOffice)
{
    // Each case gives the office code, the object name of the tree that office must show, and its
    // top-level group texts in display order.
    struct TCase {
        const char *Office;
        const char *Tree;
        QStringList Groups;
    };
    const TCase cases[] = {
        {"01", "tviewSeoul", {QStringLiteral("한강"), QStringLiteral("안성천")}},
        {"02",
         "tviewDaejun",
         {QStringLiteral("한강"), QStringLiteral("삽교천"), QStringLiteral("금강"),
          QStringLiteral("안성천")}},
        {"03",
         "tViewPusan",
         {QStringLiteral("낙동강"), QStringLiteral("형산강"), QStringLiteral("태화강"),
          QStringLiteral("가화천")}},
        {"04", "tviewWonJu", {QStringLiteral("한강")}},
        {"07",
         "tviewIKSan",
         {QStringLiteral("동진강"), QStringLiteral("만경강"), QStringLiteral("섬진강"),
          QStringLiteral("영산강"), QStringLiteral("탐진강")}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Office);
        AppState().OfficeCode = QString::fromLatin1(c.Office);
        auto *w = dynamic_cast<TfrmIndex1 *>(OpenRegistered(QStringLiteral("frmIndex1")));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("하천이동"));
        EXPECT_EQ(w->size(), QSize(162, 400));
        // There are always five trees, and only the one returned by ShownTree is visible; the
        // others are hidden.
        ASSERT_EQ(w->Trees().size(), 5u);
        for (QTreeWidget *t : w->Trees())
            EXPECT_EQ(t->isVisible(), t == w->ShownTree()) << S(t->objectName());
        QTreeWidget *tree = w->ShownTree();
        EXPECT_EQ(tree->objectName(), QString::fromLatin1(c.Tree));
        QStringList groups;
        int rivers = 0;
        for (int g = 0; g < tree->topLevelItemCount(); ++g) {
            groups << tree->topLevelItem(g)->text(0);
            rivers += tree->topLevelItem(g)->childCount();
            // Every group starts closed, before any click.
            EXPECT_EQ(TfrmIndex1::ImageOf(tree->topLevelItem(g)), TfrmIndex1::niClosedGroup);
        }
        EXPECT_EQ(groups, c.Groups);
        // The rivers are counted as the children of every group. At least one is required so that
        // the tree is not just empty groups.
        EXPECT_GT(rivers, 0);
        if (QByteArray(c.Office) == "02")
            SaveScreenshot(*w, QStringLiteral("navigation_daejun.png"));
        // Closed and freed, so that the next case opens a new window for its own office.
        w->close();
        FreeClosedWindows();
    }
}

TEST_F(MapWindows, AClickOnARiverMovesTheMapOntoItsCentreLine)
{
    QTreeWidget *tree = nullptr;
    QTreeWidgetItem *geum = nullptr;
    // An ASSERT inside a helper only returns from the helper. This wrapper stops the test when the
    // helper failed.
    ASSERT_NO_FATAL_FAILURE(OpenGeumTree(tree, geum));
    // Expanding a group marks it open and selects it; a click on a group
    // moves nothing.
    const TVyRect start = Main->VyDrawBox1->VisibleWindow();
    // A click selects the group, and the Right key expands it. The map's X1 is compared afterwards
    // to show that no group action moved the map.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(geum).center());
    QTest::keyClick(tree, Qt::Key_Right);
    ASSERT_TRUE(geum->isExpanded());
    EXPECT_EQ(TfrmIndex1::ImageOf(geum), TfrmIndex1::niOpenGroup);
    EXPECT_EQ(tree->currentItem(), geum);
    EXPECT_EQ(Main->VyDrawBox1->Selection().Count(), 0);
    EXPECT_EQ(Main->VyDrawBox1->VisibleWindow().X1, start.X1);

    // "갑천": its centre-line pieces (river code 30012...) are selected and shown.
    QTreeWidgetItem *gap = nullptr;
    for (int i = 0; i < geum->childCount(); ++i)
        if (geum->child(i)->text(0) == QStringLiteral("갑천")) gap = geum->child(i);
    ASSERT_NE(gap, nullptr);
    // The expected selection is every STV027 record whose R_STREAM starts with 30012, in
    // record-number order. The selection's record list must match it element by element.
    std::vector<int> expected;
    TVyBaseLayer *centre = Layer("STV027");
    for (int n = 1; n <= centre->GetRecordCount(); ++n)
        if (Field("STV027", n, "R_STREAM").startsWith(QLatin1String("30012")))
            expected.push_back(n);
    ASSERT_FALSE(expected.empty());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(gap).center());
    // The first dialog's text is printed on failure so that an unexpected warning can be read.
    EXPECT_TRUE(Dialogs.Shown.empty()) << (Dialogs.Shown.empty() ? "" : S(Dialogs.Shown[0].Text));
    EXPECT_EQ(TfrmIndex1::ImageOf(gap), TfrmIndex1::niChosenRiver);
    TVySelection &sel = Main->VyDrawBox1->Selection();
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Items(0)->Layer, centre);
    std::vector<int> got;
    for (int k = 0; k < sel.Items(0)->Recnos.Count(); ++k) got.push_back(sel.Items(0)->Recnos[k]);
    EXPECT_EQ(got, expected);
    const TVyRect shown = Main->VyDrawBox1->VisibleWindow();
    // Every vertex of every selected centre-line piece must lie inside the new visible window, so
    // the move covers the whole river and not only its first piece.
    for (int n : expected) {
        std::unique_ptr<TVyEntity> e = centre->LoadEntityWithRecno(n);
        for (int32_t p = 0; p < e->Points().Count(); ++p) {
            EXPECT_GE(e->Points()[p].X, shown.X1);
            EXPECT_LE(e->Points()[p].X, shown.X2);
            EXPECT_GE(e->Points()[p].Y, shown.Y1);
            EXPECT_LE(e->Points()[p].Y, shown.Y2);
        }
    }
    SaveScreenshot(*Main, QStringLiteral("navigation_gapcheon.png"));

    // The same river again: its mark toggles, the map moves again.
    Main->VyDrawBox1->ZoomToExtension();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(gap).center());
    // A second click on the chosen river clears its mark but still moves the map onto the same
    // window as the first click.
    EXPECT_EQ(TfrmIndex1::ImageOf(gap), TfrmIndex1::niRiver);
    EXPECT_EQ(Main->VyDrawBox1->VisibleWindow().X1, shown.X1);
    EXPECT_EQ(Main->VyDrawBox1->VisibleWindow().Y2, shown.Y2);

    // A river the map's database does not know: the warning.
    QTreeWidgetItem *other = nullptr;
    for (int i = 0; i < geum->childCount(); ++i)
        if (geum->child(i)->text(0) == QStringLiteral("유등천")) other = geum->child(i);
    ASSERT_NE(other, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(other).center());
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Text, QStringLiteral("해당 하천이 없습니다."));
    EXPECT_EQ(Dialogs.Shown[0].Caption, QStringLiteral("경고"));
    // Choosing another river clears the mark of the previous one, even though the lookup of the
    // new river found nothing.
    EXPECT_EQ(TfrmIndex1::ImageOf(gap), TfrmIndex1::niRiver);
    EXPECT_EQ(TfrmIndex1::ImageOf(other), TfrmIndex1::niChosenRiver);
    // The filter is gone: the layer shows every record again.
    centre->First();
    int all = 0;
    for (; !centre->Eof(); centre->Next()) ++all;
    EXPECT_EQ(all, centre->GetRecordCount());
}

// A map database that cannot be read is told as the failure it is, not as
// a river that does not exist; the map stays where it was.
TEST_F(MapWindows, ARiverThatCannotBeLookedUpTellsTheFailure)
{
    QTreeWidget *tree = nullptr;
    QTreeWidgetItem *geum = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenGeumTree(tree, geum));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(geum).center());
    QTest::keyClick(tree, Qt::Key_Right);
    ASSERT_TRUE(geum->isExpanded());
    QTreeWidgetItem *gap = nullptr;
    for (int i = 0; i < geum->childCount(); ++i)
        if (geum->child(i)->text(0) == QStringLiteral("갑천")) gap = geum->child(i);
    ASSERT_NE(gap, nullptr);
    // The river index is gone from the map database.
    ASSERT_EQ(sqlite3_exec(Data->dBase.Handle(),
                           "ALTER TABLE INDEX_HACODE RENAME TO INDEX_HACODE_GONE", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    const TVyRect start = Main->VyDrawBox1->VisibleWindow();
    Dialogs.Shown.clear();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(gap).center());
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    // The caption is "Error", not the "경고" used for an unknown river.
    EXPECT_EQ(Dialogs.Shown[0].Caption, QStringLiteral("Error"));
    EXPECT_NE(Dialogs.Shown[0].Text, QStringLiteral("해당 하천이 없습니다."));
    // The table name is matched case-insensitively, because the error text names the table in
    // whatever case the lookup used.
    EXPECT_TRUE(Dialogs.Shown[0].Text.contains(QStringLiteral("Index_Hacode"), Qt::CaseInsensitive))
        << S(Dialogs.Shown[0].Text);
    // The map's selection and window must be exactly as before the failed click.
    EXPECT_EQ(Main->VyDrawBox1->Selection().Count(), 0);
    EXPECT_EQ(Main->VyDrawBox1->VisibleWindow().X1, start.X1);
    EXPECT_EQ(Main->VyDrawBox1->VisibleWindow().Y2, start.Y2);
}

TEST_F(MapWindows, TheObjectAttributeWindowShowsTheFirstSelectedRecord)
{
    TVyBaseLayer *levees = Layer("STV012");
    // The levee with S_CODE 3 is added to the selection before the window opens, so the window has
    // a record to show as it opens.
    const int recno = Record("STV012", "S_CODE", "3");
    Main->VyDrawBox1->Selection().Add(levees, recno);
    auto *w = dynamic_cast<TfrmSelObjectList *>(OpenRegistered(QStringLiteral("frmSelObjectList")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("객체속성보기"));
    QTableWidget *g = w->Grid();
    QHash<QString, QString> shown;
    // Column 0 holds the field names and column 1 the values. They are put into a hash so the
    // checks do not depend on row order.
    for (int r = 0; r < g->rowCount(); ++r)
        shown.insert(g->item(r, 0)->text(), g->item(r, 1)->text());
    EXPECT_EQ(shown.value(QStringLiteral("레이어")), QStringLiteral("STV012"));
    EXPECT_EQ(shown.value(QStringLiteral("STV012_NAM")), QStringLiteral("곰나루제"));
    EXPECT_EQ(shown.value(QStringLiteral("S_CODE")), QStringLiteral("3"));
    SaveScreenshot(*w, QStringLiteral("object_attributes.png"));
}

}  // namespace
