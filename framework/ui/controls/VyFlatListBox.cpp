/*
 * Implements a list that paints itself: a string per row, a default row height with per-row
 * overrides, and selection held either in itemIndex_ (single) or in bits_ (multiple). topIndex_ is
 * the first row shown. ItemRect walks down from it, adding row heights with a shared 1 px border,
 * and ItemAtPos, VisibleRowCount and Render all rely on that walk. A selection change requested by
 * the user or by SetItemIndex goes through CanSelectRow, where OnSelectRow may veto it, and then
 * ChangeItemIndex, which fires OnClick. The scroll range and position are mirrored into a child
 * QScrollBar by UpdateScrollBar, and syncingBar_ stops those writes from coming back as scroll
 * requests. TVyFlatListBox trims and optionally sorts the items.
 */
#include "framework/ui/controls/VyFlatListBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <stdexcept>

#include "framework/model/drawing/VyColor.h"
#include "framework/ui/controls/VyAdvancedColors.h"

// The background colour starts from the parent's Window colour. Moves of the scroll bar by the
// user scroll the list, clamped to the current range; values set while syncing are ignored.
TVyCustomFlatListBox::TVyCustomFlatListBox(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    resize(137, 99);
    if (parent) color_ = VyFromQColor(parent->palette().color(QPalette::Window));
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncingBar_) SetTopIndex(std::clamp(v, std::max(0, scrollMin_), scrollMax_));
    });
    UpdateScrollBar();
}

TVyCustomFlatListBox::~TVyCustomFlatListBox() = default;

QString TVyCustomFlatListBox::About() const
{
    return VyControlsAbout;
}

// Width available to rows, which excludes the scroll bar while it is shown.
int TVyCustomFlatListBox::ClientW() const
{
    return scrollBars_ && scrollBar_->isVisible() ? width() - scrollBar_->width() : width();
}

// Per-row heights are keyed by index, so they are cleared along with the old rows.
void TVyCustomFlatListBox::SetItems(const QStringList &items)
{
    items_ = items;
    rowHeights_.clear();
    ItemsChanged();
}

// Existing row heights are kept, but ItemsChanged resets the scroll position and clears every
// multi-select bit.
void TVyCustomFlatListBox::AddItem(const QString &text)
{
    items_.append(text);
    ItemsChanged();
}

// A zero or negative count gives an empty list.
void TVyCustomFlatListBox::SetRowCount(int n)
{
    QStringList rows;
    for (int i = 0; i < n; ++i) rows.append(QString());
    SetItems(rows);
}

// Scrolls back to the first row, sizes the selection bits to the row count with all cleared, and
// drops an itemIndex_ that no longer exists. For an empty list the range is 0..0, so
// SetScrollParams does not throw.
void TVyCustomFlatListBox::ItemsChanged()
{
    topIndex_ = 0;
    bits_.assign(items_.size(), false);
    if (itemIndex_ >= Count()) itemIndex_ = -1;
    SetScrollParams(std::max(0, topIndex_), 0, std::max(0, Count() - 1));
    update();
}

// Heights below 1 become 1, and every per-row override is discarded.
void TVyCustomFlatListBox::SetItemHeight(int value)
{
    itemHeight_ = std::max(1, value);
    rowHeights_.clear();
    update();
}

// Returns the stored override for the row, or the default height.
int TVyCustomFlatListBox::RowHeights(int index) const
{
    const auto it = rowHeights_.find(index);
    return it == rowHeights_.end() ? itemHeight_ : it->second;
}

// Indices outside the list are ignored. Only heights that differ from the default are stored, and
// setting the default removes the entry. A new entry needs a height of at least 0, while an
// existing entry takes any value.
void TVyCustomFlatListBox::SetRowHeights(int index, int height)
{
    if (index < 0 || index >= Count()) return;
    const auto it = rowHeights_.find(index);
    if (it != rowHeights_.end()) {
        if (height == itemHeight_)
            rowHeights_.erase(it);
        else
            it->second = height;
    } else if (height >= 0 && height != itemHeight_) {
        rowHeights_[index] = height;
    }
    update();
}

// Starts from true, so with no handler every row can be selected.
bool TVyCustomFlatListBox::CanSelectRow(int index)
{
    bool can = true;
    if (OnSelectRow) OnSelectRow(this, index, can);
    return can;
}

// Does not consult the veto, and it fires OnClick even when the index is unchanged.
void TVyCustomFlatListBox::ChangeItemIndex(int index)
{
    itemIndex_ = index;
    update();
    if (OnClick) OnClick(this);
}

// Clearing with -1 is also passed to the handler for approval.
void TVyCustomFlatListBox::SetItemIndex(int index)
{
    if (CanSelectRow(index)) ChangeItemIndex(index);
}

// In multi-select mode, indices outside the bit vector count as not selected.
bool TVyCustomFlatListBox::Selected(int index) const
{
    if (!multiSelect_) return index == itemIndex_;
    return index >= 0 && index < int(bits_.size()) && bits_[index];
}

// In single mode, false sets ItemIndex to -1 whichever row was current. In multi mode, deselecting
// skips the veto, but selecting asks CanSelectRow.
void TVyCustomFlatListBox::SetSelected(int index, bool value)
{
    if (index < 0 || index >= Count()) return;
    if (!multiSelect_) {
        SetItemIndex(value ? index : -1);
    } else if (!value) {
        bits_[index] = false;
    } else if (CanSelectRow(index)) {
        bits_[index] = true;
    }
    update();
}

// The value is not clamped here. SetScrollParams clamps only the scroll bar position, and the -1
// minimum left by resizeEvent is replaced by 0.
void TVyCustomFlatListBox::SetTopIndex(int n)
{
    if (n == topIndex_) return;
    topIndex_ = n;
    SetScrollParams(n, scrollMin_ < 0 ? 0 : scrollMin_, scrollMax_);
    update();
}

// Counts rows that fit completely. The count starts at 1 for the top frame, each row adds its
// height less the 1 px it shares with its neighbour, and counting stops past height-2. For height
// 99 and rows of 17: 1+16×6 = 97 fits, and a seventh row would reach 113, so the result is 6.
int TVyCustomFlatListBox::VisibleRowCount() const
{
    int count = 0;
    int bottom = 1;
    for (int i = std::max(0, topIndex_); i < Count(); ++i) {
        bottom += RowHeights(i) - 1;
        if (bottom > height() - 2) break;
        ++count;
    }
    return count;
}

// The first shown row spans from 1 to its height, and each later row starts on the previous row's
// bottom line. With rows of 17, the rects cover y 1..16 and then 17..32. Rows above topIndex_ or
// starting at or below the bottom edge give a null rect.
QRect TVyCustomFlatListBox::ItemRect(int index) const
{
    if (index < 0 || index >= Count()) return {};
    int top = 1;
    for (int i = topIndex_; i < Count() && top < height(); ++i) {
        const int h = RowHeights(i);
        const int bottom = i == topIndex_ ? h : top + h - 1;
        if (i == index) return QRect(QPoint(1, top), QPoint(ClientW() - 2, bottom - 1));
        top = bottom;
    }
    return {};
}

// Clicks on the frame columns miss. The scan ends at the first row without a rect.
int TVyCustomFlatListBox::ItemAtPos(int x, int y) const
{
    if (x < 1 || x > ClientW() - 1) return -1;
    for (int i = std::max(0, topIndex_); i < Count(); ++i) {
        const QRect r = ItemRect(i);
        if (r.isNull()) break;
        if (y >= r.top() && y <= r.bottom()) return i;
    }
    return -1;
}

void TVyCustomFlatListBox::SetScrollBars(bool value)
{
    scrollBars_ = value;
    UpdateScrollBar();
    update();
}

// Throws std::logic_error when max is below min, and clamps pos into the range; for example pos 12
// with range 0..9 becomes 9.
void TVyCustomFlatListBox::SetScrollParams(int pos, int min, int max)
{
    if (max < min) throw std::logic_error("Scrollbar property out of range");
    pos = std::clamp(pos, min, max);
    if (min != scrollMin_ || max != scrollMax_) {
        scrollMin_ = min;
        scrollMax_ = max;
    }
    scrollPos_ = pos;
    UpdateScrollBar();
}

// Sets syncingBar_ for the whole update so the valueChanged lambda does not turn these writes into
// SetTopIndex calls. The bar sits at the right edge at full height, and the -1 sentinels are given
// to it as 0. The page step is the number of default-height rows that fit, less one: for height 99
// and 17, 97/17 = 5, giving 4.
void TVyCustomFlatListBox::UpdateScrollBar()
{
    if (!scrollBar_) return;
    syncingBar_ = true;
    scrollBar_->setVisible(scrollBars_);
    const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    scrollBar_->setGeometry(width() - w, 0, w, height());
    scrollBar_->setRange(std::max(0, scrollMin_), std::max(0, scrollMax_));
    scrollBar_->setPageStep(itemHeight_ > 0 ? std::max(1, (height() - 2) / itemHeight_ - 1) : 1);
    scrollBar_->setValue(std::max(0, scrollPos_));
    syncingBar_ = false;
}

// Giving an explicit colour stops later palette changes from overwriting it. With advanced colours
// on, the border colour is worked out again from the new colour.
void TVyCustomFlatListBox::SetColor(TColor value)
{
    color_ = value;
    parentColor_ = false;
    if (useAdvColors_) ColorBorder = CalcAdvancedColor(color_, ColorBorder, AdvColorBorder, true);
    update();
}

// True copies the parent's Window colour when there is a parent. False keeps the current colour.
void TVyCustomFlatListBox::SetParentColor(bool value)
{
    parentColor_ = value;
    if (value && parentWidget())
        color_ = VyFromQColor(parentWidget()->palette().color(QPalette::Window));
    if (useAdvColors_) ColorBorder = CalcAdvancedColor(color_, ColorBorder, AdvColorBorder, true);
    update();
}

// Turning advanced colours on also follows the parent colour, and turning them off also clears
// ParentColor.
void TVyCustomFlatListBox::SetUseAdvColors(bool value)
{
    useAdvColors_ = value;
    SetParentColor(value);
}

// When a draw handler is set it replaces the default painting completely. A selected row gets a
// frame in the border colour filled with the selection colour. Disabled text is embossed: a
// highlight copy offset by one pixel, then the shadow colour on top. items_.value gives an empty
// string for an index outside the list.
void TVyCustomFlatListBox::DrawItem(QPainter &canvas, int index, bool selected, const QRect &rect)
{
    if (drawItemHandler_) {
        drawItemHandler_(this, canvas, index, rect, selected);
        return;
    }
    if (selected) {
        canvas.setPen(VyToQColor(ColorBorder));
        canvas.setBrush(VyToQColor(ColorItemsSelect));
        canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    const QRect text = rect.adjusted(1, 0, -1, 0);
    if (!isEnabled()) {
        canvas.setPen(VyToQColor(clBtnHighlight));
        canvas.drawText(text.translated(1, 1), Qt::AlignVCenter | Qt::TextSingleLine,
                        items_.value(index));
        canvas.setPen(VyToQColor(clBtnShadow));
    } else {
        canvas.setPen(palette().color(QPalette::Text));
    }
    canvas.drawText(text, Qt::AlignVCenter | Qt::TextSingleLine, items_.value(index));
}

QImage TVyCustomFlatListBox::Render()
{
    // Runs only once, on the first render: if the current item lies outside the visible rows, it
    // is scrolled to the top.
    if (firstPaint_) {
        firstPaint_ = false;
        if (itemIndex_ >= 0 &&
            (itemIndex_ < topIndex_ || itemIndex_ > topIndex_ + VisibleRowCount() - 1))
            SetTopIndex(itemIndex_);
    }
    // The image covers only the client width, so the scroll bar child stays uncovered; sizes of
    // zero are raised to 1.
    const int w = std::max(1, ClientW());
    QImage image(w, std::max(1, height()), QImage::Format_RGB32);
    QPainter canvas(&image);
    canvas.setFont(font());
    canvas.fillRect(image.rect(), VyToQColor(ColorItemsRect));
    canvas.setPen(VyToQColor(ColorBorder));
    canvas.drawRect(0, 0, w - 1, height() - 1);
    for (int i = std::max(0, topIndex_); i < Count(); ++i) {
        const QRect r = ItemRect(i);
        if (r.isNull() || r.top() >= height() - 1) break;
        canvas.save();
        // Rows are clipped to the inside of the frame, so a partly shown last row cannot paint
        // over the border.
        canvas.setClipRect(QRect(1, 1, w - 2, height() - 2));
        DrawItem(canvas, i, Selected(i), r);
        canvas.restore();
    }
    return image;
}

// Every paint renders the whole control again, whatever region was exposed.
void TVyCustomFlatListBox::paintEvent(QPaintEvent *)
{
    const QImage image = Render();
    QPainter(this).drawImage(0, 0, image);
}

// Presses with any other button return here, so OnMouseDown fires only for left presses.
void TVyCustomFlatListBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    const int row = ItemAtPos(p.x(), p.y());
    if (row >= 0 && CanSelectRow(row)) {
        if (multiSelect_) {
            // Multi-select toggles the row's bit and fires OnClick. Single mode makes the row
            // current.
            bits_[row] = !bits_[row];
            if (OnClick) OnClick(this);
        } else {
            ChangeItemIndex(row);
        }
        setFocus();
        // If the clicked row is only partly visible below the last full row, the list scrolls down
        // by one row.
        if (VisibleRowCount() < row - topIndex_ + 1)
            SetTopIndex(topIndex_ + 1);
        else
            update();
    }
    if (OnMouseDown) OnMouseDown(this, event->button(), p.x(), p.y());
}

// Moves to the nearest row above that the handler accepts, and scrolls it to the top if it is
// above the view. If no row above is accepted, the list only scrolls to the top and the selection
// stays.
void TVyCustomFlatListBox::KeyUp()
{
    if (itemIndex_ < 1) return;
    for (int i = itemIndex_ - 1; i >= 0; --i) {
        if (CanSelectRow(i)) {
            ChangeItemIndex(i);
            if (i >= topIndex_)
                update();
            else
                SetTopIndex(i);
            return;
        }
    }
    SetTopIndex(0);
}

// Moves to the next accepted row below, scrolling one row at a time until that row is fully
// visible. The guard on topIndex_ ends the loop at the last row.
void TVyCustomFlatListBox::KeyDown()
{
    if (itemIndex_ >= Count() - 1) return;
    for (int i = itemIndex_ + 1; i < Count(); ++i) {
        if (CanSelectRow(i)) {
            ChangeItemIndex(i);
            while (i > topIndex_ + VisibleRowCount() - 1 && topIndex_ < Count() - 1)
                SetTopIndex(topIndex_ + 1);
            update();
            return;
        }
    }
}

// The search starts a page above the current row and goes upward; for example item 10 with 6
// visible rows starts at 4. The view then moves up a page, clamped at 0, wherever the chosen row
// lands.
void TVyCustomFlatListBox::KeyPageUp()
{
    if (itemIndex_ < 1) return;
    const int visible = VisibleRowCount();
    for (int i = std::max(0, itemIndex_ - visible); i >= 0; --i) {
        if (CanSelectRow(i)) {
            ChangeItemIndex(i);
            SetTopIndex(std::max(0, topIndex_ - visible));
            return;
        }
    }
    SetTopIndex(0);
}

// The search starts a page below, capped at the last row, and goes downward. The view moves down a
// page, capped at Count-1.
void TVyCustomFlatListBox::KeyPageDown()
{
    if (itemIndex_ >= Count() - 1) return;
    const int visible = VisibleRowCount();
    for (int i = std::min(itemIndex_ + visible, Count() - 1); i < Count(); ++i) {
        if (CanSelectRow(i)) {
            ChangeItemIndex(i);
            SetTopIndex(std::min(topIndex_ + visible, Count() - 1));
            return;
        }
    }
}

void TVyCustomFlatListBox::keyPressEvent(QKeyEvent *event)
{
    // Modified keys, no current item, and multi-select mode all fall through to default handling.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) ||
        itemIndex_ < 0 || multiSelect_) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up: KeyUp(); break;
    case Qt::Key_Down: KeyDown(); break;
    case Qt::Key_PageUp: KeyPageUp(); break;
    case Qt::Key_PageDown: KeyPageDown(); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void TVyCustomFlatListBox::wheelEvent(QWheelEvent *event)
{
    // Any angle delta scrolls proportionally: 120 units are one notch of
    // the system's line count; the part below one row is carried over.
    int lines = QApplication::wheelScrollLines();
    if (lines <= 0) lines = std::max(1, VisibleRowCount());
    wheelRemainder_ += event->angleDelta().y() * lines;
    const int rows = wheelRemainder_ / 120;
    wheelRemainder_ -= rows * 120;
    if (rows < 0) {
        const int down = -rows;
        // Scrolling down is clamped so that the last page stays filled with rows.
        if (Count() < VisibleRowCount() + topIndex_ + down)
            SetTopIndex(std::max(0, Count() - VisibleRowCount()));
        else
            SetTopIndex(topIndex_ + down);
    } else if (rows > 0) {
        SetTopIndex(std::max(0, topIndex_ - rows));
    }
    update();
    event->accept();
}

void TVyCustomFlatListBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resets the sentinels and reapplies the range, which moves and resizes the scroll bar and
    // recomputes its page step for the new size.
    scrollMin_ = -1;
    scrollPos_ = -1;
    SetScrollParams(std::max(0, topIndex_), 0, std::max(0, Count() - 1));
}

void TVyCustomFlatListBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) update();
    // A parent's or the system's colours changed: follow them.
    if (event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::ApplicationPaletteChange) {
        // With advanced colours on, palette changes make the control follow its parent again, even
        // after SetColor.
        if (useAdvColors_) parentColor_ = true;
        if (parentColor_) SetParentColor(true);
    }
    QWidget::changeEvent(event);
}

// Sorting happens in place, and the multi-select bits are cleared because their indices no longer
// match the rows. Turning sorting off leaves the current order.
void TVyFlatListBox::SetSorted(bool value)
{
    if (value == sorted_) return;
    sorted_ = value;
    if (value) {
        MutableItems().sort();
        SelectionBits().assign(Count(), false);
    }
    update();
}

// Takes the list by value so it can trim and sort its own copy. The base SetItems is not virtual,
// so this applies only when called through this type.
void TVyFlatListBox::SetItems(QStringList items)
{
    for (QString &s : items) s = s.trimmed();
    if (sorted_) items.sort();
    TVyCustomFlatListBox::SetItems(items);
}
