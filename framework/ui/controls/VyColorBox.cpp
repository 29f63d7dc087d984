/*
 * Implements a colour-picker button and the popup grid it drops down. TVyColorBox paints a button
 * face with an optional glyph, a caption, a colour indicator and an arrow. A press, or Space, Down
 * or F4, calls SetDroppedDown(true), which lays out TColorPopup, marks the cell matching the
 * current colour and places the popup on screen. The popup numbers its cells 0–39 for named
 * colours, 40–64 for system colours, and uses negative values for the none, custom and empty
 * cells. Mouse and keys move hover and selection there, and closing writes the choice back through
 * SetSelectionColor, which fires OnChange. Boxes sharing a nonzero GroupIndex under one parent act
 * as speed buttons.
 */
#include "framework/ui/controls/VyColorBox.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <qdrawutil.h>

#include <algorithm>

#include "framework/model/drawing/VyColor.h"
#include "framework/ui/controls/VyAdvancedColors.h"

// Entry i is popup cell i, laid out eight per row, so the 40 entries fill the five named rows.
// SelectColor compares these values against ColorToRGB output, and the first match in this order
// wins.
const TVyNamedColor VyNamedColors[40] = {
    {"Black", 0x000000},
    {"Brown", 0x003399},
    {"Olive Green", 0x003333},
    {"Dark Green", 0x003300},
    {"Dark Teal", 0x663300},
    {"Dark blue", 0x800000},
    {"Indigo", 0x993333},
    {"Gray-80%", 0x333333},
    {"Dark Red", 0x000080},
    {"Orange", 0x0066FF},
    {"Dark Yellow", 0x008080},
    {"Green", 0x008000},
    {"Teal", 0x808000},
    {"Blue", 0xFF0000},
    {"Blue-Gray", 0x996666},
    {"Gray-50%", 0x808080},
    {"Red", 0x0000FF},
    {"Light Orange", 0x0099FF},
    {"Lime", 0x00CC99},
    {"Sea Green", 0x669933},
    {"Aqua", 0xCCCC33},
    {"Light Blue", 0xFF6633},
    {"Violet", 0x800080},
    {"Grey-40%", 0x969696},
    {"Pink", 0xFF00FF},
    {"Gold", 0x00CCFF},
    {"Yellow", 0x00FFFF},
    {"Bright Green", 0x00FF00},
    {"Turquoise", 0xFFFF00},
    {"Sky Blue", 0xFFCC00},
    {"Plum", 0x663399},
    {"Gray-25%", 0xC0C0C0},
    {"Rose", 0xCC99FF},
    {"Tan", 0x99CCFF},
    {"Light Yellow", 0x99FFFF},
    {"Light Green", 0xCCFFCC},
    {"Light Turquoise", 0xFFFFCC},
    {"Pale Blue", 0xFFCC99},
    {"Lavender", 0xFF99CC},
    {"White", 0xFFFFFF},
};

// Tooltip names for the system cells, indexed by cell - 40.
const char *const VySystemColorNames[25] = {
    "Scroll bar",
    "Background",
    "Active caption",
    "Inactive caption",
    "Menu",
    "Window",
    "Window frame",
    "Menu text",
    "Window text",
    "Caption text",
    "Active border",
    "Inactive border",
    "Application workspace",
    "Highlight",
    "Highlight text",
    "Button face",
    "Button shadow",
    "Gray text",
    "Button text",
    "Inactive caption text",
    "Button highlight",
    "3D dark shadow",
    "3D light",
    "Info text",
    "Info background",
};

namespace {

QColor Q(TColor c)
{
    return VyToQColor(c);
}

// Windows' DrawEdge in its four common forms.
void RaisedInner(QPainter &p, const QRect &r)
{
    // Used for hovered cells and for the ibRaised indicator border.
    qDrawShadeRect(&p, r, QPalette(Q(clBtnFace)), false, 1);
}
void SunkenOuter(QPainter &p, const QRect &r)
{
    // Used for selected or pressed cells and for the ibSunken indicator border.
    qDrawShadeRect(&p, r, QPalette(Q(clBtnFace)), true, 1);
}

// Gives the text as displayed, for measuring. The \x01 placeholder shields doubled ampersands from
// the removal step, so "&None" becomes "None" and "A&&B" becomes "A&B".
QString StripAccelerator(QString text)
{
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Doubled ampersands are skipped as pairs, so "Cu&stom" gives 's', while "&&x" and a trailing '&'
// give an empty QChar. The result is lowercased to match the lowercased key text in keyPressEvent.
QChar Accelerator(const QString &text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] == QLatin1Char('&')) {
                ++i;
                continue;
            }
            return text[i + 1].toLower();
        }
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------
// TColorPopup

TColorPopup::TColorPopup(TVyColorBox *owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), owner_(owner)
{
    // Without tracking, mouseMoveEvent would fire only with a button held, and hover would not
    // follow the pointer.
    setMouseTracking(true);
    // ShowPopup calls setFocus, so the popup receives the arrow, Enter and Escape keys while it is
    // open.
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Q(clBtnFace));
    setPalette(pal);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // Here the owner's texts are still empty, so this first size covers the grid alone.
    // SetDroppedDown and the text setters lay the popup out again.
    AdjustLayout();
}

int TColorPopup::LastCell() const
{
    // Highest valid cell index, used by CellRect, CellAt and MoveCurrent.
    return owner_->ShowSystemColors() ? 64 : 39;
}

TColor TColorPopup::CellColor(int cell) const
{
    // CellColor does not check ShowSystemColors, so callers must keep to LastCell. Other indices,
    // including the negative ones, give clNone.
    if (cell >= 0 && cell < 40) return VyNamedColors[cell].Color;
    if (cell >= 40 && cell < 65) return SystemColorBase | (cell - 40);
    return clNone;
}

void TColorPopup::AdjustLayout()
{
    // The none and custom rows share one size: the larger stripped bounding box of the two texts,
    // padded. With Edge 2, a 60×14 text becomes 64×24.
    const QFontMetrics fm(font());
    QSize text(0, 0);
    for (const QString &t : {owner_->NoneColorText(), owner_->CustomText()}) {
        if (t.isEmpty()) continue;
        const QRect r = fm.boundingRect(StripAccelerator(t));
        text = text.expandedTo(r.size());
    }
    // When both texts are empty, the size stays 0×0 and gets no padding.
    if (!text.isNull() && text.width() + text.height() > 0)
        text = QSize(text.width() + 2 * Edge, text.height() + 4 * Edge + 2);
    // With the defaults (CellSize 20, Edge 2, Margin 8), the grid needs 8·20+4+16 = 180 pixels
    // across and 5·20+8 = 108 down.
    int w = Columns * CellSize + 2 * Edge + 2 * Margin;
    int h = NamedRows * CellSize + 4 * Edge;
    noneRect_ = QRect();
    customRect_ = QRect();
    // The none row sits at the top, 2·Edge down. Its height pushes the grid down, which CellRect
    // mirrors.
    if (!owner_->NoneColorText().isEmpty()) {
        w = std::max(w, text.width());
        noneRect_ = QRect(QPoint(Edge + Margin, 2 * Edge),
                          QPoint(w - Margin - Edge - 1, 2 * Edge + text.height() - 1));
        h += noneRect_.height() + 2 * Edge;
    }
    // The system rows add 4·20+4 = 84 pixels with the default sizes.
    if (owner_->ShowSystemColors()) h += SystemRows * CellSize + 2 * Edge;
    // The custom row starts at the current height, below the last grid row. Its swatch is a square
    // of side CellSize − 2·(Edge+1), which is 14 by default, set at the right and centred
    // vertically.
    if (!owner_->CustomText().isEmpty()) {
        w = std::max(w, text.width());
        customRect_ =
            QRect(QPoint(Edge + Margin, h), QPoint(w - Margin - Edge - 1, h + text.height() - 1));
        const int side = CellSize - 2 * (Edge + 1);
        swatchRect_ = QRect(customRect_.right() - Edge - side, customRect_.center().y() - side / 2,
                            side, side);
        h += customRect_.height() + 2 * Edge;
    }
    resize(w, h);
}

QRect TColorPopup::CellRect(int cell) const
{
    // Out-of-range cells give a null rect, which CellAt never matches and DrawCell skips.
    if (cell < 0 || cell > LastCell()) return {};
    const int col = cell % Columns;
    const int row = cell / Columns;
    int top = row * CellSize + 2 * Edge;
    // This adds the none row's height. For example, with a 24-high none row, cell 41 gets top
    // 5·20+4+24+6 = 134 and left 1·20+2+8 = 30.
    if (noneRect_.isValid()) top += noneRect_.bottom() + 1 - 2 * Edge;
    // The extra 3·Edge leaves the gap where paintEvent draws the separator above the system rows.
    if (cell >= 40) top += 3 * Edge;
    return QRect(col * CellSize + Edge + Margin, top, CellSize, CellSize);
}

int TColorPopup::CellAt(const QPoint &p) const
{
    // Text rows are tested first. NoCell means the point fell on a margin or a gap.
    if (customRect_.isValid() && customRect_.contains(p)) return CustomCell;
    if (noneRect_.isValid() && noneRect_.contains(p)) return NoneCell;
    for (int cell = 0; cell <= LastCell(); ++cell)
        if (CellRect(cell).contains(p)) return cell;
    return NoCell;
}

void TColorPopup::SelectColor(TColor color)
{
    // clNone selects the none cell even if the none row is hidden.
    if (color == clNone) {
        selected_ = NoneCell;
        update();
        return;
    }
    const bool system = IsSystemColor(color);
    // A system colour maps straight to its cell, using the low byte of the colour as the offset
    // from cell 40.
    if (owner_->ShowSystemColors() && system) {
        selected_ = 40 + (color & 0xFF);
        update();
        return;
    }
    // Otherwise the colour is resolved to RGB. A system colour with the system rows hidden can
    // therefore land on a named cell whose RGB it shares.
    const TColor rgb = ColorToRGB(color);
    for (int i = 0; i < 40; ++i) {
        if (VyNamedColors[i].Color == rgb) {
            selected_ = i;
            update();
            return;
        }
    }
    // A plain RGB colour that equals some system colour's current RGB selects that system cell.
    if (owner_->ShowSystemColors() && !system) {
        for (int i = 0; i < 25; ++i) {
            if (ColorToRGB(SystemColorBase | i) == rgb) {
                selected_ = 40 + i;
                update();
                return;
            }
        }
    }
    // Anything unmatched becomes the custom cell, and its colour is kept for the swatch.
    selected_ = CustomCell;
    customColor_ = color;
    update();
}

void TColorPopup::CloseUp(bool cancel)
{
    // closing_ makes calls that arrive during a close return at once, for example through the
    // owner's callbacks or hideEvent.
    if (closing_) return;
    closing_ = true;
    if (!cancel) {
        // An accepted close writes the cell's colour, or the stored custom colour. Any other
        // state, NoCell included, goes to DoNoneColorSelect.
        if (selected_ >= 0)
            owner_->SetSelectionColor(CellColor(selected_));
        else if (selected_ == CustomCell)
            owner_->SetSelectionColor(customColor_);
        else
            owner_->DoNoneColorSelect();
    }
    // Clears the owner's dropped state, which hides the popup unless OnDropChanging vetoes it.
    owner_->SetDroppedDown(false);
    closing_ = false;
}

void TColorPopup::DrawCell(QPainter &p, int cell)
{
    // Hidden text rows have invalid rects and are not drawn.
    QRect r = cell == NoneCell ? noneRect_ : cell == CustomCell ? customRect_ : CellRect(cell);
    if (!r.isValid()) return;
    const bool selected = cell == selected_;
    const bool hovered = cell == hover_;
    // A selected cell gets the highlight fill, except while the pointer is over it.
    p.fillRect(r, Q(selected && !hovered ? clBtnHighlight : clBtnFace));
    // The custom row draws its own etched separator, 2·Edge above it.
    if (cell == CustomCell) {
        p.setPen(Q(clBtnShadow));
        p.drawLine(r.left(), r.top() - 2 * Edge, r.right(), r.top() - 2 * Edge);
        p.setPen(Q(clBtnHighlight));
        p.drawLine(r.left(), r.top() - 2 * Edge + 1, r.right(), r.top() - 2 * Edge + 1);
    }
    // Frames on the text rows are inset one pixel sideways, and the none row also one pixel
    // vertically.
    const QRect state =
        cell < 0 ? r.adjusted(1, cell == NoneCell ? 1 : 0, -1, cell == NoneCell ? -1 : 0) : r;
    // A cell looks sunken when it is selected or being pressed, and raised when it is only
    // hovered.
    if (selected || (hovered && leftDown_))
        SunkenOuter(p, state);
    else if (hovered)
        RaisedInner(p, state);
    // A colour cell is a grey-bordered swatch inset Edge+1 from its cell rect.
    if (cell >= 0) {
        p.setPen(Qt::gray);
        p.setBrush(Q(CellColor(cell)));
        p.drawRect(r.adjusted(Edge + 1, Edge + 1, -Edge - 2, -Edge - 2));
        return;
    }
    p.setPen(Q(clBtnText));
    if (cell == NoneCell) {
        p.setPen(Q(clBtnShadow));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(Edge + 1, Edge + 1, -Edge - 2, -Edge - 2));
        p.setPen(Q(clBtnText));
        p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic, owner_->NoneColorText());
        return;
    }
    p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic, owner_->CustomText());
    // The swatch is filled with the custom colour only while the custom cell is selected.
    // Otherwise it is an empty outline.
    if (selected) {
        p.setPen(Qt::gray);
        p.setBrush(Q(customColor_));
    } else {
        p.setPen(Q(clBtnShadow));
        p.setBrush(Qt::NoBrush);
    }
    p.drawRect(swatchRect_.adjusted(0, 0, -1, -1));
}

void TColorPopup::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Drawing order is background, none row, named cells, separator and system cells, custom row,
    // and the window frame last so it lies on top.
    p.fillRect(rect(), Q(clBtnFace));
    DrawCell(p, NoneCell);
    for (int i = 0; i < 40; ++i) DrawCell(p, i);
    if (owner_->ShowSystemColors()) {
        // The separator sits 2·Edge above the first system cell, in the gap CellRect adds.
        const int y = CellRect(40).top() - 2 * Edge;
        p.setPen(Q(clBtnShadow));
        p.drawLine(Edge + Margin, y, width() - Edge - Margin, y);
        p.setPen(Q(clBtnHighlight));
        p.drawLine(Edge + Margin, y + 1, width() - Edge - Margin, y + 1);
        for (int i = 40; i < 65; ++i) DrawCell(p, i);
    }
    DrawCell(p, CustomCell);
    qDrawWinPanel(&p, rect(), QPalette(Q(clBtnFace)), false);
}

void TColorPopup::SetHover(int cell)
{
    // Hidden or out-of-range cells clear the hover. Repaints happen only on a change.
    if ((cell >= 40 && !owner_->ShowSystemColors()) || cell > 64) cell = NoCell;
    if (cell == hover_) return;
    hover_ = cell;
    update();
}

bool TColorPopup::event(QEvent *e)
{
    // Colour cells show their table name. The none and custom cells first ask OnHint and then fall
    // back to the owner's tooltip. An empty hint hides the tip, and the event is consumed either
    // way.
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        const int cell = CellAt(help->pos());
        QString hint;
        if (cell >= 0 && cell < 40)
            hint = QString::fromLatin1(VyNamedColors[cell].Name);
        else if (cell >= 40)
            hint = QString::fromLatin1(VySystemColorNames[cell - 40]);
        else if (cell == NoneCell || cell == CustomCell) {
            if (owner_->OnHint) owner_->OnHint(owner_, cell, hint);
            if (hint.isEmpty()) hint = owner_->toolTip();
        }
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this, CellRect(cell));
        return true;
    }
    return QWidget::event(e);
}

void TColorPopup::mouseMoveEvent(QMouseEvent *event)
{
    SetHover(CellAt(event->position().toPoint()));
}

void TColorPopup::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    // As a Qt::Popup, this widget also receives presses outside itself, and such a press cancels.
    if (!rect().contains(p)) {
        CloseUp(true);
        return;
    }
    // leftDown_ makes the hovered cell draw sunken until release.
    leftDown_ = true;
    const int cell = CellAt(p);
    SetHover(cell);
    update();
    if (cell == NoneCell) {
        // The colour becomes none at once. The release over the same cell then closes with
        // acceptance and calls DoNoneColorSelect.
        owner_->SetSelectionColor(clNone);
    } else if (cell == CustomCell) {
        TVyColorBox *box = owner_;
        // The popup closes without acceptance before the dialog opens. An accepted dialog writes
        // the colour, and a cancelled one leaves it unchanged.
        CloseUp(true);
        TColor c = box->SelectionColor();
        if (box->ChooseColor && box->ChooseColor(c)) box->SetSelectionColor(c);
    }
}

void TColorPopup::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    leftDown_ = false;
    // If the press already closed the popup, as the custom cell does, nothing more happens.
    if (!isVisible()) return;
    const int cell = CellAt(event->position().toPoint());
    // The custom cell acts on press, so releasing on it, or on a gap, only repaints.
    if (cell == NoCell || cell == CustomCell) {
        update();
        return;
    }
    // A release over a colour cell or the none cell commits it.
    selected_ = cell;
    CloseUp(false);
}

void TColorPopup::MoveCurrent(int key)
{
    const int last = LastCell();
    const bool hasNone = noneRect_.isValid();
    const bool hasCustom = customRect_.isValid();
    // Movement starts from the hovered cell, or from the selection when nothing is hovered. Keys
    // walk a ring: none row, cells 0 to last, custom row, and back to the none row, skipping rows
    // that are hidden.
    int cur = hover_ != NoCell ? hover_ : selected_;
    int next = cur;
    // This lambda gives the next stop past either end of the grid. Going forward it picks custom,
    // else none, else cell 0. Going back it picks none, else custom, else the last cell.
    auto fallback = [&](bool forward) {
        if (forward) return hasCustom ? CustomCell : hasNone ? NoneCell : 0;
        return hasNone ? NoneCell : hasCustom ? CustomCell : last;
    };
    switch (key) {
    case Qt::Key_Left:
        if (cur == NoneCell)
            next = hasCustom ? CustomCell : last;
        else if (cur == CustomCell)
            next = last;
        else if (cur == 0)
            next = fallback(false);
        else if (cur > 0)
            next = cur - 1;
        else
            next = last;
        break;
    case Qt::Key_Up:
        if (cur == NoneCell)
            next = hasCustom ? CustomCell : last;
        else if (cur == CustomCell)
            next = last;
        else if (cur >= Columns)
            next = cur - Columns;
        else if (cur >= 0)
            next = fallback(false);
        else
            next = last;
        break;
    case Qt::Key_Right:
        if (cur == NoneCell)
            next = 0;
        else if (cur == CustomCell)
            next = hasNone ? NoneCell : 0;
        else if (cur >= 0 && cur + 1 <= last)
            next = cur + 1;
        else
            next = fallback(true);
        break;
    case Qt::Key_Down:
        if (cur == NoneCell)
            next = 0;
        else if (cur == CustomCell)
            next = hasNone ? NoneCell : 0;
        else if (cur >= 0 && cur + Columns <= last)
            next = cur + Columns;
        else
            next = fallback(true);
        break;
    }
    SetHover(next);
}

void TColorPopup::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Keys commit the hovered cell, or the selection when nothing is hovered.
        if (hover_ != NoCell) selected_ = hover_;
        // Setting none here and then closing with acceptance also calls DoNoneColorSelect.
        if (selected_ == NoneCell) owner_->SetSelectionColor(clNone);
        if (selected_ == CustomCell) {
            // The custom cell opens the colour dialog, as a click does.
            TVyColorBox *box = owner_;
            CloseUp(true);
            TColor c = box->SelectionColor();
            if (box->ChooseColor && box->ChooseColor(c)) box->SetSelectionColor(c);
            return;
        }
        CloseUp(false);
        return;
    case Qt::Key_Escape: CloseUp(true); return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: MoveCurrent(event->key()); return;
    default: break;
    }
    // Alt plus a row's accelerator, compared case-insensitively, works as a shortcut. None commits
    // at once, while custom only marks the row selected. A repeat press while custom is selected
    // falls through to QWidget.
    if (event->modifiers() & Qt::AltModifier && !event->text().isEmpty()) {
        const QChar c = event->text()[0].toLower();
        if (!owner_->NoneColorText().isEmpty() && c == Accelerator(owner_->NoneColorText())) {
            selected_ = NoneCell;
            owner_->SetSelectionColor(clNone);
            CloseUp(false);
            return;
        }
        if (!owner_->CustomText().isEmpty() && c == Accelerator(owner_->CustomText()) &&
            selected_ != CustomCell) {
            selected_ = CustomCell;
            update();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TColorPopup::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A click outside or a lost focus closes without acceptance.
    if (owner_->DroppedDown()) CloseUp(true);
}

// ---------------------------------------------------------------------------
// TVyColorBox

TVyColorBox::TVyColorBox(QWidget *parent) : QWidget(parent)
{
    resize(45, 22);
    setFocusPolicy(Qt::StrongFocus);
    // The popup is a child widget, so Qt deletes it with the box.
    popup_ = new TColorPopup(this);
    // The default dialog starts at the current colour. A cancelled dialog returns an invalid
    // colour, and then color is left untouched.
    ChooseColor = [this](TColor &color) {
        const QColor c = QColorDialog::getColor(VyToQColor(color), this);
        if (!c.isValid()) return false;
        color = VyFromQColor(c);
        return true;
    };
}

TVyColorBox::~TVyColorBox() = default;

QString TVyColorBox::About() const
{
    return VyControlsAbout;
}

void TVyColorBox::SetSelectionColor(TColor color)
{
    // Setting the same colour again is a no-op, so OnChange fires only on a real change.
    if (color == selectionColor_) return;
    selectionColor_ = color;
    update();
    // While open, the popup's selection follows the new colour.
    if (dropped_) popup_->SelectColor(color);
    if (OnChange) OnChange(this);
}

void TVyColorBox::SetCustomText(const QString &text)
{
    customText_ = text;
    // Clearing the text hides the custom row, so a selection on that row is dropped to NoCell.
    if (text.isEmpty() && popup_->SelectedCell() == TColorPopup::CustomCell)
        popup_->SetSelectedCell(TColorPopup::NoCell);
    popup_->AdjustLayout();
    // ShowPopup repositions an open popup for its new size.
    if (dropped_) ShowPopup();
}

void TVyColorBox::SetNoneColorText(const QString &text)
{
    noneColorText_ = text;
    popup_->AdjustLayout();
    if (dropped_) ShowPopup();
    // The box also repaints, because it draws this text in the indicator when the colour is none
    // and there is no caption.
    update();
}

void TVyColorBox::SetShowSystemColors(bool value)
{
    showSystemColors_ = value;
    popup_->AdjustLayout();
    if (dropped_) ShowPopup();
}

int TVyColorBox::PopupSpacing() const
{
    return popup_->Margin;
}

void TVyColorBox::SetPopupSpacing(int value)
{
    // Negative values become 0. The popup size is recomputed only at the next AdjustLayout, such
    // as on the next drop-down.
    popup_->Margin = std::max(0, value);
    popup_->update();
}

void TVyColorBox::ShowPopup()
{
    const QRect screen =
        (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    // The popup is aligned one pixel left of the box, just below it.
    const QPoint below = mapToGlobal(QPoint(-1, height()));
    const QPoint above = mapToGlobal(QPoint(-1, 0));
    int x = below.x();
    int y = below.y();
    const QSize s = popup_->size();
    // If it would pass the screen bottom, it is raised to fit, and if that would cover the box it
    // goes above instead. For example, with the screen bottom at 1079, the box bottom at 1000 and
    // its top at 978, a 200-high popup first moves to 880 and then to 778.
    if (y + s.height() > screen.bottom() + 1) {
        y = screen.bottom() + 1 - s.height();
        if (y < above.y()) y = above.y() - s.height();
    }
    if (x + s.width() > screen.right() + 1) x = screen.right() + 1 - s.width();
    // The popup is kept from passing the screen's right edge and from having a negative x.
    x = std::max(x, 0);
    popup_->move(x, y);
    popup_->show();
    popup_->raise();
    // Focus moves to the popup so its keyPressEvent handles the keyboard.
    popup_->setFocus();
    popup_->update();
}

void TVyColorBox::SetDroppedDown(bool value)
{
    if (value == dropped_) return;
    bool allowed = true;
    // OnDropChanging can veto opening or closing by clearing allowed.
    if (OnDropChanging) OnDropChanging(this, allowed);
    if (!allowed) return;
    dropped_ = value;
    if (value) {
        // On opening, layout and selection are refreshed first, so the popup is sized and marked
        // for the current texts and colour before it appears.
        popup_->AdjustLayout();
        popup_->SelectColor(selectionColor_);
        ShowPopup();
    } else {
        popup_->hide();
    }
    if (OnDropChanged) OnDropChanged(this);
    // The repaint updates the sunken look of the drop-down part.
    update();
}

void TVyColorBox::DoNoneColorSelect()
{
    // This is virtual, so subclasses can react to the none cell without the callback.
    if (OnNoneColorSelect) OnNoneColorSelect(this);
}

void TVyColorBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette pal(Q(clBtnFace));
    QRect face = rect();
    const bool down = pressed_ || dropped_;
    // exclusive means the box is held down in a group.
    const bool exclusive = down_ && GroupIndex != 0;
    // A flat box draws its frame only when hot, down or held down. Its background is filled unless
    // it is both flat and transparent.
    if (!Flat || hot_ || down || exclusive) {
        if (!Flat || !Transparent) p.fillRect(face, Q(clBtnFace));
        // Once twoParts_ is set by a press or a key, a drop-down leaves the main face up and sinks
        // only the arrow strip below.
        qDrawWinButton(&p, face, pal, (down && !twoParts_) || (exclusive && !dropped_));
        if (twoParts_) {
            const QRect drop(width() - DropDownWidth, 0, DropDownWidth, height());
            if (dropped_)
                qDrawWinButton(&p, drop, pal, true);
            else {
                p.setPen(Q(clBtnShadow));
                p.drawLine(width() - DropDownWidth - 1, 1, width() - DropDownWidth - 1,
                           height() - 2);
                p.setPen(Q(clBtnHighlight));
                p.drawLine(width() - DropDownWidth, 1, width() - DropDownWidth, height() - 2);
            }
        }
    } else if (!Transparent) {
        p.fillRect(face, Q(clBtnFace));
    }
    // Indicator and caption layouts are computed inside a face inset by one pixel, which GlyphRect
    // and IndicatorRect also use.
    face.adjust(1, 1, -1, -1);
    // Down in a group: the checkered face of a speed button that stays down.
    if (down_ && GroupIndex != 0 && !pressed_ && !dropped_ && (!Flat || !hot_))
        p.fillRect(face, QBrush(Q(clBtnHighlight), Qt::Dense4Pattern));

    QRect glyphRect, captionRect;
    LayoutFace(face, glyphRect, captionRect);
    if (!glyph_.isNull()) p.drawPixmap(glyphRect.topLeft(), GlyphImage());
    if (!Caption.isEmpty()) {
        p.setPen(Q(isEnabled() ? clBtnText : clGrayText));
        p.drawText(captionRect, Qt::AlignCenter | Qt::TextShowMnemonic, Caption);
    }
    const QRect indicator = IndicatorRect();
    // A none colour shows an empty outline, with the none text inside when no caption takes the
    // space.
    if (selectionColor_ == clNone) {
        p.setPen(Q(clBtnShadow));
        p.setBrush(Qt::NoBrush);
        p.drawRect(indicator.adjusted(0, 0, -1, -1));
        if (Caption.isEmpty() && !noneColorText_.isEmpty()) {
            p.setPen(Q(clBtnText));
            p.drawText(indicator, Qt::AlignCenter | Qt::TextShowMnemonic, noneColorText_);
        }
    } else {
        QRect fill = indicator;
        switch (IndicatorBorder) {
        case ibNone: break;
        case ibFlat:
            p.setPen(Q(clBtnShadow));
            p.setBrush(Qt::NoBrush);
            p.drawRect(indicator.adjusted(0, 0, -1, -1));
            fill = indicator.adjusted(1, 1, -1, -1);
            break;
        case ibSunken:
            SunkenOuter(p, indicator);
            fill = indicator.adjusted(1, 1, -1, -1);
            break;
        case ibRaised:
            RaisedInner(p, indicator);
            fill = indicator.adjusted(1, 1, -1, -1);
            break;
        }
        // The bordered styles fill one pixel inside their border.
        p.fillRect(fill, Q(selectionColor_));
    }

    // Arrow.
    int x = width() - DropDownWidth + (DropDownWidth + 5) / 2 - 6;
    int y = height() / 2;
    if (down) {
        ++x;
        ++y;
    }
    QPolygon arrow;
    arrow << QPoint(x, y) << QPoint(x + 6, y) << QPoint(x + 3, y + 3);
    const QColor arrowColor = isEnabled() ? Q(DropDownArrowColor) : Q(clBtnShadow);
    p.setPen(arrowColor);
    p.setBrush(arrowColor);
    p.drawPolygon(arrow);
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Q(clBtnText), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void TVyColorBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    setFocus();
    // Marks the press, so paintEvent sinks the arrow strip and the glyph uses its clicked frame.
    twoParts_ = true;
    pressed_ = true;
    if (!dropped_) {
        update();
        // The popup opens on press, not on release.
        SetDroppedDown(true);
    }
}

void TVyColorBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    const bool inside = rect().contains(event->position().toPoint());
    pressed_ = false;
    // Releasing inside toggles a grouped box's down state, subject to SetDown's rules, before
    // OnClick runs.
    if (inside && GroupIndex != 0) SetDown(!down_);
    update();
    if (inside && OnClick) OnClick(this);
}

void TVyColorBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
    // SetDown keeps down_ false outside a group, so OnDblClick fires only for a grouped box that
    // is down.
    if (event->button() == Qt::LeftButton && down_ && OnDblClick) OnDblClick(this);
}

void TVyColorBox::SetDown(bool value)
{
    // Ungrouped boxes are never down.
    if (GroupIndex == 0) value = false;
    if (value == down_) return;
    // The one down box of a group stays down unless all may be up.
    if (!value && !allowAllUp_) return;
    down_ = value;
    if (value) BroadcastDown();
    update();
}

void TVyColorBox::SetAllowAllUp(bool value)
{
    allowAllUp_ = value;
    if (GroupIndex == 0 || !parentWidget()) return;
    // The setting is copied to the group's boxes on the same parent, so the whole group shares it.
    for (QObject *o : parentWidget()->children())
        if (auto *box = dynamic_cast<TVyColorBox *>(o); box && box->GroupIndex == GroupIndex)
            box->allowAllUp_ = value;
}

void TVyColorBox::BroadcastDown()
{
    if (!parentWidget()) return;
    // Only direct children of this box's parent count as group members.
    for (QObject *o : parentWidget()->children()) {
        auto *box = dynamic_cast<TVyColorBox *>(o);
        if (!box || box == this || box->GroupIndex != GroupIndex) continue;
        if (box->down_) {
            box->down_ = false;
            box->update();
        }
        box->allowAllUp_ = allowAllUp_;
    }
}

void TVyColorBox::SetGlyph(const QPixmap &glyph)
{
    glyph_ = glyph;
    update();
}

void TVyColorBox::SetNumGlyphs(int value)
{
    // The count is clamped to 1 through 4, so the frame-width division in GlyphImage never uses
    // zero.
    numGlyphs_ = std::clamp(value, 1, 4);
    update();
}

void TVyColorBox::SetMargin(int value)
{
    // -1 centres the layout, and values below -1 are ignored.
    if (value < -1) return;
    margin_ = value;
    update();
}

QPixmap TVyColorBox::GlyphImage() const
{
    if (glyph_.isNull()) return {};
    // The pixmap is a strip of equal frames. For example, a 64-wide strip with four frames has
    // 16-pixel frames, and the disabled frame starts at x 16.
    const int w = glyph_.width() / numGlyphs_;
    int index = 0;
    if (!isEnabled())
        index = 1;
    else if (pressed_ || dropped_)
        index = 2;
    else if (down_ && GroupIndex != 0)
        index = 3;
    // States without a frame of their own use the first frame.
    if (index >= numGlyphs_) index = 0;
    QPixmap image = glyph_.copy(index * w, 0, w, glyph_.height());
    if (!isEnabled() && numGlyphs_ < 2)
        image = QIcon(image).pixmap(image.size(), devicePixelRatioF(), QIcon::Disabled);
    return image;
}

void TVyColorBox::LayoutFace(const QRect &face, QRect &glyph, QRect &caption) const
{
    // Layout excludes the drop-down strip on the right.
    const QRect content(face.left(), face.top(), face.width() - DropDownWidth, face.height());
    const QFontMetrics fm(font());
    const QSize g =
        glyph_.isNull() ? QSize(0, 0) : QSize(glyph_.width() / numGlyphs_, glyph_.height());
    const QSize t = Caption.isEmpty()
                        ? QSize(0, 0)
                        : QSize(fm.horizontalAdvance(StripAccelerator(Caption)), fm.height());
    if (glyph_.isNull()) {
        // The caption alone sits on top, the colour strip under it.
        glyph = QRect();
        caption = QRect(content.left() + (content.width() - t.width()) / 2, content.top() + 2,
                        t.width(), t.height());
        return;
    }
    const bool across = Layout == blGlyphLeft || Layout == blGlyphRight;
    const int room = across ? content.width() : content.height();
    const int gLen = across ? g.width() : g.height();
    const int tLen = across ? t.width() : t.height();
    const int spacing = Caption.isEmpty() ? 0 : Spacing;
    // Margin -1 centres glyph, spacing and caption together along the layout axis. For example,
    // with 100 pixels of room, a 16-pixel glyph, spacing 4 and a 40-pixel caption, the margin is
    // (100−16−4−40)/2 = 20.
    const int margin = margin_ < 0 ? (room - gLen - spacing - tLen) / 2 : margin_;
    const QPoint centreG(content.left() + (content.width() - g.width()) / 2,
                         content.top() + (content.height() - g.height()) / 2);
    const QPoint centreT(content.left() + (content.width() - t.width()) / 2,
                         content.top() + (content.height() - t.height()) / 2);
    switch (Layout) {
    case blGlyphLeft:
        glyph = QRect(QPoint(content.left() + margin, centreG.y()), g);
        caption = QRect(QPoint(glyph.right() + 1 + spacing, centreT.y()), t);
        break;
    case blGlyphRight:
        glyph = QRect(QPoint(content.right() + 1 - margin - g.width(), centreG.y()), g);
        caption = QRect(QPoint(glyph.left() - spacing - t.width(), centreT.y()), t);
        break;
    case blGlyphTop:
        glyph = QRect(QPoint(centreG.x(), content.top() + margin), g);
        caption = QRect(QPoint(centreT.x(), glyph.bottom() + 1 + spacing), t);
        break;
    case blGlyphBottom:
        glyph = QRect(QPoint(centreG.x(), content.bottom() + 1 - margin - g.height()), g);
        caption = QRect(QPoint(centreT.x(), glyph.top() - spacing - t.height()), t);
        break;
    }
}

QRect TVyColorBox::GlyphRect() const
{
    QRect glyph, caption;
    // Uses the same inset face as paintEvent, so the result matches what is drawn.
    LayoutFace(rect().adjusted(1, 1, -1, -1), glyph, caption);
    return glyph;
}

QRect TVyColorBox::IndicatorRect() const
{
    const QRect face = rect().adjusted(1, 1, -1, -1);
    QRect glyph, caption;
    LayoutFace(face, glyph, caption);
    // The strip is at most 6 pixels high, and less when the face has less room below the caption.
    if (!Caption.isEmpty())
        // A strip right under the caption, as wide as it.
        return QRect(caption.left(), caption.bottom() + 1, caption.width(),
                     std::min(6, face.bottom() - 2 - caption.bottom()));
    // Without a caption, the indicator fills the face minus the arrow strip, inset 2 pixels. It
    // then gives way to the glyph with a 4-pixel gap.
    QRect r(face.left() + 2, face.top() + 2, face.width() - DropDownWidth - 4, face.height() - 4);
    if (glyph.isNull()) return r;
    switch (Layout) {
    case blGlyphLeft: r.setLeft(glyph.right() + 1 + 4); break;
    case blGlyphRight: r.setRight(glyph.left() - 1 - 4); break;
    case blGlyphTop: r.setTop(glyph.bottom() + 1 + 4); break;
    case blGlyphBottom: r.setBottom(glyph.top() - 1 - 4); break;
    }
    // Beside a glyph, the indicator takes the glyph's vertical extent.
    if (Layout == blGlyphLeft || Layout == blGlyphRight) {
        r.setTop(glyph.top());
        r.setHeight(glyph.height());
    }
    return r;
}

void TVyColorBox::keyPressEvent(QKeyEvent *event)
{
    // The keyboard opens the popup as a press does.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Down ||
        event->key() == Qt::Key_F4) {
        twoParts_ = true;
        SetDroppedDown(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TVyColorBox::enterEvent(QEnterEvent *event)
{
    // Hot tracking only affects flat boxes, whose frame appears while hot.
    if (Flat && isEnabled()) {
        hot_ = true;
        update();
    }
    QWidget::enterEvent(event);
}

void TVyColorBox::leaveEvent(QEvent *event)
{
    // A flat box stays hot while pressed, so its frame is kept during the press.
    if (Flat && isEnabled() && !pressed_) {
        hot_ = false;
        update();
    }
    QWidget::leaveEvent(event);
}
