// TVyGIS: the map component whose document is an INI text file (".VM2").
// Opening reads the map header keys and makes every listed layer from its
// files; saving writes the header keys, the layer list, the projection
// parameters, the guidelines and the clip polygon, and flushes every layer.
//
// Stored layer paths come from Windows. Each entry is looked up in up to
// three folders: the stored folder (resolved inside the map's folder), the
// document's folder and LayersSubdir; a folder outside the document's
// folder and LayersSubdir is refused with a message naming the entry.
// Header-only layers (virtual, user) are made where their ".VD2" lies, or
// else in the document's folder, never at a stored path. A layer that
// cannot be opened is reported once and stays closed in the list (its
// entry is kept, nothing of it is written); the rest of the map opens.
//
// The document is written as a whole beside the old one and renamed over
// it, so a crash leaves the old document or the new one.
//
// Two cautions at opening, each told once through OpenNotices (the user
// interface shows them):
// - a native layer of the map open for writing in another process (its
//   write lock taken) makes the whole map read-only; every layer is
//   reopened so and nothing is written;
// - a document that did not read cleanly (a count that is negative, not a
//   number, or more than its section's entries) is never written back
//   until ConfirmWriteBack is called (after the user changed the map and
//   agreed).
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "framework/model/map/VyBaseGIS.h"
#include "framework/storage/map/VyDataSetProvider.h"
#include "framework/storage/map/VyReplaceFile.h"

class TVyIniFile;
class TVyLayerSearch;
class TVyLayers;
class TVyMapInfo;

inline constexpr const char *SNotVyCADFile = "This file is not a VyCAD file !";
inline constexpr const char *SLayerFilesNotFound =
    "Cannot found the formerly files of this layer %s !\r\nThe layer is deleted from the map";

class TVyGIS : public TVyBaseGIS {
public:
    TVyGIS();
    ~TVyGIS() override;

    TVyLayers *MapLayers() const;
    TVyMapInfo *Info() const;
    QString About() const { return QStringLiteral("VyGIS 2.0"); }
    // The table source named for the map; none once it is destroyed.
    TVyDataSetProvider *Provider() const { return provider_; }
    void SetProvider(TVyDataSetProvider *provider) { provider_ = provider; }
    // True while DoOpen makes the document's layers.
    bool Loading() const { return loading_; }

    // Layer kind 0 makes a memory layer, 1 a native layer (both join the
    // list); any other kind makes nothing.
    using TVyBaseGIS::CreateLayer;
    virtual TVyBaseLayer *CreateLayer(const QString &fileName, int layerKind);
    TVyBaseLayer *CreateLayer(const QString &fileName) override { return CreateLayer(fileName, 1); }

    void WriteMapFile(const QString &fileName) override;
    void DoOpen() override;
    void SaveAs(const QString &fileName) override;
    // Adds the image of a georeference file to the layer as a bands bitmap
    // covering the file's world box (georef/VyGeorefInsert.cpp). Nothing
    // when the file or the layer is missing; a bad file raises before
    // anything is added.
    void AddGeorefImage(const QString &layerName, const QString &georefFileName) override;

    // Called after each step of writing the document (crash tests).
    std::function<void(TVyReplaceStep)> SaveStepHook;
    // What the last opening has to tell the user (each names the file).
    const QStringList &OpenNotices() const { return openNotices_; }
    // The document did not read cleanly and is not written back (see above).
    bool WriteBackHeld() const { return !damage_.isEmpty() && !writeBackConfirmed_; }
    const QString &DamageNotice() const { return damage_; }
    void ConfirmWriteBack() { writeBackConfirmed_ = true; }

protected:
    void SetLoading(bool value) { loading_ = value; }

private:
    struct TStoredEntry {
        QString Stored;  // the entry's text as read
        QString Path;    // the layer path it gave
    };

    // The document's current contents (the target's, else the open
    // document's, so encoding and line ends carry over), in memory.
    void LoadForWriting(TVyIniFile &ini, const QString &fileName) const;
    void FillMapFile(TVyIniFile &ini);
    QString StoredNameOf(TVyBaseLayer *layer) const;
    void ReadHeader(const TVyIniFile &ini);
    // Makes and opens the layer of entry i; false when none was made.
    bool LoadLayer(const TVyIniFile &ini, int i, TVyLayerSearch &search);
    void ReportError(const QString &message, int source);
    // A count read from the document, bounded by the keys that can back it;
    // a count outside them or not a number marks the document damaged.
    int ReadDocumentCount(const TVyIniFile &ini, const QString &key, const QString &section,
                          int perItem);
    // Makes the map read-only when another process writes one of its
    // native layers.
    void YieldToOtherWriter();

    bool loading_ = false;
    QStringList openNotices_;
    QString damage_;
    bool writeBackConfirmed_ = false;
    QPointer<TVyDataSetProvider> provider_;
    QHash<QString, TStoredEntry> stored_;  // by upper-case layer name
};
