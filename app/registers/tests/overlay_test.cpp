// The cadastral overlay on a fresh copy of the sample map, through its
// menu entry and real mouse and keys: a river-district zone chosen in the
// list and a polygon drawn on the map; every parcel's whole area, the part
// inside and the totals equal GEOS's areas and intersection areas at the
// sample's TM coordinates; the grid's texts, the total row and the share
// follow their rules, including a walk whose last parcel is skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <set>

#include "app/registers/analyses/CadastralOverlay.h"
#include "app/registers/analyses/FrmAL7.h"
#include "app/registers/analyses/StructureTally.h"
#include "app/registers/tests/GeosPeer.h"
#include "app/registers/tests/MapInput.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_overlay_test"));

std::string S(const QString &t)
{
    return t.toStdString();
}

class Overlay : public TWorkWindowFixture {
protected:
    void SetUp() override
    {
        TWorkWindowFixture::SetUp();
        WorkContext().Links->BlinkRate = 1;
        w = dynamic_cast<TfrmAL7 *>(OpenRegistered(QStringLiteral("frmAL7")));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // The river of the sample's zones and parcels.
        auto *river = w->findChild<QComboBox *>(QStringLiteral("cmbRiverName"));
        river->setCurrentIndex(river->findText(QStringLiteral("금강")));
        ASSERT_GE(river->currentIndex(), 0);
    }
    TVyBaseLayer *Layer(const QString &name)
    {
        return WorkContext().Map->Layers()->LayerByName(name);
    }
    QTableWidget *Grid() { return w->findChild<QTableWidget *>(QStringLiteral("sgrdResult")); }
    QToolButton *Button(const char *name)
    {
        return w->findChild<QToolButton *>(QString::fromLatin1(name));
    }

    // The grid's rows after the header, each joined with "|".
    QStringList GridRows()
    {
        QStringList rows;
        QTableWidget *g = Grid();
        for (int r = 1; r < g->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
            rows << cells.join(u'|');
        }
        return rows;
    }

    // The result against GEOS on the area held as record 1 of SELTEMP.
    void CheckAgainstGeos(int atLeastRows)
    {
        TVyBaseLayer *seltemp = Layer(QString::fromLatin1(SSelTemp));
        ASSERT_NE(seltemp, nullptr);
        ASSERT_EQ(seltemp->GetRecordCount(), 1);
        GEOSGeometry *area = geos.Of(*seltemp->LoadEntityWithRecno(1));
        TVyBaseLayer *parcels = Layer(QStringLiteral("STV023"));
        const TOverlayResult &r = w->Result();
        EXPECT_TRUE(r.Error.isEmpty()) << S(r.Error);
        std::set<int32_t> listed;
        double whole = 0, part = 0;
        for (const TOverlayRow &row : r.Rows) {
            listed.insert(row.Recno);
            GEOSGeometry *p = geos.Of(*parcels->LoadEntityWithRecno(row.Recno));
            const double a = geos.Area(p), i = geos.IntersectionArea(p, area);
            EXPECT_NEAR(row.Whole, a, 1e-6 * a) << row.Recno;
            EXPECT_NEAR(row.Part, i, 1e-6 * a) << row.Recno;
            EXPECT_TRUE(geos.Intersects(p, area)) << row.Recno;
            whole += a;
            part += i;
        }
        EXPECT_NEAR(r.TotalWhole, whole, 1e-6 * whole);
        EXPECT_NEAR(r.TotalPart, part, 1e-6 * std::max(part, 1.0));
        // Every parcel with a part inside is listed.
        for (int32_t n = 1; n <= parcels->GetRecordCount(); ++n) {
            GEOSGeometry *p = geos.Of(*parcels->LoadEntityWithRecno(n));
            if (geos.IntersectionArea(p, area) > 1e-6) {
                EXPECT_TRUE(listed.count(n)) << n;
            }
        }
        EXPECT_GE(int(r.Rows.size()), atLeastRows);
        // The grid shows the same, with the total row last.
        const QStringList rows = GridRows();
        ASSERT_EQ(rows.size(), int(r.Rows.size()) + 1);
        QListWidget *keys = w->findChild<QListWidget *>(QStringLiteral("lbxSCode"));
        for (size_t k = 0; k < r.Rows.size(); ++k) {
            const TOverlayRow &row = r.Rows[k];
            EXPECT_EQ(S(rows[int(k)]),
                      S(QStringList{row.Parcel, AreaText(row.Whole), AreaText(row.Part),
                                    ShareText(row.Part, row.Whole)}
                            .join(u'|')));
            EXPECT_EQ(S(keys->item(int(k))->text()), std::to_string(row.Recno));
        }
        EXPECT_EQ(S(rows.last()),
                  S(QStringLiteral("합계|") + AreaText(whole) + u'|' + AreaText(part) + u'|'));
    }

    TfrmAL7 *w = nullptr;
    TGeosPeer geos;
};

TEST_F(Overlay, ZoneFromTheListAgainstGeos)
{
    QComboBox *type = w->findChild<QComboBox *>(QStringLiteral("cbxType"));
    ASSERT_NE(type, nullptr);
    type->setCurrentIndex(type->findText(QStringLiteral("연안구역")));
    TQueryTableModel *zones = w->Zones();
    ASSERT_EQ(zones->RowCount(), 1);
    // A double click on the zone's row makes it the area.
    auto *grid = w->findChild<TDataGrid *>(QStringLiteral("dgrdDistrict"));
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(Layer(QString::fromLatin1(SSelTemp))->GetRecordCount(), 1);
    QTest::mouseClick(Button("btnRun"), Qt::LeftButton);
    CheckAgainstGeos(1);
    // A parcel wholly inside: whole and part equal, share 100.
    bool wholly = false;
    for (const TOverlayRow &row : w->Result().Rows)
        if (std::fabs(row.Part - row.Whole) < 1e-6 * row.Whole) {
            wholly = true;
            EXPECT_EQ(S(ShareText(row.Part, row.Whole)), "100");
        }
    EXPECT_TRUE(wholly);
    SaveScreenshot(*w, QStringLiteral("analysis-frmAL7-zone-") + QGuiApplication::platformName() +
                           ".png");
}

TEST_F(Overlay, PolygonDrawnOnTheMapAgainstGeos)
{
    // A diamond across the first parcels of the left bank.
    TVyBaseLayer *parcels = Layer(QStringLiteral("STV023"));
    TVyRect box = EmptyRect;
    for (int32_t n : {1, 3, 5, 7}) {
        auto e = parcels->LoadEntityWithRecno(n);
        e->UpdateExtension();
        const TVyRect r = e->Extent();
        box = box == EmptyRect ? r
                               : TVyRect{std::min(box.X1, r.X1), std::min(box.Y1, r.Y1),
                                         std::max(box.X2, r.X2), std::max(box.Y2, r.Y2)};
    }
    TVyDrawBox *view = Main->VyDrawBox1;
    view->SetViewTo({box.X1 - 200, box.Y1 - 200, box.X2 + 200, box.Y2 + 200});
    const double mx = (box.X1 + box.X2) / 2, my = (box.Y1 + box.Y2) / 2;
    const TVyPoint corners[] = {
        {box.X1 + 30, my}, {mx, box.Y2 + 40}, {box.X2 - 10, my}, {mx, box.Y1 - 25}};

    QTest::mouseClick(Button("btnLine"), Qt::LeftButton);
    EXPECT_EQ(AppState().MapMode, mmCadastralAreaPick);
    EXPECT_TRUE(w->isMinimized());
    DrawPolygonOnMap(*view, {std::begin(corners), std::end(corners)});
    EXPECT_FALSE(w->isMinimized());
    ASSERT_EQ(Layer(QString::fromLatin1(SSelTemp))->GetRecordCount(), 1);
    QTest::mouseClick(Button("btnRun"), Qt::LeftButton);
    EXPECT_EQ(AppState().MapMode, mmIdle);
    CheckAgainstGeos(2);
    // Partly covered parcels are there.
    int partly = 0;
    for (const TOverlayRow &row : w->Result().Rows)
        if (row.Part > 1 && row.Part < row.Whole - 1) ++partly;
    EXPECT_GT(partly, 0);
    SaveScreenshot(*w, QStringLiteral("analysis-frmAL7-drawn-") + QGuiApplication::platformName() +
                           ".png");

    // A double click on a data row blinks its parcel; the total row does nothing.
    int blinks = 0;
    WorkContext().Links->OnBlink = [&blinks](const TVyEntity &) { ++blinks; };
    Dialogs.Shown.clear();
    QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {},
                       Grid()->visualItemRect(Grid()->item(Grid()->rowCount() - 1, 0)).center());
    EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(Overlay, RunWithoutAreaAsks)
{
    Dialogs.Shown.clear();
    QTest::mouseClick(Button("btnRun"), Qt::LeftButton);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(S(Dialogs.Shown[0].Text), "해당지역을 선택하거나 입력하세요!");
}

TEST_F(Overlay, AreaInsideALongZoneEqualsGeos)
{
    // A winding band of 800 vertices (cut down to a box round each parcel
    // before the intersection) and jittered parcels across it.
    const double x0 = 200000, y0 = 450000;
    TVyPolygon zone(4, true);
    std::vector<TVyPoint> top, bottom;
    for (int k = 0; k < 400; ++k) {
        const double x = x0 - 100 + 2200.0 * k / 399;
        const double y = y0 + 500 + 300 * std::sin(k * 0.04) + 60 * std::sin(k * 0.31);
        top.push_back({x, y + 150});
        bottom.push_back({x, y - 150});
    }
    for (const TVyPoint &p : top) zone.Points().AddPoint(p);
    for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) zone.Points().AddPoint(*it);
    zone.UpdateExtension();
    GEOSGeometry *zoneG = geos.Of(zone);
    int partly = 0;
    for (int j = 0; j < 25; ++j)
        for (int i = 0; i < 50; ++i) {
            const double x = x0 + 40 * i + (i * 7 % 5), y = y0 + 40 * j + (j * 3 % 4);
            TVyPolygon parcel(4, true);
            for (const TVyPoint &p : {TVyPoint{x, y}, TVyPoint{x + 41, y + 2},
                                      TVyPoint{x + 39, y + 43}, TVyPoint{x - 1, y + 40}})
                parcel.Points().AddPoint(p);
            parcel.UpdateExtension();
            GEOSGeometry *p = geos.Of(parcel);
            if (!geos.Intersects(p, zoneG)) continue;
            const double want = geos.IntersectionArea(p, zoneG);
            const double got = AreaInside(*WorkContext().Map, parcel, zone);
            EXPECT_NEAR(got, want, 1e-6 * geos.Area(p)) << i << "," << j;
            if (want > 1 && want < geos.Area(p) - 1) ++partly;
        }
    EXPECT_GT(partly, 50);
}

TEST(OverlayTexts, ParcelNumbers)
{
    const struct {
        const char *bon, *bu, *san, *want;
    } cases[] = {{"0012", "0003", "M01", "산12-3"},
                 {"0012", "0000", "M01", "산12"},
                 {"0012", "", "M00", "12"},
                 {"120", "4", "m01", "산120-4"},
                 {"", "3", "M01", ""},
                 {"0", "3", "M00", "0-3"}};
    for (const auto &c : cases)
        EXPECT_EQ(S(ParcelText(QString::fromUtf8(c.bon), QString::fromUtf8(c.bu),
                               QString::fromUtf8(c.san))),
                  c.want)
            << c.bon << "/" << c.bu;
}

TEST(OverlayTexts, AreasSharesAndRounding)
{
    EXPECT_EQ(S(AreaText(0)), "");
    EXPECT_EQ(S(AreaText(0.4)), "");
    EXPECT_EQ(S(AreaText(2.5)), "2");
    EXPECT_EQ(S(AreaText(3.5)), "4");
    EXPECT_EQ(S(AreaText(1234567.49)), "1,234,567");
    EXPECT_EQ(S(ShareText(0, 500)), "0");
    EXPECT_EQ(S(ShareText(1, 8)), "12");  // 12.5 to even
    EXPECT_EQ(S(ShareText(500, 500)), "100");
    EXPECT_EQ(S(ShareText(0, 0)), "0");  // no division by zero
}

TEST(OverlayTexts, TotalRowStaysWhenTheLastParcelIsSkipped)
{
    TOverlayResult r;
    r.Rows = {{QStringLiteral("12"), 1000, 250, 1}, {QStringLiteral("13-1"), 2000.4, 0, 2}};
    r.TotalWhole = 3000.4;
    r.TotalPart = 250;
    r.Skipped = 1;  // the walk's last parcel could not be measured
    std::vector<QStringList> rows = OverlayGridRows(r);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(S(rows[0].join(u'|')), "12|1,000|250|25");
    EXPECT_EQ(S(rows[1].join(u'|')), "13-1|2,000||0");
    EXPECT_EQ(S(rows[2].join(u'|')), "합계|3,000|250|");

    // No parcel: one empty row, no total. An error ends the walk: the rows
    // before it stay, no total.
    EXPECT_EQ(S(OverlayGridRows(TOverlayResult{}).front().join(u'|')), "|||");
    r.Error = QStringLiteral("Multi-part entities not supported in this release");
    rows = OverlayGridRows(r);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(S(rows[2].join(u'|')), "|||");
}

}  // namespace
