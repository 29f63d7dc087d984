/*
 * Loads and saves the map document: a map header, then each layer's name followed by that memory
 * layer's own stream, then the horizontal and vertical guidelines and the clip polygon. DoOpen
 * reads the whole file into memory and hands it to LoadFromStream. LoadFromStream rebuilds the
 * layer list in loading mode and checks counts against the bytes that remain. It then reconciles
 * the header's layer names and pushes the view settings to each draw box. SaveAs writes the same
 * order into memory through SaveToStream before replacing the file.
 */
#include "framework/storage/map/VyCAD.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyMapView.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/storage/layers/VyCADMemoryLayer.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/storage/map/VyMapInfo.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// A count of items of itemSize bytes that must fit in what remains.
int32_t ReadCount(TVyStream &stream, int64_t itemSize)
{
    // A negative count reads as zero, and a positive one must fit: 10 doubles of 8 bytes need 80
    // bytes, so with 79 left, 79/8 = 9 < 10 raises EVyStreamError. Dividing the remainder avoids
    // multiplying the count.
    const int32_t count = stream.ReadInt32();
    if (count > 0 && count > stream.Remaining() / itemSize)
        throw EVyStreamError("Stream read error: a count of " + std::to_string(count) +
                             " exceeds what remains of the file");
    return std::max(count, 0);
}

void ReadGuidelines(TVyStream &stream, int32_t count, TVyDoubleList &list)
{
    // The list is sorted after reading, so the order of the values in the file does not matter.
    for (int32_t i = 0; i < count; ++i) list.Add(stream.ReadDouble());
    if (count > 0) list.Sort();
}

}  // namespace

TVyBaseLayer *TVyCAD::CreateLayer(const QString &fileName, int)
{
    // The layer is named by the file name alone, without its directory; the int argument is
    // ignored.
    return new TVyCADMemoryLayer(Layers(), QFileInfo(fileName).fileName());
}

void TVyCAD::DoOpen()
{
    // Design-time opens do nothing; otherwise any open map is closed first.
    if (IsDesigning()) return;
    Close();
    TVyBaseGIS::DoOpen();
    const QString fileName = FileName();
    // An empty name or a missing file opens an empty, active, unmodified map instead of failing.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        SetActiveFlag(true);
        SetModified(false);
        return;
    }
    constexpr QFile::Permissions anyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A file that no one may write makes the map read-only, and SaveAs then returns without
    // writing.
    if (!(QFile::permissions(fileName) & anyWrite)) ReadOnly = true;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EVyFileError(QStringLiteral("Cannot open file %1").arg(fileName).toStdString());
    // The file is read whole, so LoadFromStream works on a memory stream whose Remaining is known.
    const QByteArray bytes = f.readAll();
    TVyMemoryStream stream(bytes.constData(), bytes.size());
    LoadFromStream(stream);
    SetActiveFlag(true);
}

void TVyCAD::LoadFromStream(TVyStream &stream)
{
    TVyMapHeader m = TVyMapHeader::FromBytes(stream.ReadBytes(TVyMapHeader::Size));
    if (m.FileID != TVyMapHeader::MapFileID || m.Version != TVyMapHeader::MapVersion)
        ReportFailure(SNotVyCADFile, TVyReportKind::NotAMapDocument);
    // The old layers are dropped before any layer is read, so a failure partway through leaves
    // only the layers read so far.
    Layers()->Clear();

    // Loading mode is switched off on both the normal path and the failure path.
    SetLoading(true);
    try {
        for (int i = 0; i < m.NumLayers; ++i) {
            // A name, a 325-byte header at the least.
            const int32_t length = stream.ReadInt32();
            // Only the name's length is checked here; a zero or negative length gives an empty
            // name.
            if (length > 0 && length > stream.Remaining())
                throw EVyStreamError("Stream read error: a layer name runs past the file's end");
            const QString name = length > 0 ? Cp949ToString(stream.ReadBytes(length)) : QString();
            const int index = MapLayers()->CreateLayerObject(name, lkMemory);
            if (index < 0) {
                // Refused: the stream has no length of its own, so it is
                // read into a scratch layer to keep the file in step.
                TVyCADMemoryLayer scratch(nullptr, name);
                scratch.DoOpen();
                scratch.LoadFromStream(stream);
                continue;
            }
            // The static_cast requires that CreateLayerObject with lkMemory made a
            // TVyCADMemoryLayer at that index.
            auto *layer = static_cast<TVyCADMemoryLayer *>(Layers()->Items(index));
            layer->DoOpen();
            layer->LoadFromStream(stream);
            // A layer just read matches the file, so it is marked unmodified.
            layer->SetModified(false);
        }
    } catch (...) {
        SetLoading(false);
        throw;
    }
    SetLoading(false);

    // The projection parameters are cleared because the file carries none.
    ProjectionParameters.clear();
    HGuidelines.Clear();
    VGuidelines.Clear();
    const int32_t h = ReadCount(stream, 8);
    const int32_t v = ReadCount(stream, 8);
    // Both counts together must fit too. With 52 bytes left, h = 6 passes (52/8 = 6); with 48
    // left, v = 5 passes; but 11 > 48/8 = 6 raises.
    if (int64_t(h) + v > stream.Remaining() / 8)
        throw EVyStreamError("Stream read error: the guidelines run past the file's end");
    ReadGuidelines(stream, h, HGuidelines);
    ReadGuidelines(stream, v, VGuidelines);

    TVyVector &clip = ClipPolygonalArea();
    clip.Clear();
    // Each clip point is two doubles, hence 16 bytes per item.
    const int32_t c = ReadCount(stream, 16);
    for (int32_t i = 0; i < c; ++i) {
        const double x = stream.ReadDouble();
        const double y = stream.ReadDouble();
        clip.AddPoint2D(x, y);
    }

    const auto layerNamed = [this](const QByteArray &name) {
        return Layers()->IndexOfName(Cp949ToString(name)) >= 0;
    };
    // An aerial view layer name that matches no loaded layer is cleared before the header is
    // stored.
    if (!m.AerialViewLayer.isEmpty() && !layerNamed(m.AerialViewLayer)) {
        m.AerialViewLayer.clear();
        SetModified(true);
    }
    Info()->SetHeader(m);
    // When the stored current layer is missing and layers exist, the first layer becomes current.
    // Otherwise the stored name is announced through OnCurrentLayerChange; this includes an empty
    // name, and a missing name when there are no layers.
    if (!m.CurrentLayer.isEmpty() && !layerNamed(m.CurrentLayer) && Layers()->Count() > 0)
        SetCurrentLayerByName(Layers()->Items(0)->Name());
    else if (OnCurrentLayerChange)
        OnCurrentLayerChange(this, Cp949ToString(m.CurrentLayer));
    if (OnFileNameChange) OnFileNameChange(this);
    // Every draw box loses its temporary entities and view history and takes the stored colour;
    // the stored last view is zoomed to only when AutoSetLastView is set.
    for (int i = 0; i < DrawBoxes.Count(); ++i) {
        TVyMapView *view = DrawBoxes.Items(i);
        view->ClearTemporaryEntities();
        view->SetColor(m.DrawBoxColor);
        view->ClearViewHistory();
        if (AutoSetLastView) view->ZoomWindow(m.LastView);
    }
    SetModified(false);
}

void TVyCAD::SaveToStream(TVyStream &stream)
{
    // Only the first draw box supplies the last view and the colour.
    TVyMapView *view = DrawBoxes.Count() > 0 ? DrawBoxes.Items(0) : nullptr;
    if (view) {
        const TVyRect shown = view->GetVisibleWindow();
        // A NullRect visible window leaves the stored last view as it was.
        if (!(shown == NullRect)) Info()->SetLastView(shown);
    }
    TVyMapHeader m = Info()->Header();
    m.FileID = TVyMapHeader::MapFileID;
    m.Version = TVyMapHeader::MapVersion;
    // The layer count is stored in 16 bits.
    m.NumLayers = int16_t(Layers()->Count());
    if (view) m.DrawBoxColor = int32_t(view->Color());
    Info()->SetHeader(m);
    stream.WriteBytes(m.ToBytes());
    for (int i = 0; i < Layers()->Count(); ++i) {
        TVyBaseLayer *layer = Layers()->Items(i);
        const QByteArray name = StringToCp949(layer->FileName());
        stream.WriteInt32(int32_t(name.size()));
        stream.WriteBytes(name);
        // Layers that are not a TVyMemoryLayer write only their name.
        if (auto *memory = dynamic_cast<TVyMemoryLayer *>(layer)) memory->SaveToStream(stream);
    }
    // The projection parameters are not part of the file; the map keeps them.
    stream.WriteInt32(HGuidelines.Count());
    stream.WriteInt32(VGuidelines.Count());
    for (int i = 0; i < HGuidelines.Count(); ++i) stream.WriteDouble(HGuidelines[i]);
    for (int i = 0; i < VGuidelines.Count(); ++i) stream.WriteDouble(VGuidelines[i]);
    TVyVector &clip = ClipPolygonalArea();
    stream.WriteInt32(clip.Count());
    for (int i = 0; i < clip.Count(); ++i) {
        stream.WriteDouble(clip[i].X);
        stream.WriteDouble(clip[i].Y);
    }
}

void TVyCAD::SaveAs(const QString &fileName)
{
    // An empty name or a read-only map returns without writing or raising.
    if (fileName.isEmpty() || ReadOnly) return;
    TVyBaseGIS::SaveAs(fileName);
    // The file name changes, and OnFileNameChange fires, only when the new name differs.
    if (fileName != FileName()) {
        SetFileName(fileName);
        if (OnFileNameChange) OnFileNameChange(this);
    }
    TVyMemoryStream stream;
    SaveToStream(stream);
    // The whole document is built in memory first, then handed to ReplaceFileContents with
    // SaveStepHook.
    ReplaceFileContents(fileName, stream.ToByteArray(), SaveStepHook);
    SetModified(false);
}
