/*
 * Reads and writes the map document as INI text. DoOpen loads the whole file into a TVyIniFile,
 * ReadHeader fills the map header, and LoadLayer makes and opens each listed layer through the
 * creator table and TVyLayerSearch; guidelines, clip polygon and draw boxes follow. Every count
 * passes through ReadDocumentCount, which bounds it and records damage_, and WriteBackHeld uses
 * damage_ to keep the document from being written back. Saving starts from the existing document
 * (LoadForWriting), lets FillMapFile rewrite the header and [Layers], and adds the rest. The
 * stored_ table filled at opening lets saving repeat each layer's entry text as it was read.
 */
#include "framework/storage/map/VyGIS.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/map/VyMapView.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/model/system/VyIniFile.h"
#include "framework/model/system/VySystem.h"
#include "framework/storage/layers/VyHeaderLayer.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyProjectionFile.h"
#include "framework/storage/map/VyLayerCreators.h"
#include "framework/storage/map/VyLayerSearch.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/storage/map/VyMapInfo.h"

namespace {

const QString General = QStringLiteral("General");
const QString LayersSection = QStringLiteral("Layers");
const QString Projection = QStringLiteral("Projection");
const QString HSection = QStringLiteral("HGuidelines");
const QString VSection = QStringLiteral("VGuidelines");
const QString ClipSection = QStringLiteral("ClipPolygonalArea");

// Absent X1/Y1 keys take lo and absent X2/Y2 keys take hi. With lo 1e100 and hi -1e100, a
// rectangle missing from the document reads inverted, with X1 greater than X2.
TVyRect ReadRect(const TVyIniFile &ini, const QString &prefix, double lo, double hi)
{
    return {ReadIniFloat(ini, General, prefix + "_X1", lo),
            ReadIniFloat(ini, General, prefix + "_Y1", lo),
            ReadIniFloat(ini, General, prefix + "_X2", hi),
            ReadIniFloat(ini, General, prefix + "_Y2", hi)};
}

void WriteRect(TVyIniFile &ini, const QString &prefix, const TVyRect &r)
{
    WriteIniFloat(ini, General, prefix + "_X1", r.X1);
    WriteIniFloat(ini, General, prefix + "_Y1", r.Y1);
    WriteIniFloat(ini, General, prefix + "_X2", r.X2);
    WriteIniFloat(ini, General, prefix + "_Y2", r.Y2);
}

// n comes from ReadDocumentCount, so it never exceeds the section's entries. A missing CoordI
// reads as 0, and the list is sorted, so stored order does not matter.
void ReadGuidelines(const TVyIniFile &ini, const QString &section, int n, TVyDoubleList &list)
{
    list.Clear();
    for (int i = 0; i < n; ++i)
        list.Add(ReadIniFloat(ini, section, QStringLiteral("Coord%1").arg(i), 0));
    if (list.Count() > 0) list.Sort();
}

void WriteGuidelines(TVyIniFile &ini, const QString &section, const TVyDoubleList &list)
{
    // The count goes into [General] under the section's own name, which is the key
    // ReadDocumentCount reads back at opening.
    ini.WriteInteger(General, section, list.Count());
    // Erasing before writing drops stale keys. Five guidelines saved earlier and three now leave
    // no Coord3 or Coord4 behind.
    ini.EraseSection(section);
    for (int i = 0; i < list.Count(); ++i)
        WriteIniFloat(ini, section, QStringLiteral("Coord%1").arg(i), list[i]);
}

// A layer whose open failed is left closed (some kinds stay open and
// empty); a second failure while closing is dropped, the first one has
// been reported.
void CloseFailedLayer(TVyBaseLayer *layer)
{
    try {
        layer->DoClose();
    } catch (const std::exception &) {
        // Already reported through the open's failure.
    }
}

// Each native, virtual and user layer's ".VP2" from the map's projection
// (VyProjectionFile.h). Every layer is tried; the first failure is raised.
void WriteProjectionFiles(TVyGIS &gis)
{
    // One projection text, built from the map, serves every layer.
    const QByteArray text = LayerProjectionText(&gis);
    std::exception_ptr failure;
    for (int i = 0; i < gis.Layers()->Count(); ++i) {
        TVyBaseLayer *layer = gis.Layers()->Items(i);
        // Layers that are neither TVyLayer nor TVyHeaderLayer get no ".VP2".
        if (!dynamic_cast<TVyLayer *>(layer) && !dynamic_cast<TVyHeaderLayer *>(layer)) continue;
        try {
            WriteLayerProjectionFile(layer->FileName() + QStringLiteral(".VP2"), text, false);
        } catch (...) {
            // Only the first exception is kept. Later failures are dropped, but their layers were
            // still tried.
            if (!failure) failure = std::current_exception();
        }
    }
    // The exception is rethrown only after the loop, so one failing layer does not stop the others
    // from being written.
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

TVyGIS::TVyGIS()
{
    // MapLayers and Info static_cast these objects, so they rely on the constructor installing a
    // TVyLayers and a TVyMapInfo.
    SetLayers(std::make_unique<TVyLayers>(this));
    SetMapInfo(std::make_unique<TVyMapInfo>(this));
}

TVyGIS::~TVyGIS()
{
    // The layers close while this component is whole.
    if (Layers()) Layers()->Clear();
}

TVyLayers *TVyGIS::MapLayers() const
{
    return static_cast<TVyLayers *>(Layers());
}

TVyMapInfo *TVyGIS::Info() const
{
    return static_cast<TVyMapInfo *>(MapInfo());
}

TVyBaseLayer *TVyGIS::CreateLayer(const QString &fileName, int layerKind)
{
    // lkMemory maps to ltMemory and lkNative to ltNative. Any other kind maps to ltNone, which has
    // no entry in the creator table, so nullptr is returned.
    const int type = layerKind == lkMemory ? ltMemory : layerKind == lkNative ? ltNative : ltNone;
    const TVyLayerCreator *creator = LayerCreatorOfType(type);
    return creator ? creator->Make(Layers(), fileName) : nullptr;
}

void TVyGIS::ReportError(const QString &message, int source)
{
    // The handler's canContinue answer is not consulted here. Only the open failure in LoadLayer
    // acts on it.
    bool canContinue = true;
    if (OnError)
        OnError(this, message, source, canContinue);
    else
        ReportFailure(message);
}

// ---------------------------------------------------------------------------
// Opening

int TVyGIS::ReadDocumentCount(const TVyIniFile &ini, const QString &key, const QString &section,
                              int perItem)
{
    // A blank or absent key gives 0 without marking the document damaged.
    const QString text = ini.ReadString(General, key, QString()).trimmed();
    if (text.isEmpty()) return 0;
    bool ok = false;
    const int count = text.toInt(&ok);
    // Example: [Layers] holding FileName0..2 and LayerType0..2 has 6 entries, so with perItem 1
    // the limit is 6. For the clip section, 7 keys with perItem 2 give a limit of 3.
    const int limit = int(ini.ReadSection(section).size()) / perItem;
    // Only the first damage found is recorded. Later ones keep that message.
    if ((!ok || count < 0 || count > limit) && damage_.isEmpty())
        damage_ = QStringLiteral("The map document %1 did not read cleanly (%2=%3); it is not "
                                 "saved unless you change the map and confirm.")
                      .arg(QDir::toNativeSeparators(FileName()), key, text);
    // A count of 9 with a limit of 4 returns 4 and marks damage. "abc" returns 0.
    return ok ? std::clamp(count, 0, limit) : 0;
}

void TVyGIS::YieldToOtherWriter()
{
    // A map already read-only, whether by the caller or by the check in DoOpen, needs no lock
    // check.
    if (ReadOnly) return;
    bool elsewhere = false;
    // The scan stops at the first native layer whose write lock another process holds.
    for (int i = 0; i < Layers()->Count() && !elsewhere; ++i)
        if (auto *l = dynamic_cast<TVyLayer *>(Layers()->Items(i)))
            elsewhere = l->WriteLockedElsewhere();
    if (!elsewhere) return;
    // ReadOnly is set before the reopen loop so the reopened layers see the map as read-only.
    ReadOnly = true;
    // Every layer reopened read-only: no write lock held, nothing written.
    for (int i = 0; i < Layers()->Count(); ++i) {
        TVyBaseLayer *layer = Layers()->Items(i);
        // Layers that are not active, such as those whose open failed in LoadLayer, stay closed.
        if (!layer->GetActive()) continue;
        try {
            layer->DoClose();
            layer->DoOpen();
        } catch (const std::exception &) {
            // A failed reopen leaves the layer closed without a further report.
            CloseFailedLayer(layer);
        }
    }
    openNotices_.append(QStringLiteral("The map %1 is open for writing in another program; it "
                                       "is opened read-only.")
                            .arg(QDir::toNativeSeparators(FileName())));
}

void TVyGIS::ReadHeader(const TVyIniFile &ini)
{
    TVyMapHeader h;
    h.FileID = int16_t(ReadIniInteger(ini, General, "FileID", 0));
    h.Version = int16_t(ReadIniInteger(ini, General, "Version", 0));
    // A FileID or Version other than the expected constants is reported as NotAMapDocument through
    // ReportFailure.
    if (h.FileID != TVyMapHeader::MapFileID || h.Version != TVyMapHeader::MapVersion)
        ReportFailure(SNotVyCADFile, TVyReportKind::NotAMapDocument);
    // NumLayers is bounded by the number of entries in [Layers], not by the number of layers.
    h.NumLayers = int16_t(ReadDocumentCount(ini, "NumLayers", LayersSection, 1));
    h.Extension = ReadRect(ini, "Extension", 1e100, -1e100);
    h.CurrentLayer = CutMapHeaderName(ini.ReadString(General, "CurrentLayer", QString()));
    h.AerialViewLayer = CutMapHeaderName(ini.ReadString(General, "AerialViewLayer", QString()));
    h.LastView = ReadRect(ini, "LastView", 1e100, -1e100);
    h.CoordSystem = uint8_t(ReadIniInteger(ini, General, "CoordSystem", 0));
    h.CoordsUnits = uint8_t(ReadIniInteger(ini, General, "CoordsUnits", 0));
    // Only an absent key picks clWindow, so a stored 0 stays 0.
    h.DrawBoxColor = ini.ValueExists(General, "DrawBoxColor")
                         ? ReadIniInteger(ini, General, "DrawBoxColor", 0)
                         : clWindow;
    h.IsAreaClipped = ini.ReadBool(General, "IsAreaClipped", false) ? 1 : 0;
    h.AreaClipped = ReadRect(ini, "AreaClipped", 0, 0);
    h.ClipAreaKind = uint8_t(ReadIniInteger(ini, General, "ClipAreaKind", 0));
    Info()->SetHeader(h);
}

bool TVyGIS::LoadLayer(const TVyIniFile &ini, int i, TVyLayerSearch &search)
{
    const QString key = QStringLiteral("FileName%1").arg(i);
    const QString stored = ini.ReadString(LayersSection, key, QString());
    const QString typeKey = QStringLiteral("LayerType%1").arg(i);
    // Without a LayerType key the type is ltNone, and DetectType then decides it separately in
    // each folder.
    const int storedType = ini.ValueExists(LayersSection, typeKey)
                               ? ReadIniInteger(ini, LayersSection, typeKey, 0)
                               : ltNone;
    const TVyLayerSearch::TEntry entry = search.Split(stored);
    const TVyLayerSearch::TFolders folders = search.Folders(entry.Folder);
    // A refused folder is reported, but the search still runs over whatever folders.List holds.
    if (folders.Refused)
        ReportError(
            QStringLiteral("The layer entry %1 names a folder outside the map's folders: %2")
                .arg(key, entry.Folder),
            esLayerNotFound);

    TVyBaseLayer *layer = nullptr;
    for (const QString &folder : folders.List) {
        // An empty name skips the search entirely and ends in the "files not found" report below.
        if (entry.Name.isEmpty()) break;
        int type = storedType;
        if (type == ltNone) type = search.DetectType(folder, entry.Name);
        const TVyLayerCreator *creator = LayerCreatorOfType(type);
        if (!creator) continue;
        const QString path = search.FindFile(folder, entry.Name, creator->Extension,
                                             type == ltShapefile || type == ltDGN);
        if (path.isEmpty()) continue;
        layer = nullptr;
        // Native and memory layers go through CreateLayerObject, which answers a list index; an
        // index below 0 means no layer was made.
        if (type == ltNative || type == ltMemory) {
            const int index =
                MapLayers()->CreateLayerObject(path, type == ltNative ? lkNative : lkMemory);
            if (index >= 0) layer = Layers()->Items(index);
        } else {
            layer = creator->Make(Layers(), path);
            // A layer that did not join the list is deleted here, so it neither leaks nor counts
            // as made.
            if (layer && Layers()->IndexOf(layer) < 0) {
                delete layer;
                layer = nullptr;
            }
        }
        // The first folder that yields a layer wins, and the remaining folders are not searched.
        if (layer) break;
    }
    // A header-only layer whose file is nowhere gets one in the document's
    // own folder.
    if (!layer && !entry.Name.isEmpty() && (storedType == ltVirtual || storedType == ltUser) &&
        !folders.List.isEmpty()) {
        const QString path = QDir(search.MapFolder()).filePath(entry.Name);
        // ltVirtual and ltUser both have table entries, so the creator looked up here is never
        // null.
        layer = LayerCreatorOfType(storedType)->Make(Layers(), path);
        if (layer && Layers()->IndexOf(layer) < 0) {
            delete layer;
            layer = nullptr;
        }
    }
    // The entry is reported and left out of the list. Marking the map modified lets the next save
    // drop it, as the message says.
    if (!layer) {
        ReportError(QString::fromLatin1(SLayerFilesNotFound).replace("%s", entry.Name),
                    esLayerNotFound);
        SetModified(true);
        return false;
    }
    // Keyed by upper-case name, this holds the entry text and the path it resolved to, so
    // StoredNameOf can write the entry back verbatim. A later layer with the same name replaces
    // the earlier record.
    stored_.insert(layer->Name().toUpper(), {stored, layer->FileName()});
    try {
        layer->DoOpen();
    } catch (const std::exception &e) {
        // The layer stays in the list, closed: its entry is kept and
        // nothing of it is written.
        bool canContinue = true;
        const QString message = QStringLiteral("The layer %1 cannot be opened: %2")
                                    .arg(layer->Name(), QString::fromUtf8(e.what()));
        if (OnError)
            OnError(this, message, esUndefined, canContinue);
        else
            ReportFailure(message);
        // When the handler answers false, the exception leaves DoOpen, whose catch resets loading_
        // first.
        if (!canContinue) throw;
        CloseFailedLayer(layer);
        // True because the layer was made and stays listed; only a missing layer counts as
        // dropped.
        return true;
    }
    // Each opened layer takes the map's coordinate units.
    if (TVyBaseLayerInfo *info = layer->LayerInfo()) info->SetCoordsUnits(Info()->GetCoordsUnits());
    return true;
}

void TVyGIS::DoOpen()
{
    if (IsDesigning()) return;
    // Any open map is closed before the new document's state is reset.
    Close();
    TVyBaseGIS::DoOpen();
    stored_.clear();
    openNotices_.clear();
    damage_.clear();
    writeBackConfirmed_ = false;
    const QString fileName = FileName();
    // Without a file the map stays empty and unmodified, and SetActiveFlag is never reached.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        SetModified(false);
        return;
    }
    // Read-only: the document or its folder (where the document and the
    // layers' files are rewritten) not writable for this process, or
    // without any write permission (a root process may write anything).
    // Told once; a map the caller opens read-only on purpose is not.
    constexpr QFile::Permissions anyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!ReadOnly) {
        // Both the document and its folder are checked. Either one carrying faReadOnly or having
        // no write bit at all makes the map read-only.
        for (const QString &path : {fileName, folder})
            if (HasFileAttribute(path, faReadOnly) || !(QFile::permissions(path) & anyWrite))
                ReadOnly = true;
        if (ReadOnly)
            openNotices_.append(
                QStringLiteral("The map %1 is read-only; changes to it are not saved.")
                    .arg(QDir::toNativeSeparators(fileName)));
    }
    TVyIniFile ini{QString()};
    {
        QFile f(fileName);
        // An unreadable document raises EVyFileError before any state except the resets above has
        // changed.
        if (!f.open(QIODevice::ReadOnly))
            throw EVyFileError(QStringLiteral("Cannot open file %1").arg(fileName).toStdString());
        ini.LoadFromBytes(f.readAll());
    }
    // The header is read first because the layer loop takes its count from NumLayers.
    ReadHeader(ini);
    Layers()->Clear();

    bool anyMissing = false, droppedLayer = false;
    // loading_ stays true only for the layer loop. The catch below clears it before rethrowing.
    loading_ = true;
    TVyLayerSearch search(fileName, LayersSubdir);
    try {
        const int count = Info()->GetNumLayers();
        int unnamed = 0;
        // Example: NumLayers 5 with FileName0..2 and LayerType0..2 passes the limit of 6, so i = 3
        // and 4 are unnamed, giving a damage notice and anyMissing.
        for (int i = 0; i < count; ++i) {
            // NumLayers beyond the entries of [Layers]: no layer to look for.
            if (ini.ReadString(LayersSection, QStringLiteral("FileName%1").arg(i), QString())
                    .trimmed()
                    .isEmpty()) {
                ++unnamed;
                continue;
            }
            // Only a layer that could not be made sets droppedLayer, which is what makes the map
            // modified at once.
            if (!LoadLayer(ini, i, search)) anyMissing = droppedLayer = true;
        }
        // Told once for the document, not once per missing entry. A
        // document cut short reads so: it is held like any other that did
        // not read cleanly, so that an exit does not write the rest of it
        // over what is left.
        if (unnamed > 0) {
            if (damage_.isEmpty())
                damage_ = QStringLiteral("The map document %1 counts %2 layers, but %3 of them "
                                         "have no entry in [Layers]; they are left out. It is not "
                                         "saved unless you change the map and confirm.")
                              .arg(QDir::toNativeSeparators(fileName))
                              .arg(count)
                              .arg(unnamed);
            anyMissing = true;
        }
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
    // The lock check runs after every layer exists, so it sees all native layers.
    YieldToOtherWriter();

    ProjectionParameters = ini.ReadSectionValues(Projection);
    // The count key and the section share the name HSection, matching WriteGuidelines.
    ReadGuidelines(ini, HSection, ReadDocumentCount(ini, HSection, HSection, 1), HGuidelines);
    ReadGuidelines(ini, VSection, ReadDocumentCount(ini, VSection, VSection, 1), VGuidelines);
    TVyVector &clip = ClipPolygonalArea();
    clip.Clear();
    // perItem is 2 because each point has an X key and a Y key.
    const int points = ReadDocumentCount(ini, ClipSection, ClipSection, 2);
    for (int i = 0; i < points; ++i)
        clip.AddPoint2D(ReadIniFloat(ini, ClipSection, QStringLiteral("Point%1_X").arg(i), 0),
                        ReadIniFloat(ini, ClipSection, QStringLiteral("Point%1_Y").arg(i), 0));

    TVyMapInfo *info = Info();
    // An aerial-view layer name matching no loaded layer is cleared.
    if (!Layers()->LayerByName(info->GetAerialViewLayer())) {
        if (!info->GetAerialViewLayer().isEmpty()) info->SetAerialViewLayer(QString());
    }
    if (Layers()->Count() == 0 || !Layers()->LayerByName(info->GetCurrentLayer()))
        info->SetCurrentLayer(QString());
    // The event is raised on every opening, even when the current layer is empty.
    if (OnCurrentLayerChange) OnCurrentLayerChange(this, info->GetCurrentLayer());

    TVyRect extension;
    info->GetExtension(extension);
    // The extension is recomputed when the stored one equals EmptyRect or when entries were
    // missing or unnamed, since the stored value then covers layers that are absent.
    if (extension == EmptyRect || anyMissing) RecalcExtension();
    TVyRect lastView;
    info->GetLastView(lastView);
    // An empty last view takes the extension, which may have just been recomputed.
    if (lastView == EmptyRect) {
        info->GetExtension(extension);
        info->SetLastView(extension);
    }
    if (OnFileNameChange) OnFileNameChange(this);

    info->GetLastView(lastView);
    // Each draw box loses its temporary entities, selection and history. It zooms to the last view
    // only when AutoSetLastView is set.
    for (int i = 0; i < DrawBoxes.Count(); ++i) {
        TVyMapView *view = DrawBoxes.Items(i);
        view->ClearTemporaryEntities();
        view->ViewSelection().Clear();
        if (AutoSetLastView) view->ZoomWindow(lastView);
        view->ClearViewHistory();
    }
    SetActiveFlag(true);
    // The damage notice goes last, after the read-only notices.
    if (!damage_.isEmpty()) openNotices_.append(damage_);
    // A map is modified by what is done to it after it opened, so that
    // one left unchanged is not written back. Only a layer whose files
    // were not found makes it modified at once: the next save drops its
    // entry, as the user was told.
    SetModified(droppedLayer);
}

// ---------------------------------------------------------------------------
// Saving

void TVyGIS::LoadForWriting(TVyIniFile &ini, const QString &fileName) const
{
    // The target file is tried first, then the open document. If neither opens, the INI stays
    // empty and is filled from scratch.
    for (const QString &source : {fileName, FileName()}) {
        QFile f(source);
        if (!source.isEmpty() && f.open(QIODevice::ReadOnly)) {
            ini.LoadFromBytes(f.readAll());
            return;
        }
    }
}

QString TVyGIS::StoredNameOf(TVyBaseLayer *layer) const
{
    const auto it = stored_.constFind(layer->Name().toUpper());
    // The entry text as read is reused only while the layer still has the path it resolved to at
    // opening.
    if (it != stored_.constEnd() && it->Path == layer->FileName()) return it->Stored;
    // Inside the document's folder: relative, with Windows separators.
    const QString folder = QFileInfo(FileName()).absolutePath();
    const QString relative = QDir(folder).relativeFilePath(layer->FileName());
    // Example: with the document in /maps/a, the layer /maps/a/sub/x is stored as "sub\x". A layer
    // outside that folder keeps its full path.
    if (!relative.startsWith(QLatin1String(".."))) return QString(relative).replace('/', '\\');
    return layer->FileName();
}

void TVyGIS::FillMapFile(TVyIniFile &ini)
{
    // The header is updated in place, so Info reflects the saved values.
    TVyMapHeader &h = Info()->Header();
    h.FileID = TVyMapHeader::MapFileID;
    h.Version = TVyMapHeader::MapVersion;
    // The count includes listed layers that stayed closed after a failed open, since they keep
    // their entries.
    h.NumLayers = int16_t(Layers()->Count());
    ini.WriteInteger(General, "Version", h.Version);
    ini.WriteInteger(General, "FileID", h.FileID);
    ini.WriteInteger(General, "NumLayers", h.NumLayers);
    WriteRect(ini, "Extension", h.Extension);
    // The layer names come from Info's getters rather than from h.
    ini.WriteString(General, "CurrentLayer", Info()->GetCurrentLayer());
    ini.WriteString(General, "AerialViewLayer", Info()->GetAerialViewLayer());
    WriteRect(ini, "LastView", h.LastView);
    ini.WriteInteger(General, "CoordSystem", h.CoordSystem);
    ini.WriteInteger(General, "CoordsUnits", h.CoordsUnits);
    ini.WriteInteger(General, "DrawBoxColor", h.DrawBoxColor);
    ini.WriteBool(General, "IsAreaClipped", h.IsAreaClipped != 0);
    WriteRect(ini, "AreaClipped", h.AreaClipped);
    ini.WriteInteger(General, "ClipAreaKind", h.ClipAreaKind);
    // [Layers] is rewritten whole, so entries for removed layers disappear.
    ini.EraseSection(LayersSection);
    for (int i = 0; i < Layers()->Count(); ++i) {
        TVyBaseLayer *layer = Layers()->Items(i);
        ini.WriteString(LayersSection, QStringLiteral("FileName%1").arg(i), StoredNameOf(layer));
        // A kind with no table entry is stored as ltOther.
        ini.WriteInteger(LayersSection, QStringLiteral("LayerType%1").arg(i), LayerTypeOf(layer));
        layer->WriteHeaders(false);
    }
}

void TVyGIS::WriteMapFile(const QString &fileName)
{
    // Unlike SaveAs, a held write-back blocks every target name here.
    if (ReadOnly || fileName.isEmpty() || WriteBackHeld()) return;
    TVyIniFile ini{QString()};
    LoadForWriting(ini, fileName);
    FillMapFile(ini);
    // The bytes are written beside the target and renamed over it, with SaveStepHook called after
    // each step.
    ReplaceFileContents(fileName, ini.ToBytes(), SaveStepHook);
}

void TVyGIS::SaveAs(const QString &fileName)
{
    if (fileName.isEmpty() || ReadOnly) return;
    // A damaged document is written back to its own file only once
    // confirmed; saved under another name it makes a new file.
    if (WriteBackHeld() && QFileInfo(fileName) == QFileInfo(FileName())) return;
    TVyBaseGIS::SaveAs(fileName);
    TVyIniFile ini{QString()};
    LoadForWriting(ini, fileName);
    // The file name changes before FillMapFile, so StoredNameOf makes paths relative to the new
    // document's folder.
    if (fileName != FileName()) {
        SetFileName(fileName);
        if (OnFileNameChange) OnFileNameChange(this);
    }
    FillMapFile(ini);
    // Only creators with SaveWithMap (in the table, memory layers) save their layer here.
    for (int i = 0; i < Layers()->Count(); ++i) {
        TVyBaseLayer *layer = Layers()->Items(i);
        const TVyLayerCreator *creator = LayerCreatorOfType(LayerTypeOf(layer));
        if (creator && creator->SaveWithMap) creator->SaveWithMap(layer);
    }
    // The section is rewritten whole, so removed parameters stay removed.
    ini.EraseSection(Projection);
    for (const QString &line : ProjectionParameters) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' are dropped. Splitting at the first '=' keeps any '=' inside the
        // value.
        if (eq >= 0) ini.WriteString(Projection, line.left(eq), line.mid(eq + 1));
    }
    WriteGuidelines(ini, HSection, HGuidelines);
    WriteGuidelines(ini, VSection, VGuidelines);
    TVyVector &clip = ClipPolygonalArea();
    // The clip point count goes into [General] under the ClipPolygonalArea key that
    // ReadDocumentCount reads.
    ini.WriteInteger(General, ClipSection, clip.Count());
    ini.EraseSection(ClipSection);
    for (int i = 0; i < clip.Count(); ++i) {
        WriteIniFloat(ini, ClipSection, QStringLiteral("Point%1_X").arg(i), clip[i].X);
        WriteIniFloat(ini, ClipSection, QStringLiteral("Point%1_Y").arg(i), clip[i].Y);
    }
    // The layers' projection texts first: a failure there leaves the old
    // document.
    WriteProjectionFiles(*this);
    ReplaceFileContents(fileName, ini.ToBytes(), SaveStepHook);
    // Cleared only after the document is replaced. Any exception earlier leaves the map modified.
    SetModified(false);
}
