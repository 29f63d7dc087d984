#pragma once
// TVySymbol: a small named drawing made of ordinary entities in its own
// coordinate space. Places draw library symbols at a point, line types
// repeat theirs along lines, block inserts draw blocks.

#include "framework/model/core/VyTypes.h"
#include "framework/model/entities/VyEntityList.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QPainter;
class QRegion;
class TVyEntity;
class TVyGrapher;
class TVyStream;
class TVySymbols;

class TVySymbol {
public:
    explicit TVySymbol(TVySymbols *owner = nullptr);
    virtual ~TVySymbol();
    TVySymbol(const TVySymbol &) = delete;
    TVySymbol &operator=(const TVySymbol &) = delete;

    virtual void LoadFromStream(TVyStream &stream);
    virtual void SaveToStream(TVyStream &stream);
    virtual void Assign(const TVySymbol &source);
    virtual void UpdateExtension();

    int Count() const { return FMembers.Count(); }
    // Raises "Entity number out of range !" outside 0..Count-1.
    TVyEntity *Entities(int index) const;
    // Takes ownership; an open single-ring polygon is closed first. Answers
    // the new index, -1 for no entity.
    int Add(std::unique_ptr<TVyEntity> entity);
    void Clear();

    QString Name() const;
    // Every blank is removed.
    void SetName(const QString &text);
    const QByteArray &NameBytes() const { return FName; }

    TVySymbols *Owner() const { return FOwner; }
    void SetOwner(TVySymbols *owner) { FOwner = owner; }
    const TVyRect &Extent() const { return FExtent; }
    const TVyPoint &Centre() const { return FCentre; }

    // Every member drawn through Matrix; members keep their own extent.
    void Draw(TVyGrapher &grapher, QPainter &canvas, const QRegion *clipRegion,
              const TVyMatrix &matrix, TVyDrawMode mode, const TVyRect &clip);

protected:
    // Extent and centre from the members' point boxes; the line type lays
    // its base line at the bottom of the leftmost member.
    void ComputeExtension(bool baseLineCentre);
    void SetNameBytes(const QByteArray &bytes) { FName = bytes; }

private:
    TVyEntityList FMembers;
    TVySymbols *FOwner = nullptr;
    TVyRect FExtent = EmptyRect;
    TVyPoint FCentre{0, 0};
    QByteArray FName;  // CP949, as stored
    bool FDestroying = false;
};

// Sets the transparency flag of a persisted-bitmap member before it draws
// (the flag stays set); the picture kinds install it.
using TVyBitmapTransparency = void (*)(TVyEntity &member);
void SetSymbolBitmapTransparency(TVyBitmapTransparency fn);

// The member records of a symbol: count, then kind byte + record each.
// Counts are checked against what remains; a kind without a class raises.
void ReadSymbolMembers(TVyStream &stream, TVyEntityList &members);
