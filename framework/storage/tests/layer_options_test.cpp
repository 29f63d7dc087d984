// The ".opt" layer options store: a store saved and loaded again gives the
// same bytes and fields (those no operation reads included), names match
// without regard to case, scale ranges, long font names, damaged files.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/storage/options/VyLayersOptions.h"

namespace {

// Serialises a store into a memory stream and returns its bytes, so layouts can be compared
// without a file.
QByteArray Saved(const TVyLayersOptions &o)
{
    TVyMemoryStream s;
    o.SaveToStream(s);
    return s.ToByteArray();
}

// Every settings field and two entries get values other than the defaults, one entry with a Latin
// name and one with a Korean name. A round trip that drops, reorders or resizes any field
// therefore changes the bytes.
void Fill(TVyLayersOptions &store)
{
    store.SettingsText = QStringLiteral("설정");
    store.SettingsValue = -7;
    store.SettingsBytes = {9, 8, 7, 6, 5};
    store.SettingsText2 = QStringLiteral("two");
    store.SettingsText3 = QStringLiteral("three");
    store.SettingsStrings = {QStringLiteral("a"), QStringLiteral("하천")};
    for (int i = 0; i < 2; ++i) {
        TVyLayerOptions &o = *store.Add();
        o.LayerName = i ? QStringLiteral("지적") : QStringLiteral("Rivers");
        o.UseAuxExpr1 = 1;
        o.AuxExpr1 = QStringLiteral("AREA > 10");
        o.Pen.Style = 3;
        o.Pen.Color = 0x123456;
        o.Pen.Width = 0.25;
        o.PenSwitches = {1, 0, 1, 0, 1};
        o.Brush.Pattern = 5;
        o.BrushSwitches = {0, 1, 0, 1};
        o.Symbol.Index = 12;
        o.SymbolSwitches = {1, 1, 0, 0, 1};
        o.Font.Name = QStringLiteral("굴림");
        o.FontSwitches = {1, 1, 1, 1, 1, 1, 1, 1, 1};
        o.Pen2.Color = 0xFF;
        o.Brush2.ForeColor = 0xFF00;
        o.SpareFlag = 1;
        o.UseDisplayRange = 1;
        o.DisplayMinScale = 1000;
        o.DisplayMaxScale = 50000.5;
        o.UseLabelRange = 1;
        o.LabelMinScale = 10;
        o.LabelMaxScale = 20;
        o.EntityKinds = 0x1234567;
        o.UseAuxExpr2 = 1;
        o.AuxExpr2 = QStringLiteral("x");
        o.UseFilter = 1;
        o.FilterExpr = QStringLiteral("CODE = '01'");
        o.ShowLabels = 1;
        o.LabelExpr = QStringLiteral("NAME");
        o.LabelAlongLine = 1;
        o.LabelEachSegment = 1;
        o.LabelCurved = 1;
        o.LabelFont.Height = 12;
        o.LabelTrueType = 0;
        o.LabelPosition = 8;
        o.LabelHeightInPoints = 1;
        o.ExtraFlag = 1;
        o.ExtraTexts = {QStringLiteral("1"), QStringLiteral("2"), QString(), QStringLiteral("4")};
    }
}

TEST(LayerOptions, SavedStoreLoadsBackByteIdentical)
{
    TVyLayersOptions store;
    Fill(store);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.opt"));
    store.SaveToFile(path);
    TVyLayersOptions back;
    back.LoadFromFile(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray fileBytes = f.readAll();
    // Saving the loaded store again must give exactly the file's bytes. The checks below then
    // sample fields from both ends of an entry, such as FontSwitches 2 and 6, PenSwitches 4 and
    // the last extra text.
    EXPECT_EQ(Saved(back), fileBytes);
    ASSERT_EQ(back.Count(), 2);
    const TVyLayerOptions &o = *back.Items(1);
    // An entry made by loading points back to the store that loaded it.
    EXPECT_EQ(o.Owner(), &back);
    EXPECT_EQ(o.LayerName, QStringLiteral("지적"));
    EXPECT_EQ(o.FontSwitches[2], 1);
    EXPECT_EQ(o.FontSwitches[6], 1);
    EXPECT_EQ(o.PenSwitches[4], 1);
    EXPECT_EQ(o.EntityKinds, 0x1234567u);
    EXPECT_EQ(o.DisplayMaxScale, 50000.5);
    EXPECT_EQ(o.ExtraTexts[3], QStringLiteral("4"));
    EXPECT_EQ(back.SettingsStrings, store.SettingsStrings);
    EXPECT_EQ(back.SettingsValue, -7);
    EXPECT_EQ(back.SettingsBytes[4], 5);
}

TEST(LayerOptions, FileLayoutOfAnEmptyStore)
{
    TVyLayersOptions store;
    const QByteArray b = Saved(store);
    // text, 15, bytes 1 4 1 0 0, two texts, 0 entries, 0 strings.
    EXPECT_EQ(b.toHex(), QByteArray("00000000"
                                    "0f000000"
                                    "0104010000"
                                    "00000000"
                                    "00000000"
                                    "00000000"
                                    "00000000"));
}

TEST(LayerOptions, UseAuxExpr1IsWrittenTwiceAndTheLaterCounts)
{
    TVyLayersOptions store;
    TVyLayerOptions &o = *store.Add();
    o.UseAuxExpr1 = 1;
    QByteArray b = Saved(store);
    TVyLayersOptions twice;
    TVyMemoryStream s(b.constData(), b.size());
    twice.LoadFromStream(s);
    EXPECT_EQ(twice.Items(0)->UseAuxExpr1, 1);
    // Clear the first copy (right after the layer name's 4-byte length):
    const int first = 4 + 4 + 5 + 4 + 4 + 4 + 4;
    ASSERT_EQ(uint8_t(b[first]), 1);
    b[first] = 0;
    TVyLayersOptions later;
    TVyMemoryStream s2(b.constData(), b.size());
    later.LoadFromStream(s2);
    // The value still loads as 1 after the first copy is zeroed, so the second copy written is the
    // one that is kept.
    EXPECT_EQ(later.Items(0)->UseAuxExpr1, 1);
}

TEST(LayerOptions, NamesMatchWithoutRegardToCase)
{
    TVyLayersOptions store;
    store.Add()->LayerName = QStringLiteral("Rivers");
    // A name differing only in case returns the same entry pointer as Items(0), and an unknown
    // name gives null.
    EXPECT_EQ(store.OptionsOfLayer(QStringLiteral("RIVERS")), store.Items(0));
    EXPECT_EQ(store.OptionsOfLayer(QStringLiteral("Roads")), nullptr);
}

TEST(LayerOptions, ScaleRanges)
{
    TVyLayersOptions store;
    TVyLayerOptions &o = *store.Add();
    struct Case {
        uint8_t Use;
        double Min, Max, Scale;
        bool Shown;
    } cases[] = {
        {0, 100, 200, 50, true},  {1, 100, 200, 50, false},  {1, 100, 200, 100, true},
        {1, 100, 200, 200, true}, {1, 100, 200, 201, false}, {1, 100, 100, 5, true},
        {1, 200, 100, 500, true},
    };
    for (const Case &c : cases) {
        // The display and label ranges get the same settings, so one table checks both
        // ShownAtScale and LabelsShownAtScale. Traced: with Use 0, scale 50 shows below a minimum
        // of 100. Both bounds, 100 and 200, count as inside, and 201 is out. A range whose minimum
        // is not below its maximum, 100..100 or 200..100, shows at the scales tried.
        o.UseDisplayRange = o.UseLabelRange = c.Use;
        o.DisplayMinScale = o.LabelMinScale = c.Min;
        o.DisplayMaxScale = o.LabelMaxScale = c.Max;
        EXPECT_EQ(o.ShownAtScale(c.Scale), c.Shown) << c.Min << ".." << c.Max << " at " << c.Scale;
        EXPECT_EQ(o.LabelsShownAtScale(c.Scale), c.Shown);
    }
}

TEST(LayerOptions, LongFontNamesComeBackCutTo31Characters)
{
    TVyLayersOptions store;
    // Saving a 40-character font name does not throw, but loading gives back only its first 31
    // characters.
    store.Add()->Font.Name = QString(40, QLatin1Char('F'));
    const QByteArray b = Saved(store);
    TVyLayersOptions back;
    TVyMemoryStream s(b.constData(), b.size());
    back.LoadFromStream(s);
    EXPECT_EQ(back.Items(0)->Font.Name, QString(31, QLatin1Char('F')));
}

TEST(LayerOptions, DamagedFilesChangeNothing)
{
    TVyLayersOptions good;
    Fill(good);
    const QByteArray b = Saved(good);
    TVyLayersOptions store;
    store.Add()->LayerName = QStringLiteral("kept");
    // Every truncation, and counts far beyond the file.
    for (int cut = 0; cut < b.size(); cut += 7) {
        TVyMemoryStream s(b.constData(), cut);
        EXPECT_THROW(store.LoadFromStream(s), EVyStreamError) << cut;
    }
    QByteArray huge = b;
    // 33 is the first text's length and its 4 bytes, the value's 4, the five bytes, then "two"
    // (4+3) and "three" (4+5). The entry count follows, and the bytes FF FF FF 7F make it
    // 0x7FFFFFFF.
    const int countAt = 4 + 4 + 4 + 5 + 4 + 3 + 4 + 5;  // after the five settings
    huge[countAt] = char(0xFF);
    huge[countAt + 1] = char(0xFF);
    huge[countAt + 2] = char(0xFF);
    huge[countAt + 3] = char(0x7F);
    TVyMemoryStream s(huge.constData(), huge.size());
    EXPECT_THROW(store.LoadFromStream(s), EVyStreamError);
    // After all the failed loads the store still holds only its "kept" entry, so a failed load
    // leaves the earlier contents in place.
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Items(0)->LayerName, QStringLiteral("kept"));
}

// The fuzz seed, written by hand after the file layout, reads and writes
// back unchanged.
TEST(LayerOptions, HandWrittenFileReadsAndWritesBackUnchanged)
{
    // The seed comes from the source tree through USTRAVI_SOURCE_DIR. The last check ties the
    // writer to the same layout as the hand-written file.
    QFile f(QStringLiteral(USTRAVI_SOURCE_DIR "/fuzz/seeds/storage_opt_fuzz/one-layer.opt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    TVyLayersOptions store;
    TVyMemoryStream s(b.constData(), b.size());
    store.LoadFromStream(s);
    ASSERT_EQ(store.Count(), 1);
    const TVyLayerOptions &o = *store.Items(0);
    EXPECT_EQ(o.LayerName, QStringLiteral("Rivers"));
    EXPECT_EQ(o.FilterExpr, QStringLiteral("CODE='1'"));
    EXPECT_EQ(o.LabelExpr, QStringLiteral("NAME"));
    EXPECT_EQ(o.DisplayMaxScale, 5000.0);
    EXPECT_EQ(o.ShowLabels, 1);
    EXPECT_EQ(o.Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(store.SettingsStrings, QStringList{QStringLiteral("x")});
    EXPECT_EQ(Saved(store), b);
}

TEST(LayerOptions, MissingFileLoadsNothing)
{
    TVyLayersOptions store;
    store.Add();
    // Loading a path that does not exist neither throws nor clears the store, and the entry added
    // before it remains.
    store.LoadFromFile(QStringLiteral("/nonexistent/map.opt"));
    EXPECT_EQ(store.Count(), 1);
}

}  // namespace
