/*
 * Reads and writes the network records: a node writes its list of link record numbers after the
 * place part, and a link writes two node numbers and a flag after its polyline.
 */
#include "framework/model/entities/VyNetwork.h"

#include "framework/model/core/VyStream.h"

TVyNode::TVyNode(int nPoints, bool canGrow) : TVyPlace(nPoints, canGrow) {}

TVyNode::TVyNode(const TVyPoint &point) : TVyPlace(point) {}

void TVyNode::SaveToStream(TVyStream &s)
{
    TVyPlace::SaveToStream(s);
    FLinks.SaveToStream(s);
    SetStoredSize(StorageSize());
}

void TVyNode::LoadFromStream(TVyStream &s)
{
    LoadPlacePart(s);
    UpdateExtension();
    FLinks.LoadFromStream(s);
    SetStoredSize(StorageSize());
}

int TVyNode::StorageSize()
{
    // Each listed link adds four bytes to the place size.
    return TVyPlace::StorageSize() + 4 * FLinks.Count();
}

void TVyNodeLink::SaveToStream(TVyStream &s)
{
    TVyPolyLine::SaveToStream(s);
    s.WriteInt32(FFromNode);
    s.WriteInt32(FToNode);
    s.WriteByte(FLinkFlag);
    SetStoredSize(StorageSize());
}

void TVyNodeLink::LoadFromStream(TVyStream &s)
{
    TVyPolyLine::LoadFromStream(s);
    // Two int32 numbers and one flag byte make 9 bytes, which must remain.
    s.CheckAvailable(9);
    FFromNode = s.ReadInt32();
    FToNode = s.ReadInt32();
    FLinkFlag = s.ReadByte();
    SetStoredSize(StorageSize());
}
