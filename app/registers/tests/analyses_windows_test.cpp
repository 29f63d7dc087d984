// The levee, revetment and flood-level windows on a fresh copy of the
// sample map, driven through their edits and buttons: the levee panels
// against lengths computed here from the station pieces and the levee rows;
// the seven chart kinds rendered (golden images by region, the series'
// colours probed) with the data kept across switches; the freeboard of
// every station against a hand computation from HYD_PLAN, the station with
// no recorded bank height shown as having no data, and the bank lines
// coloured by result on SELTEMPLINE.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QLineSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QPieSeries>
#include <QtCharts/QXYSeries>

#include <sqlite3.h>

#include <cmath>
#include <map>
#include <memory>

#include "app/registers/analyses/AnalysisChart.h"
#include "app/registers/analyses/RiverWidth.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/TypeText.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/storage/map/VyGIS.h"

namespace {

// Created at namespace scope, so the environment is registered before the test runner starts;
// gtest owns the object.
const auto *const environment = ::testing::AddGlobalTestEnvironment(
    new TShellTestEnvironment("registers_analyses_windows_test"));

// Matched against trimmed R_STREAM fields and used as the literal in the SQL filters.
const QString kRiver = QStringLiteral("300100000");

// Chooses the sample's surveyed river in a window's river combo.
void ChooseMainRiver(QWidget *w)
{
    // Kept identical to the other test files' helper. A failed assert returns from this helper
    // only.
    auto *base = dynamic_cast<TWorkWindowBase *>(w);
    ASSERT_NE(base, nullptr);
    const int i = int(base->RiverCodes().indexOf(QStringLiteral("300100000")));
    ASSERT_GE(i, 0);
    base->RiverCombo()->setCurrentIndex(i);
}

// Rounds half away from zero to cents before formatting. Adding 0.0 turns -0.0 into +0.0, so
// -0.004 prints "0.00" and not "-0.00".
QString Fixed2(double v)
{
    return QString::asprintf("%.2f", std::round(v * 100) / 100 + 0.0);
}

// Planar length: the sum of Euclidean distances between consecutive vertices. A vector with fewer
// than two points gives 0.
double PolyLength(const TVyVector &v)
{
    double s = 0;
    for (int i = 0; i + 1 < v.Count(); ++i)
        s += std::hypot(v[i + 1].X - v[i].X, v[i + 1].Y - v[i].Y);
    return s;
}

class AnalysesWindows : public TWorkWindowFixture {
protected:
    void SetUp() override
    {
        TWorkWindowFixture::SetUp();
        WorkContext().Links->BlinkRate = 1;
        // Database handle shared by the SQL queries in the tests. It is set after the base SetUp,
        // which provides Data.
        db = Data->dBase.Handle();
    }
    TVyBaseLayer *Layer(const char *name)
    {
        return WorkContext().Map->Layers()->LayerByName(QString::fromLatin1(name));
    }
    // Interval lengths of a layer's pieces of the main river (code "" for the centre line).
    std::map<int, double> Pieces(const char *layerName, const char *code)
    {
        // Records are keyed by their ST_BON interval number, and several records with the same
        // number add up. Records whose ST_BON is not an integer are skipped. An empty code (""
        // tested through *code) keeps every F_CODE.
        std::map<int, double> out;
        TVyBaseLayer *layer = Layer(layerName);
        TVyBaseTable *t = layer->GetDBTable();
        for (int32_t n = 1; n <= layer->GetRecordCount(); ++n) {
            t->SetRecNo(n);
            if (t->FieldGet(QStringLiteral("R_STREAM")).trimmed() != kRiver) continue;
            if (*code && t->FieldGet(QStringLiteral("F_CODE")).trimmed() != QLatin1String(code))
                continue;
            bool ok = false;
            const int k = t->FieldGet(QStringLiteral("ST_BON")).trimmed().toInt(&ok);
            if (ok) out[k] += PolyLength(layer->LoadEntityWithRecno(n)->Points());
        }
        return out;
    }
    QWidget *Open(const QString &name)
    {
        // A null window is only a failed expectation here; callers assert on the result
        // themselves. The window is exposed before the river is chosen.
        QWidget *w = OpenRegistered(name);
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            ChooseMainRiver(w);
        }
        return w;
    }
    static void Type(QWidget *w, const char *edit, const QString &text)
    {
        auto *e = w->findChild<QLineEdit *>(QString::fromLatin1(edit));
        ASSERT_NE(e, nullptr) << edit;
        // Select-all and Delete clear any default or earlier text, so the new text is not appended
        // to it.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        TypeText(e, text);
    }
    static void Click(QWidget *w, const char *button)
    {
        auto *b = w->findChild<QToolButton *>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static QString Text(QWidget *w, const QString &label)
    {
        auto *l = w->findChild<QLabel *>(label);
        EXPECT_NE(l, nullptr) << label.toStdString();
        return l ? l->text() : QString();
    }
    static void Choose(QComboBox *combo, int index)
    {
        // The index is changed by key events rather than setCurrentIndex: Home goes to the first
        // item, then Down is pressed index times. The final index is asserted.
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), index);
    }
    QStringList Messages()
    {
        // Returns the texts and clears them, so each call sees only the dialogs shown since the
        // previous call.
        QStringList m;
        for (const auto &b : Dialogs.Shown) m << b.Text;
        Dialogs.Shown.clear();
        return m;
    }
    sqlite3 *db = nullptr;
};

// The levee computation over stations 3 to 12, both banks: each levee row of
// BANK measured here on the station pieces (whole intervals inside the
// range, partial ones in proportion to the centre line), summed by type.
TEST_F(AnalysesWindows, LeveeComputationPanelsEqualTheStationPieces)
{
    // Centre line from STV027, left (E02) and right (E03) bank pieces from STV030, keyed by
    // interval number.
    const auto centre = Pieces("STV027", "");
    const auto left = Pieces("STV030", "E02");
    const auto right = Pieces("STV030", "E03");
    // Interval k lies between stations k-1 and k, so the range 3 to 12 covers intervals 4 to 12.
    const int r0 = 3, r1 = 12;
    double exist[2] = {0, 0}, other[2] = {0, 0};
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT F_CODE, LR_CODE, ST_S1, ST_S2, ST_E1, ST_E2 FROM BANK "
                                 "WHERE R_STREAM = '300100000'",
                                 -1, &st, nullptr),
              SQLITE_OK);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto text = [&](int c) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            return t ? QString::fromUtf8(t) : QString();
        };
        // Position in station units: main plus sub as a fraction of the next interval's centre
        // length. Main 5 with sub 50 on a 200-long interval 6 gives 5.25. With no piece for
        // main+1, the position is main.
        const auto pos = [&](int main, double sub) {
            return main + (centre.count(main + 1) ? sub / centre.at(main + 1) : 0.0);
        };
        double a = pos(text(2).toInt(), text(3).toDouble()),
               b = pos(text(4).toInt(), text(5).toDouble());
        // Ends may be stored in either order; after the swap a <= b.
        if (a > b) std::swap(a, b);
        // A levee that touches the range only at an end (b == r0 or a == r1) is still counted and
        // listed.
        if (b < r0 || a > r1) continue;  // outside the range: not listed
        ++rows;
        double l = 0, r = 0;
        for (int k = r0 + 1; k <= r1; ++k) {
            // f is the overlap of [a,b] with [k-1,k]. For a=4.25 and b=7: k=5 gives 0.75, and k=8
            // gives max(0, 7-7)=0. at() throws if any interval in the range lacks a bank piece.
            const double f = std::max(0.0, std::min(b, double(k)) - std::max(a, double(k - 1)));
            l += left.at(k) * f;
            r += right.at(k) * f;
        }
        // LR_CODE is compared with D01 case-insensitively. Any other side, including an unknown
        // code, is counted on the right.
        const bool isLeft = text(1).toUpper() == QLatin1String("D01");
        // B01 rows add to exist and all other types to other. The _Exist panels show the total of
        // both, and the _Else panels show other alone.
        double *sum = text(0) == QLatin1String("B01") ? exist : other;
        sum[0] += isLeft ? l : 0;
        sum[1] += isLeft ? 0 : r;
    }
    sqlite3_finalize(st);
    ASSERT_GT(rows, 0);

    QWidget *w = Open(QStringLiteral("frmAL1"));
    ASSERT_NE(w, nullptr);
    // Start above end: the window must accept the range in either order.
    Type(w, "edtStart", QString::number(r1));  // either order
    Type(w, "edtEnd", QString::number(r0));
    Click(w, "btnCal");
    EXPECT_EQ(Messages(),
              QStringList{QString::number(rows) + QStringLiteral("개의 제방이 선택되었습니다")});
    double distance = 0, bankL = 0, bankR = 0;
    for (int k = r0 + 1; k <= r1; ++k) {
        distance += centre.at(k);
        bankL += left.at(k);
        bankR += right.at(k);
    }
    EXPECT_EQ(Text(w, "panReal_Dist"), Fixed2(distance) + QStringLiteral(" M"));
    EXPECT_EQ(Text(w, "panSta"), QString::number(rows) + QStringLiteral(" 개"));
    EXPECT_EQ(Text(w, "panLeft_Exist"), Fixed2(exist[0] + other[0]));
    EXPECT_EQ(Text(w, "panRight_Exist"), Fixed2(exist[1] + other[1]));
    EXPECT_EQ(Text(w, "panLeft_Else"), Fixed2(other[0]));
    EXPECT_EQ(Text(w, "panRight_Else"), Fixed2(other[1]));
    // The bank without levees: the range's own intervals, once each.
    EXPECT_EQ(Text(w, "panLeft_Nil"), Fixed2(bankL - exist[0] - other[0]));
    EXPECT_EQ(Text(w, "panRight_Nil"), Fixed2(bankR - exist[1] - other[1]));
    auto *chart = w->findChild<TAnalysisChart *>();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->Points().size(), 3u);
    // The pie's first point is the levee total on both banks.
    EXPECT_NEAR(chart->Points()[0].Value, exist[0] + other[0] + exist[1] + other[1], 1e-6);
    EXPECT_EQ(chart->Kind(), TChartKind::Pie);
    SaveScreenshot(*w, QStringLiteral("analyses-frmAL1.png"));
    w->close();
    FreeClosedWindows();
}

// A range above the river's plan stops with the plan's largest station.
TEST_F(AnalysesWindows, RangeAboveThePlanIsRefused)
{
    QWidget *w = Open(QStringLiteral("frmAL3"));
    ASSERT_NE(w, nullptr);
    Type(w, "edtStart", QStringLiteral("5"));
    Type(w, "edtEnd", QStringLiteral("25"));
    // The end at 25 lies beyond the plan's largest station, 20, so the click shows only the limit
    // message.
    Click(w, "SpeedButton1");
    EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                              "최대 측점지점은 20입니다. 20이하의 측점을 선택해주세요")});
    Type(w, "edtEnd", QStringLiteral("20"));
    Click(w, "SpeedButton1");
    // With the end at 20 exactly one message appears; its text is not checked.
    EXPECT_EQ(Messages().size(), 1);
    // Shares of the revetment kinds add up to 100 %.
    double shares = 0;
    for (const char *p : {"Pan_BlockPer", "Pan_StonePer", "Pan_PastePer", "Pan_ConcretePer",
                          "Pan_NaturePer", "Pan_PlanPer", "Pan_etcPer"})
        shares += Text(w, QString::fromLatin1(p)).split(u' ').first().toDouble();
    EXPECT_NEAR(shares, 100.0, 0.05);
    EXPECT_EQ(Text(w, "panRatio"), QStringLiteral("0.00 %"));
    SaveScreenshot(*w, QStringLiteral("analyses-frmAL3.png"));
    w->close();
    FreeClosedWindows();
}

// Each of the seven kinds drawn from the same points; the points' colours
// are on the picture; switching back and forth keeps the data.
TEST_F(AnalysesWindows, SevenChartKindsDrawTheSameData)
{
    QWidget *w = Open(QStringLiteral("frmAL2"));
    ASSERT_NE(w, nullptr);
    Type(w, "edtStart", QStringLiteral("0"));
    Type(w, "edtEnd", QStringLiteral("20"));
    Click(w, "btnGraph");
    auto *chart = w->findChild<TAnalysisChart *>();
    ASSERT_NE(chart, nullptr);
    const std::vector<TChartPoint> points = chart->Points();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(chart->Kind(), TChartKind::HorizontalBar);
    // Fixed points for the pictures (the sums of the sample are checked above).
    chart->SetPoints({{QStringLiteral("기 성  제 방"), 4000, 0},
                      {QStringLiteral("계 획  축 제"), 2500, 255},
                      {QStringLiteral("계획 더돋기"), 1500, 0xFF0000},
                      {QStringLiteral("기         타"), 800, 0x00FF00}});
    // A fixed size keeps the grabbed image the same size as its golden picture.
    chart->setFixedSize(420, 300);
    auto *combo = w->findChild<QComboBox *>(QStringLiteral("cbxGraph"));
    ASSERT_NE(combo, nullptr);
    const char *names[] = {"line", "vbar", "hbar", "area", "point", "pie", "fastline"};
    // colours[i] is the picture colour of point i. The pairing reads the point's colour value with
    // red in the low byte: 255 is red and 0xFF0000 is blue.
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)};
    // The combo index, the TChartKind value and the position in names all follow the same order.
    for (int kind = 0; kind < kChartKinds; ++kind) {
        Choose(combo, kind);
        ASSERT_EQ(int(chart->Kind()), kind);
        QAbstractSeries *s = chart->Series();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(chart->chart()->series().size(), 1);
        EXPECT_FALSE(chart->chart()->legend()->isVisible());
        int count = 0;
        // QAreaSeries is not a QXYSeries, so its points are counted on its upper line series.
        if (auto *xy = qobject_cast<QXYSeries *>(s))
            count = int(xy->count());
        else if (auto *bars = qobject_cast<QAbstractBarSeries *>(s))
            count = int(bars->count());
        else if (auto *pie = qobject_cast<QPieSeries *>(s))
            count = int(pie->count());
        else if (auto *area = qobject_cast<QAreaSeries *>(s))
            count = int(area->upperSeries()->count());
        EXPECT_EQ(count, 4) << names[kind];
        QApplication::processEvents();
        const QImage image = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
        image.save(
            QDir(QStringLiteral(USTRAVI_BINARY_DIR "/shell-screenshots"))
                .filePath(QStringLiteral("analyses-chart-%1.png").arg(QLatin1String(names[kind]))));
        // Every point's colour is drawn (the fast line draws one colour).
        const int wanted = kind == int(TChartKind::FastLine) ? 1 : 4;
        for (int i = 0; i < wanted; ++i) {
            int hits = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    hits += NearRgb(image.pixel(x, y), colours[i], 30);
            // More than 12 pixels within 30 of the colour must appear for each probed point.
            EXPECT_GT(hits, 12) << names[kind] << " colour " << i;
        }
        const QString golden =
            QStringLiteral(USTRAVI_SOURCE_DIR "/app/registers/tests/golden/chart-%1.png")
                .arg(QLatin1String(names[kind]));
        // With USTRAVI_UPDATE_GOLDEN set, this image replaces the golden file and the comparison
        // for this kind is skipped.
        if (qEnvironmentVariableIsSet("USTRAVI_UPDATE_GOLDEN")) {
            image.save(golden);
            continue;
        }
        const QImage want = QImage(golden).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(want.isNull()) << golden.toStdString();
        ASSERT_EQ(want.size(), image.size());
        TGoldenCheck check;
        check.TileSize = 20;
        check.AllowedPerTile = 12;
        check.Tolerance = 40;
        const TGoldenResult r = CompareWithGolden(image, want, check);
        EXPECT_TRUE(r.Matches()) << names[kind] << ": "
                                 << (r.Failures.empty() ? "" : r.Failures[0]);
    }
    // Back on the pie after all seven kinds, the replaced points are still there, and point 1 is
    // still 2500.
    Choose(combo, 5);
    EXPECT_EQ(chart->Points().size(), 4u);
    EXPECT_EQ(chart->Points()[1].Value, 2500);
    w->close();
    FreeClosedWindows();
}

// The freeboard of every station from HYD_PLAN, worked here: bank height
// minus (the 100-year level + the increment), against the criterion of the
// planned flood discharge; a station with no bank height has no verdict.
TEST_F(AnalysesWindows, FreeboardPerStationEqualsHandComputation)
{
    QWidget *w = Open(QStringLiteral("frmAL4"));
    ASSERT_NE(w, nullptr);
    Type(w, "edtStart", QStringLiteral("0"));
    Type(w, "edtEnd", QStringLiteral("20"));
    // After the refusal the increment used below is 0.7, matching the +0.7 in the hand
    // computation.
    Type(w, "edtCrease", QStringLiteral("0.7x"));  // the letter is refused
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("숫자를 입력해 주세요..")});
    auto *frequency = w->findChild<QComboBox *>(QStringLiteral("cboxFrequency"));
    ASSERT_NE(frequency, nullptr);
    // Calculating with no frequency chosen gives only the frequency prompt.
    Click(w, "btnCal");
    EXPECT_EQ(Messages(),
              QStringList{QStringLiteral("홍수위 빈도를 선택하셔야 합니다...선택해주세요")});
    Choose(frequency, 2);  // 100년 홍수위
    Click(w, "btnCal");
    const QStringList messages = Messages();
    // Stations 0 and 20 lack a piece on one side.
    EXPECT_EQ(
        messages.count(QStringLiteral("선택하신 측점내에 하천경계선이 일부 존재하지 않습니다")), 2);

    auto *grid = w->findChild<QTableWidget *>(QStringLiteral("DBG"));
    ASSERT_NE(grid, nullptr);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT BON, C_FLOOD, L_BANK_H, R_BANK_H, A_100EL FROM HYD_PLAN "
                                 "WHERE R_STREAM = '300100000' ORDER BY CAST(BON AS INTEGER)",
                                 -1, &st, nullptr),
              SQLITE_OK);
    int row = 0, noData = 0, enough = 0, shortOf = 0;
    // Criterion c comes from discharge q; for example q=350 gives 0.8. The freeboard is rounded to
    // cents first, so the verdict follows the shown value: f=0.796 shows 0.80 and is not short of
    // 0.8. A negative shown value gives 범람우려.
    const auto verdict = [](bool known, double f, double q) {
        if (!known) return QStringLiteral("자료없음");
        const double c = q < 200     ? 0.6
                         : q < 500   ? 0.8
                         : q < 2000  ? 1.0
                         : q < 5000  ? 1.2
                         : q < 10000 ? 1.5
                                     : 2.0;
        const double shown = std::round(f * 100) / 100;
        return shown < 0   ? QStringLiteral("범람우려")
               : shown < c ? QStringLiteral("여유고부족")
                           : QStringLiteral("여유고충분");
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        // The level is the 100-year elevation plus the 0.7 increment typed above.
        const double q = sqlite3_column_double(st, 1), level = sqlite3_column_double(st, 4) + 0.7;
        // Only the left bank height may be NULL here. The sample holds exactly one such station,
        // as noData checks.
        const bool hasLeft = sqlite3_column_type(st, 2) != SQLITE_NULL;
        const double fl = sqlite3_column_double(st, 2) - level,
                     fr = sqlite3_column_double(st, 3) - level;
        ASSERT_LT(row, grid->rowCount());
        EXPECT_EQ(grid->item(row, 0)->text(),
                  QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        // Columns 8 and 9 hold the left and right freeboard, and 11 and 12 the verdicts. Without a
        // left height, column 8 is blank and column 11 reads 자료없음.
        EXPECT_EQ(grid->item(row, 8)->text(), hasLeft ? Fixed2(fl) : QString()) << row;
        EXPECT_EQ(grid->item(row, 9)->text(), Fixed2(fr)) << row;
        EXPECT_EQ(grid->item(row, 11)->text(), verdict(hasLeft, fl, q)) << row;
        EXPECT_EQ(grid->item(row, 12)->text(), verdict(true, fr, q)) << row;
        EXPECT_NE(grid->item(row, 11)->text() == QStringLiteral("여유고충분") && !hasLeft, true);
        noData += !hasLeft;
        enough += grid->item(row, 12)->text() == QStringLiteral("여유고충분");
        shortOf += grid->item(row, 12)->text() == QStringLiteral("여유고부족");
        ++row;
    }
    sqlite3_finalize(st);
    EXPECT_EQ(row, grid->rowCount());
    EXPECT_EQ(noData, 1);
    EXPECT_GT(enough, 0);
    EXPECT_GT(shortOf, 0);

    // The halves of the bank lines around stations 1..19, coloured by result.
    TVyBaseLayer *lines = Layer("SELTEMPLINE");
    ASSERT_NE(lines, nullptr);
    // Four records for each of stations 1 to 19, 76 in all.
    EXPECT_EQ(lines->GetRecordCount(), 19 * 4);
    // A result not in this map, such as 자료없음, is expected with pen 0xFF0000.
    const std::map<QString, TColor> pens = {{QStringLiteral("여유고부족"), 0x00FF00},
                                            {QStringLiteral("범람우려"), 0x0000FF},
                                            {QStringLiteral("여유고충분"), 0xFFFF00}};
    TVyBaseTable *t = lines->GetDBTable();
    for (int32_t n = 1; n <= lines->GetRecordCount(); ++n) {
        t->SetRecNo(n);
        const QString result = t->FieldGet(QStringLiteral("COLOR")).trimmed();
        std::unique_ptr<TVyEntity> e = lines->LoadEntityWithRecno(n);
        ASSERT_NE(e, nullptr);
        const auto it = pens.find(result);
        EXPECT_EQ(e->PenTool()->Color, it == pens.end() ? 0xFF0000 : it->second)
            << result.toStdString();
    }
    SaveScreenshot(*w, QStringLiteral("analyses-frmAL4.png"));
    SaveScreenshot(*Main, QStringLiteral("analyses-frmAL4-map.png"));
    w->close();
    FreeClosedWindows();
    // Closing empties the result lines.
    EXPECT_EQ(Layer("SELTEMPLINE")->GetRecordCount(), 0);
}

// A range of one station measures every revetment found as 0: each share
// reads 0.00 and the nature-type ratio 0.00 %.
TEST_F(AnalysesWindows, RevetmentSharesOfARangeOfOneStationAreZero)
{
    QWidget *w = Open(QStringLiteral("frmAL3"));
    ASSERT_NE(w, nullptr);
    Type(w, "edtStart", QStringLiteral("7"));
    Type(w, "edtEnd", QStringLiteral("7"));
    Click(w, "SpeedButton1");
    // A one-station range still selects the two levees that reach station 7.
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("2개의 제방이 선택되었습니다")});
    for (const char *p : {"Pan_BlockPer", "Pan_StonePer", "Pan_PastePer", "Pan_ConcretePer",
                          "Pan_NaturePer", "Pan_PlanPer", "Pan_etcPer"})
        EXPECT_EQ(Text(w, QString::fromLatin1(p)), QStringLiteral("0.00  %  ")) << p;
    EXPECT_EQ(Text(w, "panRatio"), QStringLiteral("0.00 %"));
    w->close();
    FreeClosedWindows();
}

// The river width: the corners' distance with its decimals dropped, against
// a planned width of 40, for frames drawn at the sample map's coordinates.
TEST(RiverWidth, MeasuredWidthDropsTheDecimalsOfTheCornersDistance)
{
    struct Case {
        double Dx, Dy;  // from the first corner to the second
        int Measured;
        const char *Verdict;
    };
    // The diagonal cases are 3-4-5 triangles. 21.54 and 28.72 give 35.9, then 35; 24.594 and
    // 32.792 give 40.99, then 40; 24.6 and 32.8 give 41. The width is truncated, so 40.99 counts
    // as 40 and matches the plan.
    const Case cases[] = {
        {35.9, 0, 35, "계획하폭이 실하폭보다 5m 넓습니다."},
        {21.54, 28.72, 35, "계획하폭이 실하폭보다 5m 넓습니다."},
        {40.99, 0, 40, "하폭이 일치합니다"},
        {24.594, 32.792, 40, "하폭이 일치합니다"},
        {41.0, 0, 41, "계획 하폭을 초과 하였습니다."},
        {24.6, 32.8, 41, "계획 하폭을 초과 하였습니다."},
        {-32.8, 24.6, 41, "계획 하폭을 초과 하였습니다."},
    };
    // Each case runs at the origin and at a large map coordinate, and must give the same measured
    // width at both.
    for (const TVyPoint &a : {TVyPoint{0, 0}, TVyPoint{250000.37, 412345.81}})
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << a.X << " " << c.Dx << " " << c.Dy);
            const TVyPoint b{a.X + c.Dx, a.Y + c.Dy};
            const int m = MeasuredWidth(a, b);
            EXPECT_EQ(m, c.Measured);
            EXPECT_EQ(WidthVerdict(m, 40).toStdString(), c.Verdict);
        }
}

}  // namespace
