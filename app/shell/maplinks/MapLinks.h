// TMapLinks: how the work windows link a row of the map database to its
// object on the map, and the two scratch layers on which analyses draw
// their results. A row's object is found in the attribute table of its
// layer by the row's keys, selected, shown with a margin and blinked.
//
// One instance works on one view and its map (the program's is the main
// view's, in the work context). Nothing here shows a box: an operation
// answers whether it found its object, and LastMessage() holds the text
// the caller shows the user when there is one (empty otherwise).
//
// Key values are compared with the attribute table's text of the field,
// without the blanks that pad it to the field's width; layer and field
// names without regard to case.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/model/core/VyTypes.h"

class TDModule;
class TVyBaseLayer;
class TVyDrawBox;
class TVyEntity;
class TVyGIS;

inline constexpr const char *SSelTemp = "SELTEMP";
inline constexpr const char *SSelTempLine = "SELTEMPLINE";
inline constexpr const char *SSelTempMissing =
    "임시레이어가 존재하지 않습니다. 관리자에게 문의하세요!";
inline constexpr const char *SLayerNotShown = " 이(가) 없거나 켜져있지 않습니다.!!";
inline constexpr const char *SPointOutsideMap =
    "입력하신 위치는 현재 지도의 범위를 벗어납니다. 다시 입력하세요!";
inline constexpr const char *SStationNotFound =
    "번 측점이 존재하지 않아 지도에서 해당위치를 찾을수 없습니다.";

// A range of values that knows whether it holds any yet (0 is a value like
// any other).
struct TValueRange {
    double Min = 0;
    double Max = 0;
    bool Set = false;
    double Width() const { return Max - Min; }
    double Middle() const { return (Min + Max) / 2; }
};
// The first value sets both ends; later values widen the range.
void ExtendRange(TValueRange &Range, double Value);

class TMapLinks {
public:
    TMapLinks(TVyDrawBox *View, TVyGIS *Map, TDModule *Data = nullptr);
    ~TMapLinks();
    TMapLinks(const TMapLinks &) = delete;
    TMapLinks &operator=(const TMapLinks &) = delete;

    TVyDrawBox *View() const { return view_; }
    TVyGIS *Map() const { return map_; }
    TDModule *Data() const { return data_; }

    // The text for the user from the last operation; empty when it has none.
    const QString &LastMessage() const { return message_; }

    // ---- scratch layers
    // Deletes the files of the layer Name (".dbf", ".vd2", ".vp2", ".vx2",
    // ".rx2" in any case) in the map document's folder, then creates a
    // native layer of that name there with the fields "IDMAP;N;8;0" and
    // FieldName + ";C;254;0", in the map's coordinates and units, and marks
    // it changed. A layer of that name in the map is taken out of the map
    // first. None on a read-only map or without a map document.
    TVyBaseLayer *CreateTempLayer(const QString &Name,
                                  const QString &FieldName = QStringLiteral("DATA"));
    // Creates SELTEMP when the map has none, puts it last (drawn above every
    // other layer) and empties it. False with SSelTempMissing when the layer
    // still does not exist.
    bool PrepareSelTemp();
    // Unlocks SELTEMP, deletes all its records and packs it; no repaint.
    // Nothing without the layer.
    void EmptySelTemp();
    // EmptySelTemp and a repaint of the view.
    void ClearSelTemp();
    // The same on SELTEMPLINE.
    void ClearSelTempLine();

    // ---- layer flags
    void SetAllLayersSelectable(bool Selectable);
    void SetLayerSelectable(const QString &LayerName, bool Selectable);
    // Changes the flag only when it differs; then tells OnLayerVisibleChanged
    // (the layer panel keeps its row in step).
    void SetLayerVisible(const QString &LayerName, bool Visible);
    std::function<void(const QString &LayerName, bool Visible)> OnLayerVisibleChanged;

    // ---- find, select, zoom and blink. Each clears the view's selection
    // first (with a repaint) and answers whether the object was found; a
    // missing layer, or a layer whose table lacks one of the named fields,
    // answers false. Margins are in world units.

    // The first record whose FieldName holds Value, by the layer filter
    // Layer.ent SCOPE (Layer.Field in (Value)); selected, the view fitted to
    // the selection grown by 10, blinked. A missing layer sets the message
    // Caption + SLayerNotShown.
    bool FlashEntityByExpression(const QString &LayerName, const QString &FieldName,
                                 const QString &Value, const QString &Caption);
    // The first record with both keys; selected, view on the selection grown
    // by 300, blinked.
    bool FlashEntityByTwoKeys(const QString &LayerName, const QString &Field1,
                              const QString &Field2, const QString &Value1, const QString &Value2);
    // The first record with the three keys: selected, the view fitted to a
    // thin buffer around it grown by 10, the selection cleared again, the
    // buffer blinked. Makes the layer visible and selectable.
    bool FlashEntityByKeys(const QString &LayerName, const QString &Field1, const QString &Field2,
                           const QString &Field3, const QString &Value1, const QString &Value2,
                           const QString &Value3);
    // Records with both keys (on STV012 all of them, elsewhere the first)
    // selected; except on STV012 the view is fitted to the selection grown
    // by 10 and the selected entities blink. Makes the layer visible and
    // selectable.
    bool SelectByTwoKeys(const QString &LayerName, const QString &Field1, const QString &Field2,
                         const QString &Value1, const QString &Value2);
    // Keys compared trimmed and without regard to case. On STV012 and
    // STV013 every matching record is selected and the view stays; on other
    // layers the first is selected, the view is fitted to a buffer of width
    // 3 around it grown by 10 and the buffers blink. Makes the layer visible
    // and selectable.
    bool SelectByThreeKeys(const QString &LayerName, const QString &Field1, const QString &Field2,
                           const QString &Field3, const QString &Value1, const QString &Value2,
                           const QString &Value3);
    // Every record with the three keys selected; the view stays.
    bool SelectByThreeKeysNoZoom(const QString &LayerName, const QString &Field1,
                                 const QString &Field2, const QString &Field3,
                                 const QString &Value1, const QString &Value2,
                                 const QString &Value3);
    // The parcel with R_STREAM, D_CODE, BON_BUN, BU_BUN and SAN_CODE: the
    // view on its box grown by 50, blinked, then selected.
    bool LocateLot(const QString &LayerName, const QString &RiverCode, const QString &DongCode,
                   const QString &MainNumber, const QString &SubNumber, const QString &SanCode);
    // In the layer at LayerIndex, the records whose trimmed Field1 equals
    // the trimmed Value1; with a Value2 the first whose trimmed Field2
    // equals it too, without one the last. The view on a buffer of width 3
    // around it grown by 10, the buffer blinked, then the record selected.
    bool FlashEntityInLayerIndex(int LayerIndex, const QString &Field1, const QString &Field2,
                                 const QString &Value1, const QString &Value2);
    // The same for a station: the first record of the layer at LayerIndex
    // of the river River (its R_STREAM, trimmed; an empty River is any
    // river) whose MainField and SubField give the station Main + Sub
    // (compared as numbers, main + sub / 1000, a blank sub-number being 0:
    // "7", "7+0" and "7+000" are one station, 7+50 another).
    bool FlashStationInLayerIndex(int LayerIndex, const QString &River, const QString &MainField,
                                  const QString &SubField, const QString &Main, const QString &Sub);
    // The first record of the layer at LayerIndex with both keys, selected;
    // (X, Y) is its entity's centroid. The view stays.
    bool FindEntityInLayerIndex(int LayerIndex, const QString &Field1, const QString &Field2,
                                const QString &Value1, const QString &Value2, double &X, double &Y);

    // ---- points and stations
    // Shows (X - Radius, Y - Radius, X + Radius, Y + Radius) when the point
    // lies within the map's extent (border included); else false with
    // SPointOutsideMap.
    bool ZoomToPoint(double Radius, double X, double Y);
    // The first two records whose R_STREAM is RiverCode and whose FieldName
    // is Station give P1 and P2 (their entities' centroids); both are
    // selected. False when fewer than two exist.
    bool FindStationPoint(const QString &LayerName, const QString &FieldName,
                          const QString &RiverCode, const QString &Station, TVyPoint &P1,
                          TVyPoint &P2);
    // Fits the view around the stretch between two stations (EndStation -1:
    // around StartStation alone): the square about the middle of the points
    // found whose half side is 1.8 times the larger extent. Makes the layer
    // visible and selectable. A station not found sets the message
    // number + SStationNotFound.
    bool ZoomToStations(const QString &LayerName, const QString &FieldName,
                        const QString &RiverCode, int StartStation, int EndStation);

    // ---- blinking
    // Milliseconds of each flash, given to the view before every blink.
    int BlinkRate = 300;
    // Told of every entity about to blink (a status text, a test).
    std::function<void(const TVyEntity &Entity)> OnBlink;

private:
    struct TKey {
        QString Field;
        QString Value;
    };
    enum TMatch { mExact, mTrimmedNoCase, mTrimmed };

    TVyBaseLayer *Layer(const QString &Name) const;
    TVyBaseLayer *LayerAt(int Index) const;
    // Whether the layer's table has every named field.
    static bool HasFields(TVyBaseLayer &layer, const std::vector<TKey> &keys);
    TVyBaseLayer *BeginFind(const QString &LayerName, const std::vector<TKey> &Keys, bool Show);
    // The records whose fields hold the keys, in record order; with first
    // the walk stops at the first.
    static std::vector<int32_t> Matches(TVyBaseLayer &layer, const std::vector<TKey> &keys,
                                        TMatch match, bool first);
    void ClearSelection();
    // The view on a buffer of width 3 around the record grown by 10, the
    // buffer blinked, then the record selected.
    bool FlashRecord(TVyBaseLayer &layer, int32_t recno);
    void ShowAndSelectable(TVyBaseLayer &layer);
    void EmptyScratchLayer(const QString &Name);
    void ZoomTo(const TVyRect &box, double margin);
    // The selected records' extent grown by 4 pixels (empty without any).
    TVyRect SelectionExtent();
    // Buffers of the given width around every selected entity; Last is the
    // box of the last one built.
    std::unique_ptr<TVyEntity> SelectionBuffers(double Width, TVyRect &Last);
    std::unique_ptr<TVyEntity> SelectionGroup();
    void Blink(TVyEntity &entity);
    bool Fail(const QString &message);

    TVyDrawBox *view_;
    TVyGIS *map_;
    TDModule *data_;
    QString message_;
};
