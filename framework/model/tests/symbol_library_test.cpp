// Symbol, line-type and block libraries: defaults, naming, categories,
// file layouts written and read back byte for byte, damaged files.
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/symbols/VyBlock.h"
#include "framework/model/symbols/VyLineType.h"
#include "framework/model/symbols/VySymbolErrors.h"
#include "framework/model/symbols/VySymbols.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {
// Builds a polyline owned by the caller, holding the given points in order.
std::unique_ptr<TVyPolyLine> Line(TVyPointArray pts)
{
    auto l = std::make_unique<TVyPolyLine>(2, true);
    l->Points().AddPoints(pts);
    return l;
}

// Serialises the whole library into memory, so files can be compared byte for byte.
QByteArray Bytes(TVySymbols &lib)
{
    TVyMemoryStream s;
    lib.SaveToStream(s);
    return s.ToByteArray();
}

// Returns the what() text of a thrown std::exception, or "no error" when f returns normally.
// Exceptions of other types pass through.
std::string Message(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "no error";
}

// A library of three symbols in two categories.
void Fill(TVySymbols &lib)
{
    // The library already holds its default ELEMENT0, so after Fill it has 3 symbols.
    auto a = std::make_unique<TVySymbol>();
    a->SetName(QStringLiteral("gauge mark"));
    a->Add(Line({{0, 0}, {4, 8}}));
    lib.Add(std::move(a));
    const int pumps = lib.Categories().Add(QStringLiteral("Pumps"));
    // The Pumps category is made current, so the next symbol added lands in it, and General keeps
    // indexes 0 and 1.
    lib.Categories().SetCurrentIndex(pumps);
    auto b = std::make_unique<TVySymbol>();
    b->Add(std::make_unique<TVyRectangle>(TVyPoint{-1, -1}, TVyPoint{1, 1}));
    lib.Add(std::move(b));
}
}  // namespace

TEST(SymbolLibrary, NewLibrariesHoldOneDefault)
{
    TVySymbols lib;
    ASSERT_EQ(lib.Count(), 1);
    EXPECT_EQ(lib.Items(0).Name(), QStringLiteral("ELEMENT0"));
    EXPECT_EQ(lib.Items(0).Entities(0)->EntityID(), idRectangle);
    EXPECT_TRUE(lib.Items(0).Extent() == (TVyRect{0, 0, 10, 10}));
    ASSERT_EQ(lib.Categories().Count(), 1);
    EXPECT_EQ(lib.Categories().Current().Name(), QStringLiteral("General"));
    TVyLineTypes types;
    ASSERT_EQ(types.Count(), 1);
    EXPECT_EQ(types.Items(0).Name(), QStringLiteral("ELEMENT0"));
    EXPECT_TRUE(types.Items(0).Extent() == (TVyRect{0, 0, 10, 0}));
    // With one symbol, index 1 is out of range and throws.
    EXPECT_EQ(Message([&] { lib.Items(1); }), "Element number out of range !");
    EXPECT_EQ(Message([&] { lib.Items(0).Entities(-1); }), "Entity number out of range !");
}

TEST(SymbolLibrary, NamesAndClosingOfPolygons)
{
    TVySymbols lib;
    // Eleven additions bring the count to 12, so the next Add returns index 12 and the symbol gets
    // the default name ELEMENT12.
    for (int i = 1; i < 12; ++i) lib.Add(std::make_unique<TVySymbol>());
    EXPECT_EQ(lib.Add(std::make_unique<TVySymbol>()), 12);
    EXPECT_EQ(lib.Items(12).Name(), QStringLiteral("ELEMENT12"));
    TVySymbol s;
    // Every space is removed, not only those at the ends.
    s.SetName(QStringLiteral(" a b "));
    EXPECT_EQ(s.Name(), QStringLiteral("ab"));
    auto open = std::make_unique<TVyPolygon>(3, true);
    open->Points().AddPoints(TVyPointArray{{0, 0}, {4, 0}, {4, 3}});
    s.Add(std::move(open));
    // An open polygon of 3 points is closed by repeating its first point, giving 4. A polygon that
    // is already closed stays at 4.
    EXPECT_EQ(s.Entities(0)->Points().Count(), 4);
    auto closed = std::make_unique<TVyPolygon>(4, true);
    closed->Points().AddPoints(TVyPointArray{{0, 0}, {4, 0}, {4, 3}, {0, 0}});
    s.Add(std::move(closed));
    EXPECT_EQ(s.Entities(1)->Points().Count(), 4);
    // (2, 1.5) is the middle of the box spanning x 0..4 and y 0..3.
    EXPECT_TRUE(s.Centre() == (TVyPoint{2, 1.5}));
}

TEST(SymbolLibrary, LineTypeBaseLineIsTheBottomOfTheLeftmostMember)
{
    TVyLineTypes types;
    auto t = std::make_unique<TVyLineType>();
    auto left = Line({{0, 2}, {3, 4}});
    auto high = Line({{1, 5}, {6, 7}});
    t->Add(std::move(left));
    t->Add(std::move(high));
    const int i = types.Add(std::move(t));
    // UpdateExtension sets the base line to the lowest y of the leftmost member, which starts at x
    // 0 with y 2.
    types.Items(i).UpdateExtension();
    EXPECT_DOUBLE_EQ(types.Items(i).Centre().Y, 2);
    TVyLineType loose;
    loose.Add(Line({{0, 2}, {3, 4}}));
    loose.Add(Line({{1, 5}, {6, 7}}));
    // Without UpdateExtension the centre is the middle of the y range: (2 + 7) / 2 = 4.5.
    EXPECT_DOUBLE_EQ(loose.Centre().Y, 4.5);
}

TEST(SymbolLibrary, FilesRoundTripByteIdentical)
{
    TVySymbols lib;
    Fill(lib);
    const QByteArray first = Bytes(lib);
    TVyMemoryStream s(first);
    // The header holds a 2-byte magic, a 2-byte version and a 4-byte count. The count of 3 is the
    // default plus the two symbols from Fill.
    EXPECT_EQ(s.ReadUInt16(), 8211);
    EXPECT_EQ(s.ReadUInt16(), 200);
    EXPECT_EQ(s.ReadInt32(), 3);
    TVySymbols back;
    int changes = 0;
    back.OnChange = [&](TVySymbols *) { ++changes; };
    TVyMemoryStream in(first);
    back.LoadFromStream(in);
    // The reader consumes exactly the bytes that were written.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Categories().Count(), 2);
    // The category lookup ignores case.
    EXPECT_EQ(back.Categories().IndexOf(QStringLiteral("PUMPS")), 1);
    // The saved name is read back with its space already removed.
    EXPECT_EQ(back.Items(1).Name(), QStringLiteral("gaugemark"));
    EXPECT_GE(changes, 1);
    // Comparing hex strings gives a readable difference when the bytes differ.
    EXPECT_EQ(Bytes(back).toHex(), first.toHex());

    TVyLineTypes types;
    auto t = std::make_unique<TVyLineType>();
    t->Add(Line({{0, 0}, {5, 0}, {5, 2}, {10, 2}}));
    types.Add(std::move(t));
    const QByteArray vl2 = Bytes(types);
    EXPECT_EQ(vl2.left(4), QByteArray::fromHex("1420c800"));
    TVyLineTypes typesBack;
    TVyMemoryStream tin(vl2);
    typesBack.LoadFromStream(tin);
    EXPECT_EQ(tin.Remaining(), 0);
    EXPECT_EQ(Bytes(typesBack).toHex(), vl2.toHex());
}

TEST(SymbolLibrary, CategoryIndexesOutsideTheLibraryAreDropped)
{
    TVySymbols lib;
    Fill(lib);
    // Index 7 is beyond the 3 symbols. Saving prunes it, and the returned bytes are not used.
    lib.Categories().Items(0).Indexes().Add(7);
    const QByteArray bytes = Bytes(lib);
    EXPECT_EQ(lib.Categories().Items(0).Indexes().Count(), 2);  // 0 and 1 stay
}

TEST(SymbolLibrary, WrongMagicVersionAndDamageRaiseAndLeaveTheLibraryEmpty)
{
    TVySymbols lib;
    Fill(lib);
    const QByteArray good = Bytes(lib);
    TVyLineTypes types;
    const QByteArray vl2 = Bytes(types);

    struct Case {
        const char *name;
        QByteArray bytes;
        std::string message;
    };
    QByteArray version = good;
    // Overwrites the first byte of the 2-byte version field that follows the magic.
    version[2] = char(199);
    QByteArray hugeCount = good;
    hugeCount.replace(4, 4, QByteArray::fromHex("ffffff7f"));
    QByteArray badKind = good;
    // The first member kind byte: header, name length + "ELEMENT0", member count.
    badKind[8 + 4 + 8 + 4] = char(60);
    const std::vector<Case> cases = {
        {"line types as symbols", vl2, "Wrong file format for symbols"},
        {"version 199", version, "File version is wrong !"},
        {"huge count", hugeCount, "Wrong file format for symbols"},
        {"unknown member kind", badKind, "Wrong file format for symbols"},
        {"empty", QByteArray(), "Wrong file format for symbols"},
        {"cut short", good.left(good.size() - 3), "Wrong file format for symbols"},
    };
    // Each case loads into a fresh library. A failed load leaves it with no symbols at all, not
    // even the default.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TVySymbols target;
        TVyMemoryStream in(c.bytes);
        EXPECT_EQ(Message([&] { target.LoadFromStream(in); }), c.message);
        EXPECT_EQ(target.Count(), 0);
    }
    TVyLineTypes typesTarget;
    TVyMemoryStream in(good);
    // A symbol file read as a line-type library fails with the same error.
    EXPECT_EQ(Message([&] { typesTarget.LoadFromStream(in); }), "Wrong file format for symbols");
    // Every shortened line-type file raises the same error.
    for (int cut = 0; cut < vl2.size(); ++cut) {
        TVyLineTypes t;
        TVyMemoryStream part(vl2.left(cut));
        EXPECT_EQ(Message([&] { t.LoadFromStream(part); }), "Wrong file format for symbols") << cut;
    }
}

TEST(SymbolLibrary, MissingFileLoadsNothingAndRaisesNothing)
{
    TVySymbols lib;
    lib.FileName = QStringLiteral("/nonexistent/folder/symbols.vs2");
    EXPECT_NO_THROW(lib.LoadFromFile());
    // A missing file leaves the default symbol in place, unlike a damaged one, which empties the
    // library.
    EXPECT_EQ(lib.Count(), 1);
}

TEST(SymbolLibrary, BlockFilesKeepTheBasePointOrTakeTheCentre)
{
    QTemporaryDir dir;
    TVyBlock block;
    block.SetName(QStringLiteral("SLUICE"));
    block.Add(Line({{0, 0}, {10, 4}}));
    const QString file = dir.filePath(QStringLiteral("SLUICE.vdb"));
    block.SaveToFile(file);  // unset base point: the centre is written
    TVyBlock back;
    back.LoadFromFile(file);
    // (5, 2) is the centre of the member's box, from (0, 0) to (10, 4).
    EXPECT_TRUE(back.BasePoint() == (TVyPoint{5, 2}));
    back.SetBasePoint({1, 1});
    TVyMemoryStream s;
    back.SaveToStream(s);
    TVyBlock again;
    TVyMemoryStream in(s.ToByteArray());
    again.LoadFromStream(in);
    EXPECT_TRUE(again.BasePoint() == (TVyPoint{1, 1}));
    // A stored unset base point reads as the centre.
    QByteArray unset = s.ToByteArray();
    const double minus = -1e100;
    // The base point's two doubles are the last 16 bytes of the file. Each is overwritten in
    // native byte order with the unset marker.
    unset.replace(unset.size() - 16, 8, QByteArray(reinterpret_cast<const char *>(&minus), 8));
    unset.replace(unset.size() - 8, 8, QByteArray(reinterpret_cast<const char *>(&minus), 8));
    TVyBlock centred;
    TVyMemoryStream uin(unset);
    centred.LoadFromStream(uin);
    EXPECT_TRUE(centred.BasePoint() == (TVyPoint{5, 2}));
    // Damaged block files raise the block error and leave the block as it was.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Keeps only the first 20 bytes of a valid block file.
    f.write(s.ToByteArray().left(20));
    f.close();
    EXPECT_EQ(Message([&] { again.LoadFromFile(file); }), "Wrong file format for blocks");
    // The failed load leaves the earlier base point and the single member in place.
    EXPECT_TRUE(again.BasePoint() == (TVyPoint{1, 1}));
    EXPECT_EQ(again.Count(), 1);
}

namespace {
// Stands in for a persisted bitmap: only its kind and flag matter here.
class TFakeBitmap : public TVyEntity {
public:
    TVyEntityID EntityID() const override { return idPersistBitmap; }
    void Draw(TVyGrapher &, QPainter &, const TVyRect &, TVyDrawMode, const QRegion *) override
    {
        // Records the flag as it stands at draw time, so the test can tell whether the symbol set
        // it before drawing.
        transparentWhenDrawn = Transparent;
    }
    bool Transparent = false;
    bool transparentWhenDrawn = false;
};
}  // namespace

TEST(SymbolLibrary, BitmapMembersAreMadeTransparentBeforeTheyDraw)
{
    // The hook casts every member it is given to TFakeBitmap, so it is cleared at the end of the
    // test.
    SetSymbolBitmapTransparency(
        [](TVyEntity &m) { static_cast<TFakeBitmap &>(m).Transparent = true; });
    TVySymbol symbol;
    symbol.Add(std::make_unique<TFakeBitmap>());
    auto &bitmap = static_cast<TFakeBitmap &>(*symbol.Entities(0));
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter canvas(&image);
    TVyGrapher g(false);
    g.SetViewport(0, 0, 8, 8);
    g.SetWindow(0, 8, 0, 8);
    // Draws with the identity matrix in normal mode over the grapher's own window.
    symbol.Draw(g, canvas, nullptr, IdentityMatrix, dmNormal, g.Window());
    EXPECT_TRUE(bitmap.transparentWhenDrawn);
    EXPECT_TRUE(bitmap.Transparent);
    // Clears the hook that SetSymbolBitmapTransparency set globally, so later tests do not run it.
    SetSymbolBitmapTransparency(nullptr);
}
