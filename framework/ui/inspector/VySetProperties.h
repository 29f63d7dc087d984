// Set rows: a group of one boolean row per member; a change of a member
// marks the set row. The font styles row has the members Bold, Italic,
// Underline and StrikeOut.
#pragma once

#include "framework/ui/inspector/VyBaseProperty.h"

class TVySetProperty : public TVyTreeViewProperty {
public:
    explicit TVySetProperty(const QString &name, const QStringList &memberNames = {});
    // "[" + the names of the true members joined by "," + "]".
    QString AsString() const override;

    const QStringList &MemberNames() const { return memberNames_; }
    // Rebuilds the children: one false boolean row per name.
    void SetMemberNames(const QStringList &names);
    // False for an index out of range; SetMember ignores one.
    bool GetMember(int index) const;
    void SetMember(int index, bool value);

private:
    QStringList memberNames_;
};

class TVyFontStylesProperty : public TVySetProperty {
public:
    explicit TVyFontStylesProperty(const QString &name);
    // Bit 0 Bold, bit 1 Italic, bit 2 Underline, bit 3 StrikeOut.
    uint8_t GetFontStyles() const;
    void SetFontStyles(uint8_t styles);
};
