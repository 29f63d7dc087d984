// TVyBaseGIS: the abstract map component. It holds an open map's layers,
// its header, the views showing it, guidelines and clip area, a selection
// of its own, and the events through which the application follows the
// map. The concrete components (map document, single file) supply writing
// the map file, creating layers and opening. It is the layer host of its
// layers.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/model/core/VyRecordList.h"
#include "framework/model/core/VyTypes.h"
#include "framework/model/drawing/VyGridTools.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/layers/VyMapEvents.h"
#include "framework/model/map/VyDrawBoxList.h"

class TVyBaseLayer;
class TVyBaseLayers;
class TVyBaseMapInfo;
class TVyClosedEntity;
class TVyEntity;
class TVyIntegerList;
class TVyPolygon;
class TVySelection;
class TVyVector;

using TVyBeforeLayerEvent =
    std::function<void(void *Sender, const QString &LayerName, bool &Proceed)>;
using TVyErrorEvent =
    std::function<void(void *Sender, const QString &Msg, int ErrorSource, bool &CanContinue)>;
using TVyProgressEvent = std::function<void(
    void *Sender, TVyProgressStage Stage, const QString &Caption, int Min, int Max, int Position)>;
// User-defined functions of the query language: OnUDFCheck declares one
// (its result type as a TExprType value, its text width), OnUDFSolve
// delivers its value for a record as text. The arguments are the query's
// argument nodes (none when written without parentheses).
class TExpression;
using TVyUDFParams = std::vector<std::unique_ptr<TExpression>>;
using TVyUDFCheckEvent =
    std::function<void(void *Sender, const QString &LayerName, const QString &Identifier,
                       const TVyUDFParams *Params, uint8_t &DataType, int &MaxLen, bool &Accept)>;
using TVyUDFSolveEvent =
    std::function<void(void *Sender, const QString &Identifier, const TVyUDFParams *Params,
                       TVyBaseLayer *Layer, int32_t RecNo, QString &Value)>;
using TVyQueryResultsEvent =
    std::function<void(void *Sender, void *Data, const QString &LayerName, int32_t Recno)>;
// Identifiers that the application offers to the queries of a layer, handed
// to the expression engine one by one: OnStartExternalPopulate accepts a
// layer, OnExternalPopulate gives the next identifier (an empty one ends the
// list) and OnEndExternalPopulate closes it. Each identifier is then a
// function of the layer's queries, solved through OnUDFSolve like a
// function that OnUDFCheck declares (a text value).
using TVyStartExternalPopulateEvent =
    std::function<void(void *Sender, const QString &LayerName, bool &Accept)>;
using TVyExternalPopulateEvent =
    std::function<void(void *Sender, const QString &LayerName, QString &Identifier)>;
using TVyEndExternalPopulateEvent = std::function<void(void *Sender, const QString &LayerName)>;

inline constexpr const char *SLayerNameNotFound = "Layer name not found";
inline constexpr const char *SEntityNotClosed = "Entity is not closed. Cannot clip";
inline constexpr const char *SMultiPartNotSupported =
    "Multi-part entities not supported in this release";

class TVyBaseGIS : public TVyLayerHost {
public:
    TVyBaseGIS();
    // Detaches every view, then frees the layers and everything owned.
    ~TVyBaseGIS() override;
    TVyBaseGIS(const TVyBaseGIS &) = delete;
    TVyBaseGIS &operator=(const TVyBaseGIS &) = delete;

    // ---- life and files
    bool Active() const { return active_; }
    void SetActive(bool value);
    const QString &FileName() const { return fileName_; }
    virtual void SetFileName(const QString &value) { fileName_ = value; }
    virtual void WriteMapFile(const QString &fileName) = 0;
    // Places the image of a georeference file on the named layer (the
    // document map does it; the base does nothing).
    virtual void AddGeorefImage(const QString &layerName, const QString &georefFileName)
    {
        (void)layerName;
        (void)georefFileName;
    }
    virtual void Close();
    virtual TVyBaseLayer *CreateLayer(const QString &fileName) = 0;
    virtual void CreateNew(const QString &fileName);
    // Base part: fires OnBeforeOpen and clears every view's history.
    virtual void DoOpen();
    void Save();
    // Base part: writes every layer's headers.
    virtual void SaveAs(const QString &fileName);
    // Takes the list (the old one is freed).
    void SetLayers(std::unique_ptr<TVyBaseLayers> layers);
    TVyBaseLayers *Layers() const { return layers_.get(); }
    TVyBaseMapInfo *MapInfo() const { return mapInfo_.get(); }
    // 64 (read only, shared) when ReadOnly, else 66.
    int LayerOpenMode() const { return ReadOnly ? 64 : 66; }
    bool IsDesigning() const { return false; }
    bool Modified() const { return modified_; }
    // Sets the symbol library's file name and loads it when the file exists
    // (the global symbol library; nothing when there is none).
    void LoadSymbolsFile(const QString &fileName);
    void RepaintViewports();

    // ---- current layer
    TVyBaseLayer *CurrentLayer();
    QString CurrentLayerName();
    void SetCurrentLayerByName(const QString &name);

    // ---- extension; both do nothing without a view
    void RecalcExtension();
    void UpdateExtensionFromTrees();

    // ---- progress (nothing without OnProgress)
    void StartProgress(const QString &caption, int min, int max);
    void UpdateProgress(int position);
    void EndProgress();

    // ---- queries
    void QueryResults(TVyEntity *entity, const QString &layerName, const QString &expression,
                      int op, void *data, TVyIntegerList *list, bool clearList);

    // ---- geometry services
    // A new polygon (the caller owns it) holding every result part.
    std::unique_ptr<TVyPolygon> PolygonClip(TVyEntity &subject, TVyEntity &clip,
                                            TVyPolyClipOp operation);
    std::unique_ptr<TVyPolygon> PolygonIntersect(TVyEntity &subject, TVyEntity &clip);
    // The buffer polygon around an entity (CreateBufferPolygon).
    std::unique_ptr<TVyClosedEntity> CreateBuffer(TVyEntity &entity, int points, double distance);

    // ---- TVyLayerHost
    bool IsReadOnly() const override { return ReadOnly; }
    void SetModified(bool value) override;
    std::vector<TVySelection *> ViewSelections() override;
    void DoBeforeOpenLayer(const QString &layerName) override;
    void DoBeforeCloseLayer(const QString &layerName) override;
    void DoAfterDeleteLayer(void *sender, const QString &layerName) override;
    void DoSelectableLayerChange(void *sender, const QString &layerName) override;
    void DoVisibleLayerChange(void *sender, const QString &layerName) override;
    bool DoBeforeInsertEntity(TVyBaseLayer *layer, TVyEntity *entity) override;
    void DoAfterInsertEntity(TVyBaseLayer *layer, int32_t recno) override;
    bool DoBeforeDeleteEntity(TVyBaseLayer *layer, int32_t recno) override;
    void DoAfterDeleteEntity(TVyBaseLayer *layer, int32_t recno) override;
    void DoEntityChanged(TVyBaseLayer *layer, int32_t recno) override;
    // Every view drops its undo history.
    void DoRecordsRenumbered(TVyBaseLayer *layer) override;

    // ---- fields
    bool AutoSetLastView = true;
    bool ReadOnly = false;
    bool ShowGuidelines = true;
    bool ShowHourglass = true;
    int TimerFrequency = 200;
    int PrintTimerFrequency = 800;
    QString LayersSubdir;
    QStringList ProjectionParameters;
    TVyDoubleList HGuidelines;
    TVyDoubleList VGuidelines;
    TVyDrawBoxList DrawBoxes;
    TVyPolyClipTool PolygonClipOperation;
    int ProgressMin = 0;
    int ProgressMax = 0;
    int ProgressPosition = 0;
    TVySelection &Selection() { return *selection_; }
    TVyVector &ClipPolygonalArea() { return *clipArea_; }

    // ---- events (the map component is the sender unless noted)
    TVyEntityEvent OnEntityChanged;
    TVyEntityAcceptEvent OnBeforeDeleteEntity;
    TVyEntityEvent OnAfterDeleteEntity;
    TVyBeforeInsertEvent OnBeforeInsertEntity;
    TVyEntityEvent OnAfterInsertEntity;
    // Editing actions around each stored transformation of an entity.
    TVyBeforeTransformEvent OnBeforeTransform;
    TVyEntityEvent OnAfterTransform;
    // The reshape action around each control point it selects or moves.
    TVyIsControlPointSelectableEvent OnIsControlPointSelectable;
    TVyControlPointChangedEvent OnControlPointChanged;
    // The drag-and-drop action around storing a dragged entity.
    TVyEntityAcceptEvent OnBeforeDragDrop;
    TVyEntityEvent OnAfterDragDrop;
    TVyLayerEvent OnAfterDeleteLayer;  // sender: the layer list
    TVyLayerEvent OnAfterInsertLayer;
    TVyNotifyEvent OnBeforeClose;
    TVyBeforeLayerEvent OnBeforeDeleteLayer;
    TVyBeforeLayerEvent OnBeforeInsertLayer;
    TVyNotifyEvent OnBeforeOpen;
    // The clip area was set by the user (rectangle or polygon).
    TVyNotifyEvent OnClippedAreaChanged;
    TVyLayerEvent OnCurrentLayerChange;
    TVyErrorEvent OnError;
    TVyNotifyEvent OnFileNameChange;
    TVyNotifyEvent OnModified;
    TVyProgressEvent OnProgress;
    TVyQueryResultsEvent OnQueryResults;
    TVyUDFCheckEvent OnUDFCheck;
    TVyUDFSolveEvent OnUDFSolve;
    TVyStartExternalPopulateEvent OnStartExternalPopulate;
    TVyExternalPopulateEvent OnExternalPopulate;
    TVyEndExternalPopulateEvent OnEndExternalPopulate;
    TVyLayerEvent OnSelectableLayerChange;  // sender: the settings object
    TVyLayerEvent OnVisibleLayerChange;     // sender: the settings object
    TVyLayerEvent OnBeforeOpenLayer;
    TVyLayerEvent OnBeforeCloseLayer;
    // Painting (fired by the view's painter).
    TVyNotifyEvent OnBeforePaintLayers;
    TVyNotifyEvent OnAfterPaintLayers;
    TVyBeforePaintLayerEvent OnBeforePaintLayer;
    TVyAfterPaintLayerEvent OnAfterPaintLayer;
    TVyBeforePaintEntityEvent OnBeforePaintEntity;
    TVyAfterPaintEntityEvent OnAfterPaintEntity;
    TVyGisTimerEvent OnGisTimer;
    TVyNotifyEvent OnPrintBegin;
    TVyPrintProgressEvent OnPrintProgress;
    TVyNotifyEvent OnPrintEnd;
    TVyUserLayerPaintEvent OnUserLayerPaint;
    TVyBeforeToolPaintEvent<TVySymbolTool> OnBeforeSymbolPaint;
    TVyBeforeToolPaintEvent<TVyFontTool> OnBeforeFontPaint;
    TVyBeforeToolPaintEvent<TVyBrushTool> OnBeforeBrushPaint;
    TVyBeforeToolPaintEvent<TVyPenTool> OnBeforePenPaint;

protected:
    // The concrete component creates its header object.
    void SetMapInfo(std::unique_ptr<TVyBaseMapInfo> info);
    void SetActiveFlag(bool value) { active_ = value; }

private:
    // Every selection (the views' and the map's own) forgets the layer.
    void DropFromSelections(const QString &layerName);

    bool active_ = false;
    bool modified_ = false;
    QString fileName_;
    std::unique_ptr<TVySelection> selection_;
    std::unique_ptr<TVyVector> clipArea_;
    std::unique_ptr<TVyBaseLayers> layers_;
    std::unique_ptr<TVyBaseMapInfo> mapInfo_;
};
