/*
 * Writes a new layer's default header bytes and reads or writes the extent as four doubles (X1,
 * Y1, X2, Y2) at 8-byte steps from oExtension.
 */
#include "framework/storage/layers/VyLayerHeader.h"

#include <bit>

// Get and Put copy raw bytes, so a big-endian host would misread every field.
static_assert(std::endian::native == std::endian::little,
              "the layer header is accessed in place as little-endian fields");

TVyLayerHeader::TVyLayerHeader()
{
    Put(oFileID, LayerFileID);
    Put(oVersion, LayerVersion);
    SetExtension(EmptyRect);
    SetByte(oVisible, 1);
    SetByte(oSelectable, 1);
    // Brush record: fill direction at +11, fill factor (float32) at +12.
    SetByte(oBrush + 11, 1);
    Put(oBrush + 12, 1.0f);
}

TVyRect TVyLayerHeader::Extension() const
{
    return {Get<double>(oExtension), Get<double>(oExtension + 8), Get<double>(oExtension + 16),
            Get<double>(oExtension + 24)};
}

void TVyLayerHeader::SetExtension(const TVyRect &r)
{
    Put(oExtension, r.X1);
    Put(oExtension + 8, r.Y1);
    Put(oExtension + 16, r.X2);
    Put(oExtension + 24, r.Y2);
}
