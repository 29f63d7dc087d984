/*
 * Writes and reads the head that picture records share: int32 ID, point vector, then pen, in the
 * same order both ways. Reading holds the points' notifications.
 */
#include "framework/model/pictures/VyPictureRecord.h"

#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyRectangle.h"

void WritePictureHead(TVyRectangle &entity, TVyStream &s)
{
    s.WriteInt32(entity.ID());
    entity.Points().SaveToStream(s);
    entity.PenTool()->SaveToStream(s);
}

void ReadPictureHead(TVyRectangle &entity, TVyStream &s)
{
    entity.SetID(s.ReadInt32());
    const TVyNotifySuspension quiet(entity.Points());
    entity.Points().LoadFromStream(s);
    entity.PenTool()->LoadFromStream(s);
}
