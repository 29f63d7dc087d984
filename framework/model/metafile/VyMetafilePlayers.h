// The two record players behind TVyMetafile: each walks the records of its
// format, bounded by the bytes of the file, and draws through the canvas.
#pragma once

#include <QRectF>
#include <QSizeF>

#include <cstdint>

class TVyMetafileCanvas;

// What a header tells about the picture: its area on the reference device
// (pixels), the device's resolution, where the records begin and the
// object table's size.
struct TVyMetafileFrame {
    QRectF DeviceBounds;
    double PxPerMmX = 96 / 25.4, PxPerMmY = 96 / 25.4;
    int64_t RecordsStart = 0;
    int ObjectCount = 0;
    // Windows metafiles: the mapping the player starts with.
    QRectF Window;
    bool Placeable = false;
};

// Headers: answer false when the bytes are not a metafile of the format.
bool ReadWmfFrame(const uint8_t *data, int64_t size, TVyMetafileFrame &frame);
bool ReadEmfFrame(const uint8_t *data, int64_t size, TVyMetafileFrame &frame);

// Records: a record whose sizes or counts do not fit raises the metafile
// error (SMetafileCorrupted).
void PlayWmfRecords(const uint8_t *data, int64_t size, const TVyMetafileFrame &frame,
                    TVyMetafileCanvas &canvas);
void PlayEmfRecords(const uint8_t *data, int64_t size, const TVyMetafileFrame &frame,
                    TVyMetafileCanvas &canvas);
