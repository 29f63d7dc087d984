/*
 * Implements a self-painted number field and the two text formats drawn around its value. Each
 * keystroke works on a plain working string: the value is formatted through a mask built from
 * Digits and Decimals, thousand separators are stripped, and one digit is inserted, overwritten or
 * cleared. The string is then parsed back into value_ with the field's own separators. PlaceCaret
 * indexes the caret into the displayed text, and paintEvent lays out the left info, value, right
 * info and caret wedge. The value saved on focus-in or by SetNumericValue is what Escape restores.
 */
#include "framework/ui/controls/VyNumEd.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "framework/model/drawing/VyColor.h"
#include "framework/ui/controls/VyAdvancedColors.h"

// The owner's paintEvent draws both info strings beside the value, so each change repaints the
// owner.
void TVyEditFormat::SetLeftInfo(const QString &text)
{
    leftInfo_ = text;
    owner_->update();
}

void TVyEditFormat::SetRightInfo(const QString &text)
{
    rightInfo_ = text;
    owner_->update();
}

// Unchanged text skips the repaint. The zero text replaces a zero value only while the owner is
// unfocused.
void TVyDisplayFormat::SetZeroValue(const QString &text)
{
    if (text == zeroValue_) return;
    zeroValue_ = text;
    owner_->update();
}

void TVyDisplayFormat::SetNegUseParens(bool value)
{
    if (value == negUseParens_) return;
    negUseParens_ = value;
    owner_->update();
}

namespace {

// "\c" in any case becomes the user's currency symbol.
QString WithCurrency(QString text)
{
    const QString symbol = QLocale().currencySymbol();
    text.replace(QStringLiteral("\\c"), symbol, Qt::CaseInsensitive);
    return text;
}

}  // namespace

TVyNumEd::TVyNumEd(QWidget *parent) : QWidget(parent)
{
    // Strong focus lets both Tab and clicks focus the field, and with input methods off,
    // characters arrive as plain key events.
    resize(121, 24);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    SetUseWindowsSeparator(true);
}

void TVyNumEd::SetUseWindowsSeparator(bool value)
{
    // Turning the flag off keeps whatever separators are current and skips the repaint.
    useWindowsSeparator_ = value;
    if (!value) return;
    const QLocale user;
    const QString point = user.decimalPoint();
    const QString group = user.groupSeparator();
    // Only single-character separators are taken; longer ones keep the previous setting. If both
    // end up equal, the thousand separator becomes a space so FormatValue and ParseValue can still
    // tell them apart.
    if (point.size() == 1) DecimalSeparator = point[0];
    if (group.size() == 1) ThousandSeparator = group[0];
    if (ThousandSeparator == DecimalSeparator) ThousandSeparator = QLatin1Char(' ');
    update();
}

void TVyNumEd::SetSeparators(QChar decimal, QChar thousand)
{
    useWindowsSeparator_ = false;
    DecimalSeparator = decimal;
    ThousandSeparator = thousand;
    update();
}

QString TVyNumEd::About() const
{
    return VyControlsAbout;
}

void TVyNumEd::SetDigits(int value)
{
    // Zero or negative counts are ignored, so the mask always keeps its final '0' integer digit.
    if (value <= 0) return;
    digits_ = value;
    update();
}

void TVyNumEd::SetDecimals(int value)
{
    // Negative counts clamp to 0, which drops the decimal separator from the mask.
    decimals_ = std::max(0, value);
    update();
}

void TVyNumEd::SetAcceptNegatives(bool value)
{
    acceptNegatives_ = value;
    // This goes through SetNumericValue, so the flipped value also becomes the saved value and
    // fires OnChange.
    if (!value && value_ < 0) SetNumericValue(-value_);
}

void TVyNumEd::SetNumericValue(double value)
{
    if (!acceptNegatives_ && value < 0) value = -value;
    // An equal value returns before savedValue_ and OnChange, so setting the same number again
    // fires nothing.
    if (value == value_) return;
    value_ = value;
    savedValue_ = value;
    // While the user is in the field, the caret is moved back inside the new text.
    if (hasFocus()) PlaceCaret(false);
    update();
    Change();
}

void TVyNumEd::Change()
{
    if (OnChange) OnChange(this);
}

QString TVyNumEd::FormatMask() const
{
    QString integer;
    // The mask has Digits characters, all '#' except a final '0'. The grouping loop adds a
    // separator wherever the count of characters to its right is a nonzero multiple of three. For
    // example, 8 digits and 2 decimals give ##,###,##0.00, written with the field's own
    // separators.
    for (int i = 0; i < digits_; ++i) integer += QLatin1Char(i == digits_ - 1 ? '0' : '#');
    if (UseThousandSeparator) {
        QString grouped;
        for (int i = 0; i < integer.size(); ++i) {
            const int fromRight = integer.size() - i;
            grouped += integer[i];
            if (fromRight > 1 && (fromRight - 1) % 3 == 0) grouped += ThousandSeparator;
        }
        integer = grouped;
    }
    if (decimals_ > 0) integer += DecimalSeparator + QString(decimals_, QLatin1Char('0'));
    return integer;
}

QString TVyNumEd::FormatValue(const QString &mask, double value) const
{
    // The mask in standard form: ',' groups, '.' starts the decimals.
    QString m = mask;
    // Mapping the field's separators to ',' and '.' lets the rest of the function read any mask
    // the same way.
    for (QChar &c : m) {
        if (c == ThousandSeparator)
            c = QLatin1Char(',');
        else if (c == DecimalSeparator)
            c = QLatin1Char('.');
    }
    const int dot = m.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? m : m.left(dot);
    const QString decPart = dot < 0 ? QString() : m.mid(dot + 1);
    const int decimals = int(decPart.size());
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const bool group = intPart.contains(QLatin1Char(','));

    char buf[400];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) return QString::number(value);
    QString digits = QString::fromLatin1(buf, int(res.ptr - buf));
    const int point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    const QString frac = point < 0 ? QString() : digits.mid(point + 1);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    // Once leading zeros are trimmed, a lone zero is dropped for an all-'#' mask. The next loop
    // pads back to as many digits as the mask has '0's.
    if (whole == QLatin1String("0") && minInt == 0) whole.clear();
    while (whole.size() < minInt) whole.prepend(QLatin1Char('0'));
    if (group) {
        QString g;
        for (int i = 0; i < whole.size(); ++i) {
            const int fromRight = whole.size() - i;
            g += whole[i];
            if (fromRight > 1 && (fromRight - 1) % 3 == 0) g += ThousandSeparator;
        }
        whole = g;
    }
    QString text = whole;
    if (decimals > 0) text += DecimalSeparator + frac;
    bool nonZero = false;
    // The minus is added only when some digit is nonzero, so -0.001 at two decimals shows 0.00.
    // Traced: -1234.5 under ##,###,##0.00 gives 1234.50, then 1,234.50, then -1,234.50.
    for (QChar c : text) nonZero |= c.isDigit() && c != QLatin1Char('0');
    if (value < 0 && nonZero) text.prepend(QLatin1Char('-'));
    return text;
}

double TVyNumEd::ParseValue(const QString &text) const
{
    QString t = text.trimmed();
    // With ',' as decimal and ' ' as thousand separator, '1 234,5' becomes 1234.5.
    t.remove(ThousandSeparator);
    t.replace(DecimalSeparator, QLatin1Char('.'));
    const QByteArray bytes = t.toLatin1();
    double v = 0;
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    // from_chars takes a leading '-' but not '+', so one '+' is skipped here. The whole text must
    // be consumed, so '12abc' and empty text both throw.
    if (begin != end && *begin == '+') ++begin;
    const auto res = std::from_chars(begin, end, v);
    if (bytes.isEmpty() || res.ec != std::errc() || res.ptr != end)
        throw std::invalid_argument("'" + text.toStdString() +
                                    "' is not a valid floating point value");
    return v;
}

QString TVyNumEd::DisplayText() const
{
    // While focused, a zero always shows through the mask, so caret indices refer to formatted
    // digits.
    if (!hasFocus() && value_ == 0 && !displayFormat_.ZeroValue().isEmpty())
        return displayFormat_.ZeroValue();
    return FormatValue(FormatMask(), value_);
}

QString TVyNumEd::WorkingText() const
{
    // Before the separator, digit positions become plain offsets. After it, display and working
    // text line up character for character.
    QString t = FormatValue(FormatMask(), value_);
    t.remove(ThousandSeparator);
    t.remove(QLatin1Char(' '));
    return t;
}

void TVyNumEd::SetFromWorking(const QString &text)
{
    // Backspacing away the last digit leaves empty text or a lone '-'; both mean zero and cancel a
    // pending minus. Other text can throw from ParseValue. Neither savedValue_ nor OnChange is
    // touched here.
    if (text.isEmpty() || text == QLatin1String("-")) {
        value_ = 0;
        pendingMinus_ = false;
        return;
    }
    double v = ParseValue(text);
    if (!acceptNegatives_) v = std::fabs(v);
    value_ = v;
}

void TVyNumEd::PlaceCaret(bool backspace)
{
    const QString text = DisplayText();
    const int sep = text.indexOf(DecimalSeparator);
    // Traced on 0.00, where the separator is at index 1. Entering decimal mode from caret 0 gives
    // max(1,0)+1 = 2, the first decimal. Typing on 3 stays at 3, clamped to the last character.
    // Backspace from 2 reaches 1, below the first decimal, and leaves decimal mode.
    if (decimalMode_) {
        if (sep < 0) {
            decimalMode_ = false;
            PlaceCaret(backspace);
            return;
        }
        int index = std::max(sep, caretIndex_);
        index += backspace ? -1 : 1;
        index = std::min(index, int(text.size()) - 1);
        if (index < sep + 1) {
            if (backspace) {
                decimalMode_ = false;
                PlaceCaret(false);
                return;
            }
            index = sep + 1;
        }
        caretIndex_ = index;
    } else {
        // Outside decimal mode, the caret sits on the last integer digit, or on the last character
        // when there are no decimals.
        caretIndex_ = sep >= 0 ? sep - 1 : int(text.size()) - 1;
    }
    update();
}

void TVyNumEd::Beep()
{
    QApplication::beep();
}

void TVyNumEd::CopyValue()
{
    // QString::number ignores locale and the field's separators, so copied text uses '.' and up to
    // 15 significant digits.
    QApplication::clipboard()->setText(QString::number(value_, 'g', 15));
}

void TVyNumEd::PasteValue(bool setFlags)
{
    try {
        double v = ParseValue(QApplication::clipboard()->text());
        if (!acceptNegatives_) v = std::fabs(v);
        value_ = v;
    } catch (const std::invalid_argument &) {
        Beep();  // text that is no number leaves the value
        return;
    }
    // Only Shift+Insert passes true, so the next digit extends the pasted value. savedValue_ is
    // left alone, so Escape undoes the paste.
    if (setFlags) {
        editing_ = true;
        allSelected_ = false;
    }
    Change();
    update();
}

void TVyNumEd::Changed()
{
    Change();
    update();
}

void TVyNumEd::TypeDigit(QChar digit)
{
    QString work = WorkingText();
    const QString mask = FormatMask();
    // Until editing_ is set, the first digit starts from zero and so replaces the value.
    if (!editing_) {
        value_ = 0;
        work = WorkingText();
        editing_ = true;
    }
    const int sepWork = work.indexOf(DecimalSeparator);
    if (decimalMode_) {
        const QString display = DisplayText();
        const int sepDisplay = display.indexOf(DecimalSeparator);
        caretIndex_ = std::max(caretIndex_, sepDisplay + 1);
        // Display and working text differ only before the separator, so the caret's offset past
        // one separator maps onto the other.
        const int at = sepWork + (caretIndex_ - sepDisplay);
        if (sepWork >= 0 && at < work.size()) work[at] = digit;
    } else {
        // A single integer digit, as in mask 0 or 0.00, is overwritten instead of grown. Otherwise
        // typing stops silently once the display is as long as the mask, and a leading '-' counts
        // toward that length.
        const bool singleDigit =
            mask.size() == 1 || (work.size() > 1 && sepWork >= 0 && mask.size() >= 2 &&
                                 mask[0] == QLatin1Char('0') && mask[1] == DecimalSeparator);
        if (!singleDigit && DisplayText().trimmed().size() >= mask.size()) return;  // full
        // With a separator present, the digit goes just before it: 12.00 plus '3' gives 123.00.
        if (sepWork >= 0) {
            if (singleDigit)
                work[sepWork - 1] = digit;
            else
                work.insert(sepWork, digit);
        } else if (mask == QLatin1String("0")) {
            work = digit;
        } else {
            work += digit;
        }
    }
    SetFromWorking(work);
    // A '-' typed on zero is applied now that a digit exists: '-' then '5' makes 05.00, which
    // parses to 5 and becomes -5.
    if (pendingMinus_) {
        value_ = -value_;
        pendingMinus_ = false;
    }
    PlaceCaret(false);
}

void TVyNumEd::TypeBackspace()
{
    QString work = WorkingText();
    if (decimalMode_) {
        const QString display = DisplayText();
        const int sepDisplay = display.indexOf(DecimalSeparator);
        caretIndex_ = std::max(caretIndex_, sepDisplay + 1);
        const int at = work.indexOf(DecimalSeparator) + (caretIndex_ - sepDisplay);
        // The digit under the caret becomes 0 rather than being removed, keeping the decimal count
        // fixed.
        if (at > 0 && at < work.size()) work[at] = QLatin1Char('0');
    } else {
        const int sep = work.indexOf(DecimalSeparator);
        if (sep > 0)
            work.remove(sep - 1, 1);
        else if (sep < 0 && !work.isEmpty())
            work.chop(1);
        // 5.00 loses its digit to .00, and -5.00 becomes -.00. The inserted zero turns these into
        // text ParseValue accepts.
        if (work.startsWith(DecimalSeparator) ||
            work.startsWith(QLatin1String("-") + DecimalSeparator))
            work.insert(work.indexOf(DecimalSeparator), QLatin1Char('0'));
    }
    SetFromWorking(work);
    editing_ = true;
    PlaceCaret(true);
}

void TVyNumEd::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is masked out so keypad keys pass the exact modifier checks below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Keys acting before characters.
    if (key == Qt::Key_Insert) {
        // Plain Insert keeps the value but enters editing, so the next digit extends it.
        if (mods == Qt::NoModifier) {
            editing_ = true;
            allSelected_ = false;
            update();
        } else if (mods == Qt::ControlModifier) {
            CopyValue();
        } else if (mods == Qt::ShiftModifier && !ReadOnly) {
            PasteValue(true);
        }
        return;
    }
    if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
        if (ReadOnly) return;
        value_ = 0;
        editing_ = true;
        Changed();
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier) {
        focusNextPrevChild(key == Qt::Key_Down);
        return;
    }

    allSelected_ = false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (TabOnEnterKey) {
            focusNextPrevChild(true);
            return;
        }
        // Ignoring Enter hands it to the parent widget.
        event->ignore();
        return;
    }
    if (key == Qt::Key_Escape) {
        // Only an Escape with nothing to undo is passed on.
        if (!ReadOnly && (value_ != savedValue_ || editing_)) {
            value_ = savedValue_;
            editing_ = false;
            update();
            return;
        }
        update();
        event->ignore();  // on to the dialog
        return;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_C) {
        CopyValue();
        return;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_V) {
        if (!ReadOnly) PasteValue(false);
        return;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    QChar c;
    // Mapping Backspace to character 8 lets it share the character filter below.
    if (key == Qt::Key_Backspace)
        c = QChar(8);
    else if (!text.isEmpty())
        c = text[0];
    else {
        QWidget::keyPressEvent(event);
        return;
    }
    if (ReadOnly) return;
    // Only digits, '-', the field's decimal separator and backspace pass. Anything else beeps,
    // including '.' when the separator is ','.
    const bool accepted = c == QChar(8) || c == QLatin1Char('-') ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == DecimalSeparator;
    if (!accepted) {
        Beep();
        return;
    }
    if (c.isDigit()) {
        TypeDigit(c);
    } else if (c == QChar(8)) {
        TypeBackspace();
    } else if (c == DecimalSeparator) {
        editing_ = true;
        if (decimalMode_)
            decimalMode_ = false;
        else if (decimals_ > 0)
            decimalMode_ = true;
        PlaceCaret(false);
    } else {  // '-'
        // With negatives off, '-' is ignored and OnChange does not fire. Negating zero changes
        // nothing, so the sign is held in pendingMinus_ for the next digit.
        if (!acceptNegatives_) return;
        if (!editing_) {
            value_ = 0;
            editing_ = true;
        }
        value_ = -value_;
        if (value_ == 0) pendingMinus_ = !pendingMinus_;
    }
    // Every accepted character fires OnChange, even a separator press that leaves the value
    // unchanged.
    Changed();
}

bool TVyNumEd::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

void TVyNumEd::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Clearing editing_ makes the first digit typed after focus-in replace the value.
    savedValue_ = value_;
    editing_ = false;
    decimalMode_ = false;
    PlaceCaret(false);
}

void TVyNumEd::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    allSelected_ = false;
    update();
}

void TVyNumEd::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (HotTrack && !hasFocus()) update();
}

void TVyNumEd::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (HotTrack && !hasFocus()) update();
}

void TVyNumEd::mousePressEvent(QMouseEvent *event)
{
    // A plain left press clears an existing select-all, or else arms dragSelect_ so the next move
    // selects all.
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) {
        if (allSelected_) {
            allSelected_ = false;
            update();
        } else {
            dragSelect_ = true;
        }
    }
}

void TVyNumEd::mouseMoveEvent(QMouseEvent *)
{
    if (dragSelect_ && !allSelected_) {
        allSelected_ = true;
        update();
    }
}

void TVyNumEd::mouseReleaseEvent(QMouseEvent *)
{
    dragSelect_ = false;
}

void TVyNumEd::mouseDoubleClickEvent(QMouseEvent *)
{
    // Entry is reset as well, so the next digit replaces the whole selected value.
    allSelected_ = true;
    editing_ = false;
    decimalMode_ = false;
    PlaceCaret(false);
}

void TVyNumEd::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool focused = hasFocus();
    // Only the display format, used when unfocused, offers zero text and parentheses.
    const TVyEditFormat &format =
        focused ? editFormat_ : static_cast<const TVyEditFormat &>(displayFormat_);
    p.fillRect(rect(), isEnabled() ? VyToQColor(Color) : VyToQColor(clBtnFace));
    if (BorderStyle == ebsFlat) {
        p.setPen(VyToQColor(BorderColor));
        p.drawRect(0, 0, width() - 1, height() - 1);
        p.setPen(VyToQColor(Color));
        p.drawRect(1, 1, width() - 3, height() - 3);
        p.drawRect(2, 2, width() - 5, height() - 5);
    }
    QString left = WithCurrency(format.LeftInfo());
    QString right = WithCurrency(format.RightInfo());
    QString value = DisplayText();
    bool parens = false;
    // Unfocused negatives may show as (1.00): '(' goes before the left info, ')' before the right
    // info, and the minus is dropped.
    if (!focused && displayFormat_.NegUseParens() && value_ < 0) {
        left.prepend(QLatin1Char('('));
        right.prepend(QLatin1Char(')'));
        if (value.startsWith(QLatin1Char('-'))) value.remove(0, 1);
        parens = true;
    }
    value.prepend(left);
    // A pending minus has no digit yet, so it is drawn in front of the zero.
    if (value_ == 0 && pendingMinus_ && !parens) value.prepend(QLatin1Char('-'));

    const QFontMetrics fm(font());
    QRect textRect = rect();
    // The pads are added outward, so the default WidthPad of -15 shrinks the text area by 15
    // pixels on each side.
    if (!right.isEmpty()) textRect.setRight(textRect.right() - fm.horizontalAdvance(right));
    textRect.adjust(-WidthPad, -HeightPad, WidthPad, HeightPad);
    if (allSelected_) {
        const int w = fm.horizontalAdvance(value);
        p.fillRect(QRect(textRect.right() - w, textRect.top(), w, textRect.height()),
                   VyToQColor(clHighlight));
    }
    p.setPen(Qt::black);
    p.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, value);
    if (!right.isEmpty()) {
        p.drawText(QRect(QPoint(textRect.right() + 1, HeightPad),
                         QPoint(width() - 1, height() - 1 - HeightPad)),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, right);
    }
    // Because the value is right-aligned, the caret is measured from the right edge, whatever the
    // left info adds. Its x is the right edge, minus the full display width, plus the text before
    // the caret and half the caret character.
    if (focused && caretIndex_ >= 0 && caretIndex_ < DisplayText().size()) {
        // The caret: a small wedge centred under the character.
        const QString shown = DisplayText();
        const int whole = fm.horizontalAdvance(shown);
        const int before = fm.horizontalAdvance(shown.left(caretIndex_));
        const int ch = fm.horizontalAdvance(shown.mid(caretIndex_, 1));
        const int x = textRect.right() - whole + before + ch / 2;
        const int y = height() - 5;
        QPolygon wedge;
        wedge << QPoint(x, y) << QPoint(x - 3, y + 3) << QPoint(x + 3, y + 3);
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
        p.drawPolygon(wedge);
    }
}
