// TVyWmfPaintEngine: turns what a QPainter draws into metafile records
// (TVyWmfRecords). Every coordinate is taken through the painter's
// transform into device pixels and then into the file's logical units
// (Scale units a pixel), rounded and kept within 16 bits.
#pragma once

#include <QPaintEngine>
#include <QRect>
#include <QTransform>

#include <QBrush>
#include <QFont>
#include <QPen>

#include <array>
#include <functional>
#include <memory>
#include <cstdint>
#include <vector>

#include "framework/model/metafile/VyWmfRecords.h"

class TVyWmfPaintEngine : public QPaintEngine {
public:
    TVyWmfPaintEngine(int width, int height, int scale, const QByteArray &comment);

    bool begin(QPaintDevice *device) override;
    bool end() override;
    void updateState(const QPaintEngineState &state) override;
    Type type() const override { return QPaintEngine::User; }

    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    void drawLines(const QLineF *lines, int count) override;
    void drawRects(const QRectF *rects, int count) override;
    void drawEllipse(const QRectF &rect) override;
    void drawPoints(const QPointF *points, int count) override;
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override;
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override;

    // The finished file (after end()).
    const QByteArray &Bytes() const { return bytes_; }

private:
    // One selected object of a kind: what it is (Key) and its index.
    struct TSelected {
        QByteArray Key;
        int Index = -1;
    };
    enum TKind { kPen, kBrush, kFont };

    QPoint Map(const QPointF &p) const;        // painter coordinates to logical units
    QPoint MapDevice(const QPointF &p) const;  // device pixels to logical units
    bool AxisAligned() const;
    std::vector<QPoint> Points(const QPolygonF &devicePolygon) const;

    void UsePen(const QPen &pen);
    void UseNullPen();
    void UseBrush(const QBrush &brush);
    void UseNullBrush();
    void UseFont(const QFont &font, bool wide);
    void Use(TKind kind, const QByteArray &key, const std::function<int()> &create);
    void SetFillRule(Qt::FillRule rule);
    void SetClip(const QRect *deviceClip);

    void FillPolygons(const std::vector<std::vector<QPoint>> &polygons, bool withPen);
    void StrokePolyline(const std::vector<QPoint> &points);
    void DrawDeviceImage(const QRectF &deviceRect, const QImage &image);

    int width_, height_, scale_;
    QByteArray comment_;
    std::unique_ptr<TVyWmfRecords> records_;
    QByteArray bytes_;

    QPen pen_;
    QBrush brush_;
    QFont font_;
    QTransform transform_;
    std::array<TSelected, 3> selected_;
    std::array<TSelected, 3> saved_;  // what SaveDC kept selected
    bool clipped_ = false;
    QRect clip_;
    uint16_t fillMode_ = 1;  // ALTERNATE
    uint32_t textColor_ = 0;
};
