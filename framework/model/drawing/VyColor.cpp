#include "framework/model/drawing/VyColor.h"

#include <array>
#include <cstdint>

namespace {

// The standard Windows values of the 25 system colours, as 0x00BBGGRR.
constexpr std::array<std::uint32_t, SystemColorCount> kSystemRGB = {
    0xC8C8C8,  // scroll bar
    0x000000,  // background (desktop)
    0xD1B499,  // active caption
    0xDBCDBF,  // inactive caption
    0xF0F0F0,  // menu
    0xFFFFFF,  // window
    0x646464,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0x000000,  // caption text
    0xB4B4B4,  // active border
    0xFCF7F4,  // inactive border
    0xABABAB,  // application workspace
    0xFF9933,  // highlight
    0xFFFFFF,  // highlight text
    0xF0F0F0,  // button face
    0xA0A0A0,  // button shadow
    0x6D6D6D,  // gray text
    0x000000,  // button text
    0x544E43,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x696969,  // 3D dark shadow
    0xE3E3E3,  // 3D light
    0x000000,  // info text
    0xE1FFFF,  // info background
};

int SystemIndex(TColor c)
{
    return static_cast<int>(static_cast<std::uint32_t>(c) & 0xFFu);
}

}  // namespace

bool IsSystemColor(TColor c)
{
    const auto u = static_cast<std::uint32_t>(c);
    return (u & 0xFFFFFF00u) == 0xFF000000u && (u & 0xFFu) < SystemColorCount;
}

TColor ColorToRGB(TColor c)
{
    if (IsSystemColor(c)) return static_cast<TColor>(kSystemRGB[SystemIndex(c)]);
    return static_cast<TColor>(static_cast<std::uint32_t>(c) & 0x00FFFFFFu);
}

std::optional<TVyPaletteRole> SystemColorRole(TColor c)
{
    if (!IsSystemColor(c)) return std::nullopt;
    using P = QPalette;
    switch (SystemIndex(c)) {
    case 4: return TVyPaletteRole{P::Active, P::Window};      // menu
    case 5: return TVyPaletteRole{P::Active, P::Base};        // window
    case 7: return TVyPaletteRole{P::Active, P::WindowText};  // menu text
    case 8: return TVyPaletteRole{P::Active, P::Text};        // window text
    case 13: return TVyPaletteRole{P::Active, P::Highlight};
    case 14: return TVyPaletteRole{P::Active, P::HighlightedText};
    case 15: return TVyPaletteRole{P::Active, P::Button};  // button face
    case 16: return TVyPaletteRole{P::Active, P::Dark};    // button shadow
    case 17: return TVyPaletteRole{P::Disabled, P::Text};  // gray text
    case 18: return TVyPaletteRole{P::Active, P::ButtonText};
    case 20: return TVyPaletteRole{P::Active, P::Light};        // button highlight
    case 21: return TVyPaletteRole{P::Active, P::Shadow};       // 3D dark shadow
    case 22: return TVyPaletteRole{P::Active, P::Midlight};     // 3D light
    case 23: return TVyPaletteRole{P::Active, P::ToolTipText};  // info text
    case 24: return TVyPaletteRole{P::Active, P::ToolTipBase};  // info background
    default: return std::nullopt;
    }
}

QColor VyToQColor(TColor c, const QPalette *palette)
{
    if (c == clNone) return QColor(Qt::transparent);
    if (palette) {
        if (auto r = SystemColorRole(c)) return palette->color(r->group, r->role);
    }
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(c));
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

TColor VyFromQColor(const QColor &color)
{
    const QRgb v = color.rgb();
    return static_cast<TColor>(std::uint32_t(qRed(v)) | (std::uint32_t(qGreen(v)) << 8) |
                               (std::uint32_t(qBlue(v)) << 16));
}

void ApplyWindowsSystemColors(QPalette &palette)
{
    for (int i = 0; i < SystemColorCount; ++i) {
        const TColor c = SystemColorBase | i;
        if (auto r = SystemColorRole(c)) {
            const QColor q = VyToQColor(c);
            if (r->group == QPalette::Disabled) {
                palette.setColor(QPalette::Disabled, r->role, q);
            } else {
                palette.setColor(QPalette::Active, r->role, q);
                palette.setColor(QPalette::Inactive, r->role, q);
            }
        }
    }
}
