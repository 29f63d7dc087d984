// TVyNumEd: a self-painted, right-aligned number field with calculator-style
// entry. The first digit typed after the field gains the focus replaces the
// value, further digits append to the integer part, the decimal separator
// switches to overwriting the decimals under a caret, '-' toggles the sign.
// Numbers are formatted and read with the field's own separators, never the
// process locale.
#pragma once

#include <QWidget>

#include <functional>

#include "framework/model/core/VyTypes.h"

class TVyNumEd;

class TVyEditFormat {
public:
    explicit TVyEditFormat(TVyNumEd *owner) : owner_(owner) {}
    virtual ~TVyEditFormat() = default;
    QString LeftInfo() const { return leftInfo_; }
    QString RightInfo() const { return rightInfo_; }
    void SetLeftInfo(const QString &text);
    void SetRightInfo(const QString &text);

protected:
    TVyNumEd *owner_;
    QString leftInfo_;
    QString rightInfo_;
};

class TVyDisplayFormat : public TVyEditFormat {
public:
    using TVyEditFormat::TVyEditFormat;
    bool Show = true;
    QString ZeroValue() const { return zeroValue_; }
    void SetZeroValue(const QString &text);
    bool NegUseParens() const { return negUseParens_; }
    void SetNegUseParens(bool value);

private:
    QString zeroValue_;
    bool negUseParens_ = false;
};

enum TVyEditBorderStyle { ebsNone, ebsFlat };

class TVyNumEd : public QWidget {
public:
    explicit TVyNumEd(QWidget *parent = nullptr);

    QString About() const;

    double NumericValue() const { return value_; }
    void SetNumericValue(double value);
    int Digits() const { return digits_; }
    void SetDigits(int value);
    int Decimals() const { return decimals_; }
    void SetDecimals(int value);
    bool UseThousandSeparator = true;
    // The user's separators (QLocale) while UseWindowsSeparator is on.
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
    bool UseWindowsSeparator() const { return useWindowsSeparator_; }
    void SetUseWindowsSeparator(bool value);
    // Fixed separators (switches UseWindowsSeparator off).
    void SetSeparators(QChar decimal, QChar thousand);
    bool AcceptNegatives() const { return acceptNegatives_; }
    void SetAcceptNegatives(bool value);
    bool ReadOnly = false;
    bool TabOnEnterKey = true;
    TColor NegColor = 0x0000FF;
    TVyEditBorderStyle BorderStyle = ebsFlat;
    TColor BorderColor = 0x8396A0;
    // Redraw the frame when the pointer enters or leaves an unfocused field.
    bool HotTrack = false;
    TColor Color = 0xFFFFFF;
    int HeightPad = 0;
    int WidthPad = -15;
    TVyEditFormat &EditFormat() { return editFormat_; }
    TVyDisplayFormat &DisplayFormat() { return displayFormat_; }

    std::function<void(QObject *sender)> OnChange;

    QString FormatMask() const;
    QString FormatValue(const QString &mask, double value) const;
    // Raises std::invalid_argument for text that is not a number.
    double ParseValue(const QString &text) const;
    QString DisplayText() const;

    // Internal states, readable for tests of the entry rules.
    bool Editing() const { return editing_; }
    bool DecimalMode() const { return decimalMode_; }
    int CaretIndex() const { return caretIndex_; }

protected:
    virtual void Change();
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Beep();
    void CopyValue();
    void PasteValue(bool setFlags);
    QString WorkingText() const;
    void SetFromWorking(const QString &text);
    void PlaceCaret(bool backspace);
    void TypeDigit(QChar digit);
    void TypeBackspace();
    void Changed();

    TVyEditFormat editFormat_{this};
    TVyDisplayFormat displayFormat_{this};
    double value_ = 0.0;
    double savedValue_ = 0.0;
    int digits_ = 8;
    int decimals_ = 2;
    bool acceptNegatives_ = true;
    bool useWindowsSeparator_ = true;
    bool editing_ = false;
    bool decimalMode_ = false;
    bool pendingMinus_ = false;
    bool allSelected_ = false;
    bool dragSelect_ = false;
    int caretIndex_ = 0;
};
