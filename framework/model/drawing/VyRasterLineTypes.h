// The collection of raster line types, its file and the process's global
// collection. Pens of style 2 and above draw with line type (style - 2) of
// the global collection; start-up creates it empty (gsRasterLineTypes) and
// registers its drawing in LineStyleHooks().
//
// File (little-endian): magic u16 8258, version u16 200, line type count
// i32, then each line type: name (i32 length + CP949 bytes), pattern count
// i32, then each pattern: solid (1 byte), offset i32, run count i32, runs
// (u16 each).
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "framework/model/drawing/VyRasterLineType.h"

class TVyRasterLineTypes {
public:
    static constexpr uint16_t FileMagic = 8258;
    static constexpr uint16_t FileVersion = 200;

    int Count() const { return int(types_.size()); }
    // Null when Index is out of range.
    TVyRasterLineType *Items(int index) const;
    void Clear() { types_.clear(); }

    // Creates and appends a line type. An empty name becomes
    // "Dash Pattern " followed by the count before adding.
    TVyRasterLineType &Add(const QString &name);
    // Add, then the patterns from the bitmap.
    TVyRasterLineType &AddFromBitmap(const QImage &bitmap, const QString &name);

    // Draws with the line type at Index; nothing when Index is out of range.
    void DrawPolyline(int index, TVyDevicePoints points, TVyPartCounts partSizes, QPainter &canvas,
                      const TVyGrapher *grapher, TColor color, int width, bool flow) const;

    // The file named FileName (created or replaced); nothing when it is empty.
    QString FileName;
    void SaveToFile() const;
    void SaveToStream(TVyStream &stream) const;
    // Replaces the line types by the file's. A wrong magic number or version
    // raises EVyStreamError "Wrong file format of raster line types"; a count
    // or length beyond what remains raises "Stream read error"; either way the
    // collection is left as it was.
    void LoadFromStream(TVyStream &stream);
    void LoadFromFile(const QString &fileName);

private:
    std::vector<std::unique_ptr<TVyRasterLineType>> types_;
};

inline constexpr const char *SWrongRasterLineTypeFile = "Wrong file format of raster line types";

// The process's collection: null before start-up and after shutdown.
TVyRasterLineTypes *GlobalRasterLineTypes();
// Called by start-up / shutdown (also usable without them, as tests do):
// create the empty collection and register its drawing for pen styles 2 and
// above, or free it and unregister.
void CreateGlobalRasterLineTypes();
void FreeGlobalRasterLineTypes();
// Does nothing; start-up calls it so that this module, which registers its
// slot when it is loaded, is linked into every program that starts up.
void LinkRasterLineTypes();
