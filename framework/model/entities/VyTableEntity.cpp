/*
 * Stores and draws a table entity: a rectangle split into columns, each with a title cell and
 * FRowCount text cells, whose content is plain text or a sample picked by the cell's number
 * (colour, line type, brush, symbol, or picture file). The column list owns its items. The table
 * builds the list the first time Columns() is called, and every reader of the columns goes through
 * that call. SaveToStream, LoadFromStream and StorageSize must keep the same field order and
 * sizes, and both save and load finish by recording StorageSize(). Drawing goes Draw → DrawGrid →
 * DrawCellContent, row 0 being the title and row r showing Row(r - 1). Line, brush and symbol
 * cells use painters held in one process-wide set that SetTableSamplePainters replaces.
 */
#include "framework/model/entities/VyTableEntity.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyCp949Cut.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGraphicLink.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyMessageFont.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyBoxHandles.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/pictures/VyPictureDraw.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- font record

TVyTableFont::TVyTableFont() : Name(DefaultFontName()) {}

namespace {

TVyTableSamplePainters &Painters()
{
    // Created on first use and shared by every table; it holds whatever SetTableSamplePainters
    // last copied in, and any painter left empty is skipped when drawing.
    static TVyTableSamplePainters painters;
    return painters;
}

QString Flag(bool b)
{
    // Index 1 holds the name for true and index 0 the name for false.
    return QLatin1String(BooleanNames[b ? 1 : 0]);
}

// The cell text as an integer; 0 when it is not one.
int CellNumber(const QString &text)
{
    // Surrounding blanks are trimmed and the text is read in base 10, so " 12 " gives 12 while
    // "ff" or "" gives 0.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QFont CellFont(const TVyTableFont &f, int pixelHeight)
{
    QFont font(f.Name);
    // QFont accepts only positive pixel sizes, so any smaller height becomes 1.
    font.setPixelSize(std::max(1, pixelHeight));
    // Style bits: 1 is bold, 2 italic, 4 underline, 8 strike-out; AsString writes the same bits in
    // the same order.
    font.setBold(f.Style & 1);
    font.setItalic(f.Style & 2);
    font.setUnderline(f.Style & 4);
    font.setStrikeOut(f.Style & 8);
    return font;
}

Qt::Alignment HorzAlignment(uint8_t a)
{
    // Any value other than right or centre, including an unknown byte from a record, aligns left.
    switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

void WriteBlobText(TVyStream &s, const QString &text)
{
    // Each text is written as its CP949 bytes, which StorageSize counts as four bytes plus the
    // byte length.
    WriteRawStrToStream(StringToCp949(text), s);
}

QString ReadBlobText(TVyStream &s)
{
    // Expects a 32-bit byte count and then that many CP949 bytes; the count is checked against the
    // stream before any bytes are taken.
    const int32_t n = s.ReadInt32();
    s.CheckAvailable(n);
    return Cp949ToString(s.ReadBytes(n));
}

}  // namespace

void TVyTableFont::SaveToStream(TVyStream &s) const
{
    // The copy below relies on this result being no longer than MaxNameBytes.
    QByteArray name = Cp949Left(StringToCp949(Name), MaxNameBytes);
    // Zero-filled so that unused name bytes are written as zeros; the name field always takes 1 +
    // MaxNameBytes bytes whatever the name's length.
    uint8_t buffer[1 + MaxNameBytes] = {};
    buffer[0] = uint8_t(name.size());
    std::copy(name.begin(), name.end(), buffer + 1);
    s.WriteBuffer(buffer, sizeof buffer);
    s.WriteByte(CharSet);
    s.WriteByte(Style);
    s.WriteInt32(Color);
    s.WriteSingle(Angle);
    s.WriteDouble(Height);
}

void TVyTableFont::LoadFromStream(TVyStream &s)
{
    uint8_t buffer[1 + MaxNameBytes];
    s.ReadBuffer(buffer, sizeof buffer);
    // A damaged length byte larger than the buffer is clamped, so the name never reads past the
    // bytes just loaded.
    const int n = std::min<int>(buffer[0], MaxNameBytes);
    Name = Cp949ToString(Cp949Left(QByteArray(reinterpret_cast<const char *>(buffer + 1), n), n));
    CharSet = s.ReadByte();
    Style = s.ReadByte();
    Color = s.ReadInt32();
    Angle = s.ReadSingle();
    Height = s.ReadDouble();
}

void SetTableSamplePainters(const TVyTableSamplePainters &painters)
{
    // The set is copied in, so the caller's object need not outlive the call.
    Painters() = painters;
}

const TVyTableSamplePainters &TableSamplePainters()
{
    return Painters();
}

// ---------------------------------------------------------------- columns

TVyColumnItem::TVyColumnItem(TVyColumnList *list) : owner_(list)
{
    // Titles start centred, while the cells keep the item's own default alignment.
    title_.Alignment = taCenter;
}

void TVyColumnItem::SetRow(int index, const QString &text)
{
    // Negative indexes are ignored. Larger ones pad with empty strings, so SetRow(3, "x") on an
    // empty column leaves "", "", "", "x".
    if (index < 0) return;
    while (Rows.size() <= index) Rows << QString();
    Rows[index] = text;
}

TVyColumnItem *TVyColumnList::Add()
{
    items_.push_back(std::make_unique<TVyColumnItem>(this));
    return items_.back().get();
}

void TVyColumnList::Delete(int index)
{
    // Out-of-range indexes are ignored silently, unlike Items(), which throws.
    if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

TVyColumnItem *TVyColumnList::Items(int index) const
{
    // The error text carries the bad index so that the failing caller can be found.
    if (index < 0 || index >= Count())
        throw EVyError(QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    return items_[size_t(index)].get();
}

bool TVyColumnList::MoveDown(int index)
{
    // The last column cannot move down; false tells the caller that nothing changed.
    if (index < 0 || index >= Count() - 1) return false;
    std::swap(items_[size_t(index)], items_[size_t(index) + 1]);
    return true;
}

bool TVyColumnList::MoveUp(int index)
{
    // The first column cannot move up.
    if (index <= 0 || index >= Count()) return false;
    std::swap(items_[size_t(index)], items_[size_t(index) - 1]);
    return true;
}

void TVyColumnList::Assign(const TVyColumnList &source)
{
    // Without this check, Clear() would destroy the source items before they were copied.
    if (&source == this) return;
    Clear();
    for (const auto &from : source.items_) {
        // New items are made by Add(), so they belong to this list and not to the source's.
        TVyColumnItem *c = Add();
        c->ColumnType = from->ColumnType;
        c->Rows = from->Rows;
        c->Alignment = from->Alignment;
        c->Color = from->Color;
        c->Transparent = from->Transparent;
        c->Font = from->Font;
        c->Width = from->Width;
        // Title fields are copied one by one because the title is reached only through Title().
        c->Title().Caption = from->Title().Caption;
        c->Title().Alignment = from->Title().Alignment;
        c->Title().Color = from->Title().Color;
        c->Title().Transparent = from->Title().Transparent;
        c->Title().Font = from->Title().Font;
    }
}

// ---------------------------------------------------------------- table

TVyTableEntity::TVyTableEntity(int nPoints, bool canGrow) : TVyRectangle(nPoints, canGrow) {}

TVyTableEntity::TVyTableEntity(const TVyPoint &c1, const TVyPoint &c2) : TVyRectangle(c1, c2)
{
    // Splits the box height evenly over FRowCount: a box 50 high with 5 rows gives rows 10 high,
    // and the second height starts equal to it.
    FRowHeight = std::abs(c1.Y - c2.Y) / FRowCount;
    FSecondHeight = FRowHeight;
}

TVyTableEntity::~TVyTableEntity() = default;

void TVyTableEntity::Initialize()
{
    TVyRectangle::Initialize();
    // Initialize keeps the row heights and only resets the columns and the flags and colours
    // below.
    Columns().Clear();
    FLineOptions = 3;
    FRowCount = 5;
    FGridVisible = true;
    FGridByte = 1;
    FGridColor = 0;
    FGridWidth = 0;
    FOwnerDraw = false;
    FBorderWidth = 0;
    FCellFrame = true;
    FLoweredColor = 0x808080;
}

TVyColumnList &TVyTableEntity::Columns()
{
    // Built on first use, so callers never meet an empty pointer.
    if (!FColumns) FColumns = std::make_unique<TVyColumnList>(this);
    return *FColumns;
}

void TVyTableEntity::SetRowCount(int n)
{
    // A negative count would make a record that cannot be read back.
    FRowCount = std::max(0, n);
    // Rows are only padded, never dropped, so text in rows past the new count stays in memory but
    // is neither saved nor drawn.
    n = FRowCount;
    TVyColumnList &cols = Columns();
    for (int i = 0; i < cols.Count(); ++i) {
        TVyColumnItem *c = cols.Items(i);
        while (c->Rows.size() < n) c->Rows << QString();
    }
}

// ---------------------------------------------------------------- record

void TVyTableEntity::SaveToStream(TVyStream &s)
{
    // The write order below must match LoadFromStream field for field.
    TVyRectangle::SaveToStream(s);
    s.WriteByte(FLineOptions);
    s.WriteDouble(FRowHeight);
    s.WriteInt32(FRowCount);
    s.WriteDouble(FSecondHeight);
    s.WriteBool(FGridVisible);
    s.WriteByte(FGridByte);
    s.WriteInt32(FGridColor);
    s.WriteDouble(FGridWidth);
    s.WriteBool(FOwnerDraw);
    s.WriteDouble(FBorderWidth);
    s.WriteBool(FCellFrame);
    s.WriteInt32(FLoweredColor);
    TVyColumnList &cols = Columns();
    s.WriteInt32(cols.Count());
    for (int i = 0; i < cols.Count(); ++i) {
        const TVyColumnItem &c = *cols.Items(i);
        s.WriteByte(c.ColumnType);
        s.WriteByte(c.Alignment);
        s.WriteInt32(c.Color);
        s.WriteBool(c.Transparent);
        c.Font.SaveToStream(s);
        s.WriteDouble(c.Width);
        WriteBlobText(s, c.Title().Caption);
        s.WriteByte(c.Title().Alignment);
        s.WriteInt32(c.Title().Color);
        s.WriteBool(c.Title().Transparent);
        c.Title().Font.SaveToStream(s);
        // Exactly FRowCount cells are written per column, whatever the size of Rows.
        for (int r = 0; r < FRowCount; ++r) WriteBlobText(s, c.Row(r));
    }
    // Records the size the entity now claims, after the columns are written.
    SetStoredSize(StorageSize());
}

void TVyTableEntity::LoadFromStream(TVyStream &s)
{
    // Reads back in SaveToStream's order.
    TVyRectangle::LoadFromStream(s);
    FLineOptions = s.ReadByte();
    FRowHeight = s.ReadDouble();
    const int32_t rows = s.ReadInt32();
    FSecondHeight = s.ReadDouble();
    FGridVisible = s.ReadBool();
    FGridByte = s.ReadByte();
    FGridColor = s.ReadInt32();
    FGridWidth = s.ReadDouble();
    FOwnerDraw = s.ReadBool();
    FBorderWidth = s.ReadDouble();
    FCellFrame = s.ReadBool();
    FLoweredColor = s.ReadInt32();
    const int32_t count = s.ReadInt32();
    // Every column takes at least its fixed part and four bytes per row:
    // a stored count that the record cannot hold is a damaged record.
    constexpr int64_t fixedColumnBytes =
        1 + 1 + 4 + 1 + TVyTableFont::RecordSize + 8 + 4 + 1 + 4 + 1 + TVyTableFont::RecordSize;
    // A negative row count is rejected before it is used to work out the per-column minimum.
    if (rows < 0) throw EVyStreamError(SStreamReadError);
    s.CheckAvailable(count, fixedColumnBytes + 4 * int64_t(rows));
    FRowCount = rows;
    TVyColumnList &cols = Columns();
    // Any columns held before loading are dropped, so loading replaces the table rather than
    // merging into it.
    cols.Clear();
    for (int i = 0; i < count; ++i) {
        TVyColumnItem &c = *cols.Add();
        c.ColumnType = s.ReadByte();
        c.Alignment = s.ReadByte();
        c.Color = s.ReadInt32();
        c.Transparent = s.ReadBool();
        c.Font.LoadFromStream(s);
        c.Width = s.ReadDouble();
        c.Title().Caption = ReadBlobText(s);
        c.Title().Alignment = s.ReadByte();
        c.Title().Color = s.ReadInt32();
        c.Title().Transparent = s.ReadBool();
        c.Title().Font.LoadFromStream(s);
        // A new item starts with no rows, so each column ends with exactly the stored number of
        // cells.
        for (int r = 0; r < rows; ++r) c.Rows << ReadBlobText(s);
    }
    // Keeps every column padded to FRowCount, as SetRowCount does elsewhere.
    SetRowCount(FRowCount);
    SetStoredSize(StorageSize());
}

int TVyTableEntity::StorageSize()
{
    // Adds a fixed header part to the base entity size, then a fixed 120 per column plus the CP949
    // length of each title and cell, each cell also taking 4 bytes for its count.
    int size = TVyEntity::StorageSize() + 49;
    TVyColumnList &cols = Columns();
    for (int i = 0; i < cols.Count(); ++i) {
        const TVyColumnItem &c = *cols.Items(i);
        size += 120 + int(StringToCp949(c.Title().Caption).size());
        for (int r = 0; r < FRowCount; ++r) size += 4 + int(StringToCp949(c.Row(r)).size());
    }
    return size;
}

// ---------------------------------------------------------------- script text

QString TVyTableEntity::AsString()
{
    const QString crlf = QStringLiteral("\r\n");
    TVyColumnList &cols = Columns();
    // The points come first, then rows, columns, the three line flags, grid byte, grid colour in
    // hex, grid width, border width and lowered colour in hex.
    QString out = QStringLiteral("Table %1,%2,%3,%4,%5,%6,%7,$%8,%9,%10,$%11")
                      .arg(Points().AsString())
                      .arg(FRowCount)
                      .arg(cols.Count())
                      .arg(Flag(HorizontalLine()), Flag(VerticalLine()), Flag(FGridVisible))
                      .arg(FGridByte)
                      .arg(ScriptHex(uint32_t(FGridColor)), ScriptReal(FGridWidth),
                           ScriptReal(FBorderWidth), ScriptHex(uint32_t(FLoweredColor)));
    out += crlf + QStringLiteral("{") + crlf;
    auto fontLine = [&](const TVyTableFont &f) {
        // Font lines list the name and then the four style bits in CellFont's order and the
        // colour. Heights are written on the column and title lines instead.
        return QStringLiteral("Font \"%1\",%2,%3,%4,%5,$%6,0")
            .arg(ScriptQuoted(f.Name), Flag(f.Style & 1), Flag(f.Style & 2), Flag(f.Style & 4),
                 Flag(f.Style & 8), ScriptHex(uint32_t(f.Color)));
    };
    for (int i = 0; i < cols.Count(); ++i) {
        const TVyColumnItem &c = *cols.Items(i);
        const TVyTitleItem &t = c.Title();
        out += QStringLiteral("  Column {") + crlf;
        out += QStringLiteral("    ") + fontLine(c.Font) + crlf;
        out += QStringLiteral("    %1,%2,$%3,%4,%5,%6")
                   .arg(ScriptReal(c.Width), Flag(c.Transparent), ScriptHex(uint32_t(c.Color)))
                   .arg(c.Alignment)
                   .arg(c.ColumnType)
                   .arg(ScriptReal(c.Font.Height)) +
               crlf;
        out += QStringLiteral("    Title ") + crlf;
        out += QStringLiteral("      ") + fontLine(t.Font) + crlf;
        // The title line's fields run in a different order from the column line's, with the
        // caption first and the alignment second.
        out +=
            QStringLiteral("      \"%1\",%2,$%3,%4,%5")
                .arg(ScriptQuoted(t.Caption))
                .arg(t.Alignment)
                .arg(ScriptHex(uint32_t(t.Color)), Flag(t.Transparent), ScriptReal(t.Font.Height)) +
            crlf;
        out += QStringLiteral("    Data Info") + crlf;
        for (int r = 0; r < FRowCount; ++r) {
            out += QStringLiteral("      \"%1\"").arg(ScriptQuoted(c.Row(r)));
            // Cells are separated by a comma and a line break, and the last cell has no comma.
            if (r < FRowCount - 1) out += QLatin1Char(',') + crlf;
        }
        out += crlf + QStringLiteral("  }") + crlf;
    }
    out += QStringLiteral("}");
    return out;
}

// ---------------------------------------------------------------- handles

std::unique_ptr<TVyVector> TVyTableEntity::GetControlPoints(TVyGrapher *)
{
    auto v = std::make_unique<TVyVector>(10);
    const TVyRect b = Box();
    // The numbering that UpdateControlPoint expects starts after these: handles 0–7 are corners
    // and edges and 8 is the move handle, so column dividers start at 9.
    AddBoxHandles(*v, b);
    TVyColumnList &cols = Columns();
    double x = b.X1;
    // One divider per column boundary, with none after the last column. With 3 columns the
    // dividers are 9 and 10 and the row-height handle is 11.
    for (int i = 0; i + 1 < cols.Count(); ++i) {
        x += cols.Items(i)->Width;
        v->AddPoint({x, b.Y1});
    }
    // The row-height handle sits at the left edge, one row height from Y2.
    v->AddPoint({b.X1, b.Y2 - FRowHeight});
    return v;
}

TVyControlPointType TVyTableEntity::GetControlPointType(int index) const
{
    return index == 8 ? cptMove : cptNode;
}

void TVyTableEntity::UpdateControlPoint(int index, const TVyPoint &p, TVyGrapher *)
{
    if (Points().Count() < 2) return;
    TVyVector &pts = Points();
    // Event firing is switched off so that the two PutPoint calls act as one change; the guard
    // turns it back on for the early return in the default case too.
    pts.DisableEvents = true;
    struct Restore {
        TVyVector &v;
        ~Restore() { v.DisableEvents = false; }
    } restore{pts};
    const TVyRect b = Box();
    double x1 = b.X1, y1 = b.Y1, x2 = b.X2, y2 = b.Y2;
    const int columns = Columns().Count();
    if (index == columns + 8) {
        // The row height is the distance from Y2 to the dragged point, never below zero.
        FRowHeight = std::max(0.0, y2 - p.Y);
    } else if (index >= 9 && index <= columns + 7) {
        // Divider k sits at the right edge of column k. With X1 = 0 and widths 10, 20, dragging
        // divider 10 (k = 1) to x = 25 gives x0 = 10 and a width of 15, and dragging it left of x0
        // gives 0.
        const int k = index - 9;
        double x0 = x1;
        for (int i = 0; i < k; ++i) x0 += Columns().Items(i)->Width;
        Columns().Items(k)->Width = std::max(p.X, x0) - x0;
    } else {
        switch (index) {
        case 0: x1 = p.X, y1 = p.Y; break;
        case 1: y1 = p.Y; break;
        case 2: x2 = p.X, y1 = p.Y; break;
        case 3: x2 = p.X; break;
        case 4: x2 = p.X, y2 = p.Y; break;
        case 5: y2 = p.Y; break;
        case 6: x1 = p.X, y2 = p.Y; break;
        case 7: x1 = p.X; break;
        case 8: {
            // Moves the box so that its centre lands on the dragged point, keeping its size.
            const double dx = p.X - (b.X1 + b.X2) / 2, dy = p.Y - (b.Y1 + b.Y2) / 2;
            x1 += dx, x2 += dx, y1 += dy, y2 += dy;
            break;
        }
        default: return;
        }
    }
    // Only the two corner points are written back; column widths and row height are kept in
    // fields.
    pts.PutPoint(0, {x1, y1});
    pts.PutPoint(1, {x2, y2});
    pts.DisableEvents = false;
    // Events are already back on, so the extension is recomputed with notifications working again.
    UpdateExtension();
}

// ---------------------------------------------------------------- drawing

void TVyTableEntity::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                          TVyDrawMode mode, const QRegion *clipRegion)
{
    TVyRectangle::Draw(grapher, canvas, clip, mode, clipRegion);
    // Rubber-band and selection drawing show only the rectangle. A table with no rows or no
    // columns shows a placeholder in normal drawing only.
    if (mode != dmRubberPen && mode != dmSelection && FRowCount > 0 && Columns().Count() > 0) {
        // The grid changes pen, brush and font; saving and restoring keeps those changes from
        // reaching later entities.
        canvas.save();
        DrawGrid(grapher, canvas);
        canvas.restore();
    } else if (mode == dmNormal) {
        const TRect s = grapher.WorldRectToScreen(Box());
        canvas.save();
        QFont font(DefaultFontName());
        font.setPointSize(9);
        canvas.setFont(font);
        canvas.setPen(Qt::black);
        canvas.setBackgroundMode(Qt::TransparentMode);
        canvas.drawText(QRect(s.Left, s.Top, s.Width(), s.Height()),
                        Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("<Empty Table>"));
        canvas.restore();
    }
}

void TVyTableEntity::DrawGrid(TVyGrapher &grapher, QPainter &canvas)
{
    const TVyRect r = Box();
    const TRect s = grapher.WorldRectToScreen(r);
    // Counts the title row as well. A box 60 high with 5 data rows gives 6 rows 10 high each.
    const int64_t n = int64_t(FRowCount) + 1;
    // Rows under a pixel high draw nothing of their own: no more rows are
    // drawn than the box has pixels.
    const int64_t drawn = std::min<int64_t>(n, std::max(0, s.Bottom - s.Top) + 2);
    const int h = grapher.WorldDistToScreenY((r.Y2 - r.Y1) / n);
    const TVyPenTool *pen = PenTool();
    // Cells start half a pen width inside the box so that they sit within the rectangle's own
    // stroke.
    const double penWidth = pen ? std::abs(grapher.SizeToWorld(pen->Width)) : 0.0;
    const int pw = grapher.WorldDistToScreenX(penWidth);
    const int ph = grapher.WorldDistToScreenY(penWidth);
    const int gw = grapher.WorldDistToScreenX(FGridWidth);
    // The border margin is turned to screen units separately for x and y, and is zero when no
    // border width is set.
    const int mx = FBorderWidth > 0 ? grapher.WorldDistToScreenX(FBorderWidth) : 0;
    const int my = FBorderWidth > 0 ? grapher.WorldDistToScreenY(FBorderWidth) : 0;
    TVyColumnList &cols = Columns();
    // Width left for the columns once the pen stroke is taken off.
    const int total = std::abs(s.Right - s.Left - pw);

    int x = s.Left + pw / 2;
    int used = 0;
    for (int c = 0; c < cols.Count(); ++c) {
        const TVyColumnItem &column = *cols.Items(c);
        int w;
        // The last column takes whatever width is left: with 200 pixels and earlier widths of 50
        // and 60, it gets 90, and never less than 0.
        if (c + 1 < cols.Count()) {
            w = grapher.WorldDistToScreenX(column.Width);
            used += w;
        } else {
            w = std::max(0, total - used);
        }
        int y = s.Top + ph / 2;
        for (int row = 0; row < drawn && y <= s.Bottom; ++row) {
            const QRect cell(x, y, w, h);  // spans x .. x + w - 1
            QRect content;
            // The outer left and top edges get the whole margin and inner edges half, so two
            // neighbouring cells together leave one full margin between their contents.
            content.setLeft(cell.left() + (c == 0 ? mx : mx / 2));
            content.setRight(cell.right() - mx / 2);
            content.setBottom(cell.bottom() - my / 2);
            content.setTop(cell.top() + (row == 0 ? my : my / 2));
            const bool title = row == 0;
            // The title gets its frame and fill even without cell frames, unless the cells are
            // drawn by the owner.
            if (FCellFrame || (title && !FOwnerDraw)) {
                const bool transparent = title ? column.Title().Transparent : column.Transparent;
                const TColor fill = title ? column.Title().Color : column.Color;
                if (!transparent) canvas.fillRect(content, VyToQColor(fill));
                const int lw = std::max(1, gw);
                QPen edge(VyToQColor(FGridColor), lw, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
                canvas.setBrush(Qt::NoBrush);
                if (HorizontalLine()) {
                    canvas.setPen(edge);
                    // Top and left edges take the grid colour and bottom and right the lowered
                    // colour, which gives each cell a raised look.
                    canvas.drawLine(content.topLeft(), content.topRight());
                }
                if (VerticalLine()) {
                    canvas.setPen(edge);
                    canvas.drawLine(content.topLeft(), content.bottomLeft());
                }
                edge.setColor(VyToQColor(FLoweredColor));
                if (HorizontalLine()) {
                    canvas.setPen(edge);
                    canvas.drawLine(content.bottomLeft(), content.bottomRight());
                }
                if (VerticalLine()) {
                    canvas.setPen(edge);
                    canvas.drawLine(content.topRight(), content.bottomRight());
                }
                // Shrinks the content by the line width so that text and samples stay inside the
                // edges.
                content.adjust(lw, lw, -lw, -lw);
            }
            if (!FOwnerDraw) {
                DrawCellContent(grapher, canvas, column, row, content);
            } else if (OnDrawCell) {
                // The owner receives the column index and the grid row, where 0 is the title.
                OnDrawCell(*this, c, content, grapher, canvas, row);
            }
            // Steps one pixel less than a row, so neighbouring cells share their edge line;
            // columns do the same below.
            y += h - 1;
        }
        x += w - 1;
    }
}

void TVyTableEntity::DrawCellContent(TVyGrapher &grapher, QPainter &canvas,
                                     const TVyColumnItem &column, int row, QRect content)
{
    if (content.width() <= 0 || content.height() <= 0) return;
    const bool title = row == 0;
    // The cell edges change the pen; the text keeps its font's colour.
    const TVyTableFont &f = title ? column.Title().Font : column.Font;
    // The font is set only on the title and the first data row. Later rows reuse the row-1 font
    // because DrawGrid draws each column's rows in order.
    if (title || row == 1) {
        // Sized to the font's height on screen, at most the content height minus 2. Below 3 pixels
        // this goes under 1, and CellFont raises it back to 1.
        const int height = std::min(std::max(1, std::abs(grapher.WorldDistToScreenY(f.Height))),
                                    content.height() - 2);
        canvas.setFont(CellFont(f, height));
    }
    canvas.setPen(VyToQColor(f.Color));
    canvas.setBackgroundMode(Qt::TransparentMode);
    if (title) {
        canvas.drawText(content,
                        Qt::AlignVCenter | HorzAlignment(column.Title().Alignment) |
                            Qt::TextSingleLine,
                        column.Title().Caption);
        return;
    }
    // Grid row r shows stored row r - 1, because row 0 is the title.
    const QString text = column.Row(row - 1);
    const TVyTableSamplePainters &paint = Painters();
    switch (column.ColumnType) {
    case ctText:
        canvas.drawText(
            content, Qt::AlignVCenter | HorzAlignment(column.Alignment) | Qt::TextSingleLine, text);
        break;
    case ctColor: {
        const QRect swatch = content.adjusted(2, 2, -2, -2);
        canvas.save();
        // The cell's number is given to VyToQColor as the colour, so a cell that is not a number
        // gives colour 0.
        canvas.setBrush(VyToQColor(CellNumber(text)));
        canvas.drawRect(swatch);
        canvas.restore();
        // The brush is cleared again after the restore, since later cells draw their frames with
        // no brush.
        canvas.setBrush(Qt::NoBrush);
        break;
    }
    case ctLineStyle:
        if (paint.LineType) {
            canvas.save();
            // The sample gets its own grapher, built from the ForPrinter setting only, and not the
            // scene's grapher.
            TVyGrapher sample(grapher.ForPrinter);
            paint.LineType(sample, canvas, CellNumber(text), column.Color, content);
            canvas.restore();
        }
        break;
    case ctBrushStyle:
        if (paint.BrushPattern) {
            canvas.save();
            paint.BrushPattern(canvas, CellNumber(text), column.Color,
                               content.adjusted(2, 2, -2, -2));
            canvas.restore();
        }
        break;
    case ctSymbolStyle:
        if (paint.Symbol) {
            canvas.save();
            TVyGrapher sample(grapher.ForPrinter);
            paint.Symbol(sample, canvas, CellNumber(text), column.Color, content);
            canvas.restore();
        }
        break;
    case ctBitmap: {
        // Picture files are read from the common folder only.
        const std::optional<QString> path = PictureFilePath(text);
        // A name that gives no path, or a path that is not a file, leaves the cell empty.
        if (!path || !QFileInfo(*path).isFile()) break;
        TVyGraphicLink link;
        try {
            link.LoadFromFile(*path);
        } catch (const EVyError &) {
            break;
        }
        if (!link.Bitmap().isNull())
            canvas.drawImage(content.adjusted(2, 2, -2, -2), link.Bitmap());
        break;
    }
    default: break;
    }
}
