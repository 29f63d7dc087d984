// Block inserts: the block file found from the name, the shared block cache
// (each file read once, again when it changes), records read and written
// byte for byte, and a mirrored, scaled and turned insert whose painted
// pixels lie where its extent says.

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyBlockInsert.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/symbols/VyBlock.h"
#include "framework/model/symbols/VyBlockFiles.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/system/VyStartup.h"
#include "framework/model/tests/support/VyGuiTestApp.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

namespace {
struct TGuiApp {
    TGuiApp() { EnsureGuiTestApp(); }
};

class BlockInsert : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        GlobalPreferences().CommonFolder = dir.path();
    }
    void TearDown() override { GlobalPreferences().CommonFolder.clear(); }

    TGuiApp app;
    TVyFrameworkScope framework;
    QTemporaryDir dir;
};

// A block 4 wide and 2 high (a filled box with a black triangle in its
// lower left corner, so that a mirror shows) with its base point at the
// lower left corner, optionally with a fitted text member.
void WriteBlock(const QString &path, double width = 4, bool withText = false)
{
    TVyBlock block;
    auto box = std::make_unique<TVyPolygon>(5, true);
    box->Points().AddPoints({{0, 0}, {width, 0}, {width, 2}, {0, 2}, {0, 0}});
    box->PenTool()->Style = 1;
    box->PenTool()->Color = 0;
    box->BrushTool()->Pattern = 1;
    box->BrushTool()->ForeColor = 0x000000FF;
    box->UpdateExtension();
    block.Add(std::move(box));
    auto mark = std::make_unique<TVyPolygon>(4, true);
    mark->Points().AddPoints({{0.2, 0.2}, {1.2, 0.2}, {0.2, 1.5}, {0.2, 0.2}});
    mark->PenTool()->Style = 1;
    mark->BrushTool()->Pattern = 1;
    mark->BrushTool()->ForeColor = 0;
    mark->UpdateExtension();
    block.Add(std::move(mark));
    if (withText) {
        auto t =
            std::make_unique<TVyFittedVectorText>(TVyPoint{1.5, 1.8}, QStringLiteral("X"), 1, 0, 0);
        block.Add(std::move(t));
    }
    block.UpdateExtension();
    block.SetBasePoint({0, 0});
    block.SaveToFile(path);
}

QByteArray Record(TVyEntity &e)
{
    TVyMemoryStream s;
    e.SaveToStream(s);
    return s.ToByteArray();
}

std::unique_ptr<TVyEntity> ReadBack(const QByteArray &bytes)
{
    TVyMemoryStream s(bytes);
    return ReadEntityRecord(idBlockInsert, s);
}

// The box of the pixels that are not white, in pixels.
QRect PaintedBox(const QImage &image)
{
    int x1 = image.width(), y1 = image.height(), x2 = -1, y2 = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                x1 = std::min(x1, x);
                x2 = std::max(x2, x);
                y1 = std::min(y1, y);
                y2 = std::max(y2, y);
            }
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// World 0..100 x 0..100 into 400 x 400 pixels.
QImage Draw(TVyEntity &e)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter canvas(&image);
    TVyGrapher g(false);
    g.SetViewport(0, 0, 400, 400);
    g.SetWindow(0, 100, 0, 100);
    e.Draw(g, canvas, g.Window(), dmNormal, nullptr);
    canvas.end();
    return image;
}

QRect ExtentInPixels(const TVyRect &r)
{
    return QRect(QPoint(int(std::lround(r.X1 * 4)), int(std::lround((100 - r.Y2) * 4))),
                 QPoint(int(std::lround(r.X2 * 4)), int(std::lround((100 - r.Y1) * 4))));
}

void ExpectBoxesAgree(const QRect &painted, const QRect &extent)
{
    EXPECT_NEAR(painted.left(), extent.left(), 2);
    EXPECT_NEAR(painted.right(), extent.right(), 2);
    EXPECT_NEAR(painted.top(), extent.top(), 2);
    EXPECT_NEAR(painted.bottom(), extent.bottom(), 2);
}
}  // namespace

TEST_F(BlockInsert, FileFromTheName)
{
    WriteBlock(dir.filePath(QStringLiteral("door.vdb")));
    struct TCase {
        const char *name;
        bool found;
    } cases[] = {
        {"door", true},
        {"door.old", true},
        {"DOOR", true},
        {"", false},
        {"window", false},
        // A name may not lead out of the common folder.
        {"../door", false},
        {"..\\..\\etc\\door", false},
    };
    for (const TCase &c : cases) {
        TVyBlockInsert insert(QString::fromLatin1(c.name), {50, 50}, 0, 1, 1);
        insert.UpdateExtension();
        EXPECT_EQ(insert.Block() != nullptr, c.found) << c.name;
        if (!c.found) {
            // Nothing to draw; the extent is the insertion point.
            EXPECT_EQ(insert.Extent().X1, 50);
            EXPECT_EQ(insert.Extent().X2, 50);
            EXPECT_EQ(PaintedBox(Draw(insert)).isValid(), false);
        }
    }
    // A file that appears later is read at the next update.
    TVyBlockInsert later(QStringLiteral("gate"), {50, 50}, 0, 1, 1);
    later.UpdateExtension();
    EXPECT_EQ(later.Block(), nullptr);
    WriteBlock(dir.filePath(QStringLiteral("gate.vdb")));
    later.UpdateExtension();
    EXPECT_NE(later.Block(), nullptr);
}

TEST_F(BlockInsert, BaseLandsOnTheInsertionPointAndTheExtentFollows)
{
    WriteBlock(dir.filePath(QStringLiteral("door.vdb")));
    TVyBlockInsert insert(QStringLiteral("door"), {20, 30}, 0, 1, 1);
    insert.UpdateExtension();
    EXPECT_EQ(insert.Extent().X1, 20);
    EXPECT_EQ(insert.Extent().Y1, 30);
    EXPECT_EQ(insert.Extent().X2, 24);
    EXPECT_EQ(insert.Extent().Y2, 32);
    ExpectBoxesAgree(PaintedBox(Draw(insert)), ExtentInPixels(insert.Extent()));
}

TEST_F(BlockInsert, MirroredScaledTurnedInsertDrawsInsideItsExtent)
{
    WriteBlock(dir.filePath(QStringLiteral("door.vdb")));
    struct TCase {
        double angle, sx, sy;
    } cases[] = {{M_PI / 6, 5, -3}, {-2.0, -4, 2.5}, {M_PI / 2, 3, 3}};
    for (const TCase &c : cases) {
        TVyBlockInsert insert(QStringLiteral("door"), {50, 50}, c.angle, c.sx, c.sy);
        insert.UpdateExtension();
        const QImage image = Draw(insert);
        image.save(QStringLiteral(USTRAVI_BINARY_DIR "/block_insert_%1.png").arg(&c - cases));
        ExpectBoxesAgree(PaintedBox(image), ExtentInPixels(insert.Extent()));
        // The base point (the corner of the L) is where the insert is.
        bool inkAtBase = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                inkAtBase |= image.pixel(200 + dx, 200 + dy) != qRgb(255, 255, 255);
        EXPECT_TRUE(inkAtBase);
    }
}

TEST_F(BlockInsert, PendingMirrorIsKeptWhenApplied)
{
    WriteBlock(dir.filePath(QStringLiteral("door.vdb")));
    TVyBlockInsert insert(QStringLiteral("door"), {40, 45}, M_PI / 5, 6, 4);
    insert.UpdateExtension();
    // Mirror about the vertical line X = 50, then turn a little.
    TVyMatrix mirror =
        MultiplyMatrix(TranslateMatrix2D(50, 0),
                       MultiplyMatrix(ScaleMatrix2D(-1, 1, {0, 0}), TranslateMatrix2D(-50, 0)));
    insert.SetTransformMatrix(MultiplyMatrix(RotateMatrix2D(0.3, {50, 50}), mirror));
    const QImage pending = Draw(insert);
    ExpectBoxesAgree(PaintedBox(pending), ExtentInPixels(insert.Extent()));
    insert.ApplyTransform();
    EXPECT_FALSE(insert.HasTransform());
    EXPECT_LT(insert.ScaleX() * insert.ScaleY(), 0);
    const QImage applied = Draw(insert);
    ExpectBoxesAgree(PaintedBox(applied), ExtentInPixels(insert.Extent()));
    // The same pixels either way (within edge rounding).
    int differing = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) differing += pending.pixel(x, y) != applied.pixel(x, y);
    EXPECT_LT(differing, 40);
}

TEST_F(BlockInsert, EachBlockFileIsReadOnceUntilItChanges)
{
    const QString path = dir.filePath(QStringLiteral("door.vdb"));
    WriteBlock(path);
    const int before = BlockFileReadCount();
    // Placing the point reads the file; every record read after uses it.
    TVyBlockInsert insert(QStringLiteral("door"), {20, 30}, 0, 1, 1);
    const QByteArray record = Record(insert);
    for (int i = 0; i < 50; ++i) {
        std::unique_ptr<TVyEntity> e = ReadBack(record);
        ASSERT_NE(static_cast<TVyBlockInsert &>(*e).Block(), nullptr);
    }
    EXPECT_EQ(BlockFileReadCount(), before + 1);

    // A longer block file: the next read sees it.
    WriteBlock(path, 8, true);
    std::unique_ptr<TVyEntity> e = ReadBack(record);
    EXPECT_EQ(BlockFileReadCount(), before + 2);
    EXPECT_EQ(e->Extent().X2, 28);
    // Same size, only the time changes: read again too.
    WriteBlock(path, 6, true);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    std::unique_ptr<TVyEntity> again = ReadBack(record);
    EXPECT_EQ(BlockFileReadCount(), before + 3);
    EXPECT_EQ(again->Extent().X2, 26);
    // The insert read first keeps a block that still draws.
    EXPECT_TRUE(PaintedBox(Draw(*e)).isValid());
}

TEST_F(BlockInsert, RecordRoundTripsByteForByte)
{
    WriteBlock(dir.filePath(QStringLiteral("door.vdb")));
    TVyBlockInsert insert(QStringLiteral("door"), {20.25, -3.5}, 1.25, 2.5, -0.75);
    insert.SetText(QString::fromUtf8("수문 A-12"));
    insert.SetID(31);
    insert.SetRecordText(QString::fromUtf8("제방"));
    const QByteArray first = Record(insert);
    TVyMemoryStream common;
    insert.TVyEntity::SaveToStream(common);
    // Name, angle, scales and text after the common record.
    EXPECT_EQ(first.size(), common.Size() + 4 + 4 + 3 * 8 + 4 + 9);
    EXPECT_EQ(insert.StorageSize(), 16 + 4 + 9);
    TVyMemoryStream in(first);
    std::unique_ptr<TVyEntity> e = ReadEntityRecord(idBlockInsert, in);
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_EQ(Record(*e), first);
    auto &read = static_cast<TVyBlockInsert &>(*e);
    EXPECT_EQ(read.Text(), QString::fromUtf8("수문 A-12"));
    EXPECT_EQ(read.ScaleY(), -0.75);
    EXPECT_FALSE(read.Points().CanGrow);
    // Drawing leaves the record as it was.
    Draw(read);
    EXPECT_EQ(Record(read), first);

    for (int n = 0; n < first.size(); ++n) {
        TVyMemoryStream cut(first.constData(), n);
        EXPECT_ANY_THROW(ReadEntityRecord(idBlockInsert, cut)) << "cut at " << n;
    }
}

TEST_F(BlockInsert, TextStandsInForTheFirstTextMember)
{
    WriteBlock(dir.filePath(QStringLiteral("sign.vdb")), 4, true);
    TVyBlockInsert plain(QStringLiteral("sign"), {50, 50}, 0, 8, 8);
    plain.UpdateExtension();
    TVyBlockInsert labelled(QStringLiteral("sign"), {50, 50}, 0, 8, 8);
    labelled.SetText(QStringLiteral("A-12"));
    labelled.UpdateExtension();
    const QImage a = Draw(plain), b = Draw(labelled);
    EXPECT_NE(a, b);
    // The member reads its own text again afterwards.
    auto *member = dynamic_cast<TVyFittedVectorText *>(labelled.Block()->Entities(2));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->Text(), QStringLiteral("X"));
    EXPECT_EQ(Draw(plain), a);
}

TEST_F(BlockInsert, ScriptTextAndHandles)
{
    WriteBlock(dir.filePath(QStringLiteral("door.vdb")));
    TVyBlockInsert insert(QStringLiteral("door"), {10, 20}, M_PI / 2, 2, 3);
    insert.UpdateExtension();
    EXPECT_EQ(
        insert.AsString(),
        QStringLiteral("Insert %1,\"door\",90.00,2.00,3.00,\"\"").arg(insert.Points().AsString()));
    auto h = insert.GetControlPoints(nullptr);
    ASSERT_EQ(h->Count(), 10);
    EXPECT_EQ(insert.GetControlPointType(8), cptMove);
    EXPECT_EQ(insert.GetControlPointType(9), cptRotate);
    // Corner 0 is the base point here; corner 1 lies 8 up (4 wide x 2, turned).
    EXPECT_NEAR(h->GetPoint(0).X, 10, 1e-9);
    EXPECT_NEAR(h->GetPoint(2).Y, 28, 1e-9);
    // Dragging corner 2 outwards doubles both scales; corner 0 stays.
    const TVyPoint c2 = h->GetPoint(4);
    insert.UpdateControlPoint(4, {10 + 2 * (c2.X - 10), 20 + 2 * (c2.Y - 20)}, nullptr);
    EXPECT_NEAR(insert.ScaleX(), 4, 1e-9);
    EXPECT_NEAR(insert.ScaleY(), 6, 1e-9);
    EXPECT_NEAR(insert.Rotangle(), M_PI / 2, 1e-9);
    EXPECT_NEAR(insert.Points().GetPoint(0).X, 10, 1e-9);
    // Moving by the move handle moves the insertion point alike.
    auto h2 = insert.GetControlPoints(nullptr);
    const TVyPoint move = h2->GetPoint(8);
    insert.UpdateControlPoint(8, {move.X + 5, move.Y - 1}, nullptr);
    EXPECT_NEAR(insert.Points().GetPoint(0).X, 15, 1e-9);
    EXPECT_NEAR(insert.Points().GetPoint(0).Y, 19, 1e-9);
    double d = -1;
    int picked = 0;
    EXPECT_EQ(insert.PointCode({move.X + 5, move.Y - 1}, d, true, true, 1, picked), pcInside);
    EXPECT_EQ(insert.PointCode({-100, -100}, d, true, true, 1, picked), pcNothing);
}
