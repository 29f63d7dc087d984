// The plain value rows of the property inspector: boolean, integer, float,
// angle, text, long text, enumeration and font name.
#pragma once

#include "framework/ui/inspector/VyBaseProperty.h"

// A check box in the value cell; a click in its square toggles the value.
class TVyBooleanProperty : public TVyBaseProperty {
public:
    explicit TVyBooleanProperty(const QString &name);
    void DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect, TColor color,
                   bool selected) override;
    // The check square (side LOGPIXELSY / 8) centred in a value cell.
    static QRect CheckRect(const TVyInspector &inspector, const QRect &cell);
};

class TVyIntegerProperty : public TVyBaseProperty {
public:
    explicit TVyIntegerProperty(const QString &name);
    void DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect, TColor color,
                   bool selected) override;
    void ShowEditor(TVyInspector &inspector, const QRect &rect) override;
    int Digits = 9;
    int Decimals = 0;

protected:
    // The value shown by the numeric formatter (degrees for angles).
    virtual double ShownValue() const { return ValueInteger; }
    QString FormattedValue(TVyInspector &inspector) const;
    virtual bool IsAngle() const { return false; }
};

class TVyFloatProperty : public TVyIntegerProperty {
public:
    explicit TVyFloatProperty(const QString &name);

protected:
    double ShownValue() const override { return ValueFloat; }
};

// ValueFloat in radians, shown and edited in degrees with " Deg.".
class TVyAngleProperty : public TVyFloatProperty {
public:
    static constexpr double RadToDeg = 57.295779513082320877;
    explicit TVyAngleProperty(const QString &name);
    void DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect, TColor color,
                   bool selected) override;

protected:
    double ShownValue() const override { return ValueFloat * RadToDeg; }
    bool IsAngle() const override { return true; }
};

class TVyStringProperty : public TVyBaseProperty {
public:
    explicit TVyStringProperty(const QString &name);
    void ShowEditor(TVyInspector &inspector, const QRect &rect) override;
};

// A text with a button that opens the memo dialog.
class TVyLongTextProperty : public TVyStringProperty {
public:
    explicit TVyLongTextProperty(const QString &name);
    void Edit(TVyInspector &inspector) override;
};

// ValueInteger indexes ItemNames; the cell shows that name.
class TVyEnumerationProperty : public TVyBaseProperty {
public:
    TVyEnumerationProperty(const QString &name, const QStringList &itemNames = {});
    QString AsString() const override;
    void ShowEditor(TVyInspector &inspector, const QRect &rect) override;
    QStringList ItemNames;
};

// A font name chosen from the screen's fonts (TrueType) or the vector
// fonts.
class TVyFontNameProperty : public TVyBaseProperty {
public:
    explicit TVyFontNameProperty(const QString &name, bool trueType = true);
    void ShowEditor(TVyInspector &inspector, const QRect &rect) override;
    bool TrueType = true;
};

// The common steps of ShowEditor: nothing for a read-only row or while the
// inspector's rows are being updated; otherwise the editor is attached,
// placed, loaded by Load (change events do not commit meanwhile), shown
// and focused, and the row's Modified mark is put back.
class TVyInplaceEditor;
void ShowRowEditor(TVyInspector &inspector, TVyBaseProperty &row, TVyInplaceEditor &editor,
                   const QRect &rect, bool dropDown, const std::function<void()> &load);
