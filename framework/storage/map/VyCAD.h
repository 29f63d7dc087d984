// TVyCAD: a map kept whole in one binary file: the 232-byte map header,
// then for every layer its name (int32 length + CP949 bytes) and its
// memory-layer stream (325-byte header, kind byte and record of each live
// entity), then the guideline counts and values and the clip polygon.
// Every layer is a TVyCADMemoryLayer. The file is written beside the old
// one and renamed over it; every count read from it is checked against
// what remains before anything is allocated.
#pragma once

#include "framework/storage/map/VyGIS.h"

class TVyStream;

class TVyCAD : public TVyGIS {
public:
    TVyCAD() = default;
    QString About() const { return QStringLiteral("VyCAD 2.0"); }
    void SetAbout(const QString &) {}

    // A TVyCADMemoryLayer named by the file-name part of fileName,
    // whatever the kind.
    TVyBaseLayer *CreateLayer(const QString &fileName, int layerKind) override;
    // Nothing: the map's file is written by SaveAs only.
    void WriteMapFile(const QString &) override {}
    void DoOpen() override;
    void SaveAs(const QString &fileName) override;

    // Raises EVyStreamError (or the layer's error) on a short or damaged
    // stream; the map then holds what was read before.
    void LoadFromStream(TVyStream &stream);
    void SaveToStream(TVyStream &stream);
};
