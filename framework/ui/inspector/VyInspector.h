// TVyInspector: the two-column property grid. Each visible row of the flat
// list shows one property row (TVyBaseProperty) of a tree of groups: names
// on the left of the split, values on the right. Clicking a writable row
// lays its in-place editor over the value cell; rows with a button show an
// ellipsis button that runs the row's modal editor. A host adds rows
// (between BeginUpdate and EndUpdate), lets the user edit and reads back
// the rows whose Modified mark is set.
#pragma once

#include <QFont>
#include <QPointer>

#include <functional>
#include <memory>

#include "framework/ui/controls/VyFlatListBox.h"
#include "framework/ui/inspector/VyBaseProperty.h"

class QToolButton;
class TVyGrapher;
class TVyInplaceEditor;
class TVyNumEd;
class TInplaceBlocksBox;
class TInplaceBrushStyleBox;
class TInplaceColorBox;
class TInplaceComboBox;
class TInplaceDateTimePicker;
class TInplaceEdit;
class TInplaceLinetypeBox;
class TInplaceNumEd;
class TInplaceSymbolsBox;

using TVyBeforePropertyEvent = std::function<void(QObject *sender, const QString &propertyName,
                                                  bool &canShow, bool &readOnly)>;
using TVyPropertyChangeEvent = std::function<void(QObject *sender, const QString &propertyName)>;

class TVyInspector : public TVyCustomFlatListBox {
public:
    explicit TVyInspector(QWidget *parent = nullptr);
    ~TVyInspector() override;

    QString About() const;

    // ---- rows
    // Asks OnBeforeProperty; a rejected row is freed and -1 returned.
    int AddProperty(std::unique_ptr<TVyBaseProperty> row);
    void ClearProperties();
    // Depth first over every row (collapsed groups too), case-insensitive.
    TVyBaseProperty *PropertyByName(const QString &name) const;
    void BeginUpdate();
    // Rebuilds the visible rows and their heights.
    void EndUpdate();
    bool ItemsUpdating() const { return updating_ > 0; }
    // Sets Modified of every writable row at every depth.
    void SetModified(bool value);
    // Puts Row in the place of the first row of that name (same parent and
    // OnChange) and frees the old one; no such row: Row is discarded.
    void ReplaceProperty(const QString &name, std::unique_ptr<TVyBaseProperty> row);
    TVyPropertyList &Properties() { return rows_; }

    // ---- visible rows
    int VisibleCount() const { return int(visible_.size()); }
    TVyBaseProperty *VisibleRow(int index) const;
    int VisibleIndexOf(const TVyBaseProperty *row) const;
    int Depth(const TVyBaseProperty *row) const;
    // Expands or collapses a group row and rebuilds the visible rows.
    void ToggleExpanded(TVyTreeViewProperty &group);

    // ---- split between the name and the value column
    int SplitPosition() const { return split_; }
    void SetSplitPosition(int x);
    // Unset, negative or beyond the client width: half the client width;
    // then at least (deepest row + 1) indent units, at most ClientWidth -
    // PixelsPerInch div 4.
    void EnsureSplit();
    int IndentUnit() const;
    // The value rectangle of a visible row (less the button when it has one).
    QRect ValueRect(int index) const;

    // ---- published settings
    TColor FixedColor = 0xD8E9EC;
    bool ReadOnly = false;
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int value);
    QFont FontReadOnly;
    QFont FontModified;
    TColor ReadOnlyBackColor() const { return readOnlyBackColor_; }
    void SetReadOnlyBackColor(TColor value);

    TVyBeforePropertyEvent OnBeforeProperty;
    TVyPropertyChangeEvent OnPropertyChange;
    TVyPropertyChangeEvent OnPropertyHint;

    // ---- editors (one of each kind)
    TInplaceComboBox &ComboEditor() { return *combo_; }
    TInplaceEdit &TextEditor() { return *edit_; }
    TInplaceNumEd &NumberEditor() { return *number_; }
    TInplaceSymbolsBox &SymbolsEditor() { return *symbols_; }
    TInplaceBlocksBox &BlocksEditor() { return *blocks_; }
    TInplaceColorBox &ColorEditor() { return *color_; }
    TInplaceBrushStyleBox &BrushStyleEditor() { return *brush_; }
    TInplaceLinetypeBox &LinetypeEditor() { return *linetype_; }
    TInplaceDateTimePicker &DateTimeEditor() { return *dateTime_; }
    // The visible editor, or none.
    TVyInplaceEditor *ActiveEditor() const;
    QToolButton &EllipsisButton() { return *button_; }
    void HideEditors();
    // Shows an editor placed by a row's ShowEditor: hint, shown, focused.
    void ShowInplaceEditor(TVyInplaceEditor &editor, const TVyBaseProperty &row);

    // ---- shared by the row kinds
    // The numeric formatter of the value cells (never shown).
    TVyNumEd &Formatter();
    // A screen grapher for the style samples.
    TVyGrapher &SampleGrapher();
    int PixelsPerInch() const;

    void DrawItem(QPainter &canvas, int index, bool selected, const QRect &rect) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void RowClick();
    void RowChanged(TVyBaseProperty *row);
    void EditorKey(int code, bool &allow);
    bool OnSplitter(int x, int y) const;
    int MaxDepth() const;
    void RebuildVisible();
    void RebuildButtonGlyph();
    void FontChanged();

    TVyPropertyList rows_;
    std::vector<TVyBaseProperty *> visible_;
    int updating_ = 0;
    int split_ = -1;
    bool dragging_ = false;
    bool pressing_ = false;
    bool clickPending_ = false;
    int dragStartX_ = 0;
    int dragStartSplit_ = 0;
    int buttonWidth_ = 21;
    TColor readOnlyBackColor_ = 0x808080;

    TInplaceComboBox *combo_;
    TInplaceEdit *edit_;
    TInplaceNumEd *number_;
    TInplaceSymbolsBox *symbols_;
    TInplaceBlocksBox *blocks_;
    TInplaceColorBox *color_;
    TInplaceBrushStyleBox *brush_;
    TInplaceLinetypeBox *linetype_;
    TInplaceDateTimePicker *dateTime_;
    QToolButton *button_;
    TVyNumEd *formatter_ = nullptr;
    std::unique_ptr<TVyGrapher> grapher_;
};
