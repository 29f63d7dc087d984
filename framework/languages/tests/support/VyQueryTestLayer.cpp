/*
 * Provides an in-memory layer with an optional attribute table for query tests, plus helpers that
 * build polygon, box, line and point entities. AddRecord appends an entity to the layer and a row
 * to the table together. Synchronize moves the table's current row to the layer's current record.
 * SetGraphicFilter narrows First, Next and Eof to the records whose extents overlap a rectangle.
 * Without a filter, those three calls fall back to the base layer's own walk.
 */
#include "framework/languages/tests/support/VyQueryTestLayer.h"

#include "framework/languages/expr/ExprText.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/core/VyVector.h"

TVyQueryTestTable::TVyQueryTestTable(std::vector<TVyQueryField> fields)
    : TVyBaseTable(nullptr), fields_(std::move(fields))
{}

// Fills the row that LibAppend added. Values past the field count are ignored, and fields without
// a value are left as they were.
void TVyQueryTestTable::AddRow(const QStringList &values)
{
    LibAppend();
    for (int i = 0; i < values.size() && i < int(fields_.size()); ++i)
        rows_.back()[size_t(i)] = values[i];
}

// Fields and records are numbered from 1, hence the n - 1 and recno_ - 1. An invalid field, or no
// current row, yields an empty string.
QString TVyQueryTestTable::FieldGetN(int n)
{
    return Valid(n) && HasRow() ? rows_[size_t(recno_ - 1)][size_t(n - 1)] : QString();
}

void TVyQueryTestTable::FieldPutN(int n, const QString &text)
{
    if (Valid(n) && HasRow()) rows_[size_t(recno_ - 1)][size_t(n - 1)] = text;
}

// Matches names without regard to case and returns the 1-based field number. Returns 0 when no
// field matches.
int TVyQueryTestTable::FieldNo(const QString &name)
{
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i + 1);
    return 0;
}

QString TVyQueryTestTable::FieldType(int n)
{
    return Valid(n) ? QString(QLatin1Char(fields_[size_t(n - 1)].Type)) : QString();
}

double TVyQueryTestTable::FloatGetN(int n)
{
    double value = 0;
    // Text that does not parse as a number reads as 0.
    return TextToFloat(FieldGetN(n), value) ? value : 0;
}

int32_t TVyQueryTestTable::IntegerGetN(int n)
{
    const QString text = FieldGetN(n).trimmed();
    int32_t value = 0;
    return TextToInteger(text, value) ? value : 0;
}

bool TVyQueryTestTable::LogicGetN(int n)
{
    // Only T or Y count as true, after trimming and in either case. Anything else, including an
    // empty field, is false.
    const QString text = FieldGetN(n).trimmed().toUpper();
    return text == QLatin1String("T") || text == QLatin1String("Y");
}

TVyQueryTestLayer::TVyQueryTestLayer(TVyBaseLayers *layers, const QString &name,
                                     std::vector<TVyQueryField> fields)
    : TVyTestLayer(layers, name)
{
    // Without fields no table is made, so AddRecord and Synchronize then touch only the layer.
    if (!fields.empty()) table_ = std::make_unique<TVyQueryTestTable>(std::move(fields));
    Open();
}

int32_t TVyQueryTestLayer::AddRecord(TVyEntity &entity, const QStringList &values)
{
    // Returns the layer's record number for the entity. The table row is appended in the same call
    // as the entity.
    const int32_t recno = AddEntity(&entity);
    if (table_) table_->AddRow(values);
    return recno;
}

void TVyQueryTestLayer::Synchronize()
{
    if (table_) table_->SetRecNo(GetRecno());
}

// The first argument is ignored. Records 1 to the record count are scanned, and those whose extent
// overlaps rect are kept. FilterCalls counts the calls. The filter position is not reset here;
// First does that.
void TVyQueryTestLayer::SetGraphicFilter(uint8_t, const TVyRect &rect)
{
    ++FilterCalls;
    std::vector<int32_t> records;
    for (int32_t r = 1; r <= GetRecordCount(); ++r)
        if (TVyEntity *e = EntityWithRecno(r); e && RectsOverlap2D(e->Extent(), rect))
            records.push_back(r);
    filter_ = std::move(records);
}

void TVyQueryTestLayer::Seek()
{
    // Past the end of the filter, the current record number is left unchanged.
    if (filterPos_ < filter_->size()) SetRecno((*filter_)[filterPos_]);
}

void TVyQueryTestLayer::First()
{
    if (!filter_) return TVyTestLayer::First();
    filterPos_ = 0;
    Seek();
}

void TVyQueryTestLayer::Next()
{
    if (!filter_) return TVyTestLayer::Next();
    ++filterPos_;
    Seek();
}

bool TVyQueryTestLayer::Eof()
{
    return filter_ ? filterPos_ >= filter_->size() : TVyTestLayer::Eof();
}

std::unique_ptr<TVyEntity> MakePolygon(const std::vector<TVyPoint> &points)
{
    auto polygon = std::make_unique<TVyPolygon>(int(points.size()), true);
    for (const TVyPoint &p : points) polygon->Points().AddPoint(p);
    // The extent is updated after all points are added, so filters that test Extent() see the
    // whole shape.
    polygon->UpdateExtension();
    return polygon;
}

std::unique_ptr<TVyEntity> MakeBox(double x1, double y1, double x2, double y2)
{
    // Five points, with the first repeated at the end to close the ring: (x1,y1), (x2,y1),
    // (x2,y2), (x1,y2), (x1,y1).
    return MakePolygon({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
}

std::unique_ptr<TVyEntity> MakeLine(const std::vector<TVyPoint> &points)
{
    auto line = std::make_unique<TVyPolyLine>(int(points.size()), true);
    for (const TVyPoint &p : points) line->Points().AddPoint(p);
    line->UpdateExtension();
    return line;
}

std::unique_ptr<TVyEntity> MakePoint(double x, double y, TColor color)
{
    return std::make_unique<TVyPointEntity>(TVyPoint{x, y}, color);
}
