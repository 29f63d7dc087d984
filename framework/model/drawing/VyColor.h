// Windows colour values and their conversion to Qt. Colours are stored as
// Windows RGB values: 0x00BBGGRR, clNone (0x1FFFFFFF, transparent) and the
// system colours 0xFF000000 | index (index 0..24 in the Windows order,
// COLOR_SCROLLBAR .. COLOR_INFOBK). This is the one place that turns them
// into QColor values and QPalette roles.
#pragma once

#include <QColor>
#include <QPalette>

#include <optional>

#include "framework/model/core/VyTypes.h"

inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clSilver = 0xC0C0C0;

// System colours: 0xFF000000 | index.
inline constexpr TColor SystemColorBase = static_cast<TColor>(0xFF000000u);
inline constexpr int SystemColorCount = 25;
inline constexpr TColor clScrollBar = SystemColorBase | 0;
inline constexpr TColor clBackground = SystemColorBase | 1;
inline constexpr TColor clActiveCaption = SystemColorBase | 2;
inline constexpr TColor clInactiveCaption = SystemColorBase | 3;
inline constexpr TColor clMenu = SystemColorBase | 4;
inline constexpr TColor clWindow = SystemColorBase | 5;
inline constexpr TColor clWindowFrame = SystemColorBase | 6;
inline constexpr TColor clMenuText = SystemColorBase | 7;
inline constexpr TColor clWindowText = SystemColorBase | 8;
inline constexpr TColor clCaptionText = SystemColorBase | 9;
inline constexpr TColor clActiveBorder = SystemColorBase | 10;
inline constexpr TColor clInactiveBorder = SystemColorBase | 11;
inline constexpr TColor clAppWorkSpace = SystemColorBase | 12;
inline constexpr TColor clHighlight = SystemColorBase | 13;
inline constexpr TColor clHighlightText = SystemColorBase | 14;
inline constexpr TColor clBtnFace = SystemColorBase | 15;
inline constexpr TColor clBtnShadow = SystemColorBase | 16;
inline constexpr TColor clGrayText = SystemColorBase | 17;
inline constexpr TColor clBtnText = SystemColorBase | 18;
inline constexpr TColor clInactiveCaptionText = SystemColorBase | 19;
inline constexpr TColor clBtnHighlight = SystemColorBase | 20;
inline constexpr TColor cl3DDkShadow = SystemColorBase | 21;
inline constexpr TColor cl3DLight = SystemColorBase | 22;
inline constexpr TColor clInfoText = SystemColorBase | 23;
inline constexpr TColor clInfoBk = SystemColorBase | 24;

// True for 0xFF000000 .. 0xFF000018.
bool IsSystemColor(TColor c);

// The RGB value (0x00BBGGRR) of a colour: system colours resolve to the
// standard Windows values, an RGB value keeps its low 24 bits. clNone and
// other values outside both ranges give their low 24 bits too; callers
// test for clNone first where transparency matters.
TColor ColorToRGB(TColor c);

// Where a system colour lives in a QPalette (Button face -> Button, Window
// -> Base, Info background -> ToolTipBase, ...); none for the few that
// have no role (scroll bar, caption and border colours).
struct TVyPaletteRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
std::optional<TVyPaletteRole> SystemColorRole(TColor c);

// The QColor of a Windows colour. clNone is Qt::transparent. A system
// colour takes its palette role from Palette when one is given and the
// colour has a role, else the standard Windows value.
QColor VyToQColor(TColor c, const QPalette *palette = nullptr);

// The Windows RGB value of an opaque QColor (alpha is dropped).
TColor VyFromQColor(const QColor &color);

// Sets the palette roles that system colours map to from the standard
// Windows values, so widgets look like the program's own colour table.
void ApplyWindowsSystemColors(QPalette &palette);
