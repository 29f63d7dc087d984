// The layer kinds a map document knows, by the layer type stored in its
// [Layers] section (0 native, 1 memory, 2 shapefile, 3 DGN, 4 virtual,
// 5 user): how each kind is recognised by its files, made, told apart
// when the map is saved, and given new files by the layer list. Each kind
// adds one row to the table in VyLayerCreators.cpp.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TVyBaseLayer;
class TVyBaseLayers;

// What the layer list asks of a new layer's files.
struct TVyNewLayerFiles {
    QString Path;  // folder and name, without extension
    bool WithTable = false;
    bool DirectPaint = false;
    uint8_t CoordSystem = 0;
    uint8_t CoordsUnits = 0;
    QStringList FieldList;  // "name;type;length;decimals"
};

enum TVyLayerType : int {
    ltNone = -1,
    ltNative = 0,
    ltMemory = 1,
    ltShapefile = 2,
    ltDGN = 3,
    ltVirtual = 4,
    ltUser = 5,
    ltOther = 255,
};

struct TVyLayerCreator {
    int LayerType;
    // The file (extension with its dot, as the kind opens it) whose
    // presence in a folder lets the document make the layer there.
    const char *Extension;
    // Makes the layer object on Path (no files made, not opened); it joins
    // the list unless a layer of its name is there already.
    TVyBaseLayer *(*Make)(TVyBaseLayers *layers, const QString &path);
    bool (*IsKind)(TVyBaseLayer *layer);
    // Gives a new layer its files; none for kinds the layer list cannot
    // create.
    void (*CreateFiles)(TVyBaseLayer *layer, const TVyNewLayerFiles &request);
    // Writes the layer's content when the map is saved; none for kinds
    // that keep their files current themselves.
    void (*SaveWithMap)(TVyBaseLayer *layer) = nullptr;
};

const std::vector<TVyLayerCreator> &LayerCreators();
const TVyLayerCreator *LayerCreatorOfType(int layerType);
// The stored type of a layer; ltOther for a kind the table lacks.
int LayerTypeOf(TVyBaseLayer *layer);
