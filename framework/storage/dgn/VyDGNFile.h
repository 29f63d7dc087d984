// TVyDGNFile: reads a MicroStation DGN version 7 design file and turns its
// graphic elements into entities on demand. Load indexes the file once
// (element offsets, colour table, working units, extent); ReadElement
// converts one indexed element. The file is mapped, not read whole; every
// element's size, vertex count, text length and linkage is checked against
// the element and the file before it is used.
//
// A version 8 drawing (a compound document), a damaged element chain and
// working units of zero raise EVyDGNError with a message naming the file.
#pragma once

#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/model/core/VyTypes.h"
#include "framework/storage/dgn/VyDgnFormat.h"

class TVyEntity;

class TVyDGNFile {
public:
    TVyDGNFile();
    ~TVyDGNFile();
    TVyDGNFile(const TVyDGNFile &) = delete;
    TVyDGNFile &operator=(const TVyDGNFile &) = delete;

    QString FileName;
    bool UseTrueType = true;
    bool SkipColorTable = false;
    bool KeepInMemory = false;
    // Byte l non-zero: elements on level l are read.
    std::array<uint8_t, 64> LevelMask;

    // Indexes the file (Close first). A missing file shows "File %s was not
    // found !" and loads nothing.
    void Load();
    void Close();
    int Count() const;
    // A new entity of element index (0-based), or none.
    std::unique_ptr<TVyEntity> ReadElement(int index);

    bool Loaded() const { return loaded_; }
    const TVyRect &Extent() const { return extent_; }
    double UnitScale() const { return unitScale_; }
    // The design's global origin (world units), subtracted from every point.
    TVyPoint GlobalOrigin() const { return {originX_, originY_}; }
    double TextSizeFactor = 0.006;
    uint8_t Dimension() const { return dimension_; }
    const TVyDGNColorTable &ColorTable() const { return colorTable_; }
    int32_t SubPerMaster() const { return subPerMaster_; }
    int32_t UorPerSub() const { return uorPerSub_; }
    const QString &MasterUnitName() const { return masterUnitName_; }
    const QString &SubUnitName() const { return subUnitName_; }
    // Element offsets in file order (empty with KeepInMemory after Load).
    const std::vector<int64_t> &Offsets() const { return offsets_; }
    // The Windows RGB value (0x00BBGGRR) of colour index c: triplet c + 1,
    // and the table's first triplet (the background) for index 255.
    TColor ColorOf(uint8_t index) const;

    // Elements in a file are at most this many; more means a damaged file.
    static constexpr int64_t MaxElements = 50'000'000;

private:
    struct TElement {
        const uint8_t *Data;
        int64_t Size;
    };
    // The element at offset, or Size 0 at the end of the design (or file).
    TElement ElementAt(int64_t offset) const;
    std::unique_ptr<TVyEntity> Convert(const TElement &e) const;
    // The fill colour index of the element's shape fill linkage, or -1.
    int FillColorIndex(const TElement &e) const;
    void ReadControlBlock(const TElement &e);
    [[noreturn]] void Corrupted() const;

    QFile file_;
    const uint8_t *data_ = nullptr;
    int64_t size_ = 0;
    bool loaded_ = false;
    double unitScale_ = 1.0;
    double originX_ = 0;  // the global origin in world units
    double originY_ = 0;
    uint8_t dimension_ = 0;
    int32_t subPerMaster_ = 0;
    int32_t uorPerSub_ = 0;
    QString masterUnitName_;
    QString subUnitName_;
    TVyDGNColorTable colorTable_;
    TVyRect extent_ = EmptyRect;
    std::vector<int64_t> offsets_;
    std::vector<std::unique_ptr<TVyEntity>> entities_;
};

// Message texts.
inline constexpr const char *SDGNFileNotFound = "File %1 was not found !\r\nCannot import the file";
