/*
 * Links records of the map's layers to the map view: it finds records by key field values or by
 * station, selects them, zooms to them and blinks them or buffers drawn around them, and it keeps
 * the scratch layers used for temporary drawing. TMapLinks holds the view, the map and the data
 * module as plain pointers. Layer and LayerAt answer only active layers. Matches scans a layer's
 * table record by record, skipping deleted ones, under the match rule the caller chooses. Most
 * finds first clear message_ and the selection, so after a false result message_ holds a reason
 * only where Fail set one.
 */
#include "app/shell/maplinks/MapLinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/languages/gis/VyQueryLiteral.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/entities/VyClosedEntity.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyGroupEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/layers/VyLayerInfo.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/storage/map/VyMapInfo.h"
#include "framework/view/control/VyViewServices.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Buffers drawn around linked objects: points per rounded end.
constexpr int kBufferEndPoints = 4;

// A character field's text without the blanks that pad it.
QString StoredText(TVyBaseTable &table, const QString &field)
{
    // Only trailing blanks go, so a padded value "AB  " reads "AB" while leading blanks stay;
    // mExact compares against this text.
    QString s = table.FieldGet(field);
    int n = int(s.size());
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    s.truncate(n);
    return s;
}

// A station as a number: main + sub / 1000, a blank sub-number 0; false
// when either part is not a number.
bool StationNumber(const QString &Main, const QString &Sub, double &Value)
{
    bool ok = false;
    const double main = Main.trimmed().toDouble(&ok);
    if (!ok) return false;
    double sub = 0;
    if (!Sub.trimmed().isEmpty()) {
        sub = Sub.trimmed().toDouble(&ok);
        if (!ok) return false;
    }
    // The sub-number counts in thousandths: main "12" with sub "345" gives 12.345, and with a
    // blank sub gives 12.0.
    Value = main + sub / 1000;
    return true;
}

// Stations closer than this are one (a metre is a thousandth).
constexpr double kStationTolerance = 1e-7;

// Exact name ignoring case; on this layer SelectByTwoKeys selects every match and stops there,
// with no zoom or blink.
bool IsLeveeLayer(const QString &name)
{
    return name.compare(QLatin1String("STV012"), Qt::CaseInsensitive) == 0;
}

// Adds STV013 to IsLeveeLayer's name; SelectByThreeKeys treats both names the same way.
bool IsLeveeOrRevetmentLayer(const QString &name)
{
    return IsLeveeLayer(name) || name.compare(QLatin1String("STV013"), Qt::CaseInsensitive) == 0;
}

// Grows the rectangle by d on every side: d = 10 on a box from (0,0) to (5,5) gives (-10,-10) to
// (15,15).
TVyRect Widened(const TVyRect &r, double d)
{
    return {r.X1 - d, r.Y1 - d, r.X2 + d, r.Y2 + d};
}

}  // namespace

// The first value sets both ends and the Set flag; each later value only widens the range.
void ExtendRange(TValueRange &Range, double Value)
{
    if (!Range.Set) {
        Range.Min = Range.Max = Value;
        Range.Set = true;
        return;
    }
    Range.Min = std::min(Range.Min, Value);
    Range.Max = std::max(Range.Max, Value);
}

// The three pointers are kept as given; the defaulted destructor frees none of them.
TMapLinks::TMapLinks(TVyDrawBox *View, TVyGIS *Map, TDModule *Data)
    : view_(View), map_(Map), data_(Data)
{}

TMapLinks::~TMapLinks() = default;

// Stores the message and answers false, so a failing method sets message_ and returns in one
// statement.
bool TMapLinks::Fail(const QString &message)
{
    message_ = message;
    return false;
}

TVyBaseLayer *TMapLinks::Layer(const QString &Name) const
{
    // The name is trimmed; an inactive layer counts as missing, so every find through here fails
    // on it.
    if (!map_ || !map_->Layers() || Name.trimmed().isEmpty()) return nullptr;
    TVyBaseLayer *layer = map_->Layers()->LayerByName(Name.trimmed());
    return layer && layer->GetActive() ? layer : nullptr;
}

TVyBaseLayer *TMapLinks::LayerAt(int Index) const
{
    // Same rule by position: an index out of range, or an inactive layer, gives null.
    if (!map_ || !map_->Layers() || Index < 0 || Index >= map_->Layers()->Count()) return nullptr;
    TVyBaseLayer *layer = map_->Layers()->Items(Index);
    return layer && layer->GetActive() ? layer : nullptr;
}

bool TMapLinks::HasFields(TVyBaseLayer &layer, const std::vector<TKey> &keys)
{
    TVyBaseTable *table = layer.GetDBTable();
    if (!table) return false;
    // FieldNo above zero means the field exists. Only field names are checked here, never the
    // values, and an empty key list is true whenever the layer has a table.
    return std::all_of(keys.begin(), keys.end(),
                       [table](const TKey &k) { return table->FieldNo(k.Field) > 0; });
}

std::vector<int32_t> TMapLinks::Matches(TVyBaseLayer &layer, const std::vector<TKey> &keys,
                                        TMatch match, bool first)
{
    std::vector<int32_t> found;
    TVyBaseTable *table = layer.GetDBTable();
    if (!table) return found;
    const int32_t count = layer.GetRecordCount();
    // Record numbers run from 1 to the layer's record count, and the table is left on the last
    // record looked at. A record counts only when every key matches, an empty key list matches
    // every undeleted record, and with first set the scan stops at the first match.
    for (int32_t n = 1; n <= count; ++n) {
        table->SetRecNo(n);
        if (table->Deleted()) continue;
        bool all = true;
        for (const TKey &k : keys) {
            const QString text = StoredText(*table, k.Field);
            // mExact compares the blank-stripped text with the value as given; mTrimmedNoCase also
            // trims and upper-cases the text and upper-cases the value; mTrimmed trims both sides.
            switch (match) {
            case mExact: all = text == k.Value; break;
            case mTrimmedNoCase: all = text.trimmed().toUpper() == k.Value.toUpper(); break;
            case mTrimmed: all = text.trimmed() == k.Value.trimmed(); break;
            }
            if (!all) break;
        }
        if (!all) continue;
        found.push_back(n);
        if (first) break;
    }
    return found;
}

void TMapLinks::ClearSelection()
{
    // The view repaints only when something was selected.
    if (view_ && view_->Selection().Count() > 0) {
        view_->Selection().Clear();
        view_->Repaint();
    }
}

void TMapLinks::ShowAndSelectable(TVyBaseLayer &layer)
{
    // Goes through SetLayerVisible, so OnLayerVisibleChanged fires when the layer had been hidden.
    SetLayerVisible(layer.Name(), true);
    if (layer.LayerInfo()) layer.LayerInfo()->SetSelectable(true);
}

void TMapLinks::ZoomTo(const TVyRect &box, double margin)
{
    // EmptyRect leaves the view where it is; SelectionBuffers gives it when no buffer could be
    // made.
    if (!view_ || box == EmptyRect) return;
    view_->SetViewTo(Widened(box, margin));
}

TVyRect TMapLinks::SelectionExtent()
{
    TVyRect r;
    view_->Selection().GetExtension(0, true, r);
    if (r == EmptyRect) return r;
    // Pads the extent by four screen pixels converted to world units at the current scale, so a
    // single point still gives a box with size; an empty selection stays EmptyRect.
    const double dx = view_->Grapher().ScreenDistToWorldX(4);
    const double dy = view_->Grapher().ScreenDistToWorldY(4);
    return {r.X1 - dx, r.Y1 - dy, r.X2 + dx, r.Y2 + dy};
}

std::unique_ptr<TVyEntity> TMapLinks::SelectionBuffers(double Width, TVyRect &Last)
{
    // One buffer of the given width per selected record, gathered in a group the caller owns. A
    // record whose entity or buffer can't be made is skipped. Last ends as the extent of the last
    // buffer made, or EmptyRect when none was, and it is what callers zoom to.
    Last = EmptyRect;
    auto group = std::make_unique<TVyGroupEntity>();
    TVySelection &sel = view_->Selection();
    for (int i = 0; i < sel.Count(); ++i) {
        TVySelectionLayer *entry = sel.Items(i);
        for (int k = 0; k < entry->Recnos.Count(); ++k) {
            std::unique_ptr<TVyEntity> e = entry->Layer->LoadEntityWithRecno(entry->Recnos[k]);
            if (!e) continue;
            std::unique_ptr<TVyClosedEntity> buffer =
                map_->CreateBuffer(*e, kBufferEndPoints, Width);
            if (!buffer) continue;
            buffer->UpdateExtension();
            Last = buffer->Extent();
            group->Add(std::move(buffer));
        }
    }
    group->UpdateExtension();
    return group;
}

std::unique_ptr<TVyEntity> TMapLinks::SelectionGroup()
{
    // Every selected record's entity goes into one group, so one blink covers them all.
    auto group = std::make_unique<TVyGroupEntity>();
    TVySelection &sel = view_->Selection();
    for (int i = 0; i < sel.Count(); ++i) {
        TVySelectionLayer *entry = sel.Items(i);
        for (int k = 0; k < entry->Recnos.Count(); ++k)
            if (std::unique_ptr<TVyEntity> e = entry->Layer->LoadEntityWithRecno(entry->Recnos[k]))
                group->Add(std::move(e));
    }
    group->UpdateExtension();
    return group;
}

void TMapLinks::Blink(TVyEntity &entity)
{
    if (!view_) return;
    // The extent is refreshed first, since buffers and groups may arrive without one; OnBlink sees
    // the entity before the view blinks it.
    entity.UpdateExtension();
    view_->BlinkRate = BlinkRate;
    if (OnBlink) OnBlink(entity);
    BlinkEntity(*view_, entity);
}

// ---------------------------------------------------------------------------
// Scratch layers

TVyBaseLayer *TMapLinks::CreateTempLayer(const QString &Name, const QString &FieldName)
{
    message_.clear();
    // No scratch layer for a map without layers, opened read-only or without a file name, because
    // the layer's files go in the map document's folder.
    if (!map_ || !map_->MapLayers() || map_->ReadOnly || map_->FileName().isEmpty()) return nullptr;
    const QString name = Name.trimmed();
    // A bare layer name: nothing outside the map's folder is touched.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return nullptr;
    // An existing layer of that name is dropped first, then any of its files left in the folder
    // (name compared ignoring case), so the new layer starts empty.
    if (map_->Layers()->LayerByName(name)) map_->MapLayers()->DeleteLayer(name, false);
    const QDir folder = QFileInfo(map_->FileName()).absoluteDir();
    static const char *const extensions[] = {".dbf", ".vd2", ".vp2", ".vx2", ".rx2"};
    for (const QString &file : folder.entryList(QDir::Files | QDir::Hidden)) {
        for (const char *ext : extensions)
            if (file.compare(name + QLatin1String(ext), Qt::CaseInsensitive) == 0)
                QFile::remove(folder.filePath(file));
    }
    // Two fields: IDMAP, numeric, and a 254-character text field named FieldName, or DATA when
    // that is blank.
    const QString field =
        FieldName.trimmed().isEmpty() ? QStringLiteral("DATA") : FieldName.trimmed();
    TVyMapInfo *info = map_->Info();
    TVyBaseLayer *layer = map_->MapLayers()->CreateLayerEx(
        folder.filePath(name), info->GetCoordSystem(), uint8_t(info->GetCoordsUnits()),
        {QStringLiteral("IDMAP;N;8;0"), field + QStringLiteral(";C;254;0")});
    if (layer) MarkLayerModified(layer);
    return layer;
}

bool TMapLinks::PrepareSelTemp()
{
    message_.clear();
    const QString name = QString::fromLatin1(SSelTemp);
    // The layer is created only when no active layer of the name exists, then looked up again, so
    // a failed creation is reported through Fail.
    if (!Layer(name)) CreateTempLayer(name, QStringLiteral("DATA"));
    TVyBaseLayer *layer = Layer(name);
    if (!layer) return Fail(QString::fromUtf8(SSelTempMissing));
    TVyBaseLayers *layers = map_->Layers();
    // MoveUp answers the layer's new index; the loop repeats until the layer sits at index Count()
    // - 1, or a negative index ends it.
    for (int i = layers->IndexOf(layer); i >= 0 && i < layers->Count() - 1;) i = layers->MoveUp(i);
    EmptySelTemp();
    return true;
}

void TMapLinks::EmptyScratchLayer(const QString &Name)
{
    TVyBaseLayer *layer = Layer(Name);
    if (!layer) return;
    if (layer->LayerInfo()) layer->LayerInfo()->SetSessionLocked(false);
    TVyBaseTable *table = layer->GetDBTable();
    // The count is taken once; each number from 1 to it is deleted unless its table row is already
    // marked deleted, and a layer without a table has every number deleted. Pack then runs once.
    const int32_t count = layer->GetRecordCount();
    for (int32_t n = 1; n <= count; ++n) {
        if (table) {
            table->SetRecNo(n);
            if (table->Deleted()) continue;
        }
        layer->DeleteEntity(n);
    }
    layer->Pack(false);
}

void TMapLinks::EmptySelTemp()
{
    // Unlike ClearSelTemp, no repaint; PrepareSelTemp relies on that.
    EmptyScratchLayer(QString::fromLatin1(SSelTemp));
}

void TMapLinks::ClearSelTemp()
{
    EmptySelTemp();
    if (view_) view_->Repaint();
}

void TMapLinks::ClearSelTempLine()
{
    EmptyScratchLayer(QString::fromLatin1(SSelTempLine));
    if (view_) view_->Repaint();
}

// ---------------------------------------------------------------------------
// Layer flags

void TMapLinks::SetAllLayersSelectable(bool Selectable)
{
    if (!map_ || !map_->Layers()) return;
    // Layers without layer info are passed over; unlike the named setters, this also reaches
    // inactive layers.
    for (int i = 0; i < map_->Layers()->Count(); ++i)
        if (TVyBaseLayer *l = map_->Layers()->Items(i); l && l->LayerInfo())
            l->LayerInfo()->SetSelectable(Selectable);
}

void TMapLinks::SetLayerSelectable(const QString &LayerName, bool Selectable)
{
    if (TVyBaseLayer *l = Layer(LayerName); l && l->LayerInfo())
        l->LayerInfo()->SetSelectable(Selectable);
}

void TMapLinks::SetLayerVisible(const QString &LayerName, bool Visible)
{
    TVyBaseLayer *l = Layer(LayerName);
    // Nothing is set and no notice is sent when the layer is already in the asked state.
    if (!l || !l->LayerInfo() || l->LayerInfo()->GetVisible() == Visible) return;
    l->LayerInfo()->SetVisible(Visible);
    if (OnLayerVisibleChanged) OnLayerVisibleChanged(l->Name(), Visible);
}

// ---------------------------------------------------------------------------
// Find, select, zoom and blink

bool TMapLinks::FlashEntityByExpression(const QString &LayerName, const QString &FieldName,
                                        const QString &Value, const QString &Caption)
{
    message_.clear();
    if (!view_) return false;
    ClearSelection();
    TVyBaseLayer *layer = Layer(LayerName);
    if (!layer) return Fail(Caption + QString::fromUtf8(SLayerNotShown));
    // Only the field's presence is checked; a missing field gives false with no message.
    if (!HasFields(*layer, {{FieldName, Value}})) return false;
    // The value enters the query only as a literal of its own.
    int32_t recno = 0;
    try {
        const QString name = layer->Name();
        // For layer L, field F and value V the text is "L.ent SCOPE (L.F in (literal of V))".
        const QString expression = name + QStringLiteral(".ent SCOPE (") + name + u'.' +
                                   FieldName.trimmed() + QStringLiteral(" in (") +
                                   QueryTextLiteral(Value) + QStringLiteral("))");
        layer->ClearFilter();
        // The filter is cleared before the query and, through the guard, after it, throws
        // included, so the layer is never left filtered.
        const TVyScopeExit clear([layer] { layer->ClearFilter(); });
        if (layer->SetFilterExpression(expression)) {
            layer->First();
            // Only the first record through the filter is taken.
            if (!layer->Eof()) recno = layer->GetRecno();
        }
    } catch (const std::exception &e) {
        return Fail(QString::fromUtf8(e.what()));
    }
    if (recno <= 0) return false;
    view_->Selection().Add(layer, recno);
    ZoomTo(SelectionExtent(), 10);
    view_->PaintNow();
    if (std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(recno)) Blink(*e);
    return true;
}

// What every find does first: forgets the last message and the view's
// selection, and answers the layer when it has every key field (shown and
// made selectable when Show), else none.
TVyBaseLayer *TMapLinks::BeginFind(const QString &LayerName, const std::vector<TKey> &Keys,
                                   bool Show)
{
    message_.clear();
    if (!view_) return nullptr;
    ClearSelection();
    TVyBaseLayer *layer = Layer(LayerName);
    if (!layer || !HasFields(*layer, Keys)) return nullptr;
    if (Show) ShowAndSelectable(*layer);
    return layer;
}

bool TMapLinks::FlashEntityByTwoKeys(const QString &LayerName, const QString &Field1,
                                     const QString &Field2, const QString &Value1,
                                     const QString &Value2)
{
    const std::vector<TKey> keys = {{Field1, Value1}, {Field2, Value2}};
    // The layer is not shown or made selectable here; the first exact match is zoomed to with a
    // wide margin of 300 and blinked.
    TVyBaseLayer *layer = BeginFind(LayerName, keys, false);
    if (!layer) return false;
    const std::vector<int32_t> found = Matches(*layer, keys, mExact, true);
    if (found.empty()) return false;
    view_->Selection().Add(layer, found.front());
    ZoomTo(SelectionExtent(), 300);
    view_->PaintNow();
    if (std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(found.front())) Blink(*e);
    return true;
}

bool TMapLinks::FlashEntityByKeys(const QString &LayerName, const QString &Field1,
                                  const QString &Field2, const QString &Field3,
                                  const QString &Value1, const QString &Value2,
                                  const QString &Value3)
{
    const std::vector<TKey> keys = {{Field1, Value1}, {Field2, Value2}, {Field3, Value3}};
    TVyBaseLayer *layer = BeginFind(LayerName, keys, true);
    if (!layer) return false;
    const std::vector<int32_t> found = Matches(*layer, keys, mExact, true);
    if (found.empty()) return false;
    view_->Selection().Add(layer, found.front());
    TVyRect last;
    // A 0.5-wide buffer around the first match is zoomed to and blinked; the selection is cleared
    // again before painting, so the record ends unselected.
    std::unique_ptr<TVyEntity> buffers = SelectionBuffers(0.5, last);
    ZoomTo(last, 10);
    ClearSelection();
    view_->PaintNow();
    Blink(*buffers);
    return true;
}

bool TMapLinks::SelectByTwoKeys(const QString &LayerName, const QString &Field1,
                                const QString &Field2, const QString &Value1, const QString &Value2)
{
    const std::vector<TKey> keys = {{Field1, Value1}, {Field2, Value2}};
    TVyBaseLayer *layer = BeginFind(LayerName, keys, true);
    if (!layer) return false;
    const bool levee = IsLeveeLayer(layer->Name());
    // On the STV012 layer every match is selected and the method returns without zoom or blink;
    // elsewhere only the first match is taken.
    const std::vector<int32_t> found = Matches(*layer, keys, mExact, !levee);
    if (found.empty()) return false;
    for (int32_t n : found) view_->Selection().Add(layer, n);
    if (levee) return true;
    ZoomTo(SelectionExtent(), 10);
    view_->PaintNow();
    std::unique_ptr<TVyEntity> group = SelectionGroup();
    Blink(*group);
    return true;
}

bool TMapLinks::SelectByThreeKeys(const QString &LayerName, const QString &Field1,
                                  const QString &Field2, const QString &Field3,
                                  const QString &Value1, const QString &Value2,
                                  const QString &Value3)
{
    const std::vector<TKey> keys = {{Field1, Value1}, {Field2, Value2}, {Field3, Value3}};
    TVyBaseLayer *layer = BeginFind(LayerName, keys, true);
    if (!layer) return false;
    const bool all = IsLeveeOrRevetmentLayer(layer->Name());
    // Keys compare trimmed and ignoring case here. On either named layer every match is selected
    // and nothing more happens; elsewhere the first match is zoomed to through a 3-wide buffer and
    // blinked.
    const std::vector<int32_t> found = Matches(*layer, keys, mTrimmedNoCase, !all);
    if (found.empty()) return false;
    for (int32_t n : found) view_->Selection().Add(layer, n);
    if (all) return true;
    TVyRect last;
    std::unique_ptr<TVyEntity> buffers = SelectionBuffers(3, last);
    ZoomTo(last, 10);
    view_->PaintNow();
    Blink(*buffers);
    return true;
}

bool TMapLinks::SelectByThreeKeysNoZoom(const QString &LayerName, const QString &Field1,
                                        const QString &Field2, const QString &Field3,
                                        const QString &Value1, const QString &Value2,
                                        const QString &Value3)
{
    const std::vector<TKey> keys = {{Field1, Value1}, {Field2, Value2}, {Field3, Value3}};
    TVyBaseLayer *layer = BeginFind(LayerName, keys, true);
    if (!layer) return false;
    // Every exact match is selected and the view repaints, with no zoom; true only when something
    // was found.
    const std::vector<int32_t> found = Matches(*layer, keys, mExact, false);
    for (int32_t n : found) view_->Selection().Add(layer, n);
    if (!found.empty()) view_->Repaint();
    return !found.empty();
}

bool TMapLinks::LocateLot(const QString &LayerName, const QString &RiverCode,
                          const QString &DongCode, const QString &MainNumber,
                          const QString &SubNumber, const QString &SanCode)
{
    // All five fixed field names must exist on the layer and match exactly.
    const std::vector<TKey> keys = {{QStringLiteral("R_STREAM"), RiverCode},
                                    {QStringLiteral("D_CODE"), DongCode},
                                    {QStringLiteral("BON_BUN"), MainNumber},
                                    {QStringLiteral("BU_BUN"), SubNumber},
                                    {QStringLiteral("SAN_CODE"), SanCode}};
    TVyBaseLayer *layer = BeginFind(LayerName, keys, false);
    if (!layer) return false;
    const std::vector<int32_t> found = Matches(*layer, keys, mExact, true);
    if (found.empty()) return false;
    // The entity is zoomed to with margin 50 and blinked; only then is the record added to the
    // selection and the view repainted.
    std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(found.front());
    if (!e) return false;
    e->UpdateExtension();
    ZoomTo(e->Extent(), 50);
    view_->PaintNow();
    Blink(*e);
    view_->Selection().Add(layer, found.front());
    view_->Repaint();
    return true;
}

bool TMapLinks::FlashEntityInLayerIndex(int LayerIndex, const QString &Field1,
                                        const QString &Field2, const QString &Value1,
                                        const QString &Value2)
{
    message_.clear();
    if (!view_) return false;
    ClearSelection();
    TVyBaseLayer *layer = LayerAt(LayerIndex);
    // A blank Value2 leaves Field2 out entirely, so the layer then needs no such field.
    const bool second = !Value2.trimmed().isEmpty();
    std::vector<TKey> keys = {{Field1, Value1}};
    if (second) keys.push_back({Field2, Value2});
    if (!layer || !HasFields(*layer, keys)) return false;
    ShowAndSelectable(*layer);
    // Without a second key the last record with the first one.
    const std::vector<int32_t> found = Matches(*layer, keys, mTrimmed, second);
    if (found.empty()) return false;
    return FlashRecord(*layer, found.back());
}

bool TMapLinks::FlashStationInLayerIndex(int LayerIndex, const QString &River,
                                         const QString &MainField, const QString &SubField,
                                         const QString &Main, const QString &Sub)
{
    message_.clear();
    if (!view_) return false;
    ClearSelection();
    TVyBaseLayer *layer = LayerAt(LayerIndex);
    std::vector<TKey> riverKey;  // none: every river
    // The river key is added only when River has text; the station fields join only to check that
    // they exist.
    if (!River.trimmed().isEmpty()) riverKey.push_back({QStringLiteral("R_STREAM"), River});
    std::vector<TKey> fields = riverKey;
    fields.push_back({MainField, {}});
    fields.push_back({SubField, {}});
    if (!layer || !HasFields(*layer, fields)) return false;
    ShowAndSelectable(*layer);
    double wanted = 0;
    TVyBaseTable *table = layer->GetDBTable();
    // Unreadable station input, or a layer without a table, gives false with no message.
    if (!StationNumber(Main, Sub, wanted) || !table) return false;
    // Records of the river, or every record, are tried in order; the first whose station lies
    // within kStationTolerance of the wanted one is flashed. Main "3" with sub "50" wants 3.05,
    // which a record holding "3" and "050" also gives.
    for (int32_t n : Matches(*layer, riverKey, mTrimmed, false)) {
        table->SetRecNo(n);
        double station = 0;
        if (StationNumber(StoredText(*table, MainField), StoredText(*table, SubField), station) &&
            std::abs(station - wanted) < kStationTolerance)
            return FlashRecord(*layer, n);
    }
    return false;
}

bool TMapLinks::FlashRecord(TVyBaseLayer &layer, int32_t recno)
{
    std::unique_ptr<TVyEntity> e = layer.LoadEntityWithRecno(recno);
    if (!e) return false;
    // A 3-wide buffer is zoomed to and blinked when it can be made; either way the record is
    // selected and the answer is true once its entity loads.
    std::unique_ptr<TVyClosedEntity> buffer = map_->CreateBuffer(*e, kBufferEndPoints, 3);
    if (buffer) {
        buffer->UpdateExtension();
        ZoomTo(buffer->Extent(), 10);
        view_->PaintNow();
        Blink(*buffer);
    }
    view_->Selection().Add(&layer, recno);
    view_->Repaint();
    return true;
}

bool TMapLinks::FindEntityInLayerIndex(int LayerIndex, const QString &Field1, const QString &Field2,
                                       const QString &Value1, const QString &Value2, double &X,
                                       double &Y)
{
    message_.clear();
    if (!view_) return false;
    ClearSelection();
    TVyBaseLayer *layer = LayerAt(LayerIndex);
    // Every key must match, so listing Field2 first only changes which one is compared first.
    const std::vector<TKey> keys = {{Field2, Value2}, {Field1, Value1}};
    if (!layer || !HasFields(*layer, keys)) return false;
    const std::vector<int32_t> found = Matches(*layer, keys, mExact, true);
    if (found.empty()) return false;
    std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(found.front());
    if (!e) return false;
    view_->Selection().Add(layer, found.front());
    // The answer is the entity's centroid; the view does not move.
    const TVyPoint c = e->Centroid();
    X = c.X;
    Y = c.Y;
    return true;
}

// ---------------------------------------------------------------------------
// Points and stations

bool TMapLinks::ZoomToPoint(double Radius, double X, double Y)
{
    message_.clear();
    if (!view_ || !map_ || !map_->MapInfo()) return false;
    TVyRect e;
    map_->MapInfo()->GetExtension(e);
    // The point must lie inside the map's extent, edges included; the view then shows a square of
    // side 2 * Radius centred on it.
    if (!(X >= e.X1 && X <= e.X2 && Y >= e.Y1 && Y <= e.Y2))
        return Fail(QString::fromUtf8(SPointOutsideMap));
    view_->SetViewTo({X - Radius, Y - Radius, X + Radius, Y + Radius});
    return true;
}

bool TMapLinks::FindStationPoint(const QString &LayerName, const QString &FieldName,
                                 const QString &RiverCode, const QString &Station, TVyPoint &P1,
                                 TVyPoint &P2)
{
    if (!view_) return false;
    TVyBaseLayer *layer = Layer(LayerName);
    const std::vector<TKey> keys = {{QStringLiteral("R_STREAM"), RiverCode}, {FieldName, Station}};
    if (!layer || !HasFields(*layer, keys)) return false;
    int found = 0;
    // Needs two records of the same river and station: the first one's centroid goes to P1 and the
    // second's to P2, both are selected, and the scan stops. With only one record found, P1 is set
    // and that record stays selected, yet the answer is false.
    for (int32_t n : Matches(*layer, keys, mExact, false)) {
        std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(n);
        if (!e) continue;
        (found == 0 ? P1 : P2) = e->Centroid();
        view_->Selection().Add(layer, n);
        if (++found == 2) return true;
    }
    return false;
}

bool TMapLinks::ZoomToStations(const QString &LayerName, const QString &FieldName,
                               const QString &RiverCode, int StartStation, int EndStation)
{
    message_.clear();
    if (!view_) return false;
    if (view_->Selection().Count() > 0) view_->Selection().Clear();
    TVyBaseLayer *layer = Layer(LayerName);
    if (!layer) return false;
    ShowAndSelectable(*layer);
    std::vector<int> stations = {StartStation};
    // When either station is -1, only StartStation is looked up.
    if (StartStation != -1 && EndStation != -1) stations.push_back(EndStation);
    TValueRange xs, ys;
    for (int station : stations) {
        TVyPoint p1, p2;
        if (!FindStationPoint(layer->Name(), FieldName, RiverCode, QString::number(station), p1,
                              p2))
            return Fail(QString::number(station) + QString::fromUtf8(SStationNotFound));
        // Both points of each station widen the X and Y ranges.
        for (const TVyPoint &p : {p1, p2}) {
            ExtendRange(xs, p.X);
            ExtendRange(ys, p.Y);
        }
    }
    // The view becomes a square centred on the ranges' middles, with a half side of 1.8 times the
    // larger Width; a Width of 100 gives a square 360 units across.
    const double half = 1.8 * std::max(xs.Width(), ys.Width());
    const double cx = xs.Middle(), cy = ys.Middle();
    view_->SetViewTo({cx - half, cy - half, cx + half, cy + half});
    return true;
}
