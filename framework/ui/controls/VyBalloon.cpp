/*
 * Shows speech-balloon hints. TBalloonControl keeps the settings and owns at most one TBalloon,
 * created on first show and referred to through a QPointer. ShowBalloon lays out the icon, title
 * and text labels, sizes the window, places it by the arrow position, pushes it back onto the
 * primary screen and masks it to a rounded body joined with an arrow triangle. Because the balloon
 * deletes itself on close, both Release and the duration timer's close leave balloon_ null, so the
 * next show builds a new balloon.
 */
#include "framework/ui/controls/VyBalloon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

#include "framework/model/drawing/VyColor.h"
#include "framework/ui/controls/VyAdvancedColors.h"

namespace {

// The icons: a round "i", a red cross disc, a yellow triangle with "!".
QPixmap BalloonIcon(TBalloonType type)
{
    // Each icon is drawn into a transparent 16×16 pixmap; any type that is not an error or a
    // warning gets the blue "i".
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f;
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    switch (type) {
    case blnError:
        p.setBrush(QColor(0xD0, 0x20, 0x20));
        p.setPen(Qt::NoPen);
        p.drawEllipse(0, 0, 15, 15);
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(5, 5, 10, 10);
        p.drawLine(10, 5, 5, 10);
        break;
    case blnWarning: {
        p.setBrush(QColor(0xF0, 0xC0, 0x20));
        p.setPen(Qt::black);
        const QPointF tri[3] = {{7.5, 0.5}, {15, 15}, {0, 15}};
        p.drawPolygon(tri, 3);
        p.drawText(QRect(0, 3, 16, 13), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    default:
        p.setBrush(QColor(0x20, 0x60, 0xD0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(0, 0, 15, 15);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("i"));
        break;
    }
    return pm;
}

}  // namespace

TBalloon::TBalloon(QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // As a tool window that shows without activation and takes no focus, the balloon leaves
    // keyboard focus with the control it points at.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing deletes the widget, so the QPointer in TBalloonControl becomes null when the timer
    // fires.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VyToQColor(clInfoBk));
    pal.setColor(QPalette::WindowText, VyToQColor(clInfoText));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    title_ = new QLabel(this);
    QFont bold = font();
    bold.setBold(true);
    title_->setFont(bold);
    text_ = new QLabel(this);
    image_ = new QLabel(this);
    timer_.setSingleShot(true);
    // The single-shot timeout closes the balloon, and through WA_DeleteOnClose it is destroyed.
    connect(&timer_, &QTimer::timeout, this, &QWidget::close);
}

void TBalloon::ShowBalloon(int x, int y, const QString &title, const QString &text,
                           TBalloonType type, int duration, TBalloonPosition position, bool arrow)
{
    const int A = ArrowWidth;
    // The "Bottom" positions put the arrow above the body, so the icon and title move 20 pixels
    // down to make room for it.
    const bool arrowOnTop = position == blnArrowBottomLeft || position == blnArrowBottomRight;
    title_->setText(title);
    title_->adjustSize();
    title_->move(34, arrowOnTop ? 32 : 12);
    image_->setPixmap(BalloonIcon(type));
    image_->adjustSize();
    image_->move(10, arrowOnTop ? 30 : 10);
    text_->setText(text);
    text_->adjustSize();
    // The text starts 8 pixels below the title's bottom edge.
    text_->move(10, title_->geometry().bottom() + 1 + 8);
    // An empty text is shrunk to nothing so that the width comes from the title alone and the
    // height ends just under the title.
    if (text.isEmpty()) text_->resize(0, 0);
    const int textBottom = text_->geometry().top() + text_->height();
    // When the arrow is below the body, 20 pixels are added for the arrow on top of the 10-pixel
    // margin that a top arrow leaves.
    const int h = textBottom + (arrowOnTop ? 10 : 30);
    const int w = std::max(text_->x() + text_->width(), title_->x() + title_->width()) + 10;

    int left, top;
    QPolygon tri;
    switch (position) {
    case blnArrowTopLeft:
        left = x - w + 20;
        top = y - h;
        body_ = QRect(0, 0, w, h - 18);
        // The triangle's first point is its tip; it sits 20 pixels in from the side named by the
        // position, and left and top are chosen so that this point lands on (x, y).
        tri << QPoint(w - 20, h) << QPoint(w - 20 - A, h - 20) << QPoint(w - 20, h - 20);
        break;
    case blnArrowTopRight:
        left = x - 20;
        top = y - h;
        body_ = QRect(0, 0, w, h - 18);
        tri << QPoint(20, h) << QPoint(20, h - 20) << QPoint(A + 20, h - 20);
        break;
    case blnArrowBottomLeft:
        left = x - w + 20;
        top = y - 2;
        // The body starts at y = 22 so the 20-pixel arrow fits above it, and the window's top is 2
        // pixels above the point.
        body_ = QRect(0, 22, w, h - 22);
        tri << QPoint(w - 20, 2) << QPoint(w - 20, 22) << QPoint(w - A - 20, 22);
        break;
    default:
        left = x - 20;
        top = y - 2;
        body_ = QRect(0, 22, w, h - 22);
        tri << QPoint(20, 2) << QPoint(20, 22) << QPoint(A + 20, 22);
        break;
    }
    // Keep the window on the screen; the arrow moves so it still points at
    // the point.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    if (left < 0) {
        // The window moves right onto the screen, and the arrow is shifted by the opposite amount
        // so that its tip stays near the point.
        tri.translate(-(-left - 1), 0);
        left = 1;
    } else if (left + w > s.width() - 1) {
        // Example: with a 1024-pixel screen, left 1000 and w 100, over = 1000 + 100 - 1024 + 1 =
        // 77; the window moves to 923 and the arrow moves 77 to the right, so the tip keeps its
        // screen position.
        const int over = left + w - s.width() + 1;
        tri.translate(over, 0);
        left -= over;
    }
    if (top < 0) {
        tri.translate(0, -(-top - 1));
        top = 1;
    } else if (top + h > s.height() - 1) {
        const int over = top + h - s.height() + 1;
        tri.translate(0, over);
        top -= over;
    }
    arrowPolygon_ = tri;
    // The tip is kept in screen coordinates, using the first triangle point after any shift.
    tip_ = QPoint(left, top) + tri.point(0);

    QPainterPath shape;
    shape.addRoundedRect(body_, 3.5, 3.5);
    if (arrow) {
        QPainterPath t;
        t.addPolygon(tri);
        t.closeSubpath();
        shape = shape.united(t);
    }
    // Hiding before the new geometry and mask are set means the balloon reappears with its new
    // shape instead of changing shape while on screen.
    hide();
    setGeometry(left, top, w, h);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
    show();
    raise();
    timer_.stop();
    // The duration is in seconds; 0 leaves the balloon up until it is released.
    timer_.setInterval(duration * 1000);
    if (duration != 0) timer_.start();
}

void TBalloon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QPainterPath shape;
    shape.addRoundedRect(body_, 3.5, 3.5);
    QPainterPath t;
    t.addPolygon(arrowPolygon_);
    t.closeSubpath();
    shape = shape.united(t);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // The outline is recomputed from the body and the arrow polygon; the background comes from the
    // palette's auto-fill, clipped by the mask.
    p.drawPolygon(shape.toFillPolygon().toPolygon());
}

TBalloonControl::TBalloonControl(QObject *owner) : QObject(owner) {}

TBalloonControl::~TBalloonControl()
{
    Release();
}

QString TBalloonControl::About() const
{
    return VyControlsAbout;
}

void TBalloonControl::Release()
{
    // Deleting through the QPointer is skipped when the balloon has already deleted itself on
    // close.
    if (balloon_) delete balloon_.data();
}

void TBalloonControl::AnchorOnControl(int &x, int &y, TBalloonPosition &position) const
{
    const QRect r(Control->mapToGlobal(QPoint(0, 0)), Control->size());
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    // Vertical picks the control's top, its rounded middle or its bottom; Horizontal does the same
    // for left, middle and right.
    y = Vertical == blnTop      ? r.top()
        : Vertical == blnCenter ? r.top() + int(std::nearbyint((bottom - r.top()) / 2.0))
                                : bottom;
    x = Horizontal == blnLeft     ? r.left()
        : Horizontal == blnMiddle ? r.left() + int(std::nearbyint((right - r.left()) / 2.0))
                                  : right;
    static const TBalloonPosition table[3][3] = {
        {blnArrowTopLeft, blnArrowBottomLeft, blnArrowBottomLeft},
        {blnArrowTopLeft, blnArrowBottomRight, blnArrowBottomRight},
        {blnArrowTopRight, blnArrowTopRight, blnArrowBottomRight},
    };
    // Rows follow Horizontal and columns follow Vertical; for example, Middle with Top gives
    // blnArrowTopLeft, and Right with Center gives blnArrowTopRight.
    position = table[Horizontal][Vertical];
}

void TBalloonControl::ShowAt(int x, int y, TBalloonPosition position, QWidget *owner)
{
    // The owner matters only when the balloon is created; a balloon that already exists keeps its
    // first owner.
    if (!balloon_) balloon_ = new TBalloon(owner);
    QStringList lines = Text;
    // The text lines are joined with newlines and trimmed, so blank leading or trailing lines do
    // not enlarge the balloon.
    balloon_->ShowBalloon(x, y, Title, lines.join(QLatin1Char('\n')).trimmed(), BalloonType,
                          Duration, position);
}

void TBalloonControl::ShowAtControl(bool hide)
{
    // Acts as a toggle: a call while a balloon is shown, or with hide set, only removes the
    // balloon.
    if (balloon_ || hide) {
        Release();
        return;
    }
    if (!Control) return;
    int x, y;
    TBalloonPosition p;
    AnchorOnControl(x, y, p);
    ShowAt(x, y, p, Control->window());
}

void TBalloonControl::RefreshAtControl()
{
    if (!Control) return;
    int x, y;
    TBalloonPosition p;
    AnchorOnControl(x, y, p);
    // Unlike ShowAtControl, this reuses a balloon that is already shown, moving it and updating it
    // in place.
    ShowAt(x, y, p, Control->window());
}

void TBalloonControl::RefreshInsideControl()
{
    if (!Control) return;
    const QPoint corner = Control->mapToGlobal(QPoint(0, 0));
    // With blnArrowBottomRight, the window's left edge is x - 20 and its top is y - 2, so its
    // corner lands 4 pixels right of and 6 pixels below the control's corner.
    ShowAt(corner.x() + 24, corner.y() + 8, blnArrowBottomRight, Control->window());
}

void TBalloonControl::ShowAtPixel(bool hide)
{
    if (balloon_ || hide) {
        Release();
        return;
    }
    // A pixel balloon is created without an owner, so only Release or its timer removes it.
    ShowAt(PixelCoordinateX, PixelCoordinateY, Position, nullptr);
}

void TBalloonControl::RefreshAtPixel()
{
    // The stored screen point and position are used again, moving an existing balloon or creating
    // a new one.
    ShowAt(PixelCoordinateX, PixelCoordinateY, Position, nullptr);
}
