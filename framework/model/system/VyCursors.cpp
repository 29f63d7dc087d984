/*
 * Turns the compiled-in XBM cursor bitmaps into Qt cursors held in process-wide slots 1 to 8, and
 * maps negative stock numbers to Qt's standard shapes. LoadGISCursors must run before GISCursor
 * can answer a slot's own cursor; FreeGISCursors empties the slots again.
 */
#include "framework/model/system/VyCursors.h"

#include <QBitmap>
#include <QCursor>
#include <QImage>

#include <array>
#include <optional>

namespace cursors {
#include "resources/cursors/cr_hidden.xbm"
#include "resources/cursors/cr_hidden_mask.xbm"
#include "resources/cursors/draw_cross.xbm"
#include "resources/cursors/draw_cross_mask.xbm"
#include "resources/cursors/realtimez.xbm"
#include "resources/cursors/realtimez_mask.xbm"
#include "resources/cursors/rotate.xbm"
#include "resources/cursors/rotate_mask.xbm"
#include "resources/cursors/scrolling_dn.xbm"
#include "resources/cursors/scrolling_dn_mask.xbm"
#include "resources/cursors/scrolling_up.xbm"
#include "resources/cursors/scrolling_up_mask.xbm"
#include "resources/cursors/zoomin.xbm"
#include "resources/cursors/zoomin_mask.xbm"
#include "resources/cursors/zoomout.xbm"
#include "resources/cursors/zoomout_mask.xbm"
}  // namespace cursors

namespace {

struct CursorResource {
    const char *name;
    const unsigned char *bits;
    const unsigned char *mask;
    int hotX, hotY;
};

// The bit and mask arrays live in the cursors namespace, while the hot-spot values are the XBM
// files' preprocessor macros, which no namespace scopes, so only the arrays are qualified.
#define VY_CURSOR(NAME, id)                                                                        \
    {                                                                                              \
        NAME, cursors::id##_bits, cursors::id##_mask_bits, id##_x_hot, id##_y_hot                  \
    }

// Entry n-1 serves slot n, so this order must follow TVyCursorSlot.
const CursorResource kResources[8] = {
    VY_CURSOR("ZOOMIN", zoomin),
    VY_CURSOR("ZOOMOUT", zoomout),
    VY_CURSOR("SCROLLING_UP", scrolling_up),
    VY_CURSOR("SCROLLING_DN", scrolling_dn),
    VY_CURSOR("REALTIMEZ", realtimez),
    VY_CURSOR("CR_HIDDEN", cr_hidden),
    VY_CURSOR("DRAW_CROSS", draw_cross),
    VY_CURSOR("ROTATE", rotate),
};
#undef VY_CURSOR

// Every included bitmap is read as 32 by 32 pixels; this must agree with the size each XBM file
// declares.
constexpr int kSize = 32;

// Nine entries so that slot numbers index directly; entry 0 stays empty.
std::array<std::optional<QCursor>, 9> &Slots()
{
    static std::array<std::optional<QCursor>, 9> loaded;
    return loaded;
}

}  // namespace

const char *GISCursorResourceName(int Slot)
{
    return Slot >= 1 && Slot <= 8 ? kResources[Slot - 1].name : "";
}

void LoadGISCursors()
{
    for (int slot = 1; slot <= 8; ++slot) {
        const CursorResource &r = kResources[slot - 1];
        // XBM data keeps the leftmost pixel in the lowest bit, hence MonoLSB.
        const QBitmap bits = QBitmap::fromData(QSize(kSize, kSize), r.bits, QImage::Format_MonoLSB);
        const QBitmap mask = QBitmap::fromData(QSize(kSize, kSize), r.mask, QImage::Format_MonoLSB);
        Slots()[size_t(slot)] = QCursor(bits, mask, r.hotX, r.hotY);
    }
}

void FreeGISCursors()
{
    for (auto &s : Slots()) s.reset();
}

bool GISCursorsLoaded()
{
    // Slot 1 stands for all eight, since LoadGISCursors fills them together.
    return Slots()[1].has_value();
}

QCursor GISCursor(int Slot)
{
    if (Slot >= 1 && Slot <= 8 && Slots()[size_t(Slot)]) return *Slots()[size_t(Slot)];
    // The system's stock cursors by their usual negative numbers.
    switch (Slot) {
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass: return QCursor(Qt::WaitCursor);
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    default: break;
    }
    // An unloaded slot or any unlisted number, crArrow included, ends here.
    return QCursor(Qt::ArrowCursor);
}
