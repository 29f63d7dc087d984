/*
 * Checks conversion between TColor values and QColor, and the mapping of face names to installed
 * font families. A TColor stores red in its low byte, uses a reserved value for "none" that
 * converts to full transparency, and marks system colours that resolve to fixed values or to the
 * roles of a given palette. The font tests need the GUI app, so that QFontInfo can report which
 * families are really installed.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyFontFaces.h"
#include "support/VyGuiTestApp.h"

TEST(VyColor, RgbValuesAreBgrOrdered)
{
    // For 0x00336699 the low byte 0x99 is red, 0x66 green and 0x33 blue, and the value converts
    // back unchanged.
    const QColor c = VyToQColor(0x00336699);  // BB=33 GG=66 RR=99
    EXPECT_EQ(c.red(), 0x99);
    EXPECT_EQ(c.green(), 0x66);
    EXPECT_EQ(c.blue(), 0x33);
    EXPECT_EQ(c.alpha(), 255);
    EXPECT_EQ(VyFromQColor(c), 0x00336699);
}

TEST(VyColor, NoneIsTransparent)
{
    EXPECT_EQ(clNone, 0x1FFFFFFF);
    EXPECT_EQ(VyToQColor(clNone).alpha(), 0);
    EXPECT_FALSE(IsSystemColor(clNone));
}

TEST(VyColor, SystemColoursResolveToWindowsValues)
{
    struct Case {
        TColor color;
        TColor rgb;
    };
    const Case cases[] = {
        {clInfoBk, 0xE1FFFF},     {clBtnFace, 0xF0F0F0},   {clWindow, 0xFFFFFF},
        {clWindowText, 0x000000}, {clBtnShadow, 0xA0A0A0}, {clHighlight, 0xFF9933},
    };
    // Each system colour resolves to the listed RGB, both directly and through a QColor round
    // trip.
    for (const Case &c : cases) {
        EXPECT_TRUE(IsSystemColor(c.color));
        EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
        EXPECT_EQ(VyFromQColor(VyToQColor(c.color)), c.rgb);
    }
    // Pins the encoding of clInfoBk and shows that the code just past it is not a system colour.
    EXPECT_EQ(static_cast<uint32_t>(clInfoBk), 0xFF000018u);
    EXPECT_FALSE(IsSystemColor(static_cast<TColor>(0xFF000019u)));
    // A plain RGB colour passes through ColorToRGB unchanged.
    EXPECT_EQ(ColorToRGB(clSilver), clSilver);
}

TEST(VyColor, PaletteRolesServeSystemColours)
{
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    // clBtnFace takes the palette's Button colour rather than its fixed value.
    EXPECT_EQ(VyToQColor(clBtnFace, &palette), QColor(1, 2, 3));
    // A colour without a role keeps the Windows value.
    EXPECT_EQ(VyFromQColor(VyToQColor(clScrollBar, &palette)), 0xC8C8C8);
    // RGB values ignore the palette.
    EXPECT_EQ(VyFromQColor(VyToQColor(clRed, &palette)), clRed);

    QPalette windows;
    // ApplyWindowsSystemColors fills palette roles with the fixed values, for example ToolTipBase
    // with clInfoBk's 0xE1FFFF.
    ApplyWindowsSystemColors(windows);
    EXPECT_EQ(VyFromQColor(windows.color(QPalette::Active, QPalette::ToolTipBase)), 0xE1FFFF);
}

TEST(VyFontFaces, WindowsFacesMapToInstalledFamilies)
{
    EnsureGuiTestApp();
    struct Case {
        const char *face;
        const char *family;
    };
    const Case cases[] = {
        {"굴림", "NanumGothic"},
        {"돋움", "NanumGothic"},
        {"굴림체", "NanumGothicCoding"},
        {"바탕", "NanumMyeongjo"},
        {"궁서", "NanumMyeongjo"},
        {"gulim", "NanumGothic"},
        {" Arial ", "DejaVu Sans"},
        {"Times New Roman", "DejaVu Serif"},
        {"Courier New", "DejaVu Sans Mono"},
        {"No Such Face", "NanumGothic"},
        {"", "NanumGothic"},
    };
    // Matching ignores case and surrounding spaces, and unknown or empty names fall back to the
    // default family; QFontInfo reports the requested family only if that font is installed.
    for (const Case &c : cases) {
        const QString family = VyFontFamily(QString::fromUtf8(c.face));
        EXPECT_EQ(family, QString::fromUtf8(c.family)) << c.face;
        // Every target family is really installed.
        QFont font(family);
        EXPECT_EQ(QFontInfo(font).family(), family) << c.face;
    }
}

TEST(VyFontFaces, MakeFontAppliesStyleBits)
{
    EnsureGuiTestApp();
    // Style bits 1 and 4 give bold and underline, and the size argument 0 yields pixel size 1.
    const QFont f = VyMakeFont(QStringLiteral("굴림"), 1 | 4, 0);
    EXPECT_TRUE(f.bold());
    EXPECT_FALSE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_FALSE(f.strikeOut());
    EXPECT_EQ(f.pixelSize(), 1);
}
