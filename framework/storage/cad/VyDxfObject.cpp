/*
 * Wraps one DXF drawing read by ReadDxfFile for the viewers. The constructor reads the file,
 * copies its extents and builds one TAdxfLayer per drawing layer; drawing goes through
 * DrawCadDrawing. All objects share one progress callback and one handle counter.
 */
#include "framework/storage/cad/VyDxfObject.h"

#include "framework/storage/cad/VyCadPainter.h"
#include "framework/storage/cad/VyDxfReader.h"

#include <QPainter>

#include <cmath>

namespace {

TIDXFObject::TProgressProc &ProgressProc()
{
    // One callback serves every object and is used only while a constructor reads its file.
    static TIDXFObject::TProgressProc proc;
    return proc;
}

int32_t NextHandle()
{
    static int32_t next = 0;
    // Counts from 1 and wraps back to 1, so an opened drawing never gets the handle 0 that marks a
    // failed open.
    next = next == INT32_MAX ? 1 : next + 1;
    return next;
}

QRect ToQRect(const TVyIntRect &r)
{
    // TVyIntRect's Right and Bottom lie just outside the area, while QRect's corner points are
    // inclusive. Example: Left 0 and Right 100 give width 100.
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

}  // namespace

void TAdxfLayer::SetVisible(bool value)
{
    owner_.SetLayerVisible(handle_, value);
    visible_ = value;
}

void TAdxfLayers::Add(std::unique_ptr<TAdxfLayer> layer)
{
    // The suffix is the entry's own index, taken before the push.
    texts_ << layer->Name() + QString::number(layers_.size());
    layers_.push_back(std::move(layer));
}

void TIDXFObject::SetProgressProc(TProgressProc callback)
{
    ProgressProc() = std::move(callback);
}

TIDXFObject::TIDXFObject(uintptr_t, bool extendedOpen, const QString &fileName)
    : defaultColor_(extendedOpen ? Qt::black : Qt::white)
{
    try {
        const TProgressProc &proc = ProgressProc();
        auto drawing = std::make_unique<TVyCadDrawing>(ReadDxfFile(fileName, [&proc](int percent) {
            if (proc) proc(percent);
        }));
        drawing_ = std::move(drawing);
    } catch (const std::exception &e) {
        error_ = QString::fromStdString(e.what());
        return;
    }
    handle_ = NextHandle();
    extents_[0] = drawing_->Left;
    extents_[1] = drawing_->Top;
    extents_[3] = drawing_->Right;
    extents_[4] = drawing_->Bottom;
    drawRect_ = {int32_t(std::lround(extents_[0])), int32_t(std::lround(extents_[1])),
                 int32_t(std::lround(extents_[3])), int32_t(std::lround(extents_[4]))};
    for (size_t i = 0; i < drawing_->Layers.size(); ++i) {
        const TVyCadLayer &source = drawing_->Layers[i];
        // Layer handles are 1-based positions in drawing_->Layers, which SetLayerVisible maps
        // back. The initial visibility repeats the rule the reader used for Visible.
        auto layer = std::make_unique<TAdxfLayer>(*this, int32_t(i + 1), source.Name);
        layer->SetVisible(source.Color >= 0 && !source.Frozen);
        layers_.Add(std::move(layer));
    }
}

TIDXFObject::~TIDXFObject()
{
    handle_ = 0;
}

void TIDXFObject::SetLayerVisible(int32_t layerHandle, bool visible)
{
    if (drawing_ && layerHandle >= 1 && size_t(layerHandle) <= drawing_->Layers.size())
        drawing_->Layers[size_t(layerHandle - 1)].Visible = visible;
}

int TIDXFObject::Draw(QPainter &canvas, const TVyIntRect &rect)
{
    drawRect_ = rect;
    return DrawToDC(canvas, rect);
}

int TIDXFObject::DrawToDC(QPainter &dc, const TVyIntRect &rect)
{
    if (!handle_ || !drawing_) return 0;
    DrawCadDrawing(dc, *drawing_, ToQRect(rect), defaultColor_);
    return 1;
}
