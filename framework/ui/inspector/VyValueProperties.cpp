/*
 * Implements the plain value rows and ShowRowEditor, the shared path every ShowEditor takes. In
 * that path the inspector-owned editor widget is attached to the row, placed over the cell, loaded
 * with the value under the Loading flag, and then shown. Integer, float and angle rows share one
 * formatter and one number editor, and differ only in ShownValue, IsAngle and the default digits.
 * Text rows use the text editor, and the long-text row adds a modal memo dialog. Enumeration and
 * font name rows refill the shared combo box each time they are shown.
 */
#include "framework/ui/inspector/VyValueProperties.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "framework/ui/dialogs/VyVectorFontAccess.h"
#include "framework/ui/inspector/VyInplaceEditors.h"
#include "framework/ui/inspector/VyInspector.h"
#include "framework/ui/inspector/VyMemoEditor.h"

void ShowRowEditor(TVyInspector &inspector, TVyBaseProperty &row, TVyInplaceEditor &editor,
                   const QRect &rect, bool dropDown, const std::function<void()> &load)
{
    if (row.ReadOnly || inspector.ItemsUpdating()) return;
    // Modified is saved here and put back at the end, so loading and showing the editor leave the
    // row's mark as it was.
    const bool modified = row.Modified;
    editor.Row = &row;
    QWidget *w = editor.Widget();
    if (dropDown) {
        w->setGeometry(rect.left(), rect.top(), rect.width(), rect.height());
        if (auto *combo = dynamic_cast<TVyFlatComboBox *>(w)) {
            // Drop-down item height is the row height minus 6, at least 1. For example, a 20-pixel
            // row gives 14-pixel items.
            combo->SetItemHeight(std::max(1, rect.height() - 6));
            // The list is filled only while it is empty, so later shows reuse the items already
            // built.
            if (auto *grid = dynamic_cast<TVyComboBox *>(w); grid && grid->count() == 0)
                grid->PopulateList();
        }
    } else {
        w->setGeometry(rect);
    }
    editor.Loading = true;
    load();
    editor.Loading = false;
    inspector.ShowInplaceEditor(editor, row);
    row.Modified = modified;
}

// ---------------------------------------------------------------- boolean

TVyBooleanProperty::TVyBooleanProperty(const QString &name) : TVyBaseProperty(name)
{
    ValueType = pvtBoolean;
}

QRect TVyBooleanProperty::CheckRect(const TVyInspector &inspector, const QRect &cell)
{
    // The square side is an eighth of the inspector's pixels per inch, at least 1. At 96 it is 12
    // pixels.
    const int side = std::max(1, inspector.PixelsPerInch() / 8);
    // The square is centred in the cell. For example, a 100x20 cell at (0,0) gives a 12-pixel
    // square at (44,4).
    return QRect(cell.left() + (cell.width() - side) / 2, cell.top() + (cell.height() - side) / 2,
                 side, side);
}

void TVyBooleanProperty::DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect,
                                   TColor, bool)
{
    // The check box in the cell shrunk by half the difference between the
    // row height and the check square.
    const int side = std::max(1, inspector.PixelsPerInch() / 8);
    // The inset is clamped at 0, so a row lower than the square is not turned into an inverted
    // box.
    const int inset = std::max(0, (rect.height() - side) / 2);
    const QRect box = rect.adjusted(0, inset, 0, -inset);
    QStyleOptionButton option;
    // The square's top sits at the box top, so its position matches CheckRect when the height
    // difference is even.
    option.rect = QRect(box.left() + (box.width() - side) / 2, box.top(), side, side);
    option.state = QStyle::State_Enabled | (ValueBoolean ? QStyle::State_On : QStyle::State_Off);
    inspector.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &canvas, &inspector);
}

// ---------------------------------------------------------------- numbers

TVyIntegerProperty::TVyIntegerProperty(const QString &name) : TVyBaseProperty(name)
{
    ValueType = pvtInteger;
}

QString TVyIntegerProperty::FormattedValue(TVyInspector &inspector) const
{
    // One formatter serves every numeric row, so digits and decimals are set again before each
    // value.
    TVyNumEd &f = inspector.Formatter();
    f.SetDigits(Digits);
    f.SetDecimals(Decimals);
    f.SetNumericValue(ShownValue());
    return f.DisplayText();
}

void TVyIntegerProperty::DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect,
                                   TColor, bool selected)
{
    DrawText(canvas, rect, FormattedValue(inspector), selected, Qt::AlignRight);
}

void TVyIntegerProperty::ShowEditor(TVyInspector &inspector, const QRect &rect)
{
    TInplaceNumEd &ed = inspector.NumberEditor();
    ShowRowEditor(inspector, *this, ed, rect, false, [&] {
        ed.IsAngle = IsAngle();
        ed.SetDigits(Digits);
        ed.SetDecimals(Decimals);
        // Both the edit and display formats get the suffix for angles. For other rows the suffix
        // is cleared, because the editor is shared and would otherwise keep " Deg." from an
        // earlier angle row.
        ed.EditFormat().SetRightInfo(IsAngle() ? QStringLiteral(" Deg.") : QString());
        ed.DisplayFormat().SetRightInfo(IsAngle() ? QStringLiteral(" Deg.") : QString());
        // ShownValue converts radians to degrees for angle rows. For example, a stored value of
        // pi/2 is loaded as 90.
        ed.SetNumericValue(ShownValue());
    });
}

TVyFloatProperty::TVyFloatProperty(const QString &name) : TVyIntegerProperty(name)
{
    ValueType = pvtFloat;
    // Float rows default to 10 digits with 6 decimals, where integers use 9 and 0.
    Digits = 10;
    Decimals = 6;
}

TVyAngleProperty::TVyAngleProperty(const QString &name) : TVyFloatProperty(name) {}

void TVyAngleProperty::DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect,
                                 TColor, bool selected)
{
    // The text is drawn 2 pixels in from each side, and the suffix is appended after formatting,
    // e.g. "45.000000 Deg.".
    DrawText(canvas, rect.adjusted(2, 0, -2, 0),
             FormattedValue(inspector) + QStringLiteral(" Deg."), selected, Qt::AlignRight);
}

// ---------------------------------------------------------------- text

TVyStringProperty::TVyStringProperty(const QString &name) : TVyBaseProperty(name) {}

void TVyStringProperty::ShowEditor(TVyInspector &inspector, const QRect &rect)
{
    TInplaceEdit &ed = inspector.TextEditor();
    ShowRowEditor(inspector, *this, ed, rect, false, [&] { ed.setText(ValueString); });
}

TVyLongTextProperty::TVyLongTextProperty(const QString &name) : TVyStringProperty(name)
{
    HasButton = true;
}

void TVyLongTextProperty::Edit(TVyInspector &inspector)
{
    TfrmMemoEditor memo(&inspector);
    memo.SetText(ValueString);
    // Cancel leaves ValueString unchanged and raises no change.
    if (memo.exec() != QDialog::Accepted) return;
    ValueString = memo.Text();
    TInplaceEdit &ed = inspector.TextEditor();
    // When the inline text editor is showing this row, it is refreshed so it doesn't hold the old
    // text. Loading keeps that refresh from counting as an edit.
    if (ed.Row == this) {
        ed.Loading = true;
        ed.setText(ValueString);
        ed.Loading = false;
    }
    Changed();
}

// ---------------------------------------------------------------- enumeration

TVyEnumerationProperty::TVyEnumerationProperty(const QString &name, const QStringList &itemNames)
    : TVyBaseProperty(name), ItemNames(itemNames)
{
    ValueType = pvtInteger;
}

QString TVyEnumerationProperty::AsString() const
{
    // An index outside the names shows an empty cell.
    return ValueInteger >= 0 && ValueInteger < ItemNames.size() ? ItemNames[ValueInteger]
                                                                : QString();
}

void TVyEnumerationProperty::ShowEditor(TVyInspector &inspector, const QRect &rect)
{
    TInplaceComboBox &ed = inspector.ComboEditor();
    ShowRowEditor(inspector, *this, ed, rect, true, [&] {
        ed.clear();
        ed.addItems(ItemNames);
        // A negative value is stored as 0 before the list is shown, so the first name is selected.
        if (ValueInteger < 0) SetValueInteger(0);
        // A value past the end of the list selects nothing.
        ed.setCurrentIndex(ValueInteger < ItemNames.size() ? ValueInteger : -1);
    });
}

// ---------------------------------------------------------------- font name

TVyFontNameProperty::TVyFontNameProperty(const QString &name, bool trueType)
    : TVyBaseProperty(name), TrueType(trueType)
{}

void TVyFontNameProperty::ShowEditor(TVyInspector &inspector, const QRect &rect)
{
    TInplaceComboBox &ed = inspector.ComboEditor();
    ShowRowEditor(inspector, *this, ed, rect, true, [&] {
        ed.clear();
        QStringList names;
        // TrueType rows list the system font families. Otherwise the vector font list is used when
        // that accessor is provided, and the box stays empty when it is not.
        if (TrueType)
            names = QFontDatabase::families();
        else if (VectorFontAccess().FontNames)
            names = VectorFontAccess().FontNames();
        ed.addItems(names);
        // The name is matched case-insensitively.
        int index = ed.findText(ValueString, Qt::MatchFixedString);
        if (index < 0 && !ValueString.isEmpty()) {
            // The current name is kept even when the list lacks it.
            ed.addItem(ValueString);
            index = ed.count() - 1;
        }
        ed.setCurrentIndex(index);
    });
}
