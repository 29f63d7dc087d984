/*
 * Keeps a layer header in memory and stores it in the layer's .VD2 file. The constructor fills it
 * from the global preferences' default styles. DoOpen reads it from the file, keeping the
 * in-memory Visible byte, or writes it when the file is missing. CreateFiles writes the header
 * whole, and WriteHeaderRange writes a slice only where the file differs.
 */
#include "framework/storage/layers/VyHeaderLayer.h"

#include <QFile>
#include <QSaveFile>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/system/VySaveFile.h"
#include "framework/storage/layers/VyHeaderStyleTools.h"
#include "framework/storage/layers/VyLayerError.h"
#include "framework/storage/layers/VyProjectionFile.h"

using H = TVyLayerHeader;

namespace {

void PutSymbol(H &h, const TVySymbolTool &t)
{
    // The offsets match the header symbol tool's record: index at 0, rotation at +2 and height at
    // +6.
    h.Put<int16_t>(H::oSymbol, t.Index);
    h.Put(H::oSymbol + 2, t.Rotangle);
    h.Put(H::oSymbol + 6, t.Height);
}

void PutPen(H &h, const TVyPenTool &t)
{
    // Pen record: style byte, colour at +1, width at +5 and flow byte at +13, as the header pen
    // tool reads them.
    h.SetByte(H::oPen, uint8_t(t.Style));
    h.Put<int32_t>(H::oPen + 1, t.Color);
    h.Put(H::oPen + 5, t.Width);
    h.SetByte(H::oPen + 13, t.Flow);
}

void PutBrush(H &h, const TVyBrushTool &t)
{
    h.SetByte(H::oBrush, uint8_t(t.Pattern));
    h.Put<int32_t>(H::oBrush + 1, t.ForeColor);
    h.Put<int32_t>(H::oBrush + 5, t.BackColor);
    h.SetByte(H::oBrush + 9, t.GradientFill);
    h.SetByte(H::oBrush + 10, t.GradientDirection);
    h.SetByte(H::oBrush + 11, t.FillDirection);
    h.Put(H::oBrush + 12, t.FillFactor);
}

void PutFont(H &h, int offset, const TVyFontTool &t)
{
    VyHeaderTools::WriteFontName(h, offset, t.Name);
    h.SetByte(offset + 32, t.CharSet);
    h.SetByte(offset + 33, t.Style);
    h.Put<int32_t>(offset + 34, t.Color);
    h.Put(offset + 38, t.Angle);
    h.Put(offset + 42, t.Height);
}

}  // namespace

namespace VyHeaderTools {

QString ReadFontName(const TVyLayerHeader &h, int offset)
{
    // Capping the length byte at 31 keeps a damaged byte from reading beyond the 32-byte name
    // field.
    const int n = std::min<int>(h.Byte(offset), 31);
    return Cp949ToString(
        QByteArray(reinterpret_cast<const char *>(h.Bytes.data() + offset + 1), n));
}

void WriteFontName(TVyLayerHeader &h, int offset, const QString &name)
{
    const QByteArray bytes = StringToCp949(name);
    int n = 0;
    while (n < bytes.size()) {
        // A lead byte takes its trail byte along unless it is the last byte. For example, 30
        // single bytes followed by a two-byte character stop at n = 30, since 32 would pass 31, so
        // no character is split.
        const int step = IsCp949LeadByte(uint8_t(bytes[n])) && n + 1 < bytes.size() ? 2 : 1;
        if (n + step > 31) break;
        n += step;
    }
    // The whole field is zeroed first, so a shorter name leaves no bytes of the previous one
    // behind.
    std::memset(h.Bytes.data() + offset, 0, 32);
    h.SetByte(offset, uint8_t(n));
    std::memcpy(h.Bytes.data() + offset + 1, bytes.constData(), size_t(n));
}

}  // namespace VyHeaderTools

TVyHeaderLayer::TVyHeaderLayer(TVyBaseLayers *layers, const QString &fileName)
    : TVyBaseLayer(layers, fileName)
{
    header_.Bytes.fill(0);
    header_.Put<int16_t>(H::oFileID, H::LayerFileID);
    header_.Put<int16_t>(H::oVersion, H::LayerVersion);
    header_.SetExtension(EmptyRect);
    header_.SetByte(H::oVisible, 1);
    header_.SetByte(H::oSelectable, 1);
    const TVyPreferences &p = GlobalPreferences();
    PutSymbol(header_, p.DefaultSymbol);
    PutPen(header_, p.DefaultPen);
    PutBrush(header_, p.DefaultBrush);
    PutFont(header_, H::oFont, p.DefaultFont);
    PutFont(header_, H::oSecondFont, p.DefaultTTFont);
    SetFileName(fileName);
}

bool TVyHeaderLayer::MapReadOnly() const
{
    TVyLayerHost *gis = GIS();
    return gis && gis->IsReadOnly();
}

QString TVyHeaderLayer::DataFileName() const
{
    return FileName() + QStringLiteral(".VD2");
}

void TVyHeaderLayer::SetActive(bool value)
{
    if (value)
        DoOpen();
    else
        DoClose();
}

void TVyHeaderLayer::Open()
{
    // Visible is set before opening, and DoOpen keeps this byte over the file's, so the layer ends
    // up active.
    header_.SetByte(H::oVisible, 1);
    if (!active_) DoOpen();
}

void TVyHeaderLayer::DoOpen()
{
    if (active_) return;
    TVyBaseLayer::DoOpen();
    QFile f(DataFileName());
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw EVyFileError(
                QStringLiteral("Cannot open file %1").arg(f.fileName()).toStdString());
        const QByteArray bytes = f.read(H::Size);
        if (bytes.size() != H::Size) RaiseLayerCorrupted(f.fileName());
        const uint8_t visible = header_.Byte(H::oVisible);
        std::memcpy(header_.Bytes.data(), bytes.constData(), H::Size);
        header_.SetByte(H::oVisible, visible);
    } else if (!MapReadOnly()) {
        header_.SetByte(H::oVisible, 1);
        header_.SetByte(H::oSelectable, 1);
        WriteHeaderRange(0, H::Size);
    }
    SetModified(false);
    // A layer whose Visible byte is 0 stays inactive, and a later DoOpen reads the file again.
    active_ = header_.Byte(H::oVisible) != 0;
}

void TVyHeaderLayer::CreateFiles(const QString &fileName)
{
    SetFileName(fileName);
    header_.SetByte(H::oVisible, 1);
    header_.SetByte(H::oSelectable, 1);
    // QSaveFile writes to a temporary file, so an existing .VD2 is replaced only after the whole
    // header has been written.
    QSaveFile f(DataFileName());
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(reinterpret_cast<const char *>(header_.Bytes.data()), H::Size) != H::Size ||
        !CommitSaveFile(f))
        throw EVyFileError(
            QStringLiteral("Cannot create file %1").arg(DataFileName()).toStdString());
}

void TVyHeaderLayer::WriteHeaderRange(int offset, int size)
{
    QFile f(DataFileName());
    if (!f.open(QIODevice::ReadWrite))
        throw EVyFileError(QStringLiteral("Cannot open file %1").arg(f.fileName()).toStdString());
    const char *bytes = reinterpret_cast<const char *>(header_.Bytes.data() + offset);
    // Bytes the file holds already are not written again.
    if (f.seek(offset) && f.read(size) == QByteArray::fromRawData(bytes, size)) return;
    // The read moved the position, so it seeks again; flush puts the bytes in the file before
    // returning.
    if (!f.seek(offset) || f.write(bytes, size) != size || !f.flush())
        throw EVyStreamError(SStreamWriteError);
}

void TVyHeaderLayer::WriteProjectionText()
{
    WriteLayerProjectionFile(FileName() + QStringLiteral(".VP2"),
                             LayerProjectionText(dynamic_cast<TVyBaseGIS *>(GIS())), true);
}
