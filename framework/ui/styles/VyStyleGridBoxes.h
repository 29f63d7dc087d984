// Style grid boxes: owner-drawn flat combo boxes whose rows are painted
// style samples (symbols, line types, brush patterns, blocks).
#pragma once

#include <memory>

#include "framework/ui/controls/VyFlatComboBox.h"

class TVyGrapher;

class TVyComboBox : public TVyFlatComboBox {
public:
    explicit TVyComboBox(QWidget *parent = nullptr);
    ~TVyComboBox() override;

    // These display flags are read by DrawCell on each paint; assigning one does not repaint by
    // itself.
    bool ShowIndex = true;
    bool Edged = true;
    bool ShowHexa = false;
    bool ShowName = true;
    // Background filled under unselected rows, clWindow by default.
    TColor AreaColor;

    virtual void PopulateList() = 0;
    void DrawItem(QPainter &canvas, int index, const QRect &rect, bool selected) override;

protected:
    // Paints one row; DrawItem has already dropped negative indexes and set the box's font.
    virtual void DrawCell(QPainter &canvas, int index, const QRect &rect, bool selected) = 0;
    // One grapher per box, reused by every row it paints.
    TVyGrapher &Grapher() { return *grapher_; }
    void SetRows(const QStringList &rows);

private:
    std::unique_ptr<TVyGrapher> grapher_;
};

class TVySymbolsGridBox : public TVyComboBox {
public:
    using TVyComboBox::TVyComboBox;
    void PopulateList() override;

protected:
    void DrawCell(QPainter &canvas, int index, const QRect &rect, bool selected) override;
};

class TVyLineTypeGridBox : public TVyComboBox {
public:
    using TVyComboBox::TVyComboBox;
    double Scale() const { return scale_; }
    void SetScale(double value);
    int Repit() const { return repit_; }
    void SetRepit(int value);
    void PopulateList() override;
    int GetLineType() const;
    void SetLineType(int code);
    // Static, since it depends only on the raster line-type count and not on the box's rows.
    static int CodeOfRow(int row);

protected:
    void DrawCell(QPainter &canvas, int index, const QRect &rect, bool selected) override;

private:
    // Width in points for the continuous sample, rounded to a whole point when drawn.
    double scale_ = 0;
    // Divides the vector sample's pen width: doubling it halves that width.
    int repit_ = 2;
};

class TVyBrushPatternGridBox : public TVyComboBox {
public:
    using TVyComboBox::TVyComboBox;
    TColor ForeColor() const { return foreColor_; }
    void SetForeColor(TColor value);
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor value);
    void PopulateList() override;

protected:
    void DrawCell(QPainter &canvas, int index, const QRect &rect, bool selected) override;

private:
    TColor foreColor_ = 0;
    TColor backColor_ = 0xFFFFFF;
};

// Rows: the block files of the common folder (full paths), then the
// preferences' preloaded blocks by position.
class TVyBlocksGridBox : public TVyComboBox {
public:
    using TVyComboBox::TVyComboBox;
    void PopulateList() override;
    // Count of file rows; rows from this index on are preloaded blocks.
    int FileRows() const { return fileRows_; }

protected:
    void DrawCell(QPainter &canvas, int index, const QRect &rect, bool selected) override;

private:
    // Set by FillBlockList during PopulateList; it is 0 before the first fill, so every row then
    // counts as preloaded.
    int fileRows_ = 0;
};
