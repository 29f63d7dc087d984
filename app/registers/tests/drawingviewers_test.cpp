// The drawing viewers on a fresh copy of the sample map, opened through
// their menu rows and hand-overs and driven by real mouse and keys: the
// sample's section and cadastral drawings open (texts stored in CP949,
// upright and lying sheets), a missing and a damaged drawing give their
// messages and leave the window usable, zoom and pan keep the point under
// the cursor, file names from the database stay inside the drawing folder,
// the layer dialog switches layers, the whole drawing shows on first view
// and after "전체보기", every listed section finds its station on the map,
// and printing and the load progress.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

#include "app/registers/drawingviewers/DrawingFile.h"
#include "app/registers/drawingviewers/DrawingView.h"
#include "app/registers/drawingviewers/DxfLayerDialog.h"
#include "app/registers/tests/support/SevenAndFifty.h"
#include "app/registers/drawingviewers/FrmBK5_2.h"
#include "app/registers/drawingviewers/FrmBK5_3.h"
#include "app/registers/drawingviewers/FrmBK6_2.h"
#include "app/registers/drawingviewers/ProgressDlg.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/HandOver.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/core/VyCodec.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/cad/VyDxfObject.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_drawingviewers_test"));

std::string S(const QString &t)
{
    return t.toStdString();
}

int CountPixels(const QImage &Image, QRgb Colour)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if ((Image.pixel(x, y) & 0xFFFFFF) == (Colour & 0xFFFFFF)) ++n;
    return n;
}

// Pixels whose green stands out (smoothed text included).
int CountGreenish(const QImage &Image)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QRgb p = Image.pixel(x, y);
            if (qGreen(p) > 90 && qRed(p) < qGreen(p) / 2 && qBlue(p) < qGreen(p) / 2) ++n;
        }
    return n;
}

// A minimal R12 drawing of one line on layer "0".
QByteArray LineDxf(double X1, double Y1, double X2, double Y2)
{
    return QStringLiteral(
               "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n62\n1\n10\n%1\n20\n%2\n11\n%3\n21\n"
               "%4\n0\nENDSEC\n0\nEOF\n")
        .arg(X1)
        .arg(Y1)
        .arg(X2)
        .arg(Y2)
        .toLatin1();
}

class DrawingViewers : public TWorkWindowFixture {
protected:
    void SetUp() override
    {
        TWorkWindowFixture::SetUp();
        mapDir = QFileInfo(MapPath).absolutePath();
        // The fixture copies the map's files; the drawings live below it.
        const QString from = kSample + QStringLiteral("/CadData");
        for (const QString &folder : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            ASSERT_TRUE(QDir().mkpath(mapDir + QStringLiteral("/CadData/") + folder));
            for (const QFileInfo &f : QDir(from + u'/' + folder).entryInfoList(QDir::Files))
                ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), mapDir + QStringLiteral("/CadData/") +
                                                                  folder + u'/' + f.fileName()));
        }
        WorkContext().Links->BlinkRate = 1;
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<TDrawingViewer *>(w)) w->close();
        FreeClosedWindows();
        TWorkWindowFixture::TearDown();
    }

    template <class T = TDrawingViewer> T *Open(const QString &name)
    {
        QWidget *w = OpenRegistered(name);
        auto *v = dynamic_cast<T *>(w);
        if (v) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(v));
        }
        return v;
    }

    void Exec(const QString &sql, const QStringList &values = {})
    {
        sqlite3_stmt *st = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(Data->dBase.Handle(), sql.toUtf8().constData(), -1, &st, nullptr),
            SQLITE_OK);
        for (int i = 0; i < values.size(); ++i) {
            const QByteArray v = values[i].toUtf8();
            sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }

    // Clicks the row of the grid whose field holds the value.
    static bool ClickRow(TDrawingViewer &v, const QString &field, const QString &value)
    {
        TQueryTableModel *m = v.Model();
        for (int row = 0; row < m->RowCount(); ++row) {
            if (m->StoredValue(row, field).toString() != value) continue;
            TDataGrid *g = v.Grid();
            int column = 0;
            while (g->isColumnHidden(column)) ++column;
            g->scrollTo(m->index(row, column));
            const QRect cell = g->visualRect(m->index(row, column));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
            return m->CurrentRow() == row;
        }
        return false;
    }
    static void Click(TDrawingViewer &v, const char *button)
    {
        auto *b = v.findChild<QAbstractButton *>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // "위치검색" on the current row: one of found selected without a word,
    // or (no found) "해당 측점이 없습니다!" and no station selected.
    void LocateStation(TDrawingViewer &v, TVyBaseLayer &stations, const std::vector<int32_t> *found)
    {
        TVySelection &selection = WorkContext().View->Selection();
        selection.Clear();
        Dialogs.Shown.clear();
        Click(v, "spbLocation");
        if (!found) {
            EXPECT_EQ(AllBoxes(), QStringLiteral("해당 측점이 없습니다!"));
            EXPECT_EQ(selection.NumSelectedInLayer(&stations), 0);
            return;
        }
        EXPECT_TRUE(Dialogs.Shown.empty()) << S(AllBoxes());
        ExpectSelectedOneOf(selection, &stations, *found);
    }
    // Opens the row's drawing through "도면보기".
    static void Show(TDrawingViewer &v, const QString &fileName)
    {
        ASSERT_TRUE(ClickRow(v, QStringLiteral("FILENAME"), fileName)) << S(fileName);
        Click(v, "spbSrc");
    }
    QString AllBoxes() const
    {
        QStringList t;
        for (const auto &b : Dialogs.Shown) t << b.Text;
        return t.join(u'|');
    }
    QString LastBox() const
    {
        return Dialogs.Shown.empty() ? QString() : Dialogs.Shown.back().Text;
    }
    static QImage Grab(TDrawingView &view)
    {
        view.repaint();
        return view.grab().toImage();
    }
    static void Wheel(QWidget *target, QPoint at, int delta)
    {
        QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }

    QString mapDir;
};

// ---- the sample's drawings

struct TSampleCase {
    const char *Window;
    const char *FileName;
    const char *Folder;
    bool Upright;
};

// A drawing of each of the sample's folders in its viewer.
const TSampleCase kSampleDrawings[] = {{"frmBK6_1", "V001", "종단도", false},
                                       {"frmBK6_2", "H000", "횡단도", false},
                                       {"frmBK5_2", "J001", "무제부지적도", true},
                                       {"frmBK5_3", "S001", "구조물도", false}};

std::string SampleCaseName(const testing::TestParamInfo<TSampleCase> &i)
{
    return i.param.Window;
}

class SampleDrawings : public DrawingViewers, public testing::WithParamInterface<TSampleCase> {};

TEST_P(SampleDrawings, OpenWithTheirTextsAndShape)
{
    const TSampleCase &c = GetParam();
    const QString folder = QString::fromUtf8(c.Folder);
    const QString name = QString::fromLatin1(c.FileName);
    // The file holds its title in CP949 under the Korean code page.
    QFile file(mapDir + QStringLiteral("/CadData/") + folder + u'/' + name +
               QStringLiteral(".DXF"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString title = folder + u' ' + name;
    EXPECT_TRUE(bytes.contains("ANSI_949"));
    EXPECT_TRUE(bytes.contains(StringToCp949(title)));

    TDrawingViewer *v = Open(QString::fromLatin1(c.Window));
    ASSERT_TRUE(v);
    Dialogs.Shown.clear();
    Show(*v, name);
    const std::shared_ptr<TIDXFObject> &d = v->View()->Drawing();
    ASSERT_TRUE(d && d->Handle() != 0) << S(LastBox());
    QStringList texts;
    for (const TVyCadEntity &e : d->Drawing()->ModelSpace)
        if (e.Kind == TVyCadEntity::ekText) texts << e.Text;
    EXPECT_EQ(texts, QStringList{title});
    EXPECT_EQ(v->View()->DrawingHeight() > v->View()->DrawingWidth(), c.Upright);
    // Centred at 100 percent, pan mode.
    const QRect shown = v->View()->ShownRect();
    EXPECT_EQ(v->View()->Scale(), 100);
    EXPECT_TRUE(v->View()->PanMode());
    EXPECT_TRUE(v->findChild<QToolButton *>(QStringLiteral("SpeedButton8"))->isChecked());
    EXPECT_LE(std::abs(shown.center().x() - v->View()->width() / 2), 1);
    EXPECT_LE(std::abs(shown.center().y() - v->View()->height() / 2), 1);
    const QImage image = Grab(*v->View());
    EXPECT_GT(CountPixels(image, qRgb(255, 0, 0)), 30);  // SECTION, colour 1
    EXPECT_GT(CountGreenish(image), 10);                 // TEXT, colour 3
    SaveScreenshot(*v, QStringLiteral("drawingviewer_%1.png").arg(name));
}

INSTANTIATE_TEST_SUITE_P(Viewers, SampleDrawings, testing::ValuesIn(kSampleDrawings),
                         SampleCaseName);

// ---- the whole drawing on first view and after "전체보기"

// The box of every painted pixel of the area (the background is black).
QRect PaintedBox(const QImage &Image)
{
    int left = Image.width(), top = Image.height(), right = -1, bottom = -1;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QRgb p = Image.pixel(x, y);
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) < 48) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// White pixels of a row (Vertical: a column) between two positions.
int WhiteRun(const QImage &Image, int At, int From, int To, bool Vertical)
{
    int n = 0;
    for (int i = From; i <= To; ++i) {
        const QRgb p = Vertical ? Image.pixel(At, i) : Image.pixel(i, At);
        n += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
    }
    return n;
}

// The sample's drawings are framed by their extents (a white outline on
// layer FRAME): the whole drawing shows when all four sides of the frame
// are painted, clear of the area's edges, the drawing keeps its shape, and
// it fills the area along one side but for a small margin.
void ExpectWholeDrawing(TDrawingView &View, const QImage &Image)
{
    const QRect area = View.rect();
    const QRect box = PaintedBox(Image);
    ASSERT_FALSE(box.isNull());
    EXPECT_GE(box.left(), 2) << box.left();
    EXPECT_GE(box.top(), 2) << box.top();
    EXPECT_LE(box.right(), area.width() - 3) << box.right() << " of " << area.width();
    EXPECT_LE(box.bottom(), area.height() - 3) << box.bottom() << " of " << area.height();
    // The extents' corners are the painted box's.
    const double *e = View.Drawing()->Extents();
    const QPointF topLeft = View.AreaPointOf(e[0], e[1]);
    const QPointF bottomRight = View.AreaPointOf(e[3], e[4]);
    EXPECT_NEAR(topLeft.x(), box.left(), 1);
    EXPECT_NEAR(topLeft.y(), box.top(), 1);
    EXPECT_NEAR(bottomRight.x(), box.right(), 1);
    EXPECT_NEAR(bottomRight.y(), box.bottom(), 1);
    // The frame's four sides painted whole.
    EXPECT_GE(WhiteRun(Image, box.top(), box.left(), box.right(), false), box.width() * 95 / 100);
    EXPECT_GE(WhiteRun(Image, box.bottom(), box.left(), box.right(), false),
              box.width() * 95 / 100);
    EXPECT_GE(WhiteRun(Image, box.left(), box.top(), box.bottom(), true), box.height() * 95 / 100);
    EXPECT_GE(WhiteRun(Image, box.right(), box.top(), box.bottom(), true), box.height() * 95 / 100);
    // Its shape, and as large as a margin of at most a twentieth lets it be.
    EXPECT_NEAR(double(box.width()) / box.height(), View.DrawingWidth() / View.DrawingHeight(),
                0.03 * View.DrawingWidth() / View.DrawingHeight());
    EXPECT_TRUE(box.width() >= area.width() * 9 / 10 || box.height() >= area.height() * 9 / 10)
        << box.width() << "x" << box.height() << " in " << area.width() << "x" << area.height();
    // Centred.
    EXPECT_LE(std::abs(box.left() + box.right() + 1 - area.width()), 3);
    EXPECT_LE(std::abs(box.top() + box.bottom() + 1 - area.height()), 3);
}

class WholeDrawings : public DrawingViewers, public testing::WithParamInterface<TSampleCase> {};

TEST_P(WholeDrawings, ShowOnFirstViewAndAfterFit)
{
    const TSampleCase &c = GetParam();
    const QString name = QString::fromLatin1(c.FileName);
    TDrawingViewer *v = Open(QString::fromLatin1(c.Window));
    ASSERT_TRUE(v);
    Show(*v, name);
    ASSERT_TRUE(v->View()->Drawing() && v->View()->Drawing()->Handle()) << S(LastBox());
    TDrawingView &view = *v->View();
    {
        SCOPED_TRACE("first view");
        ExpectWholeDrawing(view, Grab(view));
    }
    SaveScreenshot(*v, QStringLiteral("drawingviewer_%1_first.png").arg(name));
    const QRect first = view.ShownRect();

    // Zoomed in and panned, then "전체보기".
    Click(*v, "SpeedButton2");
    Click(*v, "SpeedButton2");
    const QPoint from(view.width() / 2, view.height() / 2);
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    QTest::mouseMove(&view, from + QPoint(30, -20));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, from + QPoint(30, -20));
    Click(*v, "SpeedButton9");
    {
        SCOPED_TRACE("after the fit");
        ExpectWholeDrawing(view, Grab(view));
    }
    EXPECT_EQ(view.ShownRect(), first);
    SaveScreenshot(*v, QStringLiteral("drawingviewer_%1_fit.png").arg(name));

    // In a window made wide and low, then narrow and high.
    const QSize shapes[] = {QSize(1150, 420), QSize(420, 900)};
    for (const QSize &shape : shapes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(shape.width()).arg(shape.height()).toStdString());
        v->resize(shape);
        QApplication::processEvents();
        Click(*v, "SpeedButton9");
        ExpectWholeDrawing(view, Grab(view));
    }
    SaveScreenshot(*v, QStringLiteral("drawingviewer_%1_high.png").arg(name));
}

INSTANTIATE_TEST_SUITE_P(Viewers, WholeDrawings, testing::ValuesIn(kSampleDrawings),
                         SampleCaseName);

// ---- missing and damaged drawings

TEST_F(DrawingViewers, MissingAndDamagedDrawingsLeaveTheShownOne)
{
    auto *v = Open<TfrmBK6_2>(QStringLiteral("frmBK6_2"));
    ASSERT_TRUE(v);
    Show(*v, QStringLiteral("H000"));
    const std::shared_ptr<TIDXFObject> first = v->View()->Drawing();
    ASSERT_TRUE(first && first->Handle()) << S(AllBoxes());
    v->View()->ZoomIn();
    const double scale = v->View()->Scale();

    Dialogs.Shown.clear();
    Show(*v, QStringLiteral("H004"));  // listed, not there
    EXPECT_EQ(LastBox(), QStringLiteral("도면이 없거나 서버 연결에 문제가 있습니다.!"));
    EXPECT_EQ(v->View()->Drawing(), first);

    Dialogs.Shown.clear();
    Show(*v, QStringLiteral("H003"));  // cut short
    EXPECT_TRUE(LastBox().startsWith(QStringLiteral("도면 파일을 읽을 수 없습니다: H003.DXF")))
        << S(LastBox());
    EXPECT_EQ(v->View()->Drawing(), first);
    EXPECT_EQ(v->View()->Scale(), scale);
    EXPECT_FALSE(ProgressDlg() && ProgressDlg()->isVisible());
    SaveScreenshot(*v, QStringLiteral("drawingviewer_after_damaged.png"));

    // Still usable: the next drawing opens.
    Show(*v, QStringLiteral("H001"));
    ASSERT_NE(v->View()->Drawing(), first);
    EXPECT_TRUE(v->View()->Drawing()->Handle());
    EXPECT_EQ(v->View()->Scale(), 100);
}

TEST_F(DrawingViewers, CadastralViewerSaysItsOwnMissingText)
{
    Exec(QStringLiteral("UPDATE JIJUK_DRAWING SET FILENAME = 'J404' WHERE S_CODE = '2'"));
    auto *v = Open<TfrmBK5_2>(QStringLiteral("frmBK5_2"));
    ASSERT_TRUE(v);
    Dialogs.Shown.clear();
    Show(*v, QStringLiteral("J404"));
    EXPECT_EQ(LastBox(), QStringLiteral("도면이 없거나 연결에 문제가 있습니다.!"));
    EXPECT_FALSE(v->View()->Drawing());
}

// ---- zoom and pan

TEST_F(DrawingViewers, ZoomAndPanKeepThePointUnderTheCursor)
{
    auto *v = Open<TfrmBK6_2>(QStringLiteral("frmBK6_2"));
    ASSERT_TRUE(v);
    Show(*v, QStringLiteral("H000"));
    TDrawingView &view = *v->View();
    ASSERT_TRUE(view.Drawing());
    // The section's lowest point (100, 30) of H000.
    const auto at = [&view] { return view.AreaPointOf(100, 30); };
    const auto near = [](QPointF a, QPointF b, double tol) {
        return std::abs(a.x() - b.x()) <= tol && std::abs(a.y() - b.y()) <= tol;
    };
    const QRect before = view.ShownRect();

    // Wheel up over the area at the point, then down: it stays under the cursor.
    QPointF p = at();
    Wheel(&view, p.toPoint(), 120);
    EXPECT_NEAR(view.Scale(), 110, 1e-9);
    EXPECT_TRUE(near(at(), p, 1.5))
        << at().x() << "," << at().y() << " vs " << p.x() << "," << p.y();
    for (int i = 0; i < 5; ++i) Wheel(&view, p.toPoint(), 120);
    EXPECT_TRUE(near(at(), p, 4));
    Wheel(&view, p.toPoint(), -120);
    EXPECT_TRUE(near(at(), p, 4));

    // The list's wheel with the mouse outside the area zooms about the centre.
    const QPointF centre(view.width() / 2, view.height() / 2);
    view.Fit();
    const QPointF mid = view.AreaPointOf(100, 50);
    EXPECT_TRUE(near(mid, centre, 1.5));
    Wheel(v->Grid()->viewport(), QPoint(5, 5), 120);
    EXPECT_NEAR(view.Scale(), 110, 1e-9);
    EXPECT_TRUE(near(view.AreaPointOf(100, 50), centre, 1.5));

    // The buttons zoom about the centre.
    Click(*v, "SpeedButton2");
    EXPECT_NEAR(view.Scale(), 143, 1e-9);
    EXPECT_TRUE(near(view.AreaPointOf(100, 50), centre, 2));
    Click(*v, "SpeedButton1");
    EXPECT_NEAR(view.Scale(), 100.1, 1e-9);

    // A pan drag moves the drawing by the drag.
    Click(*v, "SpeedButton9");
    EXPECT_EQ(view.ShownRect(), before);
    Grab(view);  // shown before the user can press
    ASSERT_TRUE(view.PanMode());
    p = at();
    const QPoint from = p.toPoint(), to = from + QPoint(-40, 25);
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    // The first press keeps the drawing where it is shown.
    EXPECT_TRUE(near(at(), p, 0.5));
    QTest::mouseMove(&view, from + QPoint(-20, 10));
    QTest::mouseMove(&view, to);
    const QImage during = Grab(view);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    EXPECT_TRUE(near(at(), p + QPointF(-40, 25), 0.5));
    const QImage after = Grab(view);
    // While dragging, the picture moved as far as the drawing then lies.
    EXPECT_GT(CountPixels(during, qRgb(255, 0, 0)), 30);
    int differ = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) differ += during.pixel(x, y) != after.pixel(x, y);
    EXPECT_LT(differ, after.width() * after.height() / 100);

    // A rubber rectangle in zoom mode brings its centre to the area's centre
    // (sub-pixel offsets of the point grow with the zoom).
    Click(*v, "SpeedButton7");
    ASSERT_FALSE(view.PanMode());
    p = at();
    const QPoint c = p.toPoint();
    const double aspect = double(view.width()) / view.height();
    const QPoint half(int(std::lround(60 * aspect)), 60);
    const double s0 = view.Scale();
    QTest::mousePress(&view, Qt::LeftButton, {}, c - half);
    QTest::mouseMove(&view, c + half);
    SaveScreenshot(*v, QStringLiteral("drawingviewer_rubber.png"));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, c + half);
    const double grow = view.Scale() / s0;
    EXPECT_NEAR(grow, double(view.width()) / (2 * half.x()), 0.05);
    EXPECT_TRUE(near(at(), centre, 2 * grow))
        << at().x() << "," << at().y() << " p " << p.x() << "," << p.y() << " grow " << grow;

    // A click without movement zooms in about the centre.
    const double s = view.Scale();
    const QPointF c0 = at();
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_NEAR(view.Scale(), s * 1.3, 1e-9);
    EXPECT_TRUE(near(at(), centre + (c0 - centre) * 1.3, 2));
}

TEST_F(DrawingViewers, WheelDownStopsAboveAHundredthOfAPercent)
{
    auto *v = Open<TfrmBK6_2>(QStringLiteral("frmBK6_2"));
    ASSERT_TRUE(v);
    Show(*v, QStringLiteral("H000"));
    TDrawingView &view = *v->View();
    int turns = 0;
    while (view.Wheel(false, QPoint(1, 1)) && turns < 1000) ++turns;
    EXPECT_LT(turns, 1000);
    EXPECT_GT(view.Scale(), 0.01);
    EXPECT_LE(view.Scale() * 0.9, 0.01);
    // Up has no limit and the view keeps working far in.
    for (int i = 0; i < 400; ++i) view.Wheel(true, QPoint(1, 1));
    Grab(view);
    EXPECT_GT(view.Scale(), 1e10);
}

// ---- degenerate drawings

TEST_F(DrawingViewers, ZeroWidthAndZeroHeightDrawingsShowWithoutDividingByZero)
{
    const QString folder = mapDir + QStringLiteral("/CadData/횡단도/");
    struct {
        const char *Name;
        QByteArray Dxf;
    } cases[] = {{"FLATV", LineDxf(50, 0, 50, 100)}, {"FLATH", LineDxf(0, 20, 200, 20)}};
    auto *v = Open<TfrmBK6_2>(QStringLiteral("frmBK6_2"));
    ASSERT_TRUE(v);
    for (auto &c : cases) {
        const QString name = QString::fromLatin1(c.Name);
        QFile f(folder + name + QStringLiteral(".DXF"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.Dxf);
        f.close();
        Exec(QStringLiteral("UPDATE [CROSS] SET FILENAME = ? WHERE S_CODE = '2'"), {name});
        v->List();
        Dialogs.Shown.clear();
        Show(*v, name);
        TDrawingView &view = *v->View();
        ASSERT_TRUE(view.Drawing() && view.Drawing()->Handle()) << S(LastBox());
        EXPECT_TRUE(view.DrawingWidth() == 0 || view.DrawingHeight() == 0);
        const QRect r = view.ShownRect();
        EXPECT_EQ(r.width(), r.height()) << c.Name;  // shown square
        const QImage image = Grab(view);
        EXPECT_GT(CountPixels(image, qRgb(255, 0, 0)), 20) << c.Name;
        view.ZoomIn();
        view.Wheel(false, QPoint(3, 3));
        Grab(view);
        const QRect printed = TDrawingView::PrintRect(QSize(800, 600), view.DrawingWidth(),
                                                      view.DrawingHeight(), 100);
        EXPECT_EQ(printed, QRect(0, 0, 600, 600));
    }
}

// ---- file names from the database

struct TPathCase {
    const char *Label;
    const char *Stored;  // the FILENAME; "@LINK" is made a link out of the folder
    bool Opens;
};

class ConfinedNames : public DrawingViewers, public testing::WithParamInterface<TPathCase> {};

TEST_P(ConfinedNames, StayInsideTheDrawingFolder)
{
    const TPathCase &c = GetParam();
    QString stored = QString::fromUtf8(c.Stored);
    const QString folder = mapDir + QStringLiteral("/CadData/횡단도");
    // A drawing outside the map's drawing folder that a name could reach.
    const QString outside = Work.path() + QStringLiteral("/OUTSIDE.DXF");
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/H001.DXF"), outside));
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/H001.DXF"),
                            mapDir + QStringLiteral("/MAPLEVEL.DXF")));
    if (stored == QStringLiteral("@LINK")) {
        ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/LINKED.DXF")));
        stored = QStringLiteral("LINKED");
    } else if (stored == QStringLiteral("@ABS")) {
        stored = Work.path() + QStringLiteral("/OUTSIDE");
    }
    Exec(QStringLiteral("UPDATE [CROSS] SET FILENAME = ? WHERE S_CODE = '2'"), {stored});
    auto *v = Open<TfrmBK6_2>(QStringLiteral("frmBK6_2"));
    ASSERT_TRUE(v);
    Dialogs.Shown.clear();
    ASSERT_TRUE(ClickRow(*v, QStringLiteral("S_CODE"), QStringLiteral("2")));
    Click(*v, "spbSrc");
    if (c.Opens) {
        ASSERT_TRUE(v->View()->Drawing()) << S(LastBox());
        EXPECT_TRUE(v->View()->Drawing()->Handle());
    } else {
        EXPECT_FALSE(v->View()->Drawing());
        ASSERT_FALSE(Dialogs.Shown.empty());
        EXPECT_EQ(Dialogs.Shown.front().Text, DrawingOutsideFolderMessage(stored));
        EXPECT_TRUE(Dialogs.Shown.front().Text.endsWith(stored));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ConfinedNames,
    testing::Values(TPathCase{"Plain", "H001", true}, TPathCase{"AnyCase", "h001", true},
                    TPathCase{"WindowsSeparatorsInside", "..\\횡단도\\H001", true},
                    TPathCase{"ClimbsOut", "..\\..\\MAPLEVEL", false},
                    TPathCase{"ClimbsFarOut", "../../../../OUTSIDE", false},
                    TPathCase{"Absolute", "@ABS", false},
                    TPathCase{"DriveLetter", "C:\\CadData\\횡단도\\H001", false},
                    TPathCase{"Rooted", "\\CadData\\횡단도\\H001", false},
                    TPathCase{"LinkOut", "@LINK", false}),
    [](const testing::TestParamInfo<TPathCase> &i) { return std::string(i.param.Label); });

// ---- hand-overs, the river combo and finding on the map

TEST_F(DrawingViewers, StationHandOverOpensTheSectionWithoutSearchingTheMap)
{
    const QString river = QStringLiteral("300100000");
    Dialogs.Shown.clear();
    QWidget *w = OpenWindowWithKeys(WorkContext(), QStringLiteral("frmBK6_2"),
                                    {river, QStringLiteral("5"), QStringLiteral("0")});
    auto *v = dynamic_cast<TfrmBK6_2 *>(w);
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->View()->Drawing());
    EXPECT_TRUE(v->View()->Drawing()->Handle());
    EXPECT_EQ(v->Model()->CurrentValue(QStringLiteral("FILENAME")).toString(),
              QStringLiteral("H005"));
    EXPECT_TRUE(Dialogs.Shown.empty()) << S(LastBox());

    EXPECT_FALSE(v->OpenWithKeys({river, QStringLiteral("99"), QStringLiteral("0")}));
    EXPECT_EQ(LastBox(), QStringLiteral("횡단도가 존재하지 않습니다."));
    EXPECT_EQ(v->Model()->CurrentValue(QStringLiteral("FILENAME")).toString(),
              QStringLiteral("H005"));
}

TEST_F(DrawingViewers, StationSearchFindsTheStationOrSaysSo)
{
    // A label without a plus number finds the station by its main number.
    Exec(QStringLiteral("UPDATE [CROSS] SET DISCRIPT = '7' WHERE FILENAME = 'H007'"));
    auto *v = Open<TfrmBK6_2>(QStringLiteral("frmBK6_2"));
    ASSERT_TRUE(v);
    TMapLinks &links = *WorkContext().Links;
    links.SetLayerVisible(QStringLiteral("STV029"), false);
    Dialogs.Shown.clear();
    Show(*v, QStringLiteral("H007"));  // loading searches the station
    EXPECT_TRUE(Dialogs.Shown.empty()) << S(LastBox());
    EXPECT_EQ(WorkContext().View->Selection().Count(), 1);

    // "8+250" asks for a plus number that no station has.
    Exec(QStringLiteral("UPDATE [CROSS] SET DISCRIPT = '8+250' WHERE FILENAME = 'H008'"));
    v->List();
    ASSERT_TRUE(ClickRow(*v, QStringLiteral("FILENAME"), QStringLiteral("H008")));
    Click(*v, "spbLocation");
    EXPECT_EQ(LastBox(), QStringLiteral("해당 측점이 없습니다!"));
}

// Stations are compared as numbers (main + sub / 1000): a sub-number kept
// blank on the map and "0" are one station, and of a main number with
// several sub-numbers exactly the labelled one is found. The sample's
// station 8 becomes 7+50 (after 7+0 in the layer); 7+0 keeps its
// sub-number as "0" or blank.
TEST_F(DrawingViewers, StationSearchFindsExactlyTheLabelledStation)
{
    TVyBaseLayer *stations = WorkContext().Map->Layers()->LayerByName(QStringLiteral("STV029"));
    ASSERT_TRUE(stations);
    TSevenAndFifty stations7;
    ASSERT_NO_FATAL_FAILURE(stations7.Make(*stations));
    const std::vector<int32_t> &zero = stations7.Zero, &fifty = stations7.Fifty;

    auto *v = Open<TfrmBK6_2>(QStringLiteral("frmBK6_2"));
    ASSERT_TRUE(v);
    struct TCase {
        const char *Stored;                 // 7+0's sub-number on the map
        const char *Label;                  // the section's label
        const std::vector<int32_t> *Found;  // null: not found
    };
    const TCase cases[] = {
        {"0", "7+0", &zero},    {"", "7+0", &zero},     {"", "7", &zero},
        {"0", "7+00", &zero},   {"0", "7+50", &fifty},  {"", "7+050", &fifty},
        {"0", "7+25", nullptr}, {"", "7+500", nullptr},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Label << " stored '" << c.Stored << "'");
        stations7.StoreZeroAs(c.Stored);
        Exec(QStringLiteral("UPDATE [CROSS] SET DISCRIPT = ?1 WHERE FILENAME = 'H007'"),
             {QString::fromLatin1(c.Label)});
        v->List();
        ASSERT_TRUE(ClickRow(*v, QStringLiteral("FILENAME"), QStringLiteral("H007")));
        LocateStation(*v, *stations, c.Found);
    }
}

// The sample's sections are labelled as surveyed ("7+0"); the stations on
// the map carry the same main and sub-numbers.
TEST_F(DrawingViewers, EveryListedStationIsFoundOnTheMap)
{
    auto *v = Open<TfrmBK6_2>(QStringLiteral("frmBK6_2"));
    ASSERT_TRUE(v);
    TVyBaseLayer *stations = WorkContext().Map->Layers()->LayerByName(QStringLiteral("STV029"));
    ASSERT_TRUE(stations);
    TVyBaseTable *table = stations->GetDBTable();
    ASSERT_TRUE(table);
    TVyDrawBox &map = *WorkContext().View;
    TMapLinks &links = *WorkContext().Links;

    // Two sections beside their drawing: loading finds the station, and so
    // does "위치검색" afterwards.
    for (const char *file : {"H007", "H012"}) {
        SCOPED_TRACE(file);
        links.SetLayerVisible(QStringLiteral("STV029"), false);
        map.Selection().Clear();
        Dialogs.Shown.clear();
        Show(*v, QString::fromLatin1(file));
        ASSERT_TRUE(v->View()->Drawing() && v->View()->Drawing()->Handle()) << S(AllBoxes());
        EXPECT_TRUE(Dialogs.Shown.empty()) << S(AllBoxes());
        map.Selection().Clear();
        Click(*v, "spbLocation");
        EXPECT_TRUE(Dialogs.Shown.empty()) << S(AllBoxes());
        const QString label = v->Model()->CurrentValue(QStringLiteral("DISCRIPT")).toString();
        // The station of the label is selected, shown and in the view.
        ASSERT_EQ(map.Selection().Count(), 1);
        TVySelectionLayer *chosen = map.Selection().Items(0);
        ASSERT_EQ(chosen->Layer, stations);
        ASSERT_EQ(chosen->Recnos.Count(), 1);
        table->SetRecNo(chosen->Recnos[0]);
        EXPECT_EQ(table->FieldGet(QStringLiteral("ST_BON")).trimmed() + u'+' +
                      table->FieldGet(QStringLiteral("ST_BU")).trimmed(),
                  label);
        EXPECT_TRUE(stations->LayerInfo()->GetVisible());
        const std::unique_ptr<TVyEntity> e = stations->LoadEntityWithRecno(chosen->Recnos[0]);
        ASSERT_TRUE(e);
        const TVyRect shown = map.VisibleWindow();
        const TVyRect &x = e->Extent();
        EXPECT_TRUE(x.X1 >= shown.X1 && x.X2 <= shown.X2 && x.Y1 >= shown.Y1 && x.Y2 <= shown.Y2);
        SaveScreenshot(*Main, QStringLiteral("drawingviewer_station_%1.png").arg(label));
    }

    // Every listed section finds its station.
    for (int row = 0; row < v->Model()->RowCount(); ++row) {
        const QString label = v->Model()->StoredValue(row, QStringLiteral("DISCRIPT")).toString();
        SCOPED_TRACE(S(label));
        v->Model()->SetCurrentRow(row);
        Dialogs.Shown.clear();
        Click(*v, "spbLocation");
        EXPECT_TRUE(Dialogs.Shown.empty()) << S(AllBoxes());
        EXPECT_EQ(map.Selection().NumSelectedInLayer(stations), 1);
    }
}

// The station layer keeps the stations of every river of the map: the
// viewer listing 갑천's sections finds 갑천's station, whose records follow
// 금강's 7+0 and 7+50 in the layer, and a station only 금강 has (9+0) is
// not found for 갑천.
TEST_F(DrawingViewers, StationSearchFindsTheStationOfTheSectionsRiver)
{
    const QString river = QStringLiteral("300120000");
    Exec(QStringLiteral("UPDATE [CROSS] SET DISCRIPT = '7+50' WHERE FILENAME = 'H008'"));
    Exec(QStringLiteral("CREATE TEMP TABLE SECOND AS SELECT * FROM [CROSS] "
                        "WHERE FILENAME IN ('H007', 'H008', 'H009')"));
    Exec(QStringLiteral("UPDATE SECOND SET R_STREAM = ?1"), {river});
    Exec(QStringLiteral("INSERT INTO [CROSS] SELECT * FROM SECOND"));
    TVyBaseLayer *stations = WorkContext().Map->Layers()->LayerByName(QStringLiteral("STV029"));
    ASSERT_TRUE(stations);
    TSevenAndFifty stations7;
    ASSERT_NO_FATAL_FAILURE(stations7.Make(*stations));
    ASSERT_NO_FATAL_FAILURE(stations7.AddRiver(*stations, river));

    auto *v = Open<TfrmBK6_2>(QStringLiteral("frmBK6_2"));
    ASSERT_TRUE(v);
    v->RiverCombo()->setCurrentIndex(v->RiverCombo()->findText(QStringLiteral("갑천")));
    ASSERT_EQ(v->Model()->RowCount(), 3) << S(AllBoxes());
    const struct {
        const char *File;
        const std::vector<int32_t> *Found;  // null: not found
    } cases[] = {
        {"H007", &stations7.RiverZero}, {"H008", &stations7.RiverFifty}, {"H009", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        ASSERT_TRUE(ClickRow(*v, QStringLiteral("FILENAME"), QString::fromLatin1(c.File)));
        ASSERT_EQ(v->Model()->CurrentValue(QStringLiteral("R_STREAM")).toString(), river);
        LocateStation(*v, *stations, c.Found);
    }
}

TEST_F(DrawingViewers, CadastralSheetKeysListOnceAndUnknownRiverListsEveryRiver)
{
    QWidget *w = OpenWindowWithKeys(WorkContext(), QStringLiteral("frmBK5_2"),
                                    {QStringLiteral("금강"), QStringLiteral("2")});
    auto *v = dynamic_cast<TfrmBK5_2 *>(w);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->Model()->RowCount(), 1);
    EXPECT_EQ(v->Model()->Value(0, QStringLiteral("DISCRIPT")).toString(),
              QStringLiteral("지적도 2"));
    EXPECT_EQ(v->RiverCombo()->currentText(), QStringLiteral("금강"));
    // Changing the river lists every sheet of the new choice.
    v->RiverCombo()->setCurrentIndex(0);
    EXPECT_EQ(v->Model()->RowCount(), 3) << S(AllBoxes());
    v->RiverCombo()->setCurrentIndex(v->RiverCombo()->findText(QStringLiteral("금강")));
    EXPECT_EQ(v->Model()->RowCount(), 3);

    // A river the combo lacks leaves no chosen item: every river is listed.
    v->OpenWithKeys({QStringLiteral("없는강"), QStringLiteral("3")});
    EXPECT_EQ(v->RiverCombo()->currentIndex(), -1);
    EXPECT_EQ(v->ComboRiver(), QStringLiteral("%"));
    ASSERT_EQ(v->Model()->RowCount(), 1);
    EXPECT_EQ(v->Model()->Value(0, QStringLiteral("S_CODE")).toString(), QStringLiteral("3"));

    // Loading finds the sheet frame on STV003.
    Dialogs.Shown.clear();
    Show(*v, QStringLiteral("J003"));
    EXPECT_TRUE(Dialogs.Shown.empty()) << S(LastBox());
    EXPECT_EQ(WorkContext().View->Selection().Count(), 1);
    SaveScreenshot(*v, QStringLiteral("drawingviewer_cadastral.png"));
}

TEST_F(DrawingViewers, StructureKeysListThatStructureThenTheKindList)
{
    auto *v = Open<TfrmBK5_3>(QStringLiteral("frmBK5_3"));
    ASSERT_TRUE(v);
    QComboBox *kinds = v->KindList();
    // "전체" and the kinds of group 02 without "미지정".
    ASSERT_EQ(kinds->count(), 15);
    EXPECT_EQ(kinds->itemText(0), QStringLiteral("전체"));
    EXPECT_EQ(kinds->itemText(5), QStringLiteral("기존보"));
    EXPECT_EQ(kinds->findText(QStringLiteral("미지정")), -1);
    EXPECT_EQ(v->Model()->RowCount(), 11);

    ASSERT_TRUE(
        v->OpenWithKeys({QStringLiteral("금강"), QStringLiteral("S05"), QStringLiteral("4")}));
    EXPECT_EQ(kinds->currentIndex(), 5);
    ASSERT_EQ(v->Model()->RowCount(), 1);
    EXPECT_EQ(v->Model()->Value(0, QStringLiteral("FILENAME")).toString(), QStringLiteral("S004"));
    // "조     회" lists by the kind list again: S05 in either case.
    auto *search = v->findChild<QPushButton *>(QStringLiteral("SBton_Search"));
    ASSERT_TRUE(search);
    EXPECT_EQ(search->text(), QStringLiteral("조     회"));
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(v->Model()->RowCount(), 2);

    // A kind code without a number keeps nothing.
    Dialogs.Shown.clear();
    EXPECT_FALSE(
        v->SetSearchKeys(QStringLiteral("금강"), QStringLiteral("SXY"), QStringLiteral("1")));
    EXPECT_FALSE(Dialogs.Shown.empty());
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(v->Model()->RowCount(), 2);

    // The lower-case s05 is looked for on the area layer.
    std::vector<TLocateRequest> asked;
    v->Locate = [&asked](const TLocateRequest &r) {
        asked.push_back(r);
        return LocateThroughContext(WorkContext(), r);
    };
    Dialogs.Shown.clear();
    Show(*v, QStringLiteral("S005"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Layer, QStringLiteral("STV014"));
    EXPECT_EQ(asked[0].Values, (QStringList{QStringLiteral("300100000"), QStringLiteral("s05"),
                                            QStringLiteral("5")}));
    EXPECT_TRUE(Dialogs.Shown.empty()) << S(LastBox());
    v->close();
    FreeClosedWindows();
    EXPECT_EQ(WorkContext().View->Selection().Count(), 0);
}

// ---- layer dialog, printing, progress

TEST_F(DrawingViewers, LayerDialogSwitchesALayerOffAndOn)
{
    auto *v = Open<TfrmBK6_2>(QStringLiteral("frmBK6_2"));
    ASSERT_TRUE(v);
    // Before any drawing: the titles alone, presses do nothing.
    Click(*v, "SpeedButton10");
    TfrmDxfImport *dialog = v->LayerDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Layers Options"));
    EXPECT_EQ(dialog->Grid()->rowCount(), 0);
    EXPECT_EQ(dialog->Grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Visible"));
    EXPECT_EQ(dialog->Grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Layer Name"));
    QTest::mouseClick(dialog->Grid()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));

    Show(*v, QStringLiteral("H000"));
    Click(*v, "SpeedButton10");
    QTableWidget *grid = dialog->Grid();
    QStringList names;
    for (int r = 0; r < grid->rowCount(); ++r) names << grid->item(r, 1)->text();
    TAdxfLayers &layers = v->View()->Drawing()->Layers();
    ASSERT_EQ(grid->rowCount(), layers.Count());
    const int section = names.indexOf(QStringLiteral("SECTION"));
    ASSERT_GE(section, 0) << S(names.join(u','));
    EXPECT_GT(CountPixels(Grab(*v->View()), qRgb(255, 0, 0)), 30);
    SaveScreenshot(*dialog, QStringLiteral("drawingviewer_layers.png"));

    // A press on the layer's name changes nothing; on its mark it switches.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, dialog->CellRect(section, 1).center());
    EXPECT_TRUE(layers.GetLayer(section)->GetVisible());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, dialog->CellRect(section, 0).center());
    EXPECT_FALSE(layers.GetLayer(section)->GetVisible());
    EXPECT_EQ(CountPixels(Grab(*v->View()), qRgb(255, 0, 0)), 0);
    // The mark shows the state.
    const QImage marks = grid->viewport()->grab().toImage();
    const QRect cell = dialog->CellRect(section, 0);
    EXPECT_EQ(CountPixels(marks.copy(cell), qRgb(0x1E, 0x6F, 0xD0)), 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, dialog->CellRect(section, 0).center());
    EXPECT_TRUE(layers.GetLayer(section)->GetVisible());
    EXPECT_GT(CountPixels(Grab(*v->View()), qRgb(255, 0, 0)), 30);
    EXPECT_GT(CountPixels(grid->viewport()->grab().toImage().copy(cell), qRgb(0x1E, 0x6F, 0xD0)),
              0);
}

TEST_F(DrawingViewers, PrintsOnThePageShapeAtTheViewScale)
{
    // At 100 percent the whole drawing fills the page's width or height,
    // whichever its shape allows; the view's scale scales that.
    const struct {
        QSize Page;
        double W, H, S;
        QRect Printed;
    } pages[] = {
        {{1100, 800}, 200, 100, 100, {0, 0, 1100, 550}},  // twice as wide: the page's width
        {{1100, 800}, 200, 100, 50, {0, 0, 550, 275}},
        {{800, 1100}, 100, 200, 100, {0, 0, 550, 1100}},  // twice as high: the page's height
        {{800, 1100}, 100, 120, 100, {0, 0, 800, 960}},
        {{1100, 800}, 120, 100, 100, {0, 0, 960, 800}},
        {{1100, 800}, 200, 100, 200, {0, 0, 2200, 1100}},  // zoomed in: the top-left part
    };
    for (const auto &p : pages)
        EXPECT_EQ(TDrawingView::PrintRect(p.Page, p.W, p.H, p.S), p.Printed)
            << p.Page.width() << "x" << p.Page.height() << " " << p.W << "x" << p.H << " " << p.S;

    auto *v = Open<TfrmBK5_2>(QStringLiteral("frmBK5_2"));
    ASSERT_TRUE(v);
    const QString pdf = Work.path() + QStringLiteral("/sheet.pdf");
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    int dialogs = 0;
    v->RunPrintDialog = [&](QPrinter &p) {
        ++dialogs;
        orientation = p.pageLayout().orientation();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    };
    Click(*v, "spbBook");  // nothing shown: nothing printed
    EXPECT_EQ(dialogs, 0);
    Show(*v, QStringLiteral("J001"));
    Click(*v, "spbBook");
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(orientation, QPageLayout::Portrait);
    EXPECT_GT(QFileInfo(pdf).size(), 500);
}

TEST(DrawingLoadProgress, ShowsThePercentAsAByte)
{
    EXPECT_EQ(TfrmProgressDlg::ShortPath(QStringLiteral("/a/b/c.DXF")),
              QStringLiteral("/a/b/c.DXF"));
    const TfrmProgressDlg fresh;
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Operation Status"));
    EXPECT_EQ(fresh.Label3()->text(), QStringLiteral("0 Objects Created"));
    EXPECT_EQ(fresh.size(), QSize(353, 105));
    TfrmProgressDlg &dialog = EnsureProgressDlg();
    dialog.hide();
    EXPECT_EQ(DxfLoadProgress(40), 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.ProgressBar1()->value(), 40);
    EXPECT_EQ(dialog.Label3()->text(), QStringLiteral("Loading... 40% done."));
    DxfLoadProgress(300);  // 300 as a byte is 44
    EXPECT_EQ(dialog.ProgressBar1()->value(), 44);
    EXPECT_EQ(dialog.Label3()->text(), QStringLiteral("Loading... 44% done."));
    dialog.hide();
}

}  // namespace
