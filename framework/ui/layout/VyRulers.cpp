/*
 * Draws a ruler strip beside a page view and keeps a dotted position line in step with the
 * pointer. SetPreviewBox saves the view's mouse-move and paint handlers and installs hook functors
 * that call those handlers first and then the ruler. Unhook puts the saved handlers back only
 * where the ruler's hook is still the installed one, and bumps hookGeneration_ so any hook left
 * deeper in a chain stops reaching the ruler. Pointer moves go through MovePositionLine (grid
 * snap, then ToRuler) into position_, and a view repaint resets position_ to -1000. paintEvent
 * fills the face, then draws the frame, PaintMarks' ticks and labels, and the XOR position line.
 */
#include "framework/ui/layout/VyRulers.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

#include "framework/ui/controls/VyAdvancedColors.h"

namespace {

// Relative tolerance scaled by max(1, |b|), so values near zero compare within an absolute 1e-6;
// for example Near(0.5000000001, 0.5) is true.
bool Near(double a, double b)
{
    return std::fabs(a - b) < 1e-6 * std::max(1.0, std::fabs(b));
}

// For example, Whole(2.0000000001) is true and Whole(1.5) is false.
bool Whole(double a)
{
    return Near(a, std::round(a));
}

}  // namespace

// The hooks chain the handler they found on the view; they act for their
// ruler only while it lives and is still bound to that view.
struct TVyRuler::TMoveHook {
    // Weak pointer: it becomes null when the ruler is destroyed, so the hook then only chains.
    QPointer<TVyRuler> Ruler;
    // The ruler's hookGeneration_ when the hook was installed; any later Unhook increments the
    // ruler's counter, so the test in operator() fails from then on.
    int Generation;
    TVyMouseMoveEvent Previous;
    // The chained handler runs first and runs even when the ruler is gone, so the view's own
    // behaviour is kept.
    void operator()(void *sender, Qt::KeyboardModifiers shift, int x, int y, double wx,
                    double wy) const
    {
        if (Previous) Previous(sender, shift, x, y, wx, wy);
        if (Ruler && Ruler->hookGeneration_ == Generation) Ruler->MovePositionLine(wx, wy);
    }
};

// Same scheme as TMoveHook, for the view's repaint notification.
struct TVyRuler::TPaintHook {
    QPointer<TVyRuler> Ruler;
    int Generation;
    TVyNotifyEvent Previous;
    void operator()(void *sender) const
    {
        if (Previous) Previous(sender);
        if (Ruler && Ruler->hookGeneration_ == Generation) Ruler->BoxPainted();
    }
};

// The horizontal ruler stretches in width with a fixed height; the vertical ruler does the
// reverse.
TVyRuler::TVyRuler(bool horizontal, QWidget *parent) : QWidget(parent), horizontal_(horizontal)
{
    setSizePolicy(horizontal ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  horizontal ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}

// Hands the view its handlers back where this ruler's hooks are still on top.
TVyRuler::~TVyRuler()
{
    Unhook();
}

QSize TVyRuler::sizeHint() const
{
    // Thickness is the text height plus 8 pixels; the vertical ruler is 8 pixels wider again for
    // its labels. For example, a 13-pixel font gives 200x21 horizontally and 29x200 vertically.
    const int thick = fontMetrics().height() + 8;
    return horizontal_ ? QSize(200, thick) : QSize(thick + 8, 200);
}

QString TVyRuler::About() const
{
    return VyControlsAbout;
}

QColor TVyRuler::RulerColor() const
{
    return VyToQColor(clBtnFace, &palette());
}

// Repaints at once so the next position line uses the new colour.
void TVyRuler::SetRubberPenColor(TColor value)
{
    rubberPenColor_ = value;
    update();
}

void TVyRuler::SetMarksColor(TColor value)
{
    marksColor_ = value;
    update();
}

// The generation is read before it is incremented, so it matches the hooks installed for the view
// being left; the increment happens even without a view.
void TVyRuler::Unhook()
{
    TVyPreviewBox *box = box_.data();
    const int generation = hookGeneration_++;
    if (!box) return;
    // Give the view back its handlers only where this ruler's hook is the
    // one installed; deeper in a chain the hook stays as a pass-through.
    if (auto *h = box->OnMouseMove2D.target<TMoveHook>();
        h && h->Ruler == this && h->Generation == generation)
        box->OnMouseMove2D = oldMouseMove_;
    // Same check for the paint hook; a hook that is not on top stays in the chain but falls
    // silent.
    if (auto *h = box->OnPaint.target<TPaintHook>();
        h && h->Ruler == this && h->Generation == generation)
        box->OnPaint = oldPaint_;
    // The saved handlers belong to the view just left, so they are dropped.
    oldMouseMove_ = nullptr;
    oldPaint_ = nullptr;
}

// Rebinding to the same view skips the hook work but still clears the line; a null box only
// unbinds.
void TVyRuler::SetPreviewBox(TVyPreviewBox *box)
{
    if (box != box_.data()) {
        Unhook();
        box_ = box;
        if (box) {
            // Saved before the hooks replace them, so Unhook can restore them. The hooks capture
            // the generation that Unhook has already advanced.
            oldMouseMove_ = box->OnMouseMove2D;
            oldPaint_ = box->OnPaint;
            box->OnMouseMove2D = TMoveHook{this, hookGeneration_, oldMouseMove_};
            box->OnPaint = TPaintHook{this, hookGeneration_, oldPaint_};
        }
    }
    // -1000 means no line is shown, because paintEvent draws the line only when position_ >= 0.
    position_ = -1000;
    update();
}

// Maps world to view pixels through the view's grapher, adds the client area's offset, and goes
// through global coordinates into this ruler's own pixels, so the two widgets can sit anywhere.
// Requires a bound view, since box is dereferenced without a check.
int TVyRuler::ToRuler(double world) const
{
    TVyPreviewBox *box = box_.data();
    const TPoint d =
        box->Grapher().WorldToScreen(horizontal_ ? TVyPoint{world, 0} : TVyPoint{0, world});
    const QPoint global = box->mapToGlobal(QPoint(d.X, d.Y) + box->ClientRect().topLeft());
    const QPoint local = mapFromGlobal(global);
    return horizontal_ ? local.x() : local.y();
}

// Absolute difference of two mapped points, so it holds for either direction of the axis.
int TVyRuler::SpanOnBox(double length) const
{
    const TVyGrapher &g = box_->Grapher();
    const TPoint a = g.WorldToScreen({0, 0});
    const TPoint b = g.WorldToScreen(horizontal_ ? TVyPoint{length, 0} : TVyPoint{0, length});
    return horizontal_ ? std::abs(b.X - a.X) : std::abs(b.Y - a.Y);
}

// Snapping rounds to the nearest multiple of the snap and then adds the offset. For example, snap
// 0.25 and w 1.3 give round(5.2)*0.25 = 1.25, plus the offset. A zero, negative or non-finite snap
// leaves w unsnapped.
void TVyRuler::MovePositionLine(double wx, double wy)
{
    TVyPreviewBox *box = box_.data();
    if (!box) return;
    double w = horizontal_ ? wx : wy;
    if (box->GridInfo.SnapToGrid) {
        const double snap = horizontal_ ? box->GridInfo.GridSnap().X : box->GridInfo.GridSnap().Y;
        const double offset =
            horizontal_ ? box->GridInfo.GridOffset().X : box->GridInfo.GridOffset().Y;
        if (snap > 0 && std::isfinite(snap)) w = std::round(w / snap) * snap + offset;
    }
    const int at = ToRuler(w);
    // An unchanged pixel position skips the repaint.
    if (at == position_) return;
    position_ = at;
    update();
}

// The view's repaint may have drawn over the area; the line comes back on the next pointer move.
void TVyRuler::BoxPainted()
{
    position_ = -1000;
    update();
}

// Without a view nothing is drawn, not even the background.
void TVyRuler::paintEvent(QPaintEvent *)
{
    if (!box_) return;
    QPainter p(this);
    p.fillRect(rect(), RulerColor());
    p.setBrush(Qt::NoBrush);
    if (ctl3D_) PaintFrame(p);
    PaintMarks(p);
    if (position_ >= 0) {
        // The line mixes the rubber colour into what lies under it, so on
        // the ruler's own colour it shows in the rubber colour.
        const QRgb mix = VyToQColor(rubberPenColor_).rgb() ^ RulerColor().rgb();
        // The alpha byte is set so the pen colour is opaque.
        QPen pen(QColor::fromRgb(mix | 0xFF000000u), 1, Qt::DotLine);
        p.setPen(pen);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        if (horizontal_)
            p.drawLine(position_, 0, position_, height() - 1);
        else
            p.drawLine(0, position_, width() - 1, position_);
    }
}

// Two nested rings, light on the top and left and shadow on the right and bottom; the second ring
// is inset by one pixel.
void TVyRuler::PaintFrame(QPainter &p)
{
    const QColor light = VyToQColor(clBtnHighlight, &palette());
    const QColor shadow = VyToQColor(clBtnShadow, &palette());
    for (int ring = 0; ring < 2; ++ring) {
        const int l = ring, t = ring, r = width() - 1 - ring, b = height() - 1 - ring;
        p.setPen(QPen(light, 1));
        p.drawLine(l, t, r, t);
        p.drawLine(l, t, l, b);
        p.setPen(QPen(shadow, 1));
        p.drawLine(r, t, r, b);
        p.drawLine(l, b, r, b);
    }
}

// Length of the j-th minor tick after a major tick; 0 means it is skipped. Outside inches the
// midpoint tick is half the height and the others a quarter: major 10 and minor 1 give h/2 at j =
// 5. In inches, halves, eighths and sixteenths are graded; any other inch minor step draws no
// minor ticks.
int TVyRuler::MinorTickLength(int j, double minor, double major, int h) const
{
    if (box_->PaperUnits() != suInches) return Near(j * minor, major / 2) ? h / 2 : h / 4;
    if (Near(minor, 0.5)) return Whole(j * 0.5) ? h / 2 : h / 4;
    if (Near(minor, 0.125)) return j == 4 ? h / 2 : h / 4;
    if (Near(minor, 0.0625)) return j == 8 ? h / 2 : (j % 2 ? h / 5 : h / 3);
    return 0;
}

// Walks the major ticks from just before the ruler's start to its end, and draws a label and that
// step's minor ticks for each one.
void TVyRuler::PaintMarks(QPainter &p)
{
    TVyPreviewBox &box = *box_;
    p.setPen(QPen(VyToQColor(marksColor_), 1));
    double minor = 0, major = 0;
    box.GetRulerIntervals(minor, major);
    // The negated comparisons also reject NaN intervals. Nothing is drawn when major ticks would
    // be 9 pixels or fewer apart on the view.
    if (!(major > 0) || !(minor > 0) || SpanOnBox(major) <= 9) return;
    const int length = horizontal_ ? width() : height();
    const int across = horizontal_ ? height() : width();
    // The axis runs down the page for the vertical ruler: world Y falls.
    const double step = horizontal_ ? major : -major;
    // Ruler pixels per major step, used to jump near the start instead of stepping there one tick
    // at a time.
    const double pixels = double(ToRuler(step) - ToRuler(0));
    // Jump close to the ruler's start, then settle on the first major tick
    // left of (above) it.
    double start = 0;
    // For example, ToRuler(0) = -250 and pixels = 100 give floor(2.5) = 2, so start = 2*step,
    // which lands at pixel -50; the loops below then settle on pixel 50.
    if (pixels > 0) start = std::floor(-ToRuler(0) / pixels) * step;
    int r = ToRuler(start);
    if (r > 0) {
        while (r > 0) r = ToRuler(start -= step);
    } else if (r < 0) {
        while (r < 1) r = ToRuler(start += step);
        // If stepping forward overshot the end of the ruler, it steps back one tick.
        if (r >= length) r = ToRuler(start -= step);
    }
    // One more step back, so the first drawn tick lies before the ruler's start and its minor
    // ticks and label still fill the start.
    start -= step;
    const int h = across - 4;
    // The cap bounds the loop even if the mapping never reaches the ruler's length.
    for (int k = 0; k < 10000; ++k) {
        const double world = start + k * step;
        const int at = ToRuler(world);
        if (at >= length) break;
        // Labels are in paper units and rounded to whole numbers; the vertical ruler negates world
        // Y so its labels count up down the page.
        const double units = box.InchesToUnits(horizontal_ ? world : -world);
        const QString label = QString::number(qint64(std::llround(units)));
        if (horizontal_) {
            p.drawLine(at, 2, at, across - 3);
            p.drawText(QRect(at + 2, 2, 200, across - 4), Qt::AlignLeft | Qt::AlignTop, label);
        } else {
            p.drawLine(2, at, across - 3, at);
            p.drawText(QRect(2, at + 1, across - 4, 200), Qt::AlignLeft | Qt::AlignTop, label);
        }
        const double signedMinor = horizontal_ ? minor : -minor;
        // The tolerance keeps the last minor tick off the next major tick; for example, major 1
        // and minor 0.25 give j = 1 to 3.
        for (int j = 1; j * minor < major - 1e-9 * major; ++j) {
            const int len = MinorTickLength(j, minor, major, h);
            if (len <= 0) continue;
            const int m = ToRuler(world + j * signedMinor);
            if (horizontal_)
                p.drawLine(m, across - 2, m, across - 1 - len);
            else
                p.drawLine(across - 2, m, across - 1 - len, m);
        }
    }
}
