// The entity classes of the map model, entered in the class registry on its
// first use. The kinds of later modules add their lines here.

#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyBlockInsert.h"
#include "framework/model/entities/VyDims.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyGroupEntity.h"
#include "framework/model/entities/VyJustifVectorText.h"
#include "framework/model/entities/VyNetwork.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VySpline.h"
#include "framework/model/entities/VySplineText.h"
#include "framework/model/entities/VyMTrueTypeText.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/entities/VyRtfText.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/entities/VyTrueTypeTextFX.h"
#include "framework/model/pictures/VyBandsBitmap.h"
#include "framework/model/pictures/VyCustomPicture.h"
#include "framework/model/pictures/VyPersistBitmap.h"
#include "framework/model/pictures/VyPictureRef.h"

namespace {
// The factory shared by every kind: it builds a T with the requested point count and growth flag
// and returns it as the base entity type, so each class listed below needs a constructor taking
// (int, bool), as TVyArc's does.
template <class T> std::unique_ptr<TVyEntity> Make(int nPoints, bool canGrow)
{
    return std::make_unique<T>(nPoints, canGrow);
}
}  // namespace

// Maps each entity id to its factory through RegisterEntityClass; an id not listed here gets no
// factory from this function. Calling it twice repeats every registration, and the effect on an id
// already present depends on RegisterEntityClass.
void RegisterBasicEntityClasses()
{
    // idNone is registered too, with TVyNone as its class.
    RegisterEntityClass(idNone, &Make<TVyNone>);
    RegisterEntityClass(idPoint, &Make<TVyPointEntity>);
    RegisterEntityClass(idPlace, &Make<TVyPlace>);
    RegisterEntityClass(idSpline, &Make<TVySpline>);
    RegisterEntityClass(idGroup, &Make<TVyGroupEntity>);
    RegisterEntityClass(idNode, &Make<TVyNode>);
    RegisterEntityClass(idNodeLink, &Make<TVyNodeLink>);
    RegisterEntityClass(idPolyline, &Make<TVyPolyLine>);
    RegisterEntityClass(idPolygon, &Make<TVyPolygon>);
    RegisterEntityClass(idRectangle, &Make<TVyRectangle>);
    // An arc built through this factory gets nPoints and canGrow as given, its point count from
    // InitializeArc and kind 0, not the preference kind that the three-point constructor applies.
    RegisterEntityClass(idArc, &Make<TVyArc>);
    RegisterEntityClass(idEllipse, &Make<TVyEllipse>);
    RegisterEntityClass(idTrueTypeText, &Make<TVyTrueTypeText>);
    RegisterEntityClass(idMTrueTypeText, &Make<TVyMTrueTypeText>);
    RegisterEntityClass(idJustifVectText, &Make<TVyJustifVectorText>);
    RegisterEntityClass(idFittedVectText, &Make<TVyFittedVectorText>);
    RegisterEntityClass(idTrueTypeTextFX, &Make<TVyTrueTypeTextFX>);
    RegisterEntityClass(idSplineText, &Make<TVySplineText>);
    RegisterEntityClass(idDimHorizontal, &Make<TVyDimHorizontal>);
    RegisterEntityClass(idDimVertical, &Make<TVyDimVertical>);
    RegisterEntityClass(idDimParallel, &Make<TVyDimParallel>);
    RegisterEntityClass(idBlockInsert, &Make<TVyBlockInsert>);
    RegisterEntityClass(idPictureRef, &Make<TVyPictureRef>);
    RegisterEntityClass(idPersistBitmap, &Make<TVyPersistBitmap>);
    RegisterEntityClass(idBandsBitmap, &Make<TVyBandsBitmap>);
    RegisterEntityClass(idCustomPicture, &Make<TVyCustomPicture>);
    RegisterEntityClass(idPreview, &Make<TVyPreviewEntity>);
    RegisterEntityClass(idRtfText, &Make<TVyRtfText>);
}
