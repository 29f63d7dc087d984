// Style rows of the property inspector: colour, symbol, block, brush
// pattern and line type, each painted as its sample and edited in the
// matching style box.
#pragma once

#include "framework/ui/inspector/VyBaseProperty.h"

// A colour (clNone shows a hollow box with "Transparent").
class TVyColorProperty : public TVyBaseProperty {
public:
    explicit TVyColorProperty(const QString &name);
    void DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect, TColor color,
                   bool selected) override;
    void ShowEditor(TVyInspector &inspector, const QRect &rect) override;

    bool ShowSystemColors = false;
    QString CustomText = QStringLiteral("&More Colors...");
    QString CaptionText;
    QString NoneColorText;
};

// A symbol index of the symbol library.
class TVySymbolProperty : public TVyBaseProperty {
public:
    explicit TVySymbolProperty(const QString &name);
    void DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect, TColor color,
                   bool selected) override;
    void ShowEditor(TVyInspector &inspector, const QRect &rect) override;
};

// A block file name; the cell shows the block, read through the block
// cache (a file is read again only when it changed).
class TVyBlocksProperty : public TVyBaseProperty {
public:
    explicit TVyBlocksProperty(const QString &name);
    void DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect, TColor color,
                   bool selected) override;
    void ShowEditor(TVyInspector &inspector, const QRect &rect) override;
    // The file of the value: the common folder's when it names no folder.
    QString BlockFileName() const;
};

// A brush pattern number.
class TVyBrushStyleProperty : public TVyBaseProperty {
public:
    explicit TVyBrushStyleProperty(const QString &name);
    void DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect, TColor color,
                   bool selected) override;
    void ShowEditor(TVyInspector &inspector, const QRect &rect) override;
};

// A line-type code (see VyStyleItemPainters.h).
class TVyLinetypeProperty : public TVyBaseProperty {
public:
    explicit TVyLinetypeProperty(const QString &name);
    void DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect, TColor color,
                   bool selected) override;
    void ShowEditor(TVyInspector &inspector, const QRect &rect) override;
};
