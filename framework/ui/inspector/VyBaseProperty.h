// TVyBaseProperty: one row of the property inspector: a name, a typed value
// (text, float, integer, boolean or date-time), the modified and read-only
// marks, a hint and its own row height. The row kinds derive from it; a
// TVyPropertyList owns rows, and group rows (TVyTreeViewProperty) own their
// children.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/model/core/VyTypes.h"

class QPainter;
class TVyInspector;
class TVyTreeViewProperty;

enum TVyPropertyValueType : uint8_t {
    pvtString = 0,
    pvtFloat = 1,
    pvtInteger = 2,
    pvtBoolean = 3,
    pvtDateTime = 4
};

class TVyBaseProperty {
public:
    explicit TVyBaseProperty(const QString &name);
    virtual ~TVyBaseProperty();
    TVyBaseProperty(const TVyBaseProperty &) = delete;
    TVyBaseProperty &operator=(const TVyBaseProperty &) = delete;

    // The modal editor of a row with a button.
    virtual void Edit(TVyInspector &inspector);
    // Places the row's in-place editor over Rect (nothing in the base).
    virtual void ShowEditor(TVyInspector &inspector, const QRect &rect);
    virtual QString AsString() const;
    virtual void DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect,
                           TColor color, bool selected);
    // Group rows (and sets) hold children and are never selected.
    virtual TVyTreeViewProperty *AsGroup() { return nullptr; }

    // Setters: an equal value changes nothing; otherwise the value is kept
    // and, unless the row is read-only, Changed runs.
    void SetValueString(const QString &value);
    void SetValueFloat(double value);
    void SetValueInteger(int32_t value);
    void SetValueBoolean(bool value);
    void SetValueDateTime(double value);
    // Modified := true, then OnChange.
    void Changed();

    TVyTreeViewProperty *Parent = nullptr;
    QString Name;
    TVyPropertyValueType ValueType = pvtString;
    bool HasButton = false;
    QString ValueString;
    double ValueFloat = 0;
    int32_t ValueInteger = 0;
    bool ValueBoolean = false;
    double ValueDateTime = 0;
    bool Modified = false;
    bool ReadOnly = false;
    QString Hint;
    int RowHeight = -1;  // -1: the inspector's ItemHeight
    std::function<void(TVyBaseProperty *sender)> OnChange;

protected:
    // The text of AsString on one line, vertically centred, left-aligned
    // (selected: highlight colours).
    void DrawText(QPainter &canvas, const QRect &rect, const QString &text, bool selected,
                  Qt::Alignment align = Qt::AlignLeft);
};

// An ordered list that owns its rows.
class TVyPropertyList {
public:
    int Add(std::unique_ptr<TVyBaseProperty> row);
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }
    TVyBaseProperty *Items(int index) const { return items_.at(size_t(index)).get(); }
    // The first row of that name at this level (case-insensitive), -1.
    int IndexOf(const QString &name) const;
    // Frees the row at Index and stores Row there (out of range: ignored,
    // Row is freed).
    void Put(int index, std::unique_ptr<TVyBaseProperty> row);

private:
    std::vector<std::unique_ptr<TVyBaseProperty>> items_;
};

// A group row: read-only, collapsed at creation, owns its children.
class TVyTreeViewProperty : public TVyBaseProperty {
public:
    explicit TVyTreeViewProperty(const QString &name);
    TVyTreeViewProperty *AsGroup() override { return this; }
    // The child's Parent becomes the group, its Modified is cleared and its
    // OnChange becomes the group's OnChange as it stands now.
    void AddChild(std::unique_ptr<TVyBaseProperty> row);

    TVyPropertyList Children;
    bool Expanded = false;
};
