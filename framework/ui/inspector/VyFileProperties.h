// Rows edited through a modal dialog: the point list (text in the memo
// dialog), a bitmap, and picture file names chosen in the common folder.
#pragma once

#include <QImage>

#include <memory>

#include "framework/ui/inspector/VyValueProperties.h"

class TVyVector;

// A point list; its button edits the points as text when the list may grow.
class TVyPointsProperty : public TVyBaseProperty {
public:
    explicit TVyPointsProperty(const QString &name);
    ~TVyPointsProperty() override;
    QString AsString() const override { return QStringLiteral("(Points)"); }
    void Edit(TVyInspector &inspector) override;
    TVyVector &Points() { return *points_; }

private:
    std::unique_ptr<TVyVector> points_;
};

// A bitmap loaded from a picture file chosen in the open dialog.
class TVyBitmapProperty : public TVyBaseProperty {
public:
    explicit TVyBitmapProperty(const QString &name);
    QString AsString() const override { return QStringLiteral("(Bitmap)"); }
    void Edit(TVyInspector &inspector) override;
    QImage Bitmap;
};

// A raster file (BMP, BIL, TIF) of the common folder.
class TVyDefineLocalBitmapProperty : public TVyStringProperty {
public:
    explicit TVyDefineLocalBitmapProperty(const QString &name);
    // A chosen file becomes the value; a cancelled dialog changes nothing.
    void Edit(TVyInspector &inspector) override;

protected:
    // The kind of OpenPictureFileDialog: 0 rasters, 2 images.
    virtual int DialogKind() const { return 0; }
};

// An image file (BMP, JPG, WMF and EMF, ICO) of the common folder.
class TVyDefineAnyLocalImageProperty : public TVyDefineLocalBitmapProperty {
public:
    explicit TVyDefineAnyLocalImageProperty(const QString &name);

protected:
    int DialogKind() const override { return 2; }
};
