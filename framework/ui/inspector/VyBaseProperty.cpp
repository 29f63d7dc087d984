/*
 * Implements the inspector rows, each keeping one field per value type, with ValueType choosing
 * the field that AsString renders and DrawValue paints. A setter stores a new value and, on a
 * writable row, marks it modified and calls OnChange. Group rows are read-only, so their setters
 * mark nothing. TVyPropertyList keeps rows in insertion order and finds them by name.
 */
#include "framework/ui/inspector/VyBaseProperty.h"

#include <QDateTime>
#include <QPainter>
#include <QPalette>

#include "framework/ui/inspector/VyInspector.h"

TVyBaseProperty::TVyBaseProperty(const QString &name) : Name(name) {}

TVyBaseProperty::~TVyBaseProperty() = default;

void TVyBaseProperty::Edit(TVyInspector &) {}

void TVyBaseProperty::ShowEditor(TVyInspector &, const QRect &) {}

QString TVyBaseProperty::AsString() const
{
    switch (ValueType) {
    // Fifteen significant digits: 0.1 gives "0.1", 1e20 gives "1e+20".
    case pvtFloat: return QString::number(ValueFloat, 'g', 15);
    case pvtInteger: return QString::number(ValueInteger);
    case pvtBoolean: return ValueBoolean ? QStringLiteral("True") : QStringLiteral("False");
    case pvtDateTime: {
        // Days since 1899-12-30, the fraction the time of day.
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
        // Fractions of a millisecond are dropped: 1.5 days is 129600000 ms, which gives
        // "1899-12-31 12:00:00".
        return base.addMSecs(qint64(ValueDateTime * 86400000.0))
            .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    // pvtString and any other value show ValueString.
    default: return ValueString;
    }
}

void TVyBaseProperty::DrawText(QPainter &canvas, const QRect &rect, const QString &text,
                               bool selected, Qt::Alignment align)
{
    // save and restore keep the pen change from reaching later drawing on the same painter.
    canvas.save();
    const QPalette palette;
    canvas.setPen(selected ? palette.color(QPalette::HighlightedText)
                           : palette.color(QPalette::Text));
    canvas.drawText(rect, Qt::AlignVCenter | Qt::TextSingleLine | align, text);
    canvas.restore();
}

void TVyBaseProperty::DrawValue(TVyInspector &, QPainter &canvas, const QRect &rect, TColor,
                                bool selected)
{
    // The inspector and colour arguments are not used at this level.
    DrawText(canvas, rect, AsString(), selected);
}

void TVyBaseProperty::SetValueString(const QString &value)
{
    // The comparison is exact, also for doubles, so 0.1+0.2 differs from 0.3 and counts as a
    // change.
    if (value == ValueString) return;
    ValueString = value;
    if (!ReadOnly) Changed();
}

void TVyBaseProperty::SetValueFloat(double value)
{
    if (value == ValueFloat) return;
    ValueFloat = value;
    if (!ReadOnly) Changed();
}

void TVyBaseProperty::SetValueInteger(int32_t value)
{
    if (value == ValueInteger) return;
    ValueInteger = value;
    if (!ReadOnly) Changed();
}

void TVyBaseProperty::SetValueBoolean(bool value)
{
    if (value == ValueBoolean) return;
    ValueBoolean = value;
    if (!ReadOnly) Changed();
}

void TVyBaseProperty::SetValueDateTime(double value)
{
    if (value == ValueDateTime) return;
    ValueDateTime = value;
    if (!ReadOnly) Changed();
}

void TVyBaseProperty::Changed()
{
    // Modified is set before the callback, so OnChange already sees the row marked.
    Modified = true;
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------- list

int TVyPropertyList::Add(std::unique_ptr<TVyBaseProperty> row)
{
    items_.push_back(std::move(row));
    // Returns the new row's index: the first Add gives 0.
    return Count() - 1;
}

int TVyPropertyList::IndexOf(const QString &name) const
{
    // A linear scan from the front, so with duplicate names the earliest wins; "width" finds
    // "Width".
    for (int i = 0; i < Count(); ++i)
        if (items_[size_t(i)]->Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void TVyPropertyList::Put(int index, std::unique_ptr<TVyBaseProperty> row)
{
    if (index < 0 || index >= Count()) return;
    items_[size_t(index)] = std::move(row);
}

// ---------------------------------------------------------------- group

TVyTreeViewProperty::TVyTreeViewProperty(const QString &name) : TVyBaseProperty(name)
{
    // Read-only, so setter calls on a group never run Changed.
    ReadOnly = true;
}

void TVyTreeViewProperty::AddChild(std::unique_ptr<TVyBaseProperty> row)
{
    row->Parent = this;
    row->Modified = false;
    row->OnChange = OnChange;
    Children.Add(std::move(row));
}
