/*
 * Builds set rows whose children are one boolean row per member name, each child forwarding its
 * change to the set row through Changed. Members are read and written by index, with out-of-range
 * indexes ignored. AsString lists the true ones, and the font styles row maps its four members
 * onto the low four bits of a byte.
 */
#include "framework/ui/inspector/VySetProperties.h"

#include "framework/ui/inspector/VyValueProperties.h"

TVySetProperty::TVySetProperty(const QString &name, const QStringList &memberNames)
    : TVyTreeViewProperty(name)
{
    ReadOnly = false;
    SetMemberNames(memberNames);
}

void TVySetProperty::SetMemberNames(const QStringList &names)
{
    memberNames_ = names;
    // Clearing first makes a second call replace the members rather than append to them.
    Children.Clear();
    for (const QString &n : names) {
        auto member = std::make_unique<TVyBooleanProperty>(n);
        member->Parent = this;
        // The lambda captures the set row, so a toggle of any member marks the whole set as
        // changed.
        member->OnChange = [this](TVyBaseProperty *) { Changed(); };
        Children.Add(std::move(member));
    }
}

bool TVySetProperty::GetMember(int index) const
{
    return index >= 0 && index < Children.Count() && Children.Items(index)->ValueBoolean;
}

void TVySetProperty::SetMember(int index, bool value)
{
    if (index >= 0 && index < Children.Count()) Children.Items(index)->SetValueBoolean(value);
}

QString TVySetProperty::AsString() const
{
    QStringList on;
    for (int i = 0; i < Children.Count(); ++i)
        if (Children.Items(i)->ValueBoolean) on << Children.Items(i)->Name;
    return QLatin1Char('[') + on.join(QLatin1Char(',')) + QLatin1Char(']');
}

TVyFontStylesProperty::TVyFontStylesProperty(const QString &name)
    : TVySetProperty(name, {QStringLiteral("Bold"), QStringLiteral("Italic"),
                            QStringLiteral("Underline"), QStringLiteral("StrikeOut")})
{}

uint8_t TVyFontStylesProperty::GetFontStyles() const
{
    uint8_t s = 0;
    // Bit i comes from member i. For example, Bold and Underline true gives 1 | 4 = 5. A missing
    // member reads as false through GetMember, so its bit stays clear.
    for (int i = 0; i < 4; ++i)
        if (GetMember(i)) s |= uint8_t(1 << i);
    return s;
}

void TVyFontStylesProperty::SetFontStyles(uint8_t styles)
{
    // Each of the four bits is written to its member; for example 6 sets Italic and Underline and
    // clears Bold and StrikeOut.
    for (int i = 0; i < 4; ++i) SetMember(i, styles & (1 << i));
}
