// The command line's border and its focus events.
#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <qdrawutil.h>

#include "framework/view/cmdline/VyCmdLine.h"

// A single border is 2 pixels wide with the sunken 3D edge and 1 pixel as a plain line; no border
// takes none.
int TVyCmdLine::BorderWidth() const
{
    if (borderStyle_ == TVyCmdLineBorderStyle::bsNone) return 0;
    return ctl3D_ ? 2 : 1;
}

void TVyCmdLine::SetBorderStyle(TVyCmdLineBorderStyle value)
{
    if (value == borderStyle_) return;
    borderStyle_ = value;
    ApplyBorder();
}

void TVyCmdLine::SetCtl3D(bool value)
{
    if (value == ctl3D_) return;
    ctl3D_ = value;
    ApplyBorder();
}

// The margins keep 2 extra pixels left and right beyond the border, so a sunken single border
// gives 4, 2, 4, 2. Without a layout, only the repaint happens.
void TVyCmdLine::ApplyBorder()
{
    const int b = BorderWidth();
    if (layout()) layout()->setContentsMargins(2 + b, b, 2 + b, b);
    update();
}

void TVyCmdLine::paintEvent(QPaintEvent *)
{
    if (borderStyle_ == TVyCmdLineBorderStyle::bsNone) return;
    QPainter p(this);
    if (ctl3D_) {
        // The sunken client edge: two lines of shadow above and left, two
        // of light below and right.
        qDrawWinPanel(&p, rect(), palette(), true);
    } else {
        p.setPen(QColor(Qt::black));
        p.setBrush(Qt::NoBrush);
        // The rectangle shrinks by one pixel on the right and bottom so that the one-pixel pen's
        // lines fall inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// Focus counts as inside when it is on the command line or on any of its children, so moving
// between its label and edit fires neither event.
void TVyCmdLine::FocusChanged(QWidget *old, QWidget *now)
{
    const bool wasIn = old && (old == this || isAncestorOf(old));
    const bool isIn = now && (now == this || isAncestorOf(now));
    if (isIn && !wasIn && OnEnter) OnEnter(this);
    if (wasIn && !isIn && OnExit) OnExit(this);
}
