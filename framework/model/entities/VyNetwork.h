#pragma once
// A simple line network inside one layer: TVyNode (kind idNode), a place
// that lists the links attached to it, and TVyNodeLink (kind idNodeLink),
// a polyline that names the two nodes it joins. Both refer to each other
// by record number in their layer.

#include "framework/model/core/VyIntegerList.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPolyLine.h"

class TVyNode : public TVyPlace {
public:
    TVyNode(int nPoints = 1, bool canGrow = false);
    explicit TVyNode(const TVyPoint &point);

    TVyEntityID EntityID() const override { return idNode; }
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    int StorageSize() override;

    // Record numbers of the links that start or end here.
    TVyIntegerList &GetLinkList() { return FLinks; }

private:
    TVyIntegerList FLinks;
};

class TVyNodeLink : public TVyPolyLine {
public:
    using TVyPolyLine::TVyPolyLine;

    TVyEntityID EntityID() const override { return idNodeLink; }
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;

    int32_t FromNode() const { return FFromNode; }
    void SetFromNode(int32_t record) { FFromNode = record; }
    int32_t ToNode() const { return FToNode; }
    void SetToNode(int32_t record) { FToNode = record; }
    uint8_t LinkFlag() const { return FLinkFlag; }
    void SetLinkFlag(uint8_t flag) { FLinkFlag = flag; }

private:
    int32_t FFromNode = 0;
    int32_t FToNode = 0;
    uint8_t FLinkFlag = 0;
};
