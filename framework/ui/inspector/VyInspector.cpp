/*
 * Implements a two-column property grid on top of a flat list box. The rows live in a tree
 * (rows_). RebuildVisible flattens that tree into visible_ by following only expanded groups, and
 * each list item index addresses visible_. Clicking a writable row runs RowClick, which clamps the
 * split, asks the row to lay one of nine shared in-place editors over ValueRect, and places the
 * ellipsis button beside it. Mouse handlers drag the split, toggle groups and boolean cells, and
 * flip Modified marks. DrawItem paints the names, the values and the grid lines. Rows are meant to
 * be added between BeginUpdate and EndUpdate, because EndUpdate's rebuild is what adds the
 * children of expanded groups.
 */
#include "framework/ui/inspector/VyInspector.h"

#include <QApplication>
#include <QBitmap>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <functional>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/ui/inspector/VyInplaceEditors.h"
#include "framework/ui/inspector/VyValueProperties.h"

namespace {
// Also sets the indent step: IndentUnit is kGlyphSize + 4, which is 13 pixels per tree level.
constexpr int kGlyphSize = 9;  // the plus and minus glyphs of the groups

// The collapsed (plus) or expanded (minus) glyph of a group row.
void DrawGlyph(QPainter &canvas, int x, int y, bool expanded)
{
    // The painter state is saved and restored so the caller's pen and brush survive the glyph.
    canvas.save();
    canvas.setPen(QColor(0x80, 0x80, 0x80));
    canvas.setBrush(Qt::white);
    canvas.drawRect(x, y, kGlyphSize - 1, kGlyphSize - 1);
    canvas.setPen(Qt::black);
    // With size 9 the frame is 8 x 8 and mid is 4, so the bar runs from x+2 to x+6; the vertical
    // bar is added only when collapsed, which turns the minus into a plus.
    const int mid = kGlyphSize / 2;
    canvas.drawLine(x + 2, y + mid, x + kGlyphSize - 3, y + mid);
    if (!expanded) canvas.drawLine(x + mid, y + 2, x + mid, y + kGlyphSize - 3);
    canvas.restore();
}

// Walks every row depth first; Visit returns false to stop.
bool Walk(const TVyPropertyList &list, const std::function<bool(TVyBaseProperty &)> &visit)
{
    // Descends into every group's children whether or not it is expanded, so collapsed rows are
    // visited too; a false at any depth unwinds every level.
    for (int i = 0; i < list.Count(); ++i) {
        TVyBaseProperty *row = list.Items(i);
        if (!visit(*row)) return false;
        if (TVyTreeViewProperty *g = row->AsGroup())
            if (!Walk(g->Children, visit)) return false;
    }
    return true;
}

// The list that holds the first row of that name, and its index there.
bool FindRow(TVyPropertyList &list, const QString &name, TVyPropertyList *&holder, int &index)
{
    // Returns the owning list rather than the row, because ReplaceProperty must put the new row
    // into that same list; a parent matches before its children.
    for (int i = 0; i < list.Count(); ++i) {
        TVyBaseProperty *row = list.Items(i);
        if (row->Name.compare(name, Qt::CaseInsensitive) == 0) {
            holder = &list;
            index = i;
            return true;
        }
        if (TVyTreeViewProperty *g = row->AsGroup())
            if (FindRow(g->Children, name, holder, index)) return true;
    }
    return false;
}
}  // namespace

TVyInspector::TVyInspector(QWidget *parent)
    : TVyCustomFlatListBox(parent), grapher_(std::make_unique<TVyGrapher>())
{
    SetColor(clWindow);
    FontReadOnly = font();
    FontReadOnly.setBold(true);
    FontReadOnly.setItalic(true);
    FontModified = font();
    FontModified.setBold(true);

    // One editor of each kind is parented to the inspector and shared by all rows; a row's
    // ShowEditor picks which one to use.
    combo_ = new TInplaceComboBox(this);
    edit_ = new TInplaceEdit(this);
    number_ = new TInplaceNumEd(this);
    symbols_ = new TInplaceSymbolsBox(this);
    blocks_ = new TInplaceBlocksBox(this);
    color_ = new TInplaceColorBox(this);
    brush_ = new TInplaceBrushStyleBox(this);
    linetype_ = new TInplaceLinetypeBox(this);
    dateTime_ = new TInplaceDateTimePicker(this);
    // Every editor's keys go through EditorKey, so navigation keys pressed inside an editor still
    // move the list selection.
    for (TVyInplaceEditor *e : std::initializer_list<TVyInplaceEditor *>{
             combo_, edit_, number_, symbols_, blocks_, color_, brush_, linetype_, dateTime_})
        e->OnEditorKey = [this](QObject *, int code, bool &allow) { EditorKey(code, allow); };
    blocks_->PopulateList();

    // Kept hidden until RowClick shows it for a row with HasButton.
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("InspectorEllipsis"));
    button_->setFocusPolicy(Qt::ClickFocus);
    button_->hide();
    // Runs the selected row's modal Edit, but not while updating_ is above zero.
    connect(button_, &QToolButton::clicked, this, [this] {
        TVyBaseProperty *row = VisibleRow(ItemIndex());
        if (row && !ItemsUpdating()) row->Edit(*this);
    });
    // Must follow the button's creation, since it sets the button's icon and width.
    RebuildButtonGlyph();

    // Group rows and read-only rows can never be selected, so the selection only lands on rows
    // that can take an editor.
    OnSelectRow = [this](QObject *, int index, bool &canSelect) {
        const TVyBaseProperty *row = VisibleRow(index);
        canSelect = row && !row->ReadOnly && !const_cast<TVyBaseProperty *>(row)->AsGroup();
    };
    // pressing_ is true only while mousePressEvent is inside the base handler, so a click fired
    // there only sets clickPending_; mousePressEvent calls RowClick once the base handler returns.
    OnClick = [this](QObject *) {
        // A press selects, then focuses the list: the editor opens after it.
        if (pressing_)
            clickPending_ = true;
        else
            RowClick();
    };
    // Without mouse tracking, mouseMoveEvent would fire only while a button is held, and the split
    // cursor would not appear on hover.
    setMouseTracking(true);
    // Gives the editors the widget font and raises the item height to fit it.
    FontChanged();
}

TVyInspector::~TVyInspector()
{
    // The callbacks are cleared first so ClearProperties does not send a hint to the host while
    // the inspector is being destroyed.
    OnPropertyHint = nullptr;
    OnPropertyChange = nullptr;
    ClearProperties();
}

QString TVyInspector::About() const
{
    return QStringLiteral("VyGIS Inspector 1.0");
}

// ---------------------------------------------------------------- rows

int TVyInspector::AddProperty(std::unique_ptr<TVyBaseProperty> row)
{
    // The host may veto the row, which returns -1 and frees it when the unique_ptr leaves scope,
    // or it may change its ReadOnly flag.
    if (OnBeforeProperty) {
        bool canShow = true;
        bool readOnly = row->ReadOnly;
        OnBeforeProperty(this, row->Name, canShow, readOnly);
        if (!canShow) return -1;
        row->ReadOnly = readOnly;
    }
    row->Modified = false;
    // Every change of the row goes to RowChanged, which repaints and tells the host.
    row->OnChange = [this](TVyBaseProperty *r) { RowChanged(r); };
    // Only the row itself is appended; the children of a group it holds appear only after the next
    // RebuildVisible.
    visible_.push_back(row.get());
    rows_.Add(std::move(row));
    // The item text stays empty because DrawItem paints everything from visible_.
    AddItem(QString());
    const int index = Count() - 1;
    // Once there are two or more items the selection goes back to the first one; the returned
    // index was taken before that.
    if (Count() > 1) SetItemIndex(0);
    return index;
}

void TVyInspector::ClearProperties()
{
    // Editors are hidden and detached from their rows before rows_.Clear frees the rows, so no
    // editor keeps a pointer to a freed row.
    HideEditors();
    button_->hide();
    for (TVyInplaceEditor *e : std::initializer_list<TVyInplaceEditor *>{
             combo_, edit_, number_, symbols_, blocks_, color_, brush_, linetype_, dateTime_})
        e->Row = nullptr;
    visible_.clear();
    ClearItems();
    ClearRowHeights();
    rows_.Clear();
    SetTopIndex(0);
    if (OnPropertyHint) OnPropertyHint(this, QString());
}

TVyBaseProperty *TVyInspector::PropertyByName(const QString &name) const
{
    TVyBaseProperty *found = nullptr;
    // Returning false stops the walk at the first match in depth-first order.
    Walk(rows_, [&](TVyBaseProperty &row) {
        if (row.Name.compare(name, Qt::CaseInsensitive) != 0) return true;
        found = &row;
        return false;
    });
    return found;
}

void TVyInspector::BeginUpdate()
{
    ++updating_;
}

void TVyInspector::EndUpdate()
{
    // Clamped at zero, so an unmatched EndUpdate still rebuilds; only the outermost EndUpdate
    // rebuilds.
    if (updating_ > 0) --updating_;
    if (updating_ == 0) RebuildVisible();
}

void TVyInspector::RebuildVisible()
{
    // Holding updating_ makes ItemsUpdating true while the row count and selection change, which
    // keeps RowClick and the ellipsis button from acting.
    ++updating_;
    visible_.clear();
    // For an expanded group A holding B and C, followed by a collapsed group D holding E, this
    // yields A, B, C, D.
    std::function<void(const TVyPropertyList &)> add = [&](const TVyPropertyList &list) {
        for (int i = 0; i < list.Count(); ++i) {
            TVyBaseProperty *row = list.Items(i);
            visible_.push_back(row);
            if (TVyTreeViewProperty *g = row->AsGroup(); g && g->Expanded) add(g->Children);
        }
    };
    add(rows_);
    // The selection is read before SetRowCount so it can be restored afterwards.
    const int selected = ItemIndex();
    SetRowCount(int(visible_.size()));
    for (int i = 0; i < int(visible_.size()); ++i)
        if (visible_[size_t(i)]->RowHeight >= 0) SetRowHeights(i, visible_[size_t(i)]->RowHeight);
    // The old index is reselected only if it is still in range and CanSelectRow accepts it.
    if (selected >= 0 && selected < Count() && CanSelectRow(selected)) ChangeItemIndex(selected);
    --updating_;
    update();
}

void TVyInspector::SetModified(bool value)
{
    Walk(rows_, [&](TVyBaseProperty &row) {
        // Read-only rows keep their mark unchanged.
        if (!row.ReadOnly) row.Modified = value;
        return true;
    });
    update();
}

void TVyInspector::ReplaceProperty(const QString &name, std::unique_ptr<TVyBaseProperty> row)
{
    // The old row may own an open editor, so the editors are hidden before anything is looked up.
    HideEditors();
    TVyPropertyList *holder = nullptr;
    int index = -1;
    // When no row matches, the new row is freed as its unique_ptr leaves scope.
    if (!FindRow(rows_, name, holder, index)) return;
    TVyBaseProperty *old = holder->Items(index);
    // The new row takes over the old row's place in the tree and its change callback.
    row->Parent = old->Parent;
    row->OnChange = old->OnChange;
    // visible_ holds raw pointers, so every entry for the old row is redirected before Put
    // replaces it.
    for (TVyBaseProperty *&v : visible_)
        if (v == old) v = row.get();
    for (TVyInplaceEditor *e : std::initializer_list<TVyInplaceEditor *>{
             combo_, edit_, number_, symbols_, blocks_, color_, brush_, linetype_, dateTime_})
        if (e->Row == old) e->Row = nullptr;
    holder->Put(index, std::move(row));
    update();
}

TVyBaseProperty *TVyInspector::VisibleRow(int index) const
{
    // Out-of-range indexes, including -1, give nullptr, and every caller checks for it.
    return index >= 0 && index < int(visible_.size()) ? visible_[size_t(index)] : nullptr;
}

int TVyInspector::VisibleIndexOf(const TVyBaseProperty *row) const
{
    for (int i = 0; i < int(visible_.size()); ++i)
        if (visible_[size_t(i)] == row) return i;
    return -1;
}

int TVyInspector::Depth(const TVyBaseProperty *row) const
{
    int depth = 0;
    // Counts Parent links: a top-level row is 0 and a child of a top-level group is 1.
    for (const TVyBaseProperty *p = row ? row->Parent : nullptr; p; p = p->Parent) ++depth;
    return depth;
}

void TVyInspector::ToggleExpanded(TVyTreeViewProperty &group)
{
    group.Expanded = !group.Expanded;
    // Clearing the selection first means RebuildVisible finds no index to restore, since a
    // different row may sit at the old index after the toggle.
    ChangeItemIndex(-1);
    RebuildVisible();
}

int TVyInspector::MaxDepth() const
{
    int depth = 0;
    Walk(rows_, [&](TVyBaseProperty &row) {
        // Only non-group rows count, because group rows have no name column for the split to
        // clear.
        if (!row.AsGroup()) depth = std::max(depth, Depth(&row));
        return true;
    });
    return depth;
}

// ---------------------------------------------------------------- split

int TVyInspector::IndentUnit() const
{
    return kGlyphSize + 4;
}

int TVyInspector::PixelsPerInch() const
{
    return logicalDpiY();
}

namespace {
int ClientWidthOf(const TVyInspector &inspector)
{
    // The rows span the client area less the scroll bar.
    if (inspector.Count() > 0) {
        const QRect r = inspector.ItemRect(inspector.TopIndex());
        // Falls back to the widget width when there are no items or the top item has no rectangle.
        if (!r.isNull()) return r.right() + 3;
    }
    return inspector.width();
}
}  // namespace

void TVyInspector::SetSplitPosition(int x)
{
    // Not clamped here; EnsureSplit clamps it on the next paint or click.
    split_ = x;
    update();
}

void TVyInspector::EnsureSplit()
{
    const int client = ClientWidthOf(*this);
    // With a client width of 400, an unset split becomes 200. With a max depth of 2 the lower
    // bound is 13 * 3 = 39, and at 96 dpi the upper bound is 400 - 24 = 376. The upper bound is
    // applied last, so it wins on a narrow widget.
    if (split_ < 0 || split_ > client) split_ = client / 2;
    split_ = std::max(split_, IndentUnit() * (MaxDepth() + 1));
    split_ = std::min(split_, client - PixelsPerInch() / 4);
}

QRect TVyInspector::ValueRect(int index) const
{
    const TVyBaseProperty *row = VisibleRow(index);
    QRect r = ItemRect(index);
    if (!row || r.isNull()) return {};
    r.setLeft(split_);
    // With item pixels 0..399, a split of 200 and a 21-pixel button, the right edge becomes 376
    // and the inset rectangle spans 201..375.
    if (row->HasButton) r.setRight(r.right() - (buttonWidth_ + 2));
    return r.adjusted(1, 1, -1, -1);
}

void TVyInspector::SetButtonWidth(int value)
{
    buttonWidth_ = value;
    // The icon and the fixed width both depend on the button width.
    RebuildButtonGlyph();
}

void TVyInspector::SetReadOnlyBackColor(TColor value)
{
    readOnlyBackColor_ = value;
    update();
}

void TVyInspector::RebuildButtonGlyph()
{
    // Three 2 x 2 dots, centred, separated by (width - 6) div 2 clamped to
    // 1 .. 3 pixels.
    const int w = std::max(1, buttonWidth_ - 6);
    QImage glyph(w, 4, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    const int gap = std::clamp((w - 6) / 2, 1, 3);
    const int total = 6 + 2 * gap;
    QPainter p(&glyph);
    // With a width of 21, w is 15, the gap is clamp(4, 1, 3) = 3, the total is 12 and the dots
    // start at x = 1, 6 and 11.
    for (int k = 0; k < 3; ++k) p.fillRect((w - total) / 2 + k * (2 + gap), 1, 2, 2, Qt::black);
    p.end();
    button_->setIcon(QIcon(QPixmap::fromImage(glyph)));
    button_->setIconSize(glyph.size());
    button_->setFixedWidth(buttonWidth_);
}

// ---------------------------------------------------------------- editors

TVyInplaceEditor *TVyInspector::ActiveEditor() const
{
    // The first visible editor in this fixed order wins; ShowInplaceEditor keeps at most one
    // visible.
    for (TVyInplaceEditor *e : std::initializer_list<TVyInplaceEditor *>{
             combo_, edit_, number_, symbols_, blocks_, color_, brush_, linetype_, dateTime_})
        if (e->Widget()->isVisible()) return e;
    return nullptr;
}

void TVyInspector::HideEditors()
{
    // The values were written while they were edited.
    for (TVyInplaceEditor *e : std::initializer_list<TVyInplaceEditor *>{
             combo_, edit_, number_, symbols_, blocks_, color_, brush_, linetype_, dateTime_}) {
        // Entered is reset together with the hide, so the flag follows the editor's visibility.
        e->Entered = false;
        e->Widget()->hide();
    }
}

void TVyInspector::ShowInplaceEditor(TVyInplaceEditor &editor, const TVyBaseProperty &row)
{
    // The other editors are hidden first so ActiveEditor finds only this one.
    for (TVyInplaceEditor *e : std::initializer_list<TVyInplaceEditor *>{
             combo_, edit_, number_, symbols_, blocks_, color_, brush_, linetype_, dateTime_})
        if (e != &editor) {
            e->Entered = false;
            e->Widget()->hide();
        }
    QWidget *w = editor.Widget();
    w->setToolTip(row.Hint);
    w->show();
    w->raise();
    w->setFocus(Qt::MouseFocusReason);
    editor.Entered = true;
}

TVyNumEd &TVyInspector::Formatter()
{
    // Created on first use and kept hidden; it is used only to format the value cells.
    if (!formatter_) {
        formatter_ = new TVyNumEd(this);
        formatter_->hide();
        formatter_->SetSeparators(QLatin1Char('.'), QLatin1Char(','));
    }
    return *formatter_;
}

TVyGrapher &TVyInspector::SampleGrapher()
{
    return *grapher_;
}

void TVyInspector::EditorKey(int code, bool &allow)
{
    static const std::pair<int, Qt::Key> posted[] = {
        {1, Qt::Key_Left},   {2, Qt::Key_Right},     {3, Qt::Key_Up},    {4, Qt::Key_Down},
        {9, Qt::Key_PageUp}, {10, Qt::Key_PageDown}, {11, Qt::Key_Home}, {12, Qt::Key_End}};
    // Each code in the table is posted to the inspector as the matching key press, so the list box
    // moves the selection once the event loop runs.
    for (const auto &[c, key] : posted)
        if (c == code)
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    // On the first row the codes posted as Up and PageUp, and on the last row those posted as Down
    // and PageDown, set allow to false and leave the button shown.
    if (((code == 3 || code == 9) && ItemIndex() == 0) ||
        ((code == 4 || code == 10) && ItemIndex() == Count() - 1)) {
        allow = false;
        return;
    }
    // Otherwise the selection is moving off this row, so its button goes away.
    button_->hide();
}

void TVyInspector::RowClick()
{
    const int index = ItemIndex();
    TVyBaseProperty *row = VisibleRow(index);
    // Missing, read-only rows and rows clicked while updating get no hint, editor or button.
    if (!row || row->ReadOnly || ItemsUpdating()) return;
    if (OnPropertyHint) OnPropertyHint(this, row->Name);
    button_->hide();
    // The editor's rectangle depends on the split, so the split is clamped before ValueRect is
    // taken.
    EnsureSplit();
    const QRect value = ValueRect(index);
    // The inspector-wide ReadOnly suppresses only the in-place editor; the button below is still
    // shown.
    if (!ReadOnly) row->ShowEditor(*this, value);
    // A click on the button leaves the focus where it is (the open editor).
    TVyInplaceEditor *editor = ActiveEditor();
    button_->setFocusProxy(editor ? editor->Widget() : this);
    if (row->HasButton) {
        const QRect item = ItemRect(index);
        // The button starts two pixels right of the value rectangle, at 377 in the ValueRect
        // example, and takes the full item height.
        button_->setGeometry(value.right() + 2, item.top(), buttonWidth_, ItemHeight());
        button_->show();
        button_->raise();
    }
    update();
}

void TVyInspector::RowChanged(TVyBaseProperty *row)
{
    update();
    if (OnPropertyChange) OnPropertyChange(this, row->Name);
}

// ---------------------------------------------------------------- mouse

bool TVyInspector::OnSplitter(int x, int y) const
{
    const TVyBaseProperty *row = VisibleRow(ItemAtPos(x, y));
    if (!row || const_cast<TVyBaseProperty *>(row)->AsGroup()) return false;
    // The tolerance is a 32nd of an inch, 3 pixels at 96 dpi; group rows have no splitter.
    return split_ >= 0 && std::abs(x - split_) <= PixelsPerInch() / 32;
}

void TVyInspector::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // A left press on the split starts a drag and skips the base handler, so the selection does
    // not change.
    if (event->button() == Qt::LeftButton && OnSplitter(p.x(), p.y())) {
        HideEditors();
        dragging_ = true;
        dragStartX_ = p.x();
        dragStartSplit_ = split_;
        return;
    }
    const int index = ItemAtPos(p.x(), p.y());
    // Editors are hidden only when the press lands on an item.
    if (index >= 0) HideEditors();
    pressing_ = true;
    clickPending_ = false;
    TVyCustomFlatListBox::mousePressEvent(event);
    pressing_ = false;
    if (clickPending_) {
        clickPending_ = false;
        RowClick();
    }
    TVyBaseProperty *row = VisibleRow(index);
    if (!row || event->button() != Qt::LeftButton) return;
    const QRect item = ItemRect(index);
    if (TVyTreeViewProperty *group = row->AsGroup()) {
        // The same x as the glyph in DrawItem; the hit band is kGlyphSize + 1 pixels wide, and
        // other clicks on a group row do nothing.
        const int x0 = item.left() + Depth(row) * IndentUnit() + 2;
        if (p.x() >= x0 && p.x() <= x0 + kGlyphSize) {
            ToggleExpanded(*group);
        }
        return;
    }
    // The cell is built like DrawItem's value cell and inset the same way, so CheckRect matches
    // the painted box.
    if (row->ValueType == pvtBoolean && !row->ReadOnly && !ReadOnly && p.x() > split_) {
        QRect cell = item;
        cell.setLeft(split_);
        if (TVyBooleanProperty::CheckRect(*this, cell.adjusted(1, 1, -1, -1)).contains(p))
            row->SetValueBoolean(!row->ValueBoolean);
    }
}

void TVyInspector::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (dragging_) {
        // The split moves by the distance dragged: a start at x 200 with split 200, dragged to
        // 250, gives 250 before clamping.
        split_ = p.x() + dragStartSplit_ - dragStartX_;
        EnsureSplit();
        update();
        return;
    }
    setCursor(OnSplitter(p.x(), p.y()) ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TVyInspector::mouseReleaseEvent(QMouseEvent *event)
{
    // A release ends a split drag and does nothing else.
    if (!dragging_) return;
    const QPoint p = event->position().toPoint();
    split_ = p.x() + dragStartSplit_ - dragStartX_;
    EnsureSplit();
    dragging_ = false;
    update();
}

void TVyInspector::mouseDoubleClickEvent(QMouseEvent *event)
{
    HideEditors();
    const QPoint p = event->position().toPoint();
    const int index = ItemAtPos(p.x(), p.y());
    TVyBaseProperty *row = VisibleRow(index);
    if (!row) return;
    // Left of the split, a double-click toggles a group or flips a writable row's Modified mark,
    // which switches its font; right of it, it runs the modal editor.
    if (p.x() < split_) {
        if (TVyTreeViewProperty *group = row->AsGroup()) {
            ToggleExpanded(*group);
        } else if (!row->ReadOnly) {
            row->Modified = !row->Modified;
            update();
        }
    } else if (row->HasButton && !ReadOnly && !row->ReadOnly) {
        row->Edit(*this);
    }
}

void TVyInspector::wheelEvent(QWheelEvent *event)
{
    // The editors and the button sit at fixed widget positions and would not scroll with the rows.
    HideEditors();
    button_->hide();
    TVyCustomFlatListBox::wheelEvent(event);
}

void TVyInspector::changeEvent(QEvent *event)
{
    TVyCustomFlatListBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) FontChanged();
}

void TVyInspector::FontChanged()
{
    for (TVyInplaceEditor *e : std::initializer_list<TVyInplaceEditor *>{
             combo_, edit_, number_, symbols_, blocks_, color_, brush_, linetype_, dateTime_})
        e->Widget()->setFont(font());
    // The item height only grows to the font height plus 2; it never shrinks.
    const int h = QFontMetrics(font()).height() + 2;
    if (ItemHeight() < h) SetItemHeight(h);
}

// ---------------------------------------------------------------- painting

void TVyInspector::DrawItem(QPainter &canvas, int index, bool selected, const QRect &rect)
{
    TVyBaseProperty *row = VisibleRow(index);
    if (!row) return;
    // Clamping on every paint keeps the split inside the current width after a resize.
    EnsureSplit();
    canvas.save();
    canvas.setFont(font());
    const QColor fixed = VyToQColor(FixedColor);
    const QColor border = VyToQColor(ColorBorder);
    const int unit = IndentUnit();
    const int depth = Depth(row);
    const int indent = rect.left() + depth * unit;
    const bool group = row->AsGroup() != nullptr;
    canvas.setPen(VyToQColor(clWindowText));
    // A group row is filled across its whole width, and its name starts one indent unit past the
    // glyph.
    if (group) {
        canvas.fillRect(rect, fixed);
        const int gx = indent + 2;
        DrawGlyph(canvas, gx, rect.top() + (rect.height() - kGlyphSize) / 2,
                  row->AsGroup()->Expanded);
        canvas.drawText(
            QRect(indent + unit, rect.top(), rect.right() - indent - unit, rect.height())
                .adjusted(1, 1, -1, -1),
            Qt::AlignVCenter | Qt::TextSingleLine, row->Name);
    } else {
        // The indent band to the left of a nested row gets the fixed color.
        canvas.fillRect(QRect(rect.left(), rect.top(), depth * unit, rect.height()), fixed);
        QRect name(indent, rect.top(), split_ - indent, rect.height());
        canvas.fillRect(name, fixed);
        name.adjust(2, 2, -2, -2);
        if (selected) {
            canvas.setPen(border);
            canvas.setBrush(VyToQColor(ColorItemsSelect));
            canvas.drawRect(name.adjusted(-1, -1, 0, 0));
            canvas.setBrush(Qt::NoBrush);
        }
        // ReadOnly takes precedence over Modified when the font is chosen.
        canvas.setFont(row->ReadOnly ? FontReadOnly : row->Modified ? FontModified : font());
        canvas.setPen(VyToQColor(clWindowText));
        canvas.drawText(QRect(indent + unit, name.top(), split_ - indent - unit, name.height()),
                        Qt::AlignVCenter | Qt::TextSingleLine, row->Name);
        canvas.setFont(font());
        QRect value(split_, rect.top(), rect.right() - split_ + 1, rect.height());
        canvas.fillRect(value, VyToQColor(Color()));
        value.adjust(1, 1, -1, -1);
        canvas.save();
        // The clip keeps a row's DrawValue inside the value cell.
        canvas.setClipRect(value);
        row->DrawValue(*this, canvas, value, Color(), false);
        canvas.restore();
    }
    // Grid lines.
    canvas.setPen(border);
    // Bottom lines start at the indent except on the last item, so nested rows stay joined to the
    // band on their left.
    const int lineFrom = index == Count() - 1 ? rect.left() : indent;
    canvas.drawLine(lineFrom, rect.bottom(), rect.right(), rect.bottom());
    if (!group) canvas.drawLine(split_, rect.top(), split_, rect.bottom());
    // One vertical line is drawn at each indent boundary the row lies under.
    for (int level = 1; level <= depth; ++level)
        canvas.drawLine(rect.left() + level * unit - 1, rect.top(), rect.left() + level * unit - 1,
                        rect.bottom());
    if (group && index > TopIndex())
        canvas.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    // A top line across the indent closes the band when the previous row is a group or lies
    // deeper.
    if (TVyBaseProperty *prev = VisibleRow(index - 1); prev && index > TopIndex()) {
        if (prev->AsGroup() != nullptr || Depth(prev) > depth)
            canvas.drawLine(rect.left(), rect.top(), indent, rect.top());
    }
    canvas.restore();
}
