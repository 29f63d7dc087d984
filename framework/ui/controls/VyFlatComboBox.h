// TVyFlatComboBox: a standard combo box repainted with a thin coloured frame
// and a narrow flat drop-down button. Owner-drawn kinds (the style grid
// boxes) paint their rows through DrawItem, in the list and in the box.
#pragma once

#include <QComboBox>

#include "framework/model/core/VyTypes.h"

class TVyFlatComboBox : public QComboBox {
public:
    static constexpr int ButtonWidth = 11;

    explicit TVyFlatComboBox(QWidget *parent = nullptr);

    QString About() const;

    bool ShowBorder() const { return showBorder_; }
    void SetShowBorder(bool value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TColor ColorArrow() const { return colorArrow_; }
    void SetColorArrow(TColor value);
    TColor ColorArrowBackground() const { return colorArrowBackground_; }
    void SetColorArrowBackground(TColor value);
    TColor ColorBorder() const { return colorBorder_; }
    void SetColorBorder(TColor value);
    int AdvColorBorder() const { return advColorBorder_; }
    void SetAdvColorBorder(int value);
    int AdvColorArrowBackground() const { return advColorArrowBackground_; }
    void SetAdvColorArrowBackground(int value);
    bool UseAdvColors() const { return useAdvColors_; }
    void SetUseAdvColors(bool value);

    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value);
    // Owner-drawn rows (the grid boxes): DrawItem paints every row.
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool value) { ownerDraw_ = value; }
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int value) { setMaxVisibleItems(value); }
    bool DroppedDown() const { return droppedDown_; }

    // Paints row Index into Rect; Selected while it is the highlighted row.
    virtual void DrawItem(QPainter &canvas, int index, const QRect &rect, bool selected);

    // The box as its paint event draws it.
    QImage Render();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showPopup() override;
    void hidePopup() override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void Paint(QPainter &canvas);
    void CalcAdvColors();

    bool showBorder_ = true;
    TColor color_ = 0xFFFFFF;
    TColor colorArrow_ = 0;
    TColor colorArrowBackground_ = 0xC5D6D9;
    TColor colorBorder_ = 0x8396A0;
    int advColorBorder_ = 50;
    int advColorArrowBackground_ = 10;
    bool useAdvColors_ = false;
    int itemHeight_ = 13;
    bool ownerDraw_ = false;
    bool droppedDown_ = false;
};
