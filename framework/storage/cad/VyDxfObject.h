// TIDXFObject: one opened CAD drawing as the drawing viewers use it — its
// extents, its layers (TAdxfLayers of TAdxfLayer) and drawing into a
// device rectangle. A drawing that cannot be opened leaves the object
// empty: Handle 0, zero extents, no layers, and drawing draws nothing.
#pragma once

#include "framework/storage/cad/VyCadModel.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TIDXFObject;

struct TVyIntRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TAdxfLayer {
public:
    TAdxfLayer(TIDXFObject &owner, int32_t handle, const QString &name)
        : owner_(owner), handle_(handle), name_(name)
    {}
    int32_t Handle() const { return handle_; }
    const QString &Name() const { return name_; }
    bool GetVisible() const { return visible_; }
    // Tells the drawing, then keeps the value.
    void SetVisible(bool value);

private:
    TIDXFObject &owner_;
    int32_t handle_;
    QString name_;
    bool visible_ = true;
};

// Entry i reads the layer's name followed by i ("A1" for layer A at 1).
class TAdxfLayers {
public:
    int Count() const { return int(layers_.size()); }
    TAdxfLayer *GetLayer(int index) const { return layers_.at(size_t(index)).get(); }
    const QString &Strings(int index) const { return texts_.at(index); }
    void Add(std::unique_ptr<TAdxfLayer> layer);

private:
    std::vector<std::unique_ptr<TAdxfLayer>> layers_;
    QStringList texts_;
};

class TIDXFObject {
public:
    // Percent done (0..100) while a drawing opens; the answer is ignored.
    using TProgressProc = std::function<int(int)>;
    static void SetProgressProc(TProgressProc callback);

    // windowHandle is kept for callers that pass their window; the plain
    // open draws on white default colour, the extended open on black.
    TIDXFObject(uintptr_t windowHandle, bool extendedOpen, const QString &fileName);
    TIDXFObject(uintptr_t windowHandle, const QString &fileName)
        : TIDXFObject(windowHandle, false, fileName)
    {}
    ~TIDXFObject();
    TIDXFObject(const TIDXFObject &) = delete;
    TIDXFObject &operator=(const TIDXFObject &) = delete;

    int32_t Handle() const { return handle_; }
    const TVyIntRect &DrawRect() const { return drawRect_; }
    // X1 (left), Y1 (top), Z1, X2 (right), Y2 (bottom), Z2 in drawing units.
    const double *Extents() const { return extents_; }
    TAdxfLayers &Layers() { return layers_; }
    // The message of a failed open (empty when it opened).
    const QString &LastError() const { return error_; }

    // Keeps rect as DrawRect and draws into it; 1 when drawn, 0 without a drawing.
    int Draw(QPainter &canvas, const TVyIntRect &rect);
    // The same without touching DrawRect (printing).
    int DrawToDC(QPainter &dc, const TVyIntRect &rect);

    // Used by TAdxfLayer::SetVisible.
    void SetLayerVisible(int32_t layerHandle, bool visible);
    const TVyCadDrawing *Drawing() const { return drawing_.get(); }

private:
    int32_t handle_ = 0;
    TVyIntRect drawRect_;
    double extents_[6] = {0, 0, 0, 0, 0, 0};
    TAdxfLayers layers_;
    std::unique_ptr<TVyCadDrawing> drawing_;
    QColor defaultColor_;
    QString error_;
};
