// TVyColorBox: a push button showing a colour that drops down TColorPopup, a
// grid of 40 named colours, optionally the 25 system colours, a "none" cell
// above and a "custom" cell below that opens the colour dialog.
#pragma once

#include <QPixmap>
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
// Where the glyph sits against the caption (or the colour indicator).
enum TVyButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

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

    // The glyph: NumGlyphs images side by side (1 to 4: up, disabled,
    // clicked, down), laid out with the caption as on a speed button.
    QPixmap Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap &glyph);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int value);
    TVyButtonLayout Layout = blGlyphLeft;
    // Distance of the glyph from the face's edge; -1 centres glyph and
    // caption together (values below -1 are ignored).
    int Margin() const { return margin_; }
    void SetMargin(int value);
    int Spacing = 4;
    // Where the glyph and the colour indicator are drawn (client
    // coordinates); the indicator is empty when the caption carries it.
    QRect GlyphRect() const;
    QRect IndicatorRect() const;

    // Speed-button grouping: within a group (GroupIndex > 0) on one parent
    // at most one box is down; AllowAllUp lets the down one come up.
    int GroupIndex = 0;
    bool Down() const { return down_; }
    void SetDown(bool value);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool value);

    bool DroppedDown() const { return dropped_; }
    void SetDroppedDown(bool value);
    TColorPopup *Popup() const { return popup_; }

    std::function<void(QObject *sender)> OnChange;
    std::function<void(QObject *sender)> OnNoneColorSelect;
    std::function<void(QObject *sender, bool &allowed)> OnDropChanging;
    std::function<void(QObject *sender)> OnDropChanged;
    std::function<void(QObject *sender, int cell, QString &hint)> OnHint;
    std::function<void(QObject *sender)> OnClick;
    std::function<void(QObject *sender)> OnDblClick;
    // The colour dialog of the custom cell; answers false when cancelled.
    // Tests replace it; the default is QColorDialog.
    std::function<bool(TColor &color)> ChooseColor;

    virtual void DoNoneColorSelect();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    friend class TColorPopup;
    void ShowPopup();
    // The glyph's and the caption's places within the face.
    void LayoutFace(const QRect &face, QRect &glyph, QRect &caption) const;
    QPixmap GlyphImage() const;
    // Down in a group: the other boxes of the group come up.
    void BroadcastDown();

    TColor selectionColor_ = 0;
    QString customText_;
    QString noneColorText_;
    bool showSystemColors_ = false;
    bool dropped_ = false;
    bool twoParts_ = false;
    bool pressed_ = false;
    bool hot_ = false;
    bool down_ = false;
    bool allowAllUp_ = false;
    QPixmap glyph_;
    int numGlyphs_ = 1;
    int margin_ = -1;
    TColorPopup *popup_ = nullptr;
};
