// TVyCustomFlatListBox: a list drawn entirely by itself, with rows of a fixed
// or per-row height, single or multiple selection that a handler may veto
// row by row, its own vertical scroll bar and wheel handling.
// TVyFlatListBox publishes it with sorting and an owner-draw event.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

#include "framework/model/core/VyTypes.h"

class QScrollBar;

using TVyFlatSelectRowEvent = std::function<void(QObject *sender, int index, bool &canSelect)>;
using TVyFlatDrawItemEvent = std::function<void(QObject *sender, QPainter &canvas, int index,
                                                const QRect &rect, bool selected)>;
using TVyFlatNotifyEvent = std::function<void(QObject *sender)>;

class TVyCustomFlatListBox : public QWidget {
public:
    explicit TVyCustomFlatListBox(QWidget *parent = nullptr);
    ~TVyCustomFlatListBox() override;

    QString About() const;

    // Rows.
    int Count() const { return int(items_.size()); }
    const QStringList &Items() const { return items_; }
    void SetItems(const QStringList &items);
    void AddItem(const QString &text);
    void ClearItems() { SetItems({}); }
    // Replaces the items by N empty rows.
    void SetRowCount(int n);

    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value);
    int RowHeights(int index) const;
    void SetRowHeights(int index, int height);
    void ClearRowHeights() { rowHeights_.clear(); }
    int StoredRowHeightCount() const { return int(rowHeights_.size()); }

    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    bool CanSelectRow(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool value) { multiSelect_ = value; }

    int TopIndex() const { return topIndex_; }
    void SetTopIndex(int n);
    int VisibleRowCount() const;
    int ItemAtPos(int x, int y) const;
    QRect ItemRect(int index) const;

    bool ScrollBars() const { return scrollBars_; }
    void SetScrollBars(bool value);
    bool FlatScrollBar = true;
    // Range given to the scroll bar; Max below Min raises
    // "Scrollbar property out of range".
    void SetScrollParams(int pos, int min, int max);
    int ScrollMin() const { return scrollMin_; }
    int ScrollMax() const { return scrollMax_; }
    int ScrollPos() const { return scrollPos_; }

    TColor Color() const { return color_; }
    // Setting a colour of its own clears ParentColor.
    void SetColor(TColor value);
    // The control takes its parent's colour, now and whenever it changes.
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    TColor ColorArrow = 0;
    TColor ColorBorder = 0x99A8AC;
    TColor ColorItemsRect = 0xFFFFFF;
    TColor ColorItemsSelect = 0x9CDEF7;
    int AdvColorBorder = 40;
    bool UseAdvColors() const { return useAdvColors_; }
    void SetUseAdvColors(bool value);

    TVyFlatSelectRowEvent OnSelectRow;
    TVyFlatNotifyEvent OnClick;
    std::function<void(QObject *sender, Qt::MouseButton button, int x, int y)> OnMouseDown;

    // Paints one row; the default draws the text (or calls OnDrawItem).
    virtual void DrawItem(QPainter &canvas, int index, bool selected, const QRect &rect);

    // The drawn picture of the whole control, as Paint makes it.
    QImage Render();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    virtual void ItemsChanged();
    void ChangeItemIndex(int index);
    QStringList &MutableItems() { return items_; }
    std::vector<bool> &SelectionBits() { return bits_; }
    TVyFlatDrawItemEvent drawItemHandler_;

private:
    int ClientW() const;
    void KeyUp();
    void KeyDown();
    void KeyPageUp();
    void KeyPageDown();
    void UpdateScrollBar();

    QStringList items_;
    std::map<int, int> rowHeights_;
    std::vector<bool> bits_;
    int itemHeight_ = 17;
    int itemIndex_ = -1;
    int topIndex_ = 0;
    bool multiSelect_ = false;
    bool scrollBars_ = true;
    bool firstPaint_ = true;
    bool useAdvColors_ = false;
    bool parentColor_ = true;
    TColor color_ = 0xE1EAEB;
    int scrollMin_ = -1;
    int scrollMax_ = 0;
    int scrollPos_ = -1;
    int wheelRemainder_ = 0;
    QScrollBar *scrollBar_ = nullptr;
    bool syncingBar_ = false;
};

class TVyFlatListBox : public TVyCustomFlatListBox {
public:
    explicit TVyFlatListBox(QWidget *parent = nullptr) : TVyCustomFlatListBox(parent) {}
    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    // Trims every string and takes a copy; lists of any length are shown.
    void SetItems(QStringList items);
    TVyFlatDrawItemEvent &OnDrawItem() { return drawItemHandler_; }

private:
    bool sorted_ = false;
};
