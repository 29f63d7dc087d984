// TVyColorBox: a push button showing a colour that drops down TColorPopup, a
// grid of 40 named colours, optionally the 25 system colours, a "none" cell
// above and a "custom" cell below that opens the colour dialog.
#pragma once

#include <QWidget>

#include <functional>

#include "framework/model/core/VyTypes.h"

class TVyColorBox;

struct TVyNamedColor {
    const char *Name;
    TColor Color;
};
// The 40 named colours in cell order, and the names of the system colours.
extern const TVyNamedColor VyNamedColors[40];
extern const char *const VySystemColorNames[25];

enum TVyIndicatorBorder { ibNone, ibFlat, ibSunken, ibRaised };

class TColorPopup : public QWidget {
public:
    static constexpr int CellSize = 20;
    static constexpr int Columns = 8;
    static constexpr int NamedRows = 5;
    static constexpr int SystemRows = 4;
    static constexpr int NoneCell = -3;
    static constexpr int CustomCell = -2;
    static constexpr int NoCell = -1;

    explicit TColorPopup(TVyColorBox *owner);

    void SelectColor(TColor color);
    void CloseUp(bool cancel);
    void AdjustLayout();

    int SelectedCell() const { return selected_; }
    void SetSelectedCell(int cell) { selected_ = cell; }
    int HoverCell() const { return hover_; }
    TColor CustomColor() const { return customColor_; }
    QRect CellRect(int cell) const;
    QRect NoneRect() const { return noneRect_; }
    QRect CustomRect() const { return customRect_; }
    int CellAt(const QPoint &p) const;
    int LastCell() const;
    int Margin = 8;
    int Edge = 2;
    // Colour of a colour cell.
    TColor CellColor(int cell) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    void DrawCell(QPainter &canvas, int cell);
    void MoveCurrent(int key);
    void SetHover(int cell);

    TVyColorBox *owner_;
    int selected_ = NoCell;
    int hover_ = NoCell;
    bool leftDown_ = false;
    TColor customColor_ = 0;
    QRect noneRect_;
    QRect customRect_;
    QRect swatchRect_;
    bool closing_ = false;
};

class TVyColorBox : public QWidget {
public:
    explicit TVyColorBox(QWidget *parent = nullptr);
    ~TVyColorBox() override;

    QString About() const;

    TColor SelectionColor() const { return selectionColor_; }
    void SetSelectionColor(TColor color);
    QString CustomText() const { return customText_; }
    void SetCustomText(const QString &text);
    QString NoneColorText() const { return noneColorText_; }
    void SetNoneColorText(const QString &text);
    bool ShowSystemColors() const { return showSystemColors_; }
    void SetShowSystemColors(bool value);
    int PopupSpacing() const;
    void SetPopupSpacing(int value);
    int DropDownWidth = 15;
    TColor DropDownArrowColor = 0;
    TVyIndicatorBorder IndicatorBorder = ibFlat;
    bool Flat = false;
    bool Transparent = true;
    QString Caption;

    bool DroppedDown() const { return dropped_; }
    void SetDroppedDown(bool value);
    TColorPopup *Popup() const { return popup_; }

    std::function<void(QObject *sender)> OnChange;
    std::function<void(QObject *sender)> OnNoneColorSelect;
    std::function<void(QObject *sender, bool &allowed)> OnDropChanging;
    std::function<void(QObject *sender)> OnDropChanged;
    std::function<void(QObject *sender, int cell, QString &hint)> OnHint;
    std::function<void(QObject *sender)> OnClick;
    // The colour dialog of the custom cell; answers false when cancelled.
    // Tests replace it; the default is QColorDialog.
    std::function<bool(TColor &color)> ChooseColor;

    virtual void DoNoneColorSelect();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    friend class TColorPopup;
    void ShowPopup();

    TColor selectionColor_ = 0;
    QString customText_;
    QString noneColorText_;
    bool showSystemColors_ = false;
    bool dropped_ = false;
    bool twoParts_ = false;
    bool pressed_ = false;
    bool hot_ = false;
    TColorPopup *popup_ = nullptr;
};
