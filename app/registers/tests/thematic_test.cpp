// The thematic map on a fresh copy of the sample map through its menu
// entry: the zone theme copies the river's zones in their kinds' colours
// into "TempTheme"; the land-category theme colours every parcel by its
// category's colour from the settings file; the ranges' expressions hold
// the river and the code as literals of the query language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <map>

#include "app/registers/analyses/FrmAL8.h"
#include "app/registers/analyses/StructureTally.h"
#include "app/shell/database/DM.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/settings/ShellSettings.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/thematic/VyThematicBuilder.h"

namespace {

// Registers the shared shell test environment under this test's name; holding the result in a
// namespace constant makes the registration run at static initialisation, before any test.
const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_thematic_test"));

// Converts to std::string so gtest can print the text in its failure messages.
std::string S(const QString &t)
{
    return t.toStdString();
}

// Helpers that open the window, pick the river, press its build button and switch its pages the
// way a user would.
class Thematic : public TWorkWindowFixture {
protected:
    // Null when the map has no layer of that name; the zone test skips such a layer.
    TVyBaseLayer *Layer(const QString &name)
    {
        return WorkContext().Map->Layers()->LayerByName(name);
    }
    TfrmAL8 *Open()
    {
        // Any window that is not a TfrmAL8 gives null with a non-fatal failure, so callers ASSERT
        // on the result.
        auto *w = dynamic_cast<TfrmAL8 *>(OpenRegistered(QStringLiteral("frmAL8")));
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    // Chooses the river that has zones and parcels; its code.
    QString ChooseMainRiver(TfrmAL8 *w)
    {
        QStringList codes, names;
        Data->LoadRiverLists(codes, names);
        // The code and name lists are parallel, so the name's index picks its code; when the name
        // is missing, at is -1 and codes.value returns an empty string after the failure is
        // recorded.
        const int at = int(names.indexOf(QStringLiteral("금강")));
        EXPECT_GE(at, 0);
        auto *combo = w->findChild<QComboBox *>(QStringLiteral("cmbRiverName"));
        combo->setCurrentIndex(combo->findText(QStringLiteral("금강")));
        return codes.value(at);
    }
    static void Run(TfrmAL8 *w)
    {
        // Clicks the build button; the land test shows page 1 before it, while the zone test
        // leaves the first page shown.
        QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("SpeedButton1")),
                          Qt::LeftButton);
    }
    static void ShowPage(TfrmAL8 *w, int page)
    {
        QTabBar *bar = w->findChild<QTabWidget *>(QStringLiteral("PageCtrl"))->tabBar();
        // Clicks the centre of the tab's rectangle, so the page changes through the tab bar as a
        // user's click would.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    }
};

TEST_F(Thematic, FirstRunWritesBlackForEveryKey)
{
    TfrmAL8 *w = Open();
    ASSERT_NE(w, nullptr);
    for (const char *key : {"하천", "예정지", "폐천", "고수"})
        EXPECT_EQ(S(IniReadString(QStringLiteral("하천자원"), QString::fromUtf8(key),
                                  QStringLiteral("?"))),
                  "0");
    // The land-category keys, one per letter plus one more, are checked only after page 1 has been
    // shown.
    ShowPage(w, 1);
    for (const QString &letter : LandCategoryLetters())
        EXPECT_EQ(S(IniReadString(QStringLiteral("지목"), letter, QStringLiteral("?"))), "0")
            << S(letter);
    EXPECT_EQ(S(IniReadString(QStringLiteral("지목"), QStringLiteral("기타"), QStringLiteral("?"))),
              "0");
}

TEST_F(Thematic, ZoneThemeCopiesTheRiversZonesInTheirColours)
{
    // Each zone layer maps to its settings key and the colour stored there; the values are written
    // before Open so the window reads them.
    const std::map<QString, std::pair<QString, int>> kinds = {
        {QStringLiteral("STV017"), {QStringLiteral("하천"), 0x0000FF}},
        {QStringLiteral("STV018"), {QStringLiteral("예정지"), 0x00FF00}},
        {QStringLiteral("STV019"), {QStringLiteral("폐천"), 0xFF0000}},
        {QStringLiteral("STV020"), {QStringLiteral("고수"), 0x808000}}};
    for (const auto &[layer, kv] : kinds)
        IniWriteInteger(QStringLiteral("하천자원"), kv.first, kv.second);
    TfrmAL8 *w = Open();
    ASSERT_NE(w, nullptr);
    const QString firstRiver = ChooseMainRiver(w);
    // Building twice checks that a second run replaces the theme: both the colour counts and the
    // single layer of that name must hold after each build.
    for (int build = 0; build < 2; ++build) {
        Run(w);
        TVyBaseLayer *theme = Layer(QString::fromLatin1(STempTheme));
        ASSERT_NE(theme, nullptr);
        // Expected: per colour, the zones of the first river in the source layers.
        std::map<int, int> want, got;
        // want counts, per colour, the records whose entity loads and whose trimmed R_STREAM
        // equals the chosen river's code; a layer missing from the map adds nothing.
        for (const auto &[layer, kv] : kinds) {
            TVyBaseLayer *source = Layer(layer);
            if (!source) continue;
            for (int32_t n = 1; n <= source->GetRecordCount(); ++n)
                if (source->LoadEntityWithRecno(n) &&
                    LayerText(*source, n, QStringLiteral("R_STREAM")).trimmed() == firstRiver)
                    ++want[kv.second];
        }
        // Every theme entity must be solid-filled (pattern 1) with its outline in the fill colour;
        // got tallies the entities by that colour.
        for (int32_t n = 1; n <= theme->GetRecordCount(); ++n) {
            auto e = theme->LoadEntityWithRecno(n);
            ASSERT_NE(e, nullptr);
            ASSERT_NE(e->BrushTool(), nullptr);
            EXPECT_EQ(e->BrushTool()->Pattern, 1);
            EXPECT_EQ(int(e->PenTool()->Color), int(e->BrushTool()->ForeColor));
            ++got[int(e->BrushTool()->ForeColor)];
        }
        EXPECT_EQ(got, want) << "build " << build;
        EXPECT_FALSE(want.empty());
        // One layer of that name, drawn last.
        int named = 0;
        for (int i = 0; i < WorkContext().Map->Layers()->Count(); ++i)
            if (WorkContext().Map->Layers()->Items(i)->Name().compare(
                    QString::fromLatin1(STempTheme), Qt::CaseInsensitive) == 0)
                ++named;
        EXPECT_EQ(named, 1);
        EXPECT_TRUE(w->findChild<QRadioButton *>(QStringLiteral("RdbtnShowTrueHa"))->isChecked());
    }
    SaveScreenshot(*w,
                   QStringLiteral("analysis-frmAL8-") + QGuiApplication::platformName() + ".png");
    SaveScreenshot(*Main, QStringLiteral("analysis-frmAL8-map-") + QGuiApplication::platformName() +
                              ".png");
}

TEST_F(Thematic, LandCategoryColoursPerParcel)
{
    // A colour per letter; the letters the code table names get a range
    // that matches.
    std::map<QString, int> colourOfCode;
    // k rises per letter, giving 0x010203, 0x020406, 0x030609 and so on, all distinct; only
    // letters that GetCodeByName resolves under "01" get an expected colour, keyed by their code.
    int k = 0;
    for (const QString &letter : LandCategoryLetters()) {
        const int colour = 0x010203 * (++k);
        IniWriteInteger(QStringLiteral("지목"), letter, colour);
        const QString code = GetCodeByName(QStringLiteral("01"), letter);
        if (!code.isEmpty()) colourOfCode[code] = colour;
    }
    ASSERT_FALSE(colourOfCode.empty());
    TfrmAL8 *w = Open();
    ASSERT_NE(w, nullptr);
    const QString firstRiver = ChooseMainRiver(w);
    ShowPage(w, 1);
    Run(w);
    EXPECT_TRUE(w->findChild<QRadioButton *>(QStringLiteral("RdbtnShowTrueJi"))->isChecked());
    TVyThematicBuilder &b = ThematicBuilder();
    ASSERT_EQ(b.ThematicRanges().Count(), 24);
    ASSERT_TRUE(b.Prepared());
    TVyBaseLayer *parcels = Layer(QStringLiteral("STV023"));
    int coloured = 0;
    for (int32_t n = 1; n <= parcels->GetRecordCount(); ++n) {
        auto e = parcels->LoadEntityWithRecno(n);
        ASSERT_NE(e, nullptr);
        const QString river = LayerText(*parcels, n, QStringLiteral("R_STREAM"));
        const QString code = LayerText(*parcels, n, QStringLiteral("CLASS_CODE"));
        // StyleEntity reports whether a range matched and, when it did, sets the entity's brush
        // and pen; a match is expected only for the chosen river's parcels whose code has a
        // colour.
        const bool matched = b.StyleEntity(*parcels, n, *e);
        const bool expected = river == firstRiver && colourOfCode.count(code);
        EXPECT_EQ(matched, expected) << n << " " << S(code);
        if (expected) {
            EXPECT_EQ(int(e->BrushTool()->ForeColor), colourOfCode[code]) << n;
            EXPECT_EQ(int(e->PenTool()->Color), colourOfCode[code]) << n;
            ++coloured;
        }
    }
    EXPECT_GT(coloured, 0);
    SaveScreenshot(*Main, QStringLiteral("analysis-frmAL8-parcels-") +
                              QGuiApplication::platformName() + ".png");

    // 끄기 empties the ranges: nothing is coloured any more.
    w->findChild<QRadioButton *>(QStringLiteral("RdbtnShowFalseJi"))->click();
    // Once the off button is clicked, the range list is empty and record 1 no longer matches.
    EXPECT_EQ(b.ThematicRanges().Count(), 0);
    auto e = parcels->LoadEntityWithRecno(1);
    EXPECT_FALSE(b.StyleEntity(*parcels, 1, *e));
}

TEST(ThematicExpression, ValuesAreLiterals)
{
    // Both values are quoted, with any quote inside doubled, so "10'01" becomes '10''01' and the
    // OR text stays inside the literal.
    EXPECT_EQ(S(LandCategoryExpression(QStringLiteral("1001"), QStringLiteral("08"))),
              "STV023.R_STREAM = '1001' AND STV023.CLASS_CODE = '08'");
    EXPECT_EQ(S(LandCategoryExpression(QStringLiteral("10'01"), QStringLiteral("0' OR 'a'='a"))),
              "STV023.R_STREAM = '10''01' AND STV023.CLASS_CODE = '0'' OR ''a''=''a'");
    // Stored colours keep red in the low byte: stored 0x0000FF reads as red, and QColor(0x12,
    // 0x34, 0x56) stores as 0x563412.
    EXPECT_EQ(S(ColorOfStored(0x0000FF).name()), "#ff0000");
    EXPECT_EQ(StoredOfColor(QColor(0, 255, 0)), 0x00FF00);
    EXPECT_EQ(StoredOfColor(QColor(0x12, 0x34, 0x56)), 0x563412);
}

}  // namespace
