// Event types of the map component, its layers and its views' selections.
// Every event is called with the sender first; a veto is a bool& that the
// handler clears. The sender is untyped because its kind depends on the
// event (the map component, the layer list, a layer's settings object, a
// view or a selection); each raiser documents which one it passes.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

#include "framework/model/core/VyTypes.h"

class QPainter;
class TVyBaseLayer;
class TVyEntity;
class TVyEntityList;
class TVyGrapher;
class TVyBrushTool;
class TVyFontTool;
class TVyPenTool;
class TVySymbolTool;

using TVyNotifyEvent = std::function<void(void *Sender)>;
using TVyLayerEvent = std::function<void(void *Sender, const QString &LayerName)>;
using TVyEntityEvent = std::function<void(void *Sender, TVyBaseLayer *Layer, int32_t Recno)>;
using TVyEntityAcceptEvent =
    std::function<void(void *Sender, TVyBaseLayer *Layer, int32_t Recno, bool &Accept)>;
using TVyBeforeInsertEvent =
    std::function<void(void *Sender, TVyBaseLayer *Layer, TVyEntity *Entity, bool &Accept)>;
// Before an editing action stores a moved, turned, scaled... entity: Entity
// holds the pending transformation; clearing Accept stops the edit there.
using TVyBeforeTransformEvent =
    std::function<void(void *Sender, TVyBaseLayer *Layer, int32_t Recno, TVyEntity *Entity,
                       TVyTransformType TransformType, bool &Accept)>;

// Reshaping a stored entity: before a control point or segment becomes the
// drag target or a vertex joins a frame selection (clearing Accept refuses
// it), and once per control point moved by a finished drag.
using TVyIsControlPointSelectableEvent =
    std::function<void(void *Sender, TVyEntity *Entity, TVyBaseLayer *Layer, int32_t Recno,
                       int Index, TVyControlPointType ControlPointType, bool &Accept)>;
using TVyControlPointChangedEvent = std::function<void(
    void *Sender, TVyEntity *Entity, TVyBaseLayer *Layer, int32_t Recno, int Index,
    TVyControlPointType ControlPointType, const TVyPoint &NewPosition)>;

// Views' selection events (the view is the sender).
using TVyBeforeSelectEvent =
    std::function<void(void *Sender, TVyBaseLayer *Layer, int32_t Recno, bool &CanSelect)>;
using TVyEntitySelectEvent = std::function<void(void *Sender, TVyBaseLayer *Layer, int32_t Recno)>;

// Painter hooks of a layer (the sender is the map component).
using TVyAfterPaintEntityEvent = std::function<void(
    void *Sender, TVyBaseLayer *Layer, int32_t Recno, TVyEntity *Entity, TVyGrapher &Grapher,
    QPainter &Canvas, const TVyRect &Clip, TVyDrawMode DrawMode)>;
using TVyBeforePaintEntityEvent = std::function<void(
    void *Sender, TVyBaseLayer *Layer, int32_t Recno, TVyEntity *Entity, TVyGrapher &Grapher,
    QPainter &Canvas, const TVyRect &Clip, TVyDrawMode DrawMode, bool &CanShow,
    TVyEntityList *&EntList, bool &Autofree)>;

// Painter events of the map component (the map component is the sender).
using TVyBeforePaintLayerEvent =
    std::function<void(void *Sender, TVyBaseLayer *Layer, TVyGrapher &Grapher, bool &CanShow,
                       bool &WasFiltered, TVyEntityList *&EntList, bool &Autofree)>;
using TVyAfterPaintLayerEvent =
    std::function<void(void *Sender, TVyBaseLayer *Layer, TVyGrapher &Grapher,
                       TVyEntityList *&EntList, bool &Autofree)>;
using TVyGisTimerEvent = std::function<void(void *Sender, bool &Cancel)>;

// Printing progress (percent of the records walked) and the painter's
// per-layer and style events (the map component is the sender).
using TVyPrintProgressEvent = std::function<void(void *Sender, int Percent, bool &Cancel)>;
using TVyUserLayerPaintEvent =
    std::function<void(void *Sender, TVyBaseLayer *Layer, TVyGrapher &Grapher, QPainter &Canvas,
                       const TVyRect &Clip, TVyDrawMode DrawMode)>;
template <typename Tool>
using TVyBeforeToolPaintEvent =
    std::function<void(void *Sender, TVyBaseLayer *Layer, int32_t Recno, TVyGrapher &Grapher,
                       QPainter &Canvas, const TVyRect &Clip, Tool *ToolOfEntity)>;
