// The info tool on a fresh copy of the sample map, through the chooser's
// menu entry and real mouse clicks on the main view: a click on a levee, a
// zone, a parcel, a structure and a station opens the matching window with
// the row's values (expected values made here from the raw rows); a click
// on nothing opens nothing; the parcel paths and the parcel entry window;
// the station window hands its station to the cross-section viewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <sqlite3.h>

#include "app/registers/infotool/FrmInsertJibun.h"
#include "app/registers/infotool/FrmSelMap.h"
#include "app/registers/infotool/InfoWindows.h"
#include "app/registers/tests/support/MapClicks.h"
#include "app/registers/tests/support/MapRecordsFixture.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/HandOver.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/main/FrmClose.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/state/AppState.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/TypeText.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_infotool_test"));

using TRow = QHash<QString, QString>;

std::string S(const QString &t)
{
    return t.toStdString();
}

// The first row of a query on the map database (null as empty text).
TRow ReadRow(sqlite3 *db, const QString &sql)
{
    // Columns are keyed by their result names, so a SELECT * gives the table's own column names. A
    // query that finds no row returns an empty hash, which callers check with isEmpty before they
    // trust any value read from it.
    TRow r;
    sqlite3_stmt *st = nullptr;
    // EXPECT rather than ASSERT because gtest's ASSERT macros can only return from a void
    // function. A failed prepare is still recorded, and the caller then gets back an empty row.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
        << S(sql);
    // Only the first row is read and any others are ignored, so every query here selects by keys
    // that are expected to match a single register row.
    if (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            // sqlite3_column_text gives null for SQL NULL, which becomes an empty QString, so a
            // NULL column and an empty text column compare equal in the expectations.
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            r.insert(QString::fromUtf8(sqlite3_column_name(st, c)),
                     t ? QString::fromUtf8(t) : QString());
        }
    sqlite3_finalize(st);
    return r;
}

void Exec(sqlite3 *db, const char *sql)
{
    // The ASSERT returns only from Exec, not from the calling test: a failed statement is recorded
    // as a failure, but the test body goes on running.
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// A number as the boxes show it: shortest form, no trailing zeros.
QString Num(const QString &stored)
{
    // Formats with up to 15 significant digits in 'g' form, so stored "12.50" is expected as
    // "12.5" and "3.0" as "3". Empty stored text stays empty, so a NULL column expects an empty
    // box.
    return stored.isEmpty() ? QString() : QString::number(stored.toDouble(), 'g', 15);
}

// A stand-in for the cross-section viewer: records the keys it is given.
struct TStandInViewer : QWidget, TKeyedWindow {
    // Static so that the window built by the factory and the test body share one record without
    // passing a pointer around. The station test clears it before the click.
    static inline QStringList keys;
    // Only records the keys and reports success with true; it opens nothing, so the test sees
    // exactly the keys it was handed.
    bool OpenWithKeys(const QStringList &Keys) override
    {
        keys = Keys;
        return true;
    }
};

class InfoTool : public TMapRecordsFixture {
protected:
    void TearDown() override
    {
        // Every information window still open is closed before the base teardown, so none outlives
        // the map and database it reports on.
        for (const QString &n : InfoWindowNames())
            if (QWidget *w = FindForm(n)) w->close();
        if (auto *w = FindForm(QStringLiteral("frmInsertJibun"))) {
            // The parcel entry window asks before closing unsaved, as another test shows. A queued
            // yes answers that question so this close goes through instead of leaving the window
            // open.
            Dialogs.Answers.push_back(IDYES);
            w->close();
        }
        // Base teardown runs only after the tool's windows are gone.
        TWorkWindowFixture::TearDown();
    }

    TfrmSelMap *OpenChooser()
    {
        // dynamic_cast gives null if the registered window is not a chooser. EXPECT lets the null
        // reach the caller, which asserts on it.
        auto *w = dynamic_cast<TfrmSelMap *>(OpenRegistered(QStringLiteral("frmSelMap")));
        EXPECT_NE(w, nullptr);
        if (w) {
            // Waits until the chooser is on screen so that later clicks hit a laid-out tree.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    // A real click on the chooser's entry of that caption.
    void ChooseKind(TfrmSelMap &w, const QString &caption)
    {
        QTreeWidget *tree = w.Tree();
        const auto items = tree->findItems(caption, Qt::MatchExactly);
        // Exactly one exact match is required, so a renamed or duplicated entry fails here instead
        // of clicking the wrong row.
        ASSERT_EQ(items.size(), 1) << S(caption);
        // visualItemRect is in viewport coordinates, so the click goes to the viewport at the
        // centre of the item's rectangle.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(items.front()).center());
    }
    QString Box(QWidget *w, const QString &field) const
    {
        // Line edits are searched first, then plain-text boxes. A missing box is reported as a
        // failure and yields empty text.
        if (auto *e = w->findChild<QLineEdit *>(field)) return e->text();
        if (auto *m = w->findChild<QPlainTextEdit *>(field)) return m->toPlainText();
        ADD_FAILURE() << "no box " << S(field);
        return {};
    }
    QString CodeName(const char *group, const QString &code) const
    {
        // Looks up a code's name within a group. An unknown code gives an empty string, because
        // the empty row has no CODE_NAME value.
        return ReadRow(db, QStringLiteral("SELECT CODE_NAME FROM CODETABLE WHERE GUBUN = '%1' AND "
                                          "CODE = '%2'")
                               .arg(QLatin1String(group), code))
            .value(QStringLiteral("CODE_NAME"));
    }
    QString DongNames(const QString &code) const
    {
        // The four name parts are joined without separators. An unknown code gives an empty
        // string, because every value of the empty row is empty.
        const TRow d =
            ReadRow(db, QStringLiteral("SELECT * FROM DONG WHERE D_CODE = '%1'").arg(code));
        return d.value(QStringLiteral("SD_NAME")) + d.value(QStringLiteral("SGG_NAME")) +
               d.value(QStringLiteral("UMD_NAME")) + d.value(QStringLiteral("D_NAME"));
    }
    static QString Lot(const QString &main, const QString &sub)
    {
        // Joins the main and sub numbers of a lot with a hyphen only when a sub number exists:
        // "12" and "3" give "12-3", while "12" and "" give "12".
        return main + (sub.isEmpty() ? QString() : u'-' + sub);
    }
};

TEST_F(InfoTool, TheChooserListsTheFiveKindsAndChoosingOneLeavesOnlyItsLayerSelectable)
{
    TfrmSelMap *w = OpenChooser();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("객체 선택"));
    QStringList kinds;
    // Only top-level entries are read, in their display order.
    for (int i = 0; i < w->Tree()->topLevelItemCount(); ++i)
        kinds << w->Tree()->topLevelItem(i)->text(0);
    EXPECT_EQ(kinds, QStringList({QStringLiteral("하천제방"), QStringLiteral("하천구역"),
                                  QStringLiteral("폐천부지"), QStringLiteral("지적"),
                                  QStringLiteral("횡단측점")}));

    ChooseKind(*w, QStringLiteral("하천구역"));
    // Choosing an entry switches the map into info select mode and records the chosen layer's
    // code.
    EXPECT_EQ(AppState().MapMode, mmInfoSelect);
    EXPECT_EQ(AppState().InfoLayerCode, QStringLiteral("STV017"));
    EXPECT_EQ(Main->StatusPanel(2)->text(), QStringLiteral("하천구역선택모드"));
    TVyBaseLayers *layers = Main->VyGIS1->Layers();
    // Names are compared without case. The chosen layer must be the only selectable layer, and
    // every other layer must be unselectable.
    for (int i = 0; i < layers->Count(); ++i)
        EXPECT_EQ(layers->Items(i)->LayerInfo()->GetSelectable(),
                  layers->Items(i)->Name().compare(QLatin1String("STV017"), Qt::CaseInsensitive) ==
                      0)
            << S(layers->Items(i)->Name());
    SaveScreenshot(*w, QStringLiteral("infotool_chooser.png"));

    // The layer of "폐천부지" (STV019) is on the map: the choice is taken.
    ChooseKind(*w, QStringLiteral("폐천부지"));
    EXPECT_EQ(AppState().InfoLayerCode, QStringLiteral("STV019"));
    // A choice whose layer exists shows no message box.
    EXPECT_TRUE(Dialogs.Shown.empty());

    // Closing ends the tool.
    w->close();
    // After the closed chooser is released, the tool is over: the mode is back to idle and no
    // layer stays selectable.
    FreeClosedWindows();
    EXPECT_EQ(AppState().MapMode, mmIdle);
    for (int i = 0; i < layers->Count(); ++i)
        EXPECT_FALSE(layers->Items(i)->LayerInfo()->GetSelectable());
}

TEST_F(InfoTool, AKindWhoseLayerIsMissingIsRefusedAndLeavesEveryLayerUnselectable)
{
    // Recoding the zone's LAYER row makes the entry point at a code that no map layer carries.
    Exec(db, "UPDATE LAYER SET LY_CODE = 'STV099' WHERE LY_NAME = '하천구역'");
    TfrmSelMap *w = OpenChooser();
    ASSERT_NE(w, nullptr);
    // Forcing idle first shows that the refused choice did not switch the map into select mode.
    AppState().MapMode = mmIdle;
    ChooseKind(*w, QStringLiteral("하천구역"));
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Text, QStringLiteral("[하천구역]레이어가 지도상에 없습니다."));
    EXPECT_EQ(AppState().MapMode, mmIdle);
    TVyBaseLayers *layers = Main->VyGIS1->Layers();
    for (int i = 0; i < layers->Count(); ++i)
        EXPECT_FALSE(layers->Items(i)->LayerInfo()->GetSelectable());
}

// One click per kind: the window of the kind shows the clicked object's row.
struct TClickCase {
    const char *Kind;   // the chooser's entry, or "부속물" (handled, not listed)
    const char *Layer;  // the layer clicked
    const char *KeyField;
    const char *KeyValue;  // the record clicked: the first with this value
    const char *Window;
};

TEST_F(InfoTool, AClickOnEachKindOpensItsWindowWithTheRowsValues)
{
    // Each case picks its record by a key value and names the window expected to open. The
    // structure case clicks layer STV016 but expects the info layer code STV014 and the window
    // frmInfoStv14.
    const TClickCase cases[] = {
        {"하천제방", "STV012", "STV012_NAM", "가척제", "frmInfoStv12"},
        {"하천구역", "STV017", "S_CODE", "2", "frmInfoStv17"},
        {"지적", "STV023", "S_CODE", "2", "frmInfoStv23"},
        {"부속물", "STV016", "S_CODE", "7", "frmInfoStv14"},
        {"횡단측점", "STV029", "ST_BON", "3", "frmInfoStv29"},
    };
    TfrmSelMap *chooser = OpenChooser();
    ASSERT_NE(chooser, nullptr);
    for (const TClickCase &c : cases) {
        SCOPED_TRACE(c.Window);
        const QString kind = QString::fromUtf8(c.Kind);
        if (kind == QStringLiteral("부속물")) {
            // A stand-alone item with that caption, never added to the tree, is handed straight to
            // the chooser's ChooseKind, since no visible entry carries it.
            QTreeWidgetItem hidden({kind});
            chooser->ChooseKind(&hidden);
            EXPECT_EQ(AppState().InfoLayerCode, QStringLiteral("STV014"));
        } else {
            ChooseKind(*chooser, kind);
        }
        ASSERT_EQ(AppState().MapMode, mmInfoSelect);
        // Record gives the first map record with that key value; a value of 0 or less means none
        // was found.
        const int recno = Record(c.Layer, c.KeyField, QString::fromUtf8(c.KeyValue));
        ASSERT_GT(recno, 0);
        ASSERT_TRUE(mapclicks::ClickRecord(*Main->VyDrawBox1, *Layer(c.Layer), recno));
        QWidget *w = FindForm(QString::fromLatin1(c.Window));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        // Information windows are expected to stay above the main view.
        EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(Dialogs.Shown.empty())
            << (Dialogs.Shown.empty() ? "" : S(Dialogs.Shown[0].Text));
        // Cleared so that each case starts counting message boxes from none.
        Dialogs.Shown.clear();
        // The clicked layer is locked while it is reported on.
        EXPECT_TRUE(Layer(c.Layer)->LayerInfo()->GetLocked());

        // The river code of the clicked map record keys the register row, together with that
        // record's F_CODE and S_CODE.
        const QString river = Field(c.Layer, recno, "R_STREAM");
        const QString window = QString::fromLatin1(c.Window);
        if (window == QLatin1String("frmInfoStv12")) {
            // Expected values are built from the register row itself, so a change to the sample
            // data needs no change to the test.
            const TRow b =
                ReadRow(db, QStringLiteral("SELECT * FROM BANK WHERE R_STREAM = '%1' AND "
                                           "F_CODE = '%2' AND S_CODE = '%3'")
                                .arg(river, Field(c.Layer, recno, "F_CODE"),
                                     Field(c.Layer, recno, "S_CODE")));
            ASSERT_FALSE(b.isEmpty());
            EXPECT_EQ(w->windowTitle(), QStringLiteral("하천제방조회"));
            EXPECT_EQ(Box(w, QStringLiteral("NAME")), b[QStringLiteral("NAME")]);
            EXPECT_EQ(Box(w, QStringLiteral("LR_NAME")),
                      CodeName("12", b[QStringLiteral("LR_CODE")]));
            // For levees, the place names and the sub-address are trimmed separately and then
            // followed by the lot. For example, names ending in a space, a padded sub-address and
            // lot 12 and 3 give the names, the bare sub-address, then "12-3".
            EXPECT_EQ(Box(w, QStringLiteral("START_ADDR")),
                      DongNames(b[QStringLiteral("DCODE_S")]).trimmed() +
                          b[QStringLiteral("DCODE_S_S")].trimmed() +
                          Lot(b[QStringLiteral("JIBUN_S1")], b[QStringLiteral("JIBUN_S2")]));
            EXPECT_EQ(Box(w, QStringLiteral("END_ADDR")),
                      DongNames(b[QStringLiteral("DCODE_E")]).trimmed() +
                          b[QStringLiteral("DCODE_E_S")].trimmed() +
                          Lot(b[QStringLiteral("JIBUN_E1")], b[QStringLiteral("JIBUN_E2")]));
            // Stations are shown as main and sub number joined by '+', both exactly as stored, so
            // 3 and 40 give "3+40".
            EXPECT_EQ(Box(w, QStringLiteral("START_ST")),
                      b[QStringLiteral("ST_S1")] + u'+' + b[QStringLiteral("ST_S2")]);
            EXPECT_EQ(Box(w, QStringLiteral("END_ST")),
                      b[QStringLiteral("ST_E1")] + u'+' + b[QStringLiteral("ST_E2")]);
        } else if (window == QLatin1String("frmInfoStv17")) {
            const TRow d =
                ReadRow(db, QStringLiteral("SELECT * FROM DISTRICT WHERE R_STREAM = '%1' "
                                           "AND F_CODE = '%2' AND S_CODE = '%3'")
                                .arg(river, Field(c.Layer, recno, "F_CODE"),
                                     Field(c.Layer, recno, "S_CODE")));
            ASSERT_FALSE(d.isEmpty());
            EXPECT_EQ(Box(w, QStringLiteral("NAME")), d[QStringLiteral("NAME")]);
            // Unlike the levee, the zone trims the names and sub-address once as a whole, so inner
            // spaces between them are kept.
            EXPECT_EQ(Box(w, QStringLiteral("START_ADDR")),
                      (DongNames(d[QStringLiteral("DCODE_S")]) + d[QStringLiteral("DCODE_S_S")])
                              .trimmed() +
                          Lot(d[QStringLiteral("JIBUN_S1")], d[QStringLiteral("JIBUN_S2")]));
            // Numeric columns are compared in the boxes' shortest form through Num.
            EXPECT_EQ(Box(w, QStringLiteral("L_DIST")), Num(d[QStringLiteral("L_DIST")]));
            EXPECT_EQ(Box(w, QStringLiteral("AREA")), Num(d[QStringLiteral("AREA")]));
            EXPECT_EQ(Box(w, QStringLiteral("LR_NAME")),
                      CodeName("12", d[QStringLiteral("LR_CODE")]));
            EXPECT_EQ(Box(w, QStringLiteral("KIND_NAME")),
                      CodeName("04", d[QStringLiteral("F_CODE")]));
            EXPECT_EQ(Box(w, QStringLiteral("APP_DATE")), d[QStringLiteral("APP_DATE")]);
            EXPECT_EQ(Box(w, QStringLiteral("GOSI")), d[QStringLiteral("GOSI")]);
        } else if (window == QLatin1String("frmInfoStv23")) {
            const TRow j =
                ReadRow(db, QStringLiteral("SELECT * FROM JIBUN WHERE R_STREAM = '%1' AND "
                                           "S_CODE = '%2'")
                                .arg(river, Field(c.Layer, recno, "S_CODE")));
            ASSERT_FALSE(j.isEmpty());
            EXPECT_EQ(
                Box(w, QStringLiteral("PLACE")),
                (DongNames(j[QStringLiteral("DCODE")]) + j[QStringLiteral("DCODE_S")]).trimmed());
            // The parcel's lot joins BON and BN with '+', not with the hyphen that Lot uses.
            EXPECT_EQ(Box(w, QStringLiteral("LOT")),
                      j[QStringLiteral("BON")] + u'+' + j[QStringLiteral("BN")]);
            EXPECT_EQ(Box(w, QStringLiteral("CLASS_NAME")),
                      CodeName("01", j[QStringLiteral("CLASS_CODE")]));
            EXPECT_EQ(Box(w, QStringLiteral("NAME")), j[QStringLiteral("NAME")]);
            // The owner's place is the names and the detail trimmed together, then one space, then
            // the owner's lot with a hyphen.
            EXPECT_EQ(
                Box(w, QStringLiteral("OWNER_PLACE")),
                (DongNames(j[QStringLiteral("DCODE_SO")]) + j[QStringLiteral("DES_SO")]).trimmed() +
                    u' ' + Lot(j[QStringLiteral("BON_SO")], j[QStringLiteral("BN_SO")]));
            EXPECT_EQ(Box(w, QStringLiteral("OWNER")), j[QStringLiteral("OWNER")]);
            EXPECT_EQ(Box(w, QStringLiteral("PRI_NAME")),
                      CodeName("10", j[QStringLiteral("PRI_CODE")]));
        } else if (window == QLatin1String("frmInfoStv14")) {
            const TRow s =
                ReadRow(db, QStringLiteral("SELECT * FROM STRUCTURE WHERE R_STREAM = '%1' "
                                           "AND F_CODE = '%2' AND S_CODE = '%3'")
                                .arg(river, Field(c.Layer, recno, "F_CODE"),
                                     Field(c.Layer, recno, "S_CODE")));
            ASSERT_FALSE(s.isEmpty());
            EXPECT_EQ(Box(w, QStringLiteral("NAME")), s[QStringLiteral("NAME")]);
            EXPECT_EQ(
                Box(w, QStringLiteral("PLACE")),
                (DongNames(s[QStringLiteral("DCODE")]) + s[QStringLiteral("DCODE_S")]).trimmed() +
                    Lot(s[QStringLiteral("JIBUN_1")], s[QStringLiteral("JIBUN_2")]));
            EXPECT_EQ(Box(w, QStringLiteral("ST")),
                      s[QStringLiteral("ST_1")] + u'+' + s[QStringLiteral("ST_2")]);
            EXPECT_EQ(Box(w, QStringLiteral("STR_STYLE")), s[QStringLiteral("STR_STYLE")]);
            EXPECT_EQ(Box(w, QStringLiteral("STR_SIZE")), s[QStringLiteral("STR_SIZE")]);
            EXPECT_EQ(Box(w, QStringLiteral("STR_YEAR")), s[QStringLiteral("STR_YEAR")]);
            EXPECT_EQ(Box(w, QStringLiteral("LR_NAME")),
                      CodeName("12", s[QStringLiteral("LR_CODE")]));
        } else {
            // The station is drawn without a sub-number: it is the main
            // number's station (sub-number 0).
            const TRow h =
                ReadRow(db, QStringLiteral("SELECT * FROM HYD_PLAN WHERE R_STREAM = '%1' "
                                           "AND BON = '%2' AND BU = '0'")
                                .arg(river, Field(c.Layer, recno, "ST_BON")));
            ASSERT_FALSE(h.isEmpty());
            // The box shows the register's main number with "+0" added for the sub number the
            // query fixed at 0.
            EXPECT_EQ(Box(w, QStringLiteral("STATION")),
                      h[QStringLiteral("BON")] + QStringLiteral("+0"));
            // Ten numeric columns are each compared through Num. Streaming the name tells which
            // field failed.
            for (const char *f : {"L_DIST", "BOTTOM_H", "M_H", "C_FLOOD", "WIDTH", "C_WIDTH",
                                  "L_BANK_H", "R_BANK_H", "SAME_H", "C_EL"})
                EXPECT_EQ(Box(w, QLatin1String(f)), Num(h[QLatin1String(f)])) << f;
        }
        SaveScreenshot(*w, window + QStringLiteral(".png"));
    }
    // Closing the chooser closes every information window.
    chooser->close();
    FreeClosedWindows();
    // Closing the chooser must leave none of the information windows registered.
    for (const QString &n : InfoWindowNames()) EXPECT_EQ(FindForm(n), nullptr) << S(n);
}

TEST_F(InfoTool, AClickOnNothingOpensNothingAndALaterClickReusesTheWindow)
{
    TfrmSelMap *chooser = OpenChooser();
    ASSERT_NE(chooser, nullptr);
    ChooseKind(*chooser, QStringLiteral("하천제방"));
    TVyDrawBox *view = Main->VyDrawBox1;
    // A corner of the whole map, far from every levee.
    view->ZoomToExtension();
    view->WaitForPaint();
    QTest::mouseClick(view, Qt::LeftButton, {}, view->ClientRect().topLeft() + QPoint(3, 3));
    // Lets the click's handlers run before the selection is checked.
    QApplication::processEvents();
    // The empty click selects nothing, opens no window and shows no box.
    EXPECT_EQ(view->Selection().Count(), 0);
    for (const QString &n : InfoWindowNames()) EXPECT_EQ(FindForm(n), nullptr) << S(n);
    EXPECT_TRUE(Dialogs.Shown.empty());

    // Two levees one after the other: one window, showing the last.
    ASSERT_TRUE(mapclicks::ClickRecord(*view, *Layer("STV012"), Record("STV012", "S_CODE", "3")));
    QWidget *first = FindForm(QStringLiteral("frmInfoStv12"));
    ASSERT_NE(first, nullptr);
    // The expected names come from the sample data's levees 3 and 5.
    EXPECT_EQ(Box(first, QStringLiteral("NAME")), QStringLiteral("곰나루제"));
    ASSERT_TRUE(mapclicks::ClickRecord(*view, *Layer("STV012"), Record("STV012", "S_CODE", "5")));
    // The same widget is returned, so the second click refilled the open window rather than
    // opening another.
    EXPECT_EQ(FindForm(QStringLiteral("frmInfoStv12")), first);
    EXPECT_EQ(Box(first, QStringLiteral("NAME")), QStringLiteral("청마제"));
}

TEST_F(InfoTool, ALeveeWithoutARegisterRowTellsSoAndShowsNoWindow)
{
    // Deleting the register row leaves levee 8 on the map with nothing to report.
    Exec(db, "DELETE FROM BANK WHERE S_CODE = '8'");
    TfrmSelMap *chooser = OpenChooser();
    ASSERT_NE(chooser, nullptr);
    ChooseKind(*chooser, QStringLiteral("하천제방"));
    ASSERT_TRUE(mapclicks::ClickRecord(*Main->VyDrawBox1, *Layer("STV012"),
                                       Record("STV012", "S_CODE", "8")));
    // Freed first, so a window opened and closed in reaction to the click no longer counts.
    FreeClosedWindows();
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Text, QStringLiteral("검색 결과가 없습니다!"));
    EXPECT_EQ(FindForm(QStringLiteral("frmInfoStv12")), nullptr);
}

TEST_F(InfoTool, ParcelsOutsideTheRegisterAndWithoutParcelNumbers)
{
    TfrmSelMap *chooser = OpenChooser();
    ASSERT_NE(chooser, nullptr);
    ChooseKind(*chooser, QStringLiteral("지적"));
    TVyDrawBox *view = Main->VyDrawBox1;

    // A parcel of an area without a register never opens a window.
    const int outside = Record("STV023", "S_CODE", "9999999999");
    ASSERT_TRUE(mapclicks::ClickRecord(*view, *Layer("STV023"), outside));
    // The parcel is still selected on the map even though no window opens for it.
    ASSERT_EQ(view->Selection().Count(), 1);
    EXPECT_EQ(view->Selection().Items(0)->Recnos[0], outside);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Text, QStringLiteral("지번조서 미발급 지역입니다!"));
    EXPECT_EQ(FindForm(QStringLiteral("frmInfoStv23")), nullptr);
    Dialogs.Shown.clear();

    // Parcel number "0": with a register row whose number is set, the
    // parcel window; with none, the question, and on "no" nothing.
    const int zero = Record("STV023", "S_CODE", "14");
    // A precondition: the map record carries "0" as its parcel number.
    ASSERT_EQ(Field("STV023", zero, "BON_BUN"), QStringLiteral("0"));
    ASSERT_TRUE(mapclicks::ClickRecord(*view, *Layer("STV023"), zero));
    EXPECT_TRUE(Dialogs.Shown.empty());
    ASSERT_NE(FindForm(QStringLiteral("frmInfoStv23")), nullptr);
    // Closed and freed so that the next click must open a window afresh.
    FindForm(QStringLiteral("frmInfoStv23"))->close();
    FreeClosedWindows();

    // Clearing BON in the register row sends the same click down the no-number path.
    Exec(db, "UPDATE JIBUN SET BON = NULL WHERE S_CODE = '14'");
    // The queued no answers the entry question, so no entry window may open.
    Dialogs.Answers.push_back(IDNO);
    // The parcel selected before shows its grips: the click keeps off them.
    ASSERT_TRUE(mapclicks::ClickRecord(*view, *Layer("STV023"), zero, 0.3));
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Text,
              QStringLiteral("데이터가 구축되지 않았습니다. 지금 입력하시겠습니까?"));
    // Neither the entry window nor the parcel window is open after the no.
    EXPECT_EQ(FindForm(QStringLiteral("frmInsertJibun")), nullptr);
    EXPECT_EQ(FindForm(QStringLiteral("frmInfoStv23")), nullptr);
}

TEST_F(InfoTool, TheParcelEntryKeepsUntouchedCodesAndUpdatesTheParcelItWasOpenedFor)
{
    // The register row of parcel 14 without its number, with codes of every kind.
    Exec(db, "UPDATE JIBUN SET BON = NULL, SORT_CODE = 'H02', PRI_CODE = 'P01', LR_CODE = 'D02', "
             "CLASS_CODE = '05', SAN_CODE = 'M00' WHERE S_CODE = '14'");
    TfrmSelMap *chooser = OpenChooser();
    ASSERT_NE(chooser, nullptr);
    ChooseKind(*chooser, QStringLiteral("지적"));
    TVyDrawBox *view = Main->VyDrawBox1;
    const int parcel = Record("STV023", "S_CODE", "14");
    // The queued yes answers the question and opens the entry window.
    Dialogs.Answers.push_back(IDYES);
    ASSERT_TRUE(mapclicks::ClickRecord(*view, *Layer("STV023"), parcel));
    auto *w = dynamic_cast<TfrmInsertJibun *>(FindForm(QStringLiteral("frmInsertJibun")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Cleared so that the save checks below count only the boxes they cause themselves.
    Dialogs.Shown.clear();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("지번 데이터 갱신"));
    // The entry window is filled from the clicked parcel's river code and S_CODE.
    EXPECT_EQ(w->Edit(QStringLiteral("edtRiver"))->text(), QStringLiteral("300100000"));
    EXPECT_EQ(w->Edit(QStringLiteral("edtSCode"))->text(), QStringLiteral("14"));
    // The lists show the stored codes' names.
    EXPECT_EQ(w->List(QStringLiteral("cbxSort"))->currentText(), QStringLiteral("연안구역"));
    EXPECT_EQ(w->List(QStringLiteral("cbxPri"))->currentText(), QStringLiteral("사유지"));
    EXPECT_EQ(w->List(QStringLiteral("cbxLR"))->currentText(), QStringLiteral("우"));
    EXPECT_EQ(w->List(QStringLiteral("cbxClass"))->currentText(), QStringLiteral("임야"));
    EXPECT_EQ(w->List(QStringLiteral("cbxSan"))->currentText(), QStringLiteral("산아님"));

    // Both the district code and the other address: refused, nothing written.
    const TRow before = ReadRow(db, "SELECT * FROM JIBUN WHERE S_CODE = '14'");
    QLineEdit *other = w->Edit(QStringLiteral("edtDCode_s"));
    other->setFocus();
    // Text in the other-address box makes the save refuse with the one-or-the-other message.
    TypeText(other, QStringLiteral("둔치"));
    QTest::mouseClick(w->SaveButton(), Qt::LeftButton);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Text,
              QStringLiteral("지적 동코드와 기타주소중에 하나만 존재해야 합니다!"));
    EXPECT_EQ(ReadRow(db, "SELECT * FROM JIBUN WHERE S_CODE = '14'"), before);
    Dialogs.Shown.clear();
    // Emptied so that the next save passes that check.
    other->clear();

    // A number typed, the ownership changed; meanwhile the user selected
    // another parcel on the map.
    QLineEdit *bon = w->Edit(QStringLiteral("edtBon"));
    bon->setFocus();
    TypeText(bon, QStringLiteral("321"));
    QComboBox *pri = w->List(QStringLiteral("cbxPri"));
    pri->setFocus();
    // Down moves the ownership list one entry, from the stored P01 to the entry named next; the
    // save below stores it as P02.
    QTest::keyClick(pri, Qt::Key_Down);
    ASSERT_EQ(pri->currentText(), QStringLiteral("국유지"));
    const int another = Record("STV023", "S_CODE", "2");
    const QString anotherBon = Field("STV023", another, "BON_BUN");
    // The map selection moves to another parcel and the mode is set to idle. The save must still
    // write parcel 14, the one the window was opened for.
    view->Selection().Clear();
    AppState().MapMode = mmIdle;
    view->Selection().Add(Layer("STV023"), another);

    QTest::mouseClick(w->SaveButton(), Qt::LeftButton);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Text, QStringLiteral("모두 저장되었습니다!"));
    const TRow after = ReadRow(db, "SELECT * FROM JIBUN WHERE S_CODE = '14'");
    EXPECT_EQ(after[QStringLiteral("BON")], QStringLiteral("321"));
    EXPECT_EQ(after[QStringLiteral("PRI_CODE")], QStringLiteral("P02"));
    // Columns the user did not touch keep their stored values through the save.
    for (const char *kept :
         {"SORT_CODE", "LR_CODE", "CLASS_CODE", "SAN_CODE", "DCODE", "NAME", "OWNER"})
        EXPECT_EQ(after[QLatin1String(kept)], before[QLatin1String(kept)]) << kept;
    // The map record is updated too: its number becomes 321 and its class code is unchanged, while
    // the other selected parcel keeps its own number.
    EXPECT_EQ(Field("STV023", parcel, "BON_BUN"), QStringLiteral("321"));
    EXPECT_EQ(Field("STV023", parcel, "CLASS_CODE"), QStringLiteral("05"));
    EXPECT_EQ(Field("STV023", another, "BON_BUN"), anotherBon);
    // The parcel layer stays locked after the save.
    EXPECT_TRUE(Layer("STV023")->LayerInfo()->GetLocked());
    SaveScreenshot(*w, QStringLiteral("infotool_parcel_entry.png"));

    // Saved: it closes without asking.
    Dialogs.Shown.clear();
    // Once saved, closing asks nothing.
    w->close();
    FreeClosedWindows();
    EXPECT_TRUE(Dialogs.Shown.empty());
    EXPECT_EQ(FindForm(QStringLiteral("frmInsertJibun")), nullptr);
}

TEST_F(InfoTool, TheParcelEntryAsksBeforeClosingUnsaved)
{
    TfrmSelMap *chooser = OpenChooser();
    ASSERT_NE(chooser, nullptr);
    Exec(db, "UPDATE JIBUN SET BON = NULL WHERE S_CODE = '14'");
    ChooseKind(*chooser, QStringLiteral("지적"));
    Dialogs.Answers.push_back(IDYES);
    ASSERT_TRUE(mapclicks::ClickRecord(*Main->VyDrawBox1, *Layer("STV023"),
                                       Record("STV023", "S_CODE", "14")));
    QWidget *w = FindForm(QStringLiteral("frmInsertJibun"));
    ASSERT_NE(w, nullptr);
    Dialogs.Shown.clear();
    // The first close is answered no, so the same widget stays registered and visible. The second
    // close is answered yes and goes through.
    Dialogs.Answers.push_back(IDNO);
    w->close();
    FreeClosedWindows();
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Text, QStringLiteral("저장되지 않았습니다. 그냥 종료하시겠습니까?"));
    EXPECT_EQ(FindForm(QStringLiteral("frmInsertJibun")), w);
    EXPECT_TRUE(w->isVisible());
    Dialogs.Answers.push_back(IDYES);
    w->close();
    FreeClosedWindows();
    EXPECT_EQ(FindForm(QStringLiteral("frmInsertJibun")), nullptr);
}

TEST_F(InfoTool, TheStationWindowOpensTheCrossSectionViewerAtItsStation)
{
    // The real viewer's factory is kept so it can be registered again at the end of the test.
    const TWindowEntry *row = FindWindowEntry(QStringLiteral("frmBK6_2"));
    ASSERT_NE(row, nullptr);
    const TWindowFactory viewerFactory = row->Factory;
    RegisterWindow(QStringLiteral("frmBK6_2"), [](TWorkContext &) -> QWidget * {
        auto *w = new TStandInViewer;
        w->setObjectName(QStringLiteral("frmBK6_2"));
        return w;
    });
    // Clears the keys left by any earlier test.
    TStandInViewer::keys.clear();
    TfrmSelMap *chooser = OpenChooser();
    ASSERT_NE(chooser, nullptr);
    ChooseKind(*chooser, QStringLiteral("횡단측점"));
    ASSERT_TRUE(mapclicks::ClickRecord(*Main->VyDrawBox1, *Layer("STV029"),
                                       Record("STV029", "ST_BON", "7")));
    QWidget *w = FindForm(QStringLiteral("frmInfoStv29"));
    ASSERT_NE(w, nullptr);
    auto *button = w->findChild<QPushButton *>(QStringLiteral("btnCross"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("횡단도"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The viewer gets the river code, the station's main number and the sub number "0".
    EXPECT_EQ(TStandInViewer::keys,
              QStringList({QStringLiteral("300100000"), QStringLiteral("7"), QStringLiteral("0")}));
    // Opening the viewer also sets the status bar's third panel.
    EXPECT_EQ(Main->StatusPanel(2)->text(), QStringLiteral("횡단도 조회"));
    QWidget *viewer = FindForm(QStringLiteral("frmBK6_2"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    viewer->close();
    FreeClosedWindows();
    // Puts the real viewer back for the tests that follow.
    RegisterWindow(QStringLiteral("frmBK6_2"), viewerFactory);
}

}  // namespace

// 파일 > 종료 > 확인 with the chooser and a parcel window open: the work
// windows close with the main window, before the map and its database do;
// nothing is left on screen and no box is shown, also when the windows the
// program still has are closed as its end closes them.
TEST_F(InfoTool, QuittingWithTheInfoToolOpenClosesItsWindowsWithoutABox)
{
    TfrmSelMap *chooser = OpenChooser();
    ASSERT_NE(chooser, nullptr);
    ChooseKind(*chooser, QStringLiteral("지적"));
    const int parcel = Record("STV023", "S_CODE", "2");
    ASSERT_GT(parcel, 0);
    ASSERT_TRUE(mapclicks::ClickRecord(*Main->VyDrawBox1, *Layer("STV023"), parcel));
    QWidget *info = FindForm(QStringLiteral("frmInfoStv23"));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->isVisible());
    // The first box's text is streamed only when the assertion fails, which is exactly when a box
    // exists.
    ASSERT_TRUE(Dialogs.Shown.empty()) << S(Dialogs.Shown[0].Text);

    // The exit window answered with its 확인 button, as a user answers it.
    Main->ConfirmClose = [this] { return TfrmClose::Ask(Main.get()); };
    bool asked = false;
    // trigger blocks inside the exit window's modal loop. A zero timer fires within that loop,
    // finds the window as the active modal widget and clicks its OK button. An ASSERT here returns
    // only from the lambda.
    QTimer::singleShot(0, [&asked] {
        auto *ask = dynamic_cast<TfrmClose *>(QApplication::activeModalWidget());
        ASSERT_NE(ask, nullptr);
        asked = true;
        EXPECT_EQ(ask->OkButton()->text(), QStringLiteral("확인"));
        QTest::mouseClick(ask->OkButton(), Qt::LeftButton);
    });
    Main->ActionNamed(QStringLiteral("mnuExit"))->trigger();
    // asked proves that the timer ran while the exit window was showing.
    EXPECT_TRUE(asked);
    EXPECT_FALSE(Main->isVisible());
    QStringList left;
    // Collects every top-level widget still visible by object name and title, so a failure names
    // what was left on screen.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) left << w->objectName() + u' ' + w->windowTitle();
    EXPECT_TRUE(left.isEmpty()) << S(left.join(QStringLiteral(", ")));
    // The application's end closes what is still open.
    QApplication::closeAllWindows();
    FreeClosedWindows();
    EXPECT_EQ(FindForm(QStringLiteral("frmSelMap")), nullptr);
    EXPECT_EQ(FindForm(QStringLiteral("frmInfoStv23")), nullptr);
    EXPECT_TRUE(Dialogs.Shown.empty())
        << Dialogs.Shown.size() << " boxes, the first: " << S(Dialogs.Shown[0].Text);
    // The tool has ended: the map mode is back to idle.
    EXPECT_EQ(AppState().MapMode, mmIdle);
}
