#pragma once
// TVyTableEntity (kind idTable): a grid of texts and style samples in the
// box of a rectangle, used for legends and title blocks. Each column
// (TVyColumnItem) has a title cell (TVyTitleItem) and one text per row; a
// column shows its texts as text or as a sample of a colour, a line type, a
// brush pattern, a symbol or a picture file named in the cell.

#include "framework/model/entities/VyRectangle.h"

#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TVyColumnItem;
class TVyColumnList;
class TVyTableEntity;

enum TVyColumnType : uint8_t {
    ctText = 0,
    ctColor = 1,
    ctLineStyle = 2,
    ctBrushStyle = 3,
    ctSymbolStyle = 4,
    ctBitmap = 5
};

// Cell alignments.
inline constexpr uint8_t taLeftJustify = 0;
inline constexpr uint8_t taRightJustify = 1;
inline constexpr uint8_t taCenter = 2;

// The 50-byte font record of a column or a title: name (length byte and 31
// bytes of CP949), charset, style bits (1 bold, 2 italic, 4 underline,
// 8 strike-out), colour, angle, height in world units.
struct TVyTableFont {
    static constexpr int RecordSize = 50;
    static constexpr int MaxNameBytes = 31;

    TVyTableFont();
    QString Name;
    uint8_t CharSet = 0;
    uint8_t Style = 0;
    TColor Color = 0;
    float Angle = 0.0f;
    double Height = 1.0;

    // A name longer than 31 bytes keeps its first 31 (never half a
    // double-byte character).
    void SaveToStream(TVyStream &stream) const;
    void LoadFromStream(TVyStream &stream);
    bool operator==(const TVyTableFont &) const = default;
};

class TVyTitleItem {
public:
    explicit TVyTitleItem(TVyColumnItem *column) : owner_(column) {}
    TVyColumnItem *Column() const { return owner_; }

    QString Caption;
    uint8_t Alignment = taCenter;
    TColor Color = 0xFFFFFF;
    bool Transparent = false;
    TVyTableFont Font;

private:
    TVyColumnItem *owner_;
};

class TVyColumnItem {
public:
    explicit TVyColumnItem(TVyColumnList *list);
    TVyColumnList *List() const { return owner_; }

    uint8_t ColumnType = ctText;
    // One text per row, row 0 first; Row and SetRow grow the list.
    QStringList Rows;
    uint8_t Alignment = taLeftJustify;
    TColor Color = 0xFFFFFF;
    bool Transparent = false;
    TVyTableFont Font;
    double Width = 1.0;

    TVyTitleItem &Title() { return title_; }
    const TVyTitleItem &Title() const { return title_; }
    QString Row(int index) const
    {
        return index >= 0 && index < Rows.size() ? Rows[index] : QString();
    }
    void SetRow(int index, const QString &text);

private:
    TVyColumnList *owner_;
    TVyTitleItem title_{this};
};

class TVyColumnList {
public:
    explicit TVyColumnList(TVyTableEntity *table = nullptr) : table_(table) {}
    TVyColumnList(const TVyColumnList &) = delete;
    TVyColumnList &operator=(const TVyColumnList &) = delete;

    TVyTableEntity *Table() const { return table_; }
    TVyColumnItem *Add();
    void Clear() { items_.clear(); }
    void Delete(int index);
    int Count() const { return int(items_.size()); }
    TVyColumnItem *Items(int index) const;
    // Exchange a column with its neighbour; false when there is none.
    bool MoveDown(int index);
    bool MoveUp(int index);
    // Clears, then copies every column of Source (type, rows, alignment,
    // colour, transparency, font, width and the whole title).
    void Assign(const TVyColumnList &source);

private:
    TVyTableEntity *table_;
    std::vector<std::unique_ptr<TVyColumnItem>> items_;
};

// Painters of the style samples of the sample columns. The model draws the
// cell background only; the user interface installs its sample painters
// (the ones its style boxes use) at start-up.
struct TVyTableSamplePainters {
    void (*LineType)(TVyGrapher &grapher, QPainter &canvas, int code, TColor areaColor,
                     QRect rect) = nullptr;
    void (*BrushPattern)(QPainter &canvas, int pattern, TColor areaColor, QRect rect) = nullptr;
    void (*Symbol)(TVyGrapher &grapher, QPainter &canvas, int index, TColor areaColor,
                   QRect rect) = nullptr;
};
void SetTableSamplePainters(const TVyTableSamplePainters &painters);
const TVyTableSamplePainters &TableSamplePainters();

// Arguments: the table, column index, the cell's device rectangle, the
// grapher, the canvas, the row index (0 = the title row).
using TVyDrawCellEvent = std::function<void(TVyTableEntity &table, int column, const QRect &cell,
                                            TVyGrapher &grapher, QPainter &canvas, int row)>;

class TVyTableEntity : public TVyRectangle {
public:
    TVyTableEntity(int nPoints = 2, bool canGrow = true);
    TVyTableEntity(const TVyPoint &corner1, const TVyPoint &corner2);
    ~TVyTableEntity() override;

    TVyEntityID EntityID() const override { return idTable; }
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher) override;
    TVyControlPointType GetControlPointType(int index) const override;
    void Initialize() override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    int StorageSize() override;
    QString AsString() override;
    void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher) override;
    bool CanRotate() override { return false; }

    TVyColumnList &Columns();
    int RowCount() const { return FRowCount; }
    // Sets the row count (at least 0) and pads every column with empty
    // texts.
    void SetRowCount(int n);

    uint8_t LineOptions() const { return FLineOptions; }
    void SetLineOptions(uint8_t v) { FLineOptions = v; }
    bool HorizontalLine() const { return FLineOptions & 1; }
    bool VerticalLine() const { return FLineOptions & 2; }
    double RowHeight() const { return FRowHeight; }
    void SetRowHeight(double v) { FRowHeight = v; }
    double SecondHeight() const { return FSecondHeight; }
    bool GridVisible() const { return FGridVisible; }
    void SetGridVisible(bool v) { FGridVisible = v; }
    uint8_t GridByte() const { return FGridByte; }
    void SetGridByte(uint8_t v) { FGridByte = v; }
    TColor GridColor() const { return FGridColor; }
    void SetGridColor(TColor v) { FGridColor = v; }
    double GridWidth() const { return FGridWidth; }
    void SetGridWidth(double v) { FGridWidth = v; }
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool v) { FOwnerDraw = v; }
    double BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(double v) { FBorderWidth = v; }
    bool CellFrame() const { return FCellFrame; }
    void SetCellFrame(bool v) { FCellFrame = v; }
    TColor LoweredColor() const { return FLoweredColor; }
    void SetLoweredColor(TColor v) { FLoweredColor = v; }

    TVyDrawCellEvent OnDrawCell;

private:
    void DrawGrid(TVyGrapher &grapher, QPainter &canvas);
    void DrawCellContent(TVyGrapher &grapher, QPainter &canvas, const TVyColumnItem &column,
                         int row, QRect content);

    std::unique_ptr<TVyColumnList> FColumns;
    uint8_t FLineOptions = 3;
    double FRowHeight = 0;
    int32_t FRowCount = 5;
    double FSecondHeight = 0;
    bool FGridVisible = true;
    uint8_t FGridByte = 1;
    TColor FGridColor = 0;
    double FGridWidth = 0;
    bool FOwnerDraw = false;
    double FBorderWidth = 0;
    bool FCellFrame = true;
    TColor FLoweredColor = 0x808080;
};
