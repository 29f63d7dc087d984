// TTransformSelectionAction: the commands MOVE, COPY, ROTATE, SCALE,
// SCALEX, SCALEY, MIRROR, OFFSET and BUFFEROFFSET. The user gives a base
// point, for rotate, scale and mirror a reference segment, and a last point
// (clicked, typed as coordinates, or for rotate typed as an angle); the
// selection is previewed in rubber style while the pointer moves and
// stored at the last click. OFFSET replaces the one selected entity by its
// parallel copy through the last point; BUFFEROFFSET adds a buffer polygon
// around it at twice the last point's distance from the clicked segment.
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "framework/model/core/VyTypes.h"
#include "framework/view/cmdline/VyAction.h"

class QPainter;
class TVyBaseDrawBox;
class TVyBaseLayer;
class TVyEntity;

inline constexpr const char *SOnlyOneEntity =
    "Only one entity must be selected for the operation !";
inline constexpr const char *SNoEntitiesSelected = "No entities selected !";
inline constexpr const char *SClickOnSegment = "You must click on a line segment";

class TTransformSelectionAction : public TVyAction {
public:
    // scaleAxis: 0 both axes, 1 X only, 2 Y only. Offset and buffer offset
    // raise EVyError SOnlyOneEntity unless exactly one record of an
    // unlocked layer is selected.
    TTransformSelectionAction(TVyCmdLine *cmdLine, TVyTransformType type, bool copy, int scaleAxis);
    ~TTransformSelectionAction() override;

    TVyTransformType TransformType;
    bool CopyMode;
    int ScaleAxis;
    // Point 0 the base point, point 1 the point following the cursor.
    TVyPoint PointLine[2] = {InvalidPoint, InvalidPoint};
    int PointCount = 0;
    TVyPoint RefStart = InvalidPoint, RefEnd = InvalidPoint;
    bool RefDefined = false;
    double RefLength = 1;
    TVyBaseLayer *SourceLayer = nullptr;
    int32_t SourceRecno = -1;
    std::unique_ptr<TVyEntity> SourceEntity;
    int SegmentIndex = -1, SegmentNext = -1;
    TVyBaseDrawBox *TargetView = nullptr;
    bool SavedHilite = true;

    // The transformation from the points given so far (identity before the
    // reference is given for rotate, scale and mirror).
    TVyMatrix CurrentMatrix() const;
    // The status text for the current points.
    QString StatusText() const;

private:
    void Click(const TVyPoint &p, Qt::KeyboardModifiers shift);
    void Move(const TVyPoint &p);
    bool PreviewActive() const;
    // Rebuilds the rubber preview for the current points.
    void UpdatePreview();
    void TransformEntities(bool apply, Qt::KeyboardModifiers shift);
    std::unique_ptr<TVyEntity> OffsetResult() const;
    void Draw(TVyBaseDrawBox &view, QPainter &canvas);
    void Refresh();

    bool lineShown_ = false;
    std::vector<std::unique_ptr<TVyEntity>> preview_;
};
