// TVyCustomPicture (kind idCustomPicture): a picture the application hands
// to the entity at run time (not stored); only the frame is stored.
#pragma once

#include "framework/model/entities/VyRectangle.h"

#include <QImage>

#include <memory>

class TVyCustomPicture : public TVyRectangle {
public:
    TVyCustomPicture(int nPoints = 2, bool canGrow = true);
    TVyCustomPicture(const TVyPoint &corner1, const TVyPoint &corner2);
    ~TVyCustomPicture() override;

    TVyEntityID EntityID() const override { return idCustomPicture; }
    const TVyVector &DrawPoints() const override;
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    void Initialize() override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    void UpdateExtension() override;
    QString AsString() override;
    bool CanRotate() override { return false; }

    // The application's picture (not owned; it must outlive the drawing).
    const QImage *Picture() const { return FPicture; }
    void SetPicture(const QImage *picture) { FPicture = picture; }
    bool Transparent() const { return FTransparent != 0; }
    void SetTransparent(bool on) { FTransparent = on ? 1 : 0; }

private:
    const QImage *FPicture = nullptr;
    uint8_t FTransparent = 0;
    std::unique_ptr<TVyVector> FFrame;
};
