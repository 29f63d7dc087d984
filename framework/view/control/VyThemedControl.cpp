/*
 * Keeps the themed flag in step with the UseXPThemes setting and the widget's style. The
 * constructor, a setting change and each style-change event reopen the theme; the latter two then
 * call FrameChanged, which here only schedules a repaint. DrawBorder takes the ring's thickness
 * from BorderWidth and paints it as the style's frame, a one-pixel dark line or a two-pixel sunken
 * panel.
 */
#include "framework/view/control/VyThemedControl.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <qdrawutil.h>

TVyThemedCustomControl::TVyThemedCustomControl(QWidget *parent) : QWidget(parent)
{
    OpenTheme();
}

void TVyThemedCustomControl::OpenTheme()
{
    themed_ = useXPThemes_ && style() != nullptr;
}

void TVyThemedCustomControl::CloseTheme()
{
    themed_ = false;
}

void TVyThemedCustomControl::FrameChanged()
{
    update();
}

void TVyThemedCustomControl::SetUseXPThemes(bool value)
{
    if (value == useXPThemes_) return;
    useXPThemes_ = value;
    CloseTheme();
    OpenTheme();
    FrameChanged();
}

void TVyThemedCustomControl::SetBorderStyle(TVyBorderStyle value)
{
    if (value == borderStyle_) return;
    borderStyle_ = value;
    FrameChanged();
}

int TVyThemedCustomControl::BorderWidth() const
{
    if (borderStyle_ == bsNone) return 0;
    return staticEdge_ ? 1 : 2;
}

void TVyThemedCustomControl::DrawBorder(QPainter &p)
{
    const int bw = BorderWidth();
    if (bw == 0) return;
    p.save();
    // Only the border ring: the client area and the scroll bars stay.
    const QRegion ring = QRegion(rect()) - QRegion(rect().adjusted(bw, bw, -bw, -bw));
    p.setClipRegion(ring);
    if (themed_) {
        QStyleOptionFrame o;
        o.initFrom(this);
        o.rect = rect();
        o.lineWidth = bw;
        o.midLineWidth = 0;
        o.state |= QStyle::State_Sunken;
        // The base colour is filled first so the style's frame is drawn over a known background;
        // the clip keeps both inside the ring.
        p.fillRect(rect(), palette().base());
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &o, &p, this);
    } else if (bw == 1) {
        p.setPen(palette().color(QPalette::Dark));
        p.setBrush(Qt::NoBrush);
        // The rectangle is shrunk by one on the right and bottom because a one-pixel outline drawn
        // with drawRect reaches one pixel past the rectangle's width and height.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
        qDrawWinPanel(&p, rect(), palette(), true);
    }
    p.restore();
}

void TVyThemedCustomControl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange) {
        CloseTheme();
        OpenTheme();
        FrameChanged();
    }
    QWidget::changeEvent(event);
}
