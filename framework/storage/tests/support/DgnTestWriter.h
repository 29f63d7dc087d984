// Writes small DGN version 7 drawings for tests, element by element, in
// the byte layout of design files (middle-endian integers, VAX D-float).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class TDgnTestWriter {
public:
    struct TPt {
        int32_t X, Y, Z = 0;
    };
    // A control block with the given working units (master name, sub units
    // per master, units of resolution per sub unit) and dimension.
    explicit TDgnTestWriter(int dimension = 2, const char *masterUnit = "m",
                            int32_t subPerMaster = 1, int32_t uorPerSub = 1000);

    // Element symbology of the next elements.
    uint8_t Level = 1;
    uint8_t Color = 0;
    uint8_t Weight = 0;
    uint8_t Style = 0;
    bool Deleted = false;
    // Raw linkage bytes appended to the next element (even length).
    QByteArray Linkage;

    void Line(TPt a, TPt b);
    void Vertices(int type, const std::vector<TPt> &points);  // 4, 6, 11, 21
    void Ellipse(double primary, double secondary, double rotationDeg, double cx, double cy);
    void Arc(double startDeg, double sweepDeg, double primary, double secondary, double rotationDeg,
             double cx, double cy);
    void Text(const QByteArray &text, double heightMult, double rotationDeg, TPt origin);
    void ColorTable(const std::vector<uint8_t> &rgb768);
    // Appends a raw element (header and body) as given.
    void Raw(const QByteArray &element) { bytes_ += element; }

    // A shape fill linkage (user linkage 0x0041) with the fill colour.
    static QByteArray FillLinkage(uint8_t color);
    static QByteArray VaxBytes(double value);
    static QByteArray Int32(int32_t value);

    QByteArray Bytes() const { return bytes_ + QByteArray("\xFF\xFF", 2); }
    void Save(const QString &path) const;

private:
    void Element(int type, const QByteArray &body);
    QByteArray Point(TPt p) const;
    QByteArray Rotation(double deg) const;
    int dimension_;
    QByteArray bytes_;
};
