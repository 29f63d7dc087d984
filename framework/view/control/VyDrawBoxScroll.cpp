// The view's border and scroll bars. The thumbs do not show a position in
// the map: each bar rests in the middle of 0..100, a move of one unit pans
// the view by 1/50 of its window, and a thumb that reaches an end springs
// back to the middle, so a thumb dragged to the end pans by one window.
#include <QAbstractSlider>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <stdexcept>

#include "framework/model/core/VyErrors.h"
#include "framework/view/control/VyBaseDrawBox.h"

// The border is removed on every side and the bar extents on the right and bottom, each size
// clamped at zero. Example: a 200×100 widget with border 2 and only a 16-pixel vertical bar gives
// 180×96 at (2, 2).
QRect TVyBaseDrawBox::ClientRect() const
{
    const int bw = BorderWidth();
    const QSize bars = GetScrollBarSizes();
    return QRect(bw, bw, std::max(0, width() - 2 * bw - bars.width()),
                 std::max(0, height() - 2 * bw - bars.height()));
}

QSize TVyBaseDrawBox::GetScrollBarSizes() const
{
    // The width carries the vertical bar's thickness and the height the horizontal bar's; a bar
    // that is not shown counts as 0.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return {scrollBars_ == ssVertical || scrollBars_ == ssBoth ? extent : 0,
            scrollBars_ == ssHorizontal || scrollBars_ == ssBoth ? extent : 0};
}

void TVyBaseDrawBox::SetScrollBars(TVyScrollStyle value)
{
    if (value == scrollBars_) return;
    scrollBars_ = value;
    FrameChanged();
}

void TVyBaseDrawBox::SetFlatScrollBar(bool value)
{
    if (value == flatScrollBar_) return;
    flatScrollBar_ = value;
    // A flat scroll bar also switches to the static edge, so BorderWidth drops from 2 to 1.
    staticEdge_ = value;
    FrameChanged();
}

void TVyBaseDrawBox::FrameChanged()
{
    LayoutScrollBars();
    UpdateViewport();
    update();
}

// Bars are created on first need and reused afterwards. When the scroll style drops a bar it is
// hidden, not deleted.
void TVyBaseDrawBox::LayoutScrollBars()
{
    const QRect c = ClientRect();
    const QSize bars = GetScrollBarSizes();
    auto make = [this](Qt::Orientation o, bool horizontal) {
        auto *bar = new QScrollBar(o, this);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setCursor(Qt::ArrowCursor);
        bar->setRange(0, 100);
        bar->setSingleStep(1);
        bar->setPageStep(10);
        bar->setValue(50);
        QObject::connect(bar, &QAbstractSlider::actionTriggered, this,
                         [this, bar, horizontal](int a) {
                             try {
                                 ScrollMessage(horizontal, a, bar->sliderPosition());
                             } catch (const std::exception &e) {
                                 ReportFailure(QString::fromUtf8(e.what()), false);
                             }
                             // The position the view keeps (the middle after an end).
                             bar->setSliderPosition(horizontal ? hScroll_.Pos : vScroll_.Pos);
                         });
        return bar;
    };
    if (bars.height() > 0) {
        if (!hBar_) hBar_ = make(Qt::Horizontal, true);
        // The horizontal bar sits directly below the client rect with its width; the vertical bar
        // sits directly to its right with its height.
        hBar_->setGeometry(c.left(), c.bottom() + 1, c.width(), bars.height());
        hBar_->show();
    } else if (hBar_) {
        hBar_->hide();
    }
    if (bars.width() > 0) {
        if (!vBar_) vBar_ = make(Qt::Vertical, false);
        vBar_->setGeometry(c.right() + 1, c.top(), bars.width(), c.height());
        vBar_->show();
    } else if (vBar_) {
        vBar_->hide();
    }
}

// The new position is clamped into Min..Max, and the view is panned by the difference from the
// stored position. An end position is then replaced by 50, and SetScrollParams stores the result
// and fires the change events.
void TVyBaseDrawBox::ScrollMessage(bool horizontal, int action, int trackPos)
{
    if (OnBeforeScroll) OnBeforeScroll(this);
    TScrollState &s = horizontal ? hScroll_ : vScroll_;
    int pos = s.Pos;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: pos -= s.SmallChange; break;
    case QAbstractSlider::SliderSingleStepAdd: pos += s.SmallChange; break;
    case QAbstractSlider::SliderPageStepSub: pos -= s.LargeChange; break;
    case QAbstractSlider::SliderPageStepAdd: pos += s.LargeChange; break;
    // Jumping to an end pans by the whole distance from the stored position. From 50 to a Max of
    // 100 that is 50 units, one window.
    case QAbstractSlider::SliderToMinimum: pos = s.Min; break;
    case QAbstractSlider::SliderToMaximum: pos = s.Max; break;
    case QAbstractSlider::SliderMove: pos = trackPos; break;
    default: break;
    }
    pos = std::clamp(pos, s.Min, s.Max);
    if (pos != s.Pos) {
        // Move the window by 1/50 of its size per unit: right for the
        // horizontal bar, down (smaller Y) for the vertical one.
        TVyGrapher &g = grapher_;
        const TVyRect w = g.Window();
        const double steps = pos - s.Pos;
        // Example: window width 1000, Pos 50, a single step with SmallChange 1 gives pos 51 and dx
        // = 1 × 1000 / 50 = 20 world units.
        const double dx = horizontal ? steps * (w.X2 - w.X1) / 50 : 0.0;
        const double dy = horizontal ? 0.0 : -steps * (w.Y2 - w.Y1) / 50;
        // RestoringView is true only around ReCentre and is cleared even when ReCentre throws.
        g.RestoringView = true;
        try {
            g.ReCentre(g.CurrentParams.CentreX + dx, g.CurrentParams.CentreY + dy);
        } catch (...) {
            g.RestoringView = false;
            throw;
        }
        g.RestoringView = false;
        Repaint();
        // After reaching Min or Max, both the scroll handlers and the stored state get 50, the
        // middle of the bars' 0..100 range.
        if (pos == s.Max || pos == s.Min) pos = 50;
        if (horizontal && OnHScroll) OnHScroll(this, action, pos);
        if (!horizontal && OnVScroll) OnVScroll(this, action, pos);
    }
    // This runs even when the position did not change. OnAfterScroll fires after every action.
    SetScrollParams(horizontal, pos, s.Min, s.Max);
    if (OnAfterScroll) OnAfterScroll(this);
}

void TVyBaseDrawBox::SetHScrollParams(int pos, int min, int max)
{
    SetScrollParams(true, pos, min, max);
}

void TVyBaseDrawBox::SetVScrollParams(int pos, int min, int max)
{
    SetScrollParams(false, pos, min, max);
}

void TVyBaseDrawBox::SetScrollParams(bool horizontal, int pos, int min, int max)
{
    // An inverted range throws before any state changes. The position is then clamped into the new
    // range.
    if (max < min) throw EVyError("Scrollbar property out of range");
    TScrollState &s = horizontal ? hScroll_ : vScroll_;
    QScrollBar *bar = horizontal ? hBar_ : vBar_;
    pos = std::clamp(pos, min, max);
    if (min != s.Min || max != s.Max) {
        s.Min = min;
        s.Max = max;
        if (bar) {
            // The bar's signals are blocked while its range and value are set from code, so this
            // update does not feed back into the bar's handlers.
            const QSignalBlocker block(bar);
            bar->setRange(min, max);
        }
    }
    if (pos != s.Pos) {
        s.Pos = pos;
        if (bar) {
            const QSignalBlocker block(bar);
            bar->setValue(pos);
        }
        // The change events fire only when the position changes; a change of range alone raises
        // none.
        if (horizontal)
            DoHChange();
        else
            DoVChange();
    }
}

void TVyBaseDrawBox::DoHChange()
{
    if (OnHChange) OnHChange(this);
}

void TVyBaseDrawBox::DoVChange()
{
    if (OnVChange) OnVChange(this);
}
