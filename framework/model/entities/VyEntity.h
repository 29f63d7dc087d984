#pragma once
// TVyEntity: the base of every map object. It owns its defining points, an
// optional pending transform matrix and optional network-node associations,
// keeps its extent current, and writes and reads the common entity record.

#include "framework/model/core/VyTypes.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QImage;
class QPainter;
class QRegion;
class TVyBrushTool;
class TVyFontTool;
class TVyGrapher;
class TVyIntegerList;
class TVyNodeAssocList;
class TVyPenTool;
class TVyStream;
class TVySymbolTool;
class TVyVector;

using TVyControlPointTypes = TVySet<TVyControlPointType>;

// One field of the attribute record written by AsScript.
struct TVyScriptField {
    QString Name;
    char Type = 'C';  // dBase type letter
    QString Value;    // the field's text value
};

// Answer codes of PointCode besides vertex indexes (>= 0).
inline constexpr int pcOnSegment = -1;
inline constexpr int pcInside = -2;
inline constexpr int pcNothing = -3;

class TVyEntity {
public:
    static constexpr uint8_t RecordVersion = 20;

    TVyEntity(int nPoints = 1, bool canGrow = true);
    virtual ~TVyEntity();
    TVyEntity(const TVyEntity &) = delete;
    TVyEntity &operator=(const TVyEntity &) = delete;

    // ---- virtual operations
    virtual TVyBrushTool *BrushTool() { return nullptr; }
    // The points that are drawn; kinds with generated geometry return the
    // generated vector, a cache the entity owns and regenerates.
    virtual const TVyVector &DrawPoints() const { return *FPoints; }
    virtual TVyEntityID EntityID() const = 0;
    virtual TVyFontTool *FontTool() { return nullptr; }
    virtual TVyPenTool *PenTool() { return nullptr; }
    virtual TVySymbolTool *SymbolTool() { return nullptr; }
    virtual bool IsValid() const { return true; }
    virtual void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                      const QRegion *clipRegion) = 0;
    // A new vector with the editing handles (the caller owns it).
    virtual std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher);
    virtual TVyControlPointType GetControlPointType(int index) const;
    virtual void Initialize() {}
    virtual bool IsClosed() const { return false; }
    virtual void LoadFromStream(TVyStream &stream);
    // The hit test: >= 0 vertex index, pcOnSegment, pcInside, pcNothing.
    // pickedIndex receives the vertex hit or the first vertex of the segment
    // hit, pcNothing when neither was hit (a caller that does not need it
    // passes a local).
    virtual int PointCode(const TVyPoint &point, double &distance, bool useDrawPoints,
                          bool testInside, double aperture, int &pickedIndex) const;
    virtual void SaveToStream(TVyStream &stream);
    virtual int StorageSize();
    virtual void UpdateExtension();

    // ---- dynamic operations
    virtual QString AttribsAsString() { return {}; }
    virtual QString AsString() { return {}; }
    virtual void ApplyTransform();
    virtual double Area() const { return 0; }
    virtual TVyPoint Centroid() const;
    virtual double Perimeter() const;
    virtual void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher);
    virtual void UpdateLayout(TVyGrapher *grapher);

    // ---- fields
    int32_t ID() const { return FID; }
    void SetID(int32_t id) { FID = id; }
    uint32_t RecordTag() const { return FRecordTag; }
    void SetRecordTag(uint32_t tag) { FRecordTag = tag; }
    // The record text is kept as its stored CP949 bytes so that it survives
    // every read and write unchanged.
    QString RecordText() const;
    void SetRecordText(const QString &text);
    const QByteArray &RecordTextBytes() const { return FRecordText; }
    void SetRecordTextBytes(const QByteArray &bytes) { FRecordText = bytes; }
    TVyNodeAssocList *NodeAssocs() const { return FNodeAssocs.get(); }
    void SetNodeAssocs(std::unique_ptr<TVyNodeAssocList> list);
    TVyVector &Points() const { return *FPoints; }
    const TVyRect &Extent() const { return FExtent; }
    void SetExtent(const TVyRect &r) { FExtent = r; }
    int32_t StoredSize() const { return FStoredSize; }
    bool PaintingStop() const { return FPaintingStop; }
    void SetPaintingStop(bool v) { FPaintingStop = v; }
    TVyIntegerList *SelectedVertices() const { return FSelectedVertices; }
    void SetSelectedVertices(TVyIntegerList *list) { FSelectedVertices = list; }
    void *Owner() const { return FOwner; }
    void SetOwner(void *owner) { FOwner = owner; }
    TVyControlPointTypes ShownHandleTypes() const { return FShownHandleTypes; }
    void SetShownHandleTypes(TVyControlPointTypes t) { FShownHandleTypes = t; }
    QImage *Bitmap(int i) const { return FBitmaps[i & 1]; }
    void SetBitmap(int i, QImage *b) { FBitmaps[i & 1] = b; }

    // ---- construction helpers
    void AddPoints(const TVyPointArray &points, bool canGrow);  // CreateFromPoints
    void BeginUpdate();
    void EndUpdate();

    // ---- the pending transform
    TVyMatrix GetTransformMatrix() const;
    bool HasTransform() const { return FMatrix != nullptr; }
    void SetTransformMatrix(const TVyMatrix &m);
    void ResetTransform();
    void Translate(double dx, double dy);
    void Rotate(const TVyPoint &center, double angle);
    void Scale(const TVyPoint &center, double sx, double sy);

    // ---- copying
    // Copies another entity of the same kind (another kind is ignored).
    void Assign(TVyEntity &other);
    std::unique_ptr<TVyEntity> Clone();

    // ---- spatial relations (VyEntityRelations.cpp)
    bool SpatialRelation(const TVyEntity &other, int code) const;
    bool IsWithin(const TVyEntity &other, bool entirely) const;
    bool Intersects(const TVyEntity &other, bool withContainment) const;
    bool CrossOrTouch(const TVyEntity &other) const;
    bool SharesVertex(const TVyEntity &other) const;

    bool IsVisible(const TVyRect &view) const;
    bool IsLargerThanStored() { return FStoredSize >= 0 && FStoredSize < StorageSize(); }
    bool IsClockwise() const;

    // ---- editing handles and script text
    void DrawControlPoints(TVyGrapher &grapher, QPainter &canvas, bool hideNumbers,
                           bool defaultColours, bool transformHandles, const TVyRect &clip);
    QString AsScript(bool withAttributes, bool withData, const std::vector<TVyScriptField> *table);

protected:
    // Binds the points' change notification to UpdateExtension.
    void BindPoints();
    // Extent of a box through the pending matrix.
    TVyRect TransformedBox(const TVyRect &box) const;
    void SetStoredSize(int32_t size) { FStoredSize = size; }

private:
    uint32_t FRecordTag = 0;
    QByteArray FRecordText;
    std::unique_ptr<TVyNodeAssocList> FNodeAssocs;
    bool FPaintingStop = false;
    std::unique_ptr<TVyMatrix> FMatrix;
    TVyIntegerList *FSelectedVertices = nullptr;
    void *FOwner = nullptr;
    TVyControlPointTypes FShownHandleTypes;
    QImage *FBitmaps[2] = {nullptr, nullptr};
    int32_t FStoredSize = -1;
    std::unique_ptr<TVyVector> FPoints;
    TVyRect FExtent = EmptyRect;
    int32_t FID = 0;
};

// Hook through which the polygon clipper supplies the area of the
// intersection of two closed shapes (their drawn points through their
// matrices). Until it is installed, relations between two areas raise
// EVyError SRelationNotAvailable.
using TVyIntersectionArea = double (*)(const TVyEntity &a, const TVyEntity &b);
void SetIntersectionAreaFunction(TVyIntersectionArea fn);
TVyIntersectionArea IntersectionAreaFunction();
inline constexpr const char *SRelationNotAvailable =
    "Spatial relation between two areas is not available: polygon clipping is missing";
