/*
 * Builds the painter's per-layer switches from one of two sources: the raw header bytes of a
 * native TVyLayer, or the getters of the settings object for every other layer kind. A layer that
 * is neither native nor has a settings object keeps the struct's defaults, which are visible with
 * every other switch off.
 */
#include "framework/view/painting/VyLayerDrawSwitches.h"

#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/storage/layers/VyLayer.h"

TVyLayerDrawSwitches ReadLayerDrawSwitches(TVyBaseLayer &layer)
{
    TVyLayerDrawSwitches s;
    // The cast selects the native path. Any other layer kind falls through to the settings object.
    if (auto *native = dynamic_cast<TVyLayer *>(&layer)) {
        const TVyLayerHeader &h = native->Header();
        s.Visible = h.Byte(TVyLayerHeader::oVisible) != 0;
        s.DirectPaint = h.Byte(TVyLayerHeader::oDirectPaint) != 0;
        s.InMemory = h.Byte(TVyLayerHeader::oInMemory) != 0;
        s.OverrideSymbol = h.Byte(TVyLayerHeader::oOverrideSymbol) != 0;
        // The pen, brush and font override bytes sit at the three offsets right after the symbol
        // override byte.
        s.OverridePen = h.Byte(TVyLayerHeader::oOverrideSymbol + 1) != 0;
        s.OverrideBrush = h.Byte(TVyLayerHeader::oOverrideSymbol + 2) != 0;
        s.OverrideFont = h.Byte(TVyLayerHeader::oOverrideSymbol + 3) != 0;
        // AnyOverride scans every byte from the symbol override through oLayerFlag216. A set byte
        // without a named switch therefore still counts as an override.
        for (int off = TVyLayerHeader::oOverrideSymbol; off <= TVyLayerHeader::oLayerFlag216; ++off)
            s.AnyOverride = s.AnyOverride || h.Byte(off) != 0;
        s.TextShadow = h.Byte(TVyLayerHeader::oTextShadow) != 0;
        // The raw byte is kept as it is. The painter treats any value above zero as a fixed text
        // size and zero as off.
        s.TextScreenSize = h.Byte(TVyLayerHeader::oTextScreenSize);
        return s;
    }
    // Other kinds (shapefiles, drawings, memory and user layers) answer
    // through their settings object: the direct-paint flag, the in-memory
    // flag and the header bytes 212..216 (the four overrides and the flag
    // after them).
    if (TVyBaseLayerInfo *info = layer.LayerInfo()) {
        s.Visible = info->GetVisible();
        s.DirectPaint = info->GetIsVariant();
        s.InMemory = info->GetIsMemory();
        s.OverrideSymbol = info->GetDisplayOption2() != 0;
        s.OverridePen = info->GetDisplayOption3() != 0;
        s.OverrideBrush = info->GetDisplayOption4() != 0;
        s.OverrideFont = info->GetDisplayOption5() != 0;
        // Display options 2 to 5 feed the four named overrides. Option 6 feeds only AnyOverride.
        s.AnyOverride = s.OverrideSymbol || s.OverridePen || s.OverrideBrush || s.OverrideFont ||
                        info->GetDisplayOption6() != 0;
        s.TextShadow = info->GetTextShadow();
        s.TextScreenSize = info->GetTextFixedSize();
    }
    return s;
}
