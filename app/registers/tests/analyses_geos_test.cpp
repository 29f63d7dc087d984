// Bank and centre-line lengths and the river width check against GEOS, on
// a fresh copy of the sample map: the test reads the station pieces of
// STV027 and STV030 itself and measures them with GEOS; the windows' own
// measurement must agree. The width check is driven through its buttons,
// the pick on the main map made with real mouse clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <geos_c.h>

#include <cmath>
#include <map>
#include <memory>

#include "app/registers/analyses/BankLength.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/TypeText.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_analyses_geos_test"));

const QString kRiver = QStringLiteral("300100000");

// Chooses the sample's surveyed river in a window's river combo.
void ChooseMainRiver(QWidget *w)
{
    auto *base = dynamic_cast<TWorkWindowBase *>(w);
    ASSERT_NE(base, nullptr);
    const int i = int(base->RiverCodes().indexOf(QStringLiteral("300100000")));
    ASSERT_GE(i, 0);
    base->RiverCombo()->setCurrentIndex(i);
}

void GeosMessage(const char *, void *) {}

class Geos {
public:
    Geos() : h_(GEOS_init_r())
    {
        GEOSContext_setNoticeMessageHandler_r(h_, GeosMessage, nullptr);
        GEOSContext_setErrorMessageHandler_r(h_, GeosMessage, nullptr);
    }
    ~Geos()
    {
        for (GEOSGeometry *g : owned_) GEOSGeom_destroy_r(h_, g);
        GEOS_finish_r(h_);
    }
    // A line string, or a multi line string of the vector's parts.
    GEOSGeometry *Lines(const TVyVector &v)
    {
        std::vector<GEOSGeometry *> parts;
        for (int32_t k = 0; k < v.PartCount(); ++k) {
            int32_t first = 0, last = 0;
            v.PartRange(k, first, last);
            if (last - first < 2) continue;
            GEOSCoordSequence *seq = GEOSCoordSeq_create_r(h_, unsigned(last - first), 2);
            for (int32_t i = first; i < last; ++i)
                GEOSCoordSeq_setXY_r(h_, seq, unsigned(i - first), v[i].X, v[i].Y);
            parts.push_back(GEOSGeom_createLineString_r(h_, seq));
        }
        return Keep(GEOSGeom_createCollection_r(h_, GEOS_MULTILINESTRING, parts.data(),
                                                unsigned(parts.size())));
    }
    GEOSGeometry *Segment(const TVyPoint &a, const TVyPoint &b)
    {
        GEOSCoordSequence *seq = GEOSCoordSeq_create_r(h_, 2, 2);
        GEOSCoordSeq_setXY_r(h_, seq, 0, a.X, a.Y);
        GEOSCoordSeq_setXY_r(h_, seq, 1, b.X, b.Y);
        return Keep(GEOSGeom_createLineString_r(h_, seq));
    }
    double Length(const GEOSGeometry *g)
    {
        double d = 0;
        EXPECT_EQ(GEOSLength_r(h_, g, &d), 1);
        return d;
    }
    // The single crossing point of two lines.
    bool Crossing(const GEOSGeometry *a, const GEOSGeometry *b, TVyPoint &at)
    {
        GEOSGeometry *x = Keep(GEOSIntersection_r(h_, a, b));
        if (!x || GEOSGeomTypeId_r(h_, x) != GEOS_POINT) return false;
        return GEOSGeomGetX_r(h_, x, &at.X) == 1 && GEOSGeomGetY_r(h_, x, &at.Y) == 1;
    }
    double Distance(const GEOSGeometry *a, const GEOSGeometry *b)
    {
        double d = 0;
        GEOSDistance_r(h_, a, b, &d);
        return d;
    }
    GEOSGeometry *Point(const TVyPoint &p)
    {
        return Keep(GEOSGeom_createPointFromXY_r(h_, p.X, p.Y));
    }

private:
    GEOSGeometry *Keep(GEOSGeometry *g)
    {
        if (g) owned_.push_back(g);
        return g;
    }
    GEOSContextHandle_t h_;
    std::vector<GEOSGeometry *> owned_;
};

// GEOS's lengths of the river's pieces per interval, read here from the
// layer's records.
struct TGeosPieces {
    std::map<int, double> Centre, Left, Right;
};

class AnalysesGeos : public TWorkWindowFixture {
protected:
    TVyBaseLayer *Layer(const char *name)
    {
        return WorkContext().Map->Layers()->LayerByName(QString::fromLatin1(name));
    }
    void ReadLayer(const char *name, bool banks, TGeosPieces &out)
    {
        TVyBaseLayer *layer = Layer(name);
        ASSERT_NE(layer, nullptr);
        TVyBaseTable *t = layer->GetDBTable();
        for (int32_t n = 1; n <= layer->GetRecordCount(); ++n) {
            t->SetRecNo(n);
            if (t->FieldGet(QStringLiteral("R_STREAM")).trimmed() != kRiver) continue;
            bool ok = false;
            const int k = t->FieldGet(QStringLiteral("ST_BON")).trimmed().toInt(&ok);
            if (!ok) continue;
            std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(n);
            ASSERT_NE(e, nullptr);
            const double len = geos.Length(geos.Lines(e->Points()));
            if (!banks) {
                out.Centre[k] += len;
                continue;
            }
            const QString code = t->FieldGet(QStringLiteral("F_CODE")).trimmed();
            if (code == QLatin1String("E02")) out.Left[k] += len;
            if (code == QLatin1String("E03")) out.Right[k] += len;
        }
    }
    TGeosPieces Read()
    {
        TGeosPieces p;
        ReadLayer("STV027", false, p);
        ReadLayer("STV030", true, p);
        return p;
    }
    static double Sum(const std::map<int, double> &m, int from, int to)
    {
        double s = 0;
        for (const auto &[k, v] : m)
            if (k >= from && k <= to) s += v;
        return s;
    }
    static void Near(double got, double want, const char *what)
    {
        EXPECT_NEAR(got, want, std::max(1e-9, std::abs(want) * 1e-6)) << what;
    }
    Geos geos;
};

TEST_F(AnalysesGeos, CentreAndBankLinesPerRangeEqualGeos)
{
    const TGeosPieces g = Read();
    ASSERT_EQ(g.Centre.size(), 20u);
    ASSERT_EQ(g.Left.size(), 20u);
    ASSERT_EQ(g.Right.size(), 20u);
    TVyGIS &map = *WorkContext().Map;
    const std::pair<int, int> ranges[] = {{1, 1}, {1, 20}, {3, 8}, {0, 20}, {7, 7}, {12, 19}};
    for (const auto &[from, to] : ranges) {
        QString message;
        Near(SumCenterLength(map, from, to, kRiver, message), Sum(g.Centre, from, to), "centre");
        EXPECT_TRUE(message.isEmpty());
        double left = 0, right = 0;
        ASSERT_TRUE(SumBoundaryLength(map, from, to, kRiver, left, right));
        Near(left, Sum(g.Left, from, to), "left");
        Near(right, Sum(g.Right, from, to), "right");
    }
    // Each piece counts once: the whole reach is the sum of its parts.
    QString message;
    Near(SumCenterLength(map, 1, 10, kRiver, message) +
             SumCenterLength(map, 11, 20, kRiver, message),
         SumCenterLength(map, 1, 20, kRiver, message), "split");
    // Another river has no pieces here.
    EXPECT_EQ(SumCenterLength(map, 1, 20, QStringLiteral("9999999999"), message), 0.0);
}

TEST_F(AnalysesGeos, LeveesOnTheBanksEqualGeosProportions)
{
    const TGeosPieces g = Read();
    TStationPieces pieces;
    QString message;
    ASSERT_TRUE(ReadStationPieces(*WorkContext().Map, kRiver, pieces, message));
    // Levees as the database holds them (ends, sub numbers, sides) and the
    // ranges the windows use; expected: whole intervals from GEOS, partial
    // ones in proportion to the centre line.
    struct TCase {
        int S1;
        double S2;
        int E1;
        double E2;
        int R0, R1;
    };
    const TCase cases[] = {
        {0, 0, 5, 0, 0, 20},     // whole levee inside
        {0, 0, 5, 0, 3, 12},     // starts below the range
        {5, 0, 10, 0, 3, 8},     // ends above the range
        {10, 0, 5, 0, 3, 8},     // ends given the other way round
        {2, 0, 10, 0, 4, 7},     // covers the whole range
        {5, 120, 5, 380, 3, 8},  // inside one interval
        {5, 380, 5, 120, 3, 8},  // the same, sub numbers reversed
        {2, 100, 7, 0, 4, 7},    // starts below, ends at the range's end
        {4, 250, 6, 100, 4, 9},  // starts in the range's first interval
        {4, 0, 4, 300, 4, 9},    // lies wholly in the interval after the range's start
        {6, 0, 9, 0, 6, 6},      // a range of one station
    };
    for (const TCase &c : cases) {
        // Positions along the river in station units.
        const auto pos = [&](int main, double sub) {
            const double d = g.Centre.count(main + 1) ? g.Centre.at(main + 1) : 0;
            return main + (d > 0 ? std::min(1.0, sub / d) : 0.0);
        };
        double a = pos(c.S1, c.S2), b = pos(c.E1, c.E2);
        if (a > b) std::swap(a, b);
        a = std::max(a, double(c.R0));
        b = std::min(b, double(c.R1));
        double wantL = 0, wantR = 0;
        for (int k = c.R0 + 1; k <= c.R1; ++k) {
            const double f = std::max(0.0, std::min(b, double(k)) - std::max(a, double(k - 1)));
            wantL += g.Left.at(k) * f;
            wantR += g.Right.at(k) * f;
        }
        for (const char *side : {"D01", "D02", "d02"}) {
            double l = -1, r = -1;
            QString sideMessage;
            ASSERT_TRUE(CalcBankLength(pieces, c.S1, c.S2, c.E1, c.E2, c.R0, c.R1,
                                       QString::fromLatin1(side), QStringLiteral("제방"), l, r,
                                       sideMessage));
            EXPECT_TRUE(sideMessage.isEmpty());
            const bool left = QString::fromLatin1(side).toUpper() == QLatin1String("D01");
            Near(l, left ? wantL : 0.0, "left bank");
            Near(r, left ? 0.0 : wantR, "right bank");
            EXPECT_GE(l, 0.0);
            EXPECT_GE(r, 0.0);
        }
    }
}

// The worked cases of the measurement on pieces made here.
TEST(BankLength, WorkedCases)
{
    TStationPieces p;
    p.BanksRead = p.CentreRead = true;
    for (int k = 1; k <= 12; ++k) {
        p.Centre[k] = 100;
        p.Left[k] = 100;
        p.Right[k] = 100;
    }
    p.Left[6] = 110;
    p.Right[6] = 90;
    struct TCase {
        int S1;
        double S2;
        int E1;
        double E2;
        int R0, R1;
        const char *Side;
        double Left, Right;
        bool Message;
    };
    const TCase cases[] = {
        {5, 20, 5, 80, 3, 8, "D01", 66, 0, false},
        {5, 20, 5, 80, 3, 8, "D02", 0, 54, false},
        {2, 0, 10, 0, 4, 7, "D01", 100 + 110 + 100, 0, false},
        {10, 0, 2, 0, 4, 7, "D01", 310, 0, false},
        {2, 0, 10, 0, 5, 5, "D01", 0, 0, false},
        {2, 0, 10, 0, 4, 7, "D03", 0, 0, true},
        {5, 80, 5, 20, 3, 8, "D01", 66, 0, false},   // never negative
        {2, 0, 7, 0, 4, 7, "D01", 310, 0, false},    // ends at the range's end: counted
        {4, 50, 4, 100, 4, 7, "D01", 50, 0, false},  // in the range's first interval
    };
    for (const TCase &c : cases) {
        double l = -1, r = -1;
        QString m;
        ASSERT_TRUE(CalcBankLength(p, c.S1, c.S2, c.E1, c.E2, c.R0, c.R1,
                                   QString::fromLatin1(c.Side), QStringLiteral("가제"), l, r, m));
        EXPECT_NEAR(l, c.Left, 1e-9) << c.S1 << "+" << c.S2 << " " << c.Side;
        EXPECT_NEAR(r, c.Right, 1e-9) << c.S1 << "+" << c.S2 << " " << c.Side;
        EXPECT_EQ(!m.isEmpty(), c.Message);
        if (c.Message) {
            EXPECT_EQ(
                m, QStringLiteral("가제의 좌우안 구분이 명확하지 않습니다. 관리자에게 문의하세요"));
        }
    }
    // Without bank lines nothing is measured.
    TStationPieces none;
    double l = 0, r = 0;
    QString m;
    EXPECT_FALSE(CalcBankLength(none, 1, 0, 2, 0, 0, 5, QStringLiteral("D01"), {}, l, r, m));
}

// The river width check: the station looked up, then two points picked on
// the main map where the station's section line crosses the two bank lines
// (found with GEOS); the width shown is GEOS's distance between the picked
// points, whole metres, and the verdict compares it with the planned width.
TEST_F(AnalysesGeos, RiverWidthPickedAcrossTheBanksEqualsGeos)
{
    TWorkContext &c = WorkContext();
    QWidget *w = OpenRegistered(QStringLiteral("frmAL5"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ChooseMainRiver(w);
    const int station = 10;
    auto *edit = w->findChild<QLineEdit *>(QStringLiteral("edtStaNO"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    TypeText(edit, QString::number(station));
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("spbStaMove")), Qt::LeftButton);
    EXPECT_TRUE(Dialogs.Shown.empty())
        << (Dialogs.Shown.empty() ? "" : Dialogs.Shown[0].Text.toStdString());
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblwidth"))->text(), QStringLiteral("520 m"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblc_width"))->text(),
              QStringLiteral("550 m"));

    // Where the section line of the station crosses the bank lines.
    TVyBaseLayer *sections = Layer("STV029");
    TVyBaseLayer *banks = Layer("STV030");
    std::vector<GEOSGeometry *> halves;
    for (int32_t n = 1; n <= sections->GetRecordCount(); ++n) {
        sections->GetDBTable()->SetRecNo(n);
        if (sections->GetDBTable()->FieldGet(QStringLiteral("ST_BON")).trimmed() ==
            QString::number(station))
            halves.push_back(geos.Lines(sections->LoadEntityWithRecno(n)->Points()));
    }
    ASSERT_EQ(halves.size(), 2u);
    TVyPoint cross[2];
    for (int side = 0; side < 2; ++side) {
        bool found = false;
        for (int32_t n = 1; n <= banks->GetRecordCount() && !found; ++n) {
            TVyBaseTable *t = banks->GetDBTable();
            t->SetRecNo(n);
            if (t->FieldGet(QStringLiteral("ST_BON")).trimmed() != QString::number(station + 1) ||
                t->FieldGet(QStringLiteral("F_CODE")).trimmed() !=
                    QLatin1String(side ? "E03" : "E02"))
                continue;
            GEOSGeometry *bank = geos.Lines(banks->LoadEntityWithRecno(n)->Points());
            for (GEOSGeometry *h : halves)
                if (!found && geos.Distance(h, bank) < 0.01) {
                    TVyPoint p{};
                    // The bank piece starts on the section line.
                    const std::unique_ptr<TVyEntity> piece = banks->LoadEntityWithRecno(n);
                    p = piece->Points()[0];
                    EXPECT_LT(geos.Distance(h, geos.Point(p)), 0.01);
                    cross[side] = p;
                    found = true;
                }
        }
        ASSERT_TRUE(found) << side;
    }
    const double geosWidth = geos.Length(geos.Segment(cross[0], cross[1]));

    // The pick: two clicks on the main view at those points.
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("spbHWidth")), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(c.Pick->Pending());
    TVyDrawBox *view = c.View;
    TVyPoint picked[2];
    for (int i = 0; i < 2; ++i) {
        const TPoint d = view->Grapher().WorldToScreen(cross[i]);
        QTest::mouseMove(view, QPoint(d.X, d.Y));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(d.X, d.Y));
        picked[i] = view->Grapher().ScreenToWorld(d);
    }
    QApplication::processEvents();
    EXPECT_FALSE(c.Pick->Pending());
    EXPECT_TRUE(w->isVisible());
    TVyBaseLayer *sel = Layer("SELTEMP");
    ASSERT_NE(sel, nullptr);
    ASSERT_GE(sel->GetRecordCount(), 1);
    std::unique_ptr<TVyEntity> frame = sel->LoadEntityWithRecno(sel->GetRecordCount());
    ASSERT_NE(frame, nullptr);
    const TVyPoint a = frame->Points()[0], b = frame->Points()[1];
    const double pickedWidth = geos.Length(geos.Segment(a, b));
    // The clicks land within a pixel or two of the crossings.
    const double pixel = std::abs(view->Grapher().ScreenDistToWorldX(1));
    EXPECT_NEAR(pickedWidth, geosWidth, 6 * pixel);
    EXPECT_NEAR(geos.Distance(geos.Point(a), geos.Point(picked[0])), 0, 4 * pixel);
    const int m = int(std::trunc(pickedWidth));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblRealWidth"))->text(),
              QString::number(m) + QStringLiteral(" m"));
    const QString verdict = m == 550 ? QStringLiteral("하폭이 일치합니다")
                            : m > 550
                                ? QStringLiteral("계획 하폭을 초과 하였습니다.")
                                : QStringLiteral("계획하폭이 실하폭보다 ") +
                                      QString::number(550 - m) + QStringLiteral("m 넓습니다.");
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lbldiffer1"))->text(), verdict);
    // The bank lines around the station are marked on SELTEMPLINE.
    TVyBaseLayer *lines = Layer("SELTEMPLINE");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->GetRecordCount(), 4);
    SaveScreenshot(*w, QStringLiteral("analyses-frmAL5.png"));
    SaveScreenshot(*Main, QStringLiteral("analyses-frmAL5-map.png"));
    w->close();
    FreeClosedWindows();
}

}  // namespace
