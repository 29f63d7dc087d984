// TfrmTextEditor ("Text Editor"): the modeless tool window of the add-text
// command. It holds the text, font, size, style, colour and the single- or
// multi-line choice of the TrueType texts the command places, and builds
// each pending text from them.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/model/core/VyTypes.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QToolButton;
class TVyBaseDrawBox;
class TVyColorBox;
class TVyTrueTypeText;

class TfrmTextEditor : public QWidget {
public:
    explicit TfrmTextEditor(QWidget *parent = nullptr);

    QWidget *Panel1;
    QComboBox *cboFontName;
    QComboBox *CboSize;
    QToolButton *BtnBold;
    QToolButton *BtnItal;
    QToolButton *BtnUnder;
    TVyColorBox *ColorBox1;
    QCheckBox *chkMulti;
    QPlainTextEdit *Memo1;

    // Fills the controls from the preferences' default TrueType font for
    // texts of EffectKind (0 plain, 1 banner, 2 callout, 3 bullet leader)
    // on View, clears the pivot point and shows the window.
    void Enter(TVyBaseDrawBox *view, uint8_t effectKind);
    // A new text from the controls: an effects text for effect kinds 1 to
    // 3 (callouts and bullet leaders take the pivot point), else a
    // multi-line text sized to the memo's lines when Multiline is checked,
    // else a single-line text; null without a view.
    std::unique_ptr<TVyTrueTypeText> BuildTextEntity() const;
    void SetPivotPoint(const TVyPoint &p);
    TVyPoint PivotPoint() const { return pivot_; }
    uint8_t EffectKind() const { return effectKind_; }

    // The font size in points: the size box as an integer, 8 when it is
    // not a number.
    int FontSize() const;
    // The text height in world units of the view.
    double TextHeight() const;
    // The memo text without its trailing line breaks, lines joined by CR LF.
    QString EntityText() const;
    // The style bits of the three buttons (1 bold, 2 italic, 4 underline).
    uint8_t StyleBits() const;
    // The multi-line box (world units) the memo's lines take in the font.
    void MeasureText(double &boxWidth, double &boxHeight) const;

    // Every change of a control (UpdateTextEntity) and the closing of the
    // window (FormClose): the command rebuilds its pending text, or ends.
    std::function<void()> OnUpdate;
    std::function<void()> OnClose;
    bool IsClosed() const { return closed_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void UpdateTextEntity();
    static QStringList PrinterFontNames();

    TVyBaseDrawBox *view_ = nullptr;
    uint8_t effectKind_ = 0;
    bool updating_ = false;
    bool closed_ = false;
    TVyPoint pivot_ = InvalidPoint;
};
