// Windows metafile pictures (placeable or plain ".wmf", enhanced ".emf")
// played onto a QPainter by our own record player, and drawn into a
// colour bitmap of the picture's size for the picture entities.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include "framework/model/metafile/VyMetafilePlayers.h"

class QPainter;

class TVyMetafile {
public:
    // Reads the header. Bytes that are no metafile raise
    // EVyError("This file format is not supported").
    explicit TVyMetafile(QByteArray data);
    // EVyFileError when the file cannot be read.
    static TVyMetafile FromFile(const QString &fileName);

    bool IsEnhanced() const { return enhanced_; }
    // The picture's size in pixels at 96 dots per inch (at least 1 x 1).
    QSize Size() const;
    // Plays the records so that the picture fills Target (painter
    // coordinates); nothing is drawn outside it. A record whose sizes or
    // counts do not fit raises EVyError("The metafile is corrupted"); what
    // was drawn before it stays on the painter.
    void Play(QPainter &painter, const QRectF &target) const;

private:
    QByteArray data_;
    bool enhanced_ = false;
    TVyMetafileFrame frame_;
};

// Largest picture (pixels a side) drawn into a bitmap.
inline constexpr int MaxMetafileImageSide = 8192;

// The picture drawn at (0, 0) onto a white colour bitmap of its size. A
// picture larger than MaxMetafileImageSide a side is drawn scaled down to
// fit. Errors as TVyMetafile's; the image is returned only when every
// record played.
QImage VyDrawMetafileIntoImage(const QByteArray &data);
QImage VyDrawMetafileIntoImage(const QString &fileName);
