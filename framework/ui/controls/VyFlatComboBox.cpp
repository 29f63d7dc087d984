/*
 * Draws a combo box entirely through its own Paint routine, with a thin coloured frame, a narrow
 * flat button and a small arrow. Both paintEvent and Render call Paint, so the widget on screen
 * and the offscreen image match. The delegate installed in the constructor sizes and paints the
 * popup rows, and it calls back into DrawItem when OwnerDraw is set. Each setter stores its value
 * and schedules a repaint. When advanced colours are on, the border and button colours are worked
 * out again from the parent's window colour. showPopup and hidePopup toggle droppedDown_, which
 * flips the arrow and turns off the focus highlight.
 */
#include "framework/ui/controls/VyFlatComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include "framework/model/drawing/VyColor.h"
#include "framework/ui/controls/VyAdvancedColors.h"

namespace {

// Sizes rows to the box's item height and lets owner-drawn boxes paint them.
class TVyFlatComboDelegate : public QStyledItemDelegate {
public:
    explicit TVyFlatComboDelegate(TVyFlatComboBox *box) : QStyledItemDelegate(box), box_(box) {}

    // When OwnerDraw is set the row is exactly ItemHeight tall; otherwise ItemHeight is only a
    // minimum. For example, a default hint of 18 with ItemHeight 13 gives 18, or 13 when
    // owner-drawn.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(box_->OwnerDraw() ? box_->ItemHeight()
                                      : std::max(s.height(), box_->ItemHeight()));
        return s;
    }

    // A plain row is filled with the highlight or the box colour, and its text is inset 2 px on
    // each side. An owner-drawn row gets the same fill, and then DrawItem paints over it.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        if (!box_->OwnerDraw()) {
            painter->fillRect(option.rect, selected ? option.palette.highlight()
                                                    : QBrush(VyToQColor(box_->Color())));
            painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                     : option.palette.color(QPalette::Text));
            painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter,
                              index.data().toString());
            return;
        }
        // Saving and restoring keeps any pen, brush or clip that DrawItem sets from reaching the
        // next row.
        painter->save();
        painter->fillRect(option.rect, selected ? option.palette.highlight()
                                                : QBrush(VyToQColor(box_->Color())));
        box_->DrawItem(*painter, index.row(), option.rect, selected);
        painter->restore();
    }

private:
    TVyFlatComboBox *box_;
};

}  // namespace

// The delegate has the box as its QObject parent, so Qt deletes it together with the box. The fill
// colour starts from the palette's Base colour, not from the header default.
TVyFlatComboBox::TVyFlatComboBox(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new TVyFlatComboDelegate(this));
    setMaxVisibleItems(8);
    color_ = VyFromQColor(palette().color(QPalette::Base));
}

QString TVyFlatComboBox::About() const
{
    return VyControlsAbout;
}

void TVyFlatComboBox::SetShowBorder(bool value)
{
    showBorder_ = value;
    update();
}
void TVyFlatComboBox::SetColor(TColor value)
{
    color_ = value;
    CalcAdvColors();
    update();
}
void TVyFlatComboBox::SetColorArrow(TColor value)
{
    colorArrow_ = value;
    update();
}
void TVyFlatComboBox::SetColorArrowBackground(TColor value)
{
    colorArrowBackground_ = value;
    update();
}
void TVyFlatComboBox::SetColorBorder(TColor value)
{
    colorBorder_ = value;
    update();
}
// The value is clamped to 0..100, so 150 is stored as 100 before the colours are worked out again.
void TVyFlatComboBox::SetAdvColorBorder(int value)
{
    advColorBorder_ = std::clamp(value, 0, 100);
    CalcAdvColors();
    update();
}
void TVyFlatComboBox::SetAdvColorArrowBackground(int value)
{
    advColorArrowBackground_ = std::clamp(value, 0, 100);
    CalcAdvColors();
    update();
}
void TVyFlatComboBox::SetUseAdvColors(bool value)
{
    useAdvColors_ = value;
    CalcAdvColors();
    update();
}

// Does nothing unless advanced colours are on. The base colour is the parent's Window colour, or
// clBtnFace when there is no parent. Both derived colours overwrite their fields, so a value given
// to SetColorBorder or SetColorArrowBackground is replaced the next time this runs.
void TVyFlatComboBox::CalcAdvColors()
{
    if (!useAdvColors_) return;
    const TColor parentColor = parentWidget()
                                   ? VyFromQColor(parentWidget()->palette().color(QPalette::Window))
                                   : ColorToRGB(clBtnFace);
    colorBorder_ = CalcAdvancedColor(parentColor, colorBorder_, advColorBorder_, true);
    colorArrowBackground_ =
        CalcAdvancedColor(parentColor, colorArrowBackground_, advColorArrowBackground_, true);
}

// Heights below 1 become 1. doItemsLayout makes the popup view ask the delegate for row sizes
// again, so the new height takes effect at once.
void TVyFlatComboBox::SetItemHeight(int value)
{
    itemHeight_ = std::max(1, value);
    if (view()) view()->doItemsLayout();
    update();
}

// Default row painter, used in the list and for the current item in the box. It writes the row
// text inset 2 px, in the palette's highlighted or normal text colour.
void TVyFlatComboBox::DrawItem(QPainter &canvas, int index, const QRect &rect, bool selected)
{
    canvas.setPen(selected ? palette().color(QPalette::HighlightedText)
                           : palette().color(QPalette::Text));
    canvas.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                    itemText(index));
}

// Geometry example for width 100 with ButtonWidth 11: the text area runs from x 3 with width 81,
// and the button starts at x 87 and is 13 px wide.
void TVyFlatComboBox::Paint(QPainter &canvas)
{
    const int w = width();
    const int h = height();
    const QColor fill = VyToQColor(color_);
    canvas.fillRect(rect(), fill);

    // Current item (an editable box shows its line edit instead).
    const QRect textRect(3, 3, w - ButtonWidth - 8, h - 6);
    // The focus highlight is not drawn while the popup is open.
    const bool focused = hasFocus() && !droppedDown_;
    // An editable box shows its QLineEdit child in this area instead, and no text is drawn when
    // there is no current item.
    if (!isEditable() && currentIndex() >= 0) {
        canvas.save();
        canvas.setClipRect(textRect);
        if (focused) canvas.fillRect(textRect, palette().highlight());
        if (ownerDraw_) {
            DrawItem(canvas, currentIndex(), textRect, focused);
        } else {
            canvas.setPen(focused
                              ? palette().color(QPalette::HighlightedText)
                              : palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                QPalette::Text));
            canvas.drawText(textRect.adjusted(1, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                            currentText());
        }
        canvas.restore();
    }

    // Outer frame in the border colour, two inner frames in the control colour.
    canvas.setBrush(Qt::NoBrush);
    // With the border hidden, the outer frame is drawn in the fill colour, so no frame shows.
    canvas.setPen(showBorder_ ? VyToQColor(colorBorder_) : fill);
    canvas.drawRect(0, 0, w - ButtonWidth - 2, h - 1);
    canvas.setPen(fill);
    canvas.drawRect(1, 1, w - ButtonWidth - 4, h - 3);
    canvas.drawRect(2, 2, w - ButtonWidth - 6, h - 5);

    // Button: filled and framed, arrow pointing down (up while dropped).
    const QRect button(w - ButtonWidth - 2, 0, ButtonWidth + 2, h);
    canvas.fillRect(button, VyToQColor(colorArrowBackground_));
    canvas.setPen(VyToQColor(colorBorder_));
    canvas.drawRect(button.adjusted(0, 0, -1, -1));
    // The arrow is placed around the button centre. For the 100 px example, cx is 93 and the arrow
    // runs from x 91 to 95 with its tip at 93, and it is 2 px tall.
    const int cx = button.left() + button.width() / 2;
    const int cy = button.top() + button.height() / 2;
    const int x0 = cx - 6;
    const int y0 = cy - 1;
    QPolygon arrow;
    if (droppedDown_)
        arrow << QPoint(x0 + 4, y0 + 2) << QPoint(x0 + 8, y0 + 2) << QPoint(x0 + 6, y0);
    else
        arrow << QPoint(x0 + 4, y0) << QPoint(x0 + 8, y0) << QPoint(x0 + 6, y0 + 2);
    // A disabled arrow is drawn as a white copy offset by (1,1) with a grey one on top, which
    // gives an embossed look.
    if (!isEnabled()) {
        canvas.setPen(Qt::white);
        canvas.setBrush(Qt::white);
        canvas.drawPolygon(arrow.translated(1, 1));
        canvas.setPen(Qt::gray);
        canvas.setBrush(Qt::gray);
    } else {
        canvas.setPen(VyToQColor(colorArrow_));
        canvas.setBrush(VyToQColor(colorArrow_));
    }
    canvas.drawPolygon(arrow);
}

// The widget's font is set by hand because a painter on a QImage does not pick it up. Paint fills
// the whole rectangle first, so the image has no undefined pixels.
QImage TVyFlatComboBox::Render()
{
    QImage image(size(), QImage::Format_RGB32);
    QPainter canvas(&image);
    canvas.setFont(font());
    Paint(canvas);
    return image;
}

void TVyFlatComboBox::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    Paint(canvas);
}

// The popup view's Base colour is set to the box colour so its empty area matches the rows. The
// flag is set before the base call so that repaints during opening already show the up arrow.
void TVyFlatComboBox::showPopup()
{
    droppedDown_ = true;
    if (view()) {
        QPalette pal = view()->palette();
        pal.setColor(QPalette::Base, VyToQColor(color_));
        view()->setPalette(pal);
    }
    QComboBox::showPopup();
    update();
}

// The flag is cleared only after the base class has hidden the list.
void TVyFlatComboBox::hidePopup()
{
    QComboBox::hidePopup();
    droppedDown_ = false;
    update();
}

void TVyFlatComboBox::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) update();
    // Applying the same height again relayouts the popup rows, because the delegate's default size
    // hint depends on the font.
    if (event->type() == QEvent::FontChange) SetItemHeight(itemHeight_);
    // A parent's or the system's colours changed: derive the colours again.
    if (useAdvColors_ && (event->type() == QEvent::PaletteChange ||
                          event->type() == QEvent::ApplicationPaletteChange)) {
        CalcAdvColors();
        update();
    }
}

// A repaint is needed because Paint's highlight of the current item depends on hasFocus.
void TVyFlatComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    update();
}

void TVyFlatComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    update();
}
