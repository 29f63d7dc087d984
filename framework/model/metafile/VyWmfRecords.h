// TVyWmfRecords: the bytes of a placeable Windows metafile, written record
// by record (size in 16-bit words, function, parameters in the file's
// order) and finished with the 22-byte placeable header, the metafile
// header and the end record. Keeps the object table as Windows fills it
// (each created object takes the lowest free index).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <vector>

class TVyWmfRecords {
public:
    // Bounds: the picture's box in logical units; Inch: logical units per
    // inch (the placeable header's; at most 65535).
    TVyWmfRecords(const QRect &bounds, uint16_t inch);

    // Objects. Each Create* answers the new object's index.
    int CreatePen(uint16_t style, int16_t width, uint32_t colorRef);
    int CreateBrush(uint16_t style, uint32_t colorRef, uint16_t hatch);
    // A 24-bit pattern brush made of Tile.
    int CreateDibPatternBrush(const QImage &tile);
    // Height < 0: character height; Escapement in tenths of a degree; the
    // face name is CP949, at most 31 bytes kept.
    int CreateFont(int16_t height, int16_t escapement, int16_t weight, bool italic, bool underline,
                   bool strikeOut, uint8_t charSet, const QByteArray &faceName);
    void SelectObject(int index);
    void DeleteObject(int index);

    // A comment escape (MFCOMMENT) carrying Data.
    void Comment(const QByteArray &data);

    // Device context.
    void SetWindowOrg(int16_t x, int16_t y);
    void SetWindowExt(int16_t x, int16_t y);
    void SetBkMode(uint16_t mode);
    void SetPolyFillMode(uint16_t mode);
    void SetTextAlign(uint16_t align);
    void SetTextColor(uint32_t colorRef);
    void SetStretchBltMode(uint16_t mode);
    void SaveDC();
    void RestoreDC();
    void IntersectClipRect(const QRect &r);

    // Drawing; coordinates are clamped to 16 bits by the caller.
    void Polyline(const std::vector<QPoint> &points);
    void Polygon(const std::vector<QPoint> &points);
    void PolyPolygon(const std::vector<std::vector<QPoint>> &polygons);
    void Rectangle(const QRect &r);  // left, top, right + 1, bottom + 1 as GDI takes them
    void Ellipse(const QRect &r);
    void ExtTextOut(int16_t x, int16_t y, const QByteArray &text);
    // Stretches the whole of Image (drawn as a 24-bit DIB) into Dest.
    void StretchDib(const QRect &dest, const QImage &image, uint32_t rop);

    // The finished file (placeable header, header, records, end record).
    QByteArray Finish() const;

    // Largest point count of one polygon or polyline record.
    static constexpr int MaxPoints = 32767;

private:
    void Record(uint16_t function, const QByteArray &params);
    int NewObject();

    QRect bounds_;
    uint16_t inch_;
    QByteArray records_;
    uint32_t maxRecordWords_ = 3;
    std::vector<bool> objects_;  // used slots
};

// A QImage as a packed 24-bit bottom-up DIB (BITMAPINFOHEADER and bits),
// its alpha laid over white.
QByteArray VyImageToDib24(const QImage &image);
