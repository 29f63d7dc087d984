// Style list boxes: flat list boxes whose rows are painted style samples
// (symbols of the library, line types).
#pragma once

#include <memory>
#include <vector>

#include "framework/ui/controls/VyFlatListBox.h"

class TVyGrapher;

class TVyCustomListBox : public TVyFlatListBox {
public:
    explicit TVyCustomListBox(QWidget *parent = nullptr);
    ~TVyCustomListBox() override;

    bool ShowIndex = true;
    bool Edged = true;
    bool ShowHexa = false;
    bool ShowName = false;
    TColor AreaColor;

    virtual void PopulateList() {}
    void DrawItem(QPainter &canvas, int index, bool selected, const QRect &rect) override;

protected:
    virtual void DrawSample(QPainter &canvas, int index, bool selected, const QRect &rect) = 0;
    TVyGrapher &Grapher() { return *grapher_; }
    // The object stored with each row.
    std::vector<int> objects_;

private:
    std::unique_ptr<TVyGrapher> grapher_;
};

class TVySymbolsListBox : public TVyCustomListBox {
public:
    using TVyCustomListBox::TVyCustomListBox;
    // Empty: every symbol.
    QString Category;
    void PopulateList() override;
    // The symbol index of a row (0 outside the library).
    int SymbolOfRow(int row) const;

protected:
    void DrawSample(QPainter &canvas, int index, bool selected, const QRect &rect) override;
};

class TVyLinetypeListBox : public TVyCustomListBox {
public:
    using TVyCustomListBox::TVyCustomListBox;
    double Scale = 0;
    int Repit = 2;
    void PopulateList() override;
    int GetLineType() const;
    void SetLineType(int code);
    // The line-type code of a row.
    int CodeOfRow(int row) const;

protected:
    void DrawSample(QPainter &canvas, int index, bool selected, const QRect &rect) override;
};
