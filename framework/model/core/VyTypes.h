// Value types, enumerations and the coordinate-units table shared by the
// whole map model. Points, boxes and matrices are plain packed records of
// 64-bit floats; their equality is byte for byte (0.0 and -0.0 differ).
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

// ---------------------------------------------------------------------------
// Points, boxes, matrices

struct TVyPoint {
    double X;
    double Y;
};

struct TVyRect {
    double X1;
    double Y1;
    double X2;
    double Y2;

    TVyPoint X1Y1() const { return {X1, Y1}; }
    TVyPoint X2Y2() const { return {X2, Y2}; }
};

// Applied to the column vector (x, y, 1):
//   x' = m11*x + m12*y + m13,  y' = m21*x + m22*y + m23.
// The third row is carried but never used when transforming.
struct TVyMatrix {
    double m11, m12, m13;
    double m21, m22, m23;
    double m31, m32, m33;
};

static_assert(sizeof(TVyPoint) == 16, "TVyPoint must be 16 packed bytes");
static_assert(sizeof(TVyRect) == 32, "TVyRect must be 32 packed bytes");
static_assert(sizeof(TVyMatrix) == 72, "TVyMatrix must be 72 packed bytes");

// Byte-for-byte equality, no tolerance (see FuzzEqualPoint2D for that).
inline bool operator==(const TVyPoint &a, const TVyPoint &b)
{
    return std::memcmp(&a, &b, sizeof(TVyPoint)) == 0;
}
inline bool operator==(const TVyRect &a, const TVyRect &b)
{
    return std::memcmp(&a, &b, sizeof(TVyRect)) == 0;
}
inline bool operator==(const TVyMatrix &a, const TVyMatrix &b)
{
    return std::memcmp(&a, &b, sizeof(TVyMatrix)) == 0;
}

// The empty box: the neutral start of every extent computation.
inline constexpr TVyRect EmptyRect{1e100, 1e100, -1e100, -1e100};
// Result of intersecting two boxes that do not overlap.
inline constexpr TVyRect NullRect{0.0, 0.0, 0.0, 0.0};
// No point (unset reference point, automatic label position).
inline constexpr TVyPoint InvalidPoint{-1e100, -1e100};
inline constexpr TVyMatrix IdentityMatrix{1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};

// Integer device point and rectangle (right and bottom exclusive, as the
// device rectangles of the canvas).
struct TPoint {
    int32_t X;
    int32_t Y;
    bool operator==(const TPoint &) const = default;
};

struct TRect {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool operator==(const TRect &) const = default;
};

using TVyPointArray = std::vector<TVyPoint>;
using TVyRectArray = std::vector<TVyRect>;
using TDoubleArray = std::vector<double>;

// ---------------------------------------------------------------------------
// Colours: Windows RGB values (0x00BBGGRR); negative values name system
// colours (0xFF000000 | index). VyColor.h resolves them.

using TColor = int32_t;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clYellow = 0x00FFFF;

// ---------------------------------------------------------------------------
// Small bit sets: bit n for member n.

template <typename E> class TVySet {
public:
    constexpr TVySet() = default;
    constexpr TVySet(std::initializer_list<E> members)
    {
        for (E m : members) Include(m);
    }
    static constexpr TVySet FromBits(uint32_t bits)
    {
        TVySet s;
        s.bits_ = bits;
        return s;
    }
    constexpr bool Contains(E m) const { return (bits_ >> unsigned(m)) & 1u; }
    constexpr void Include(E m) { bits_ |= 1u << unsigned(m); }
    constexpr void Exclude(E m) { bits_ &= ~(1u << unsigned(m)); }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr uint32_t Bits() const { return bits_; }
    constexpr bool operator==(const TVySet &) const = default;

private:
    uint32_t bits_ = 0;
};

// ---------------------------------------------------------------------------
// Enumerations: one byte wherever stored; values from 0 in the order listed.

enum TVyEntityID : uint8_t {
    idNone,
    idPoint,
    idPlace,
    idPolyline,
    idPolygon,
    idRectangle,
    idArc,
    idEllipse,
    idPictureRef,
    idPersistBitmap,
    idBandsBitmap,
    idSpline,
    idTable,
    idGroup,
    idTrueTypeText,
    idMTrueTypeText,
    idTrueTypeTextFX,
    idJustifVectText,
    idFittedVectText,
    idDimHorizontal,
    idDimVertical,
    idDimParallel,
    idRtfText,
    idBlockInsert,
    idSplineText,
    idCustomPicture,
    idNode,
    idNodeLink,
    idPreview,
};
inline constexpr int EntityIDCount = 29;
using TVyEntityIDs = TVySet<TVyEntityID>;

enum TVyTransformType : uint8_t {
    ttNone,
    ttTranslate,
    ttRotate,
    ttScale,
    ttMirror,
    ttOffset,
    ttBufferOffset,
};

enum TVyDrawMode : uint8_t { dmNormal, dmRubberPen, dmSelection };

enum TVyControlPointType : uint8_t {
    cptNone,
    cptNode,
    cptMove,
    cptRotate,
    cptSegment,
    cptBezier,
};

enum TVyPolyClipOp : uint8_t { pcDiff, pcInt, pcXor, pcUnion, pcSplit };

enum TVyFillDirection : uint8_t {
    fdTopBottom,
    fdBottomTop,
    fdLeftRight,
    fdRightLeft,
    fdFromCenter,
};

enum TVyScaleUnits : uint8_t { suInches, suMms, suCms };

enum TVyPrintMode : uint8_t { pmAll, pmSelection, pmExcludeSelection };

enum TVyOSNAPSetting : uint8_t {
    osEndPoint,
    osMidPoint,
    osCenter,
    osIntersect,
    osPerpend,
    osTangent,
    osNearest,
    osOrigin,
    osParallel,
    osKeyPoint,
    osBisector,
};
using TVyOSNAPSettings = TVySet<TVyOSNAPSetting>;

enum TVyMouseDrawElement : uint8_t { mdCursor, mdCursorFrame, mdFullViewCursor };
using TVyMouseDrawElements = TVySet<TVyMouseDrawElement>;

enum TVyProgressStage : uint8_t { epsStarting, epsMessage, epsEnding, epsUpdating };

enum TVyErrorSource : uint8_t { esUndefined, esImporting, esLayerNotFound };

// ---------------------------------------------------------------------------
// Coordinate units

enum TVyCoordsUnits : uint8_t {
    cum,
    cukm,
    cudm,
    cucm,
    cumm,
    cukmi,
    cuin,
    cuft,
    cuyd,
    cumi,
    cufath,
    cuch,
    culink,
    cuus_in,
    cuus_ft,
    cuus_yd,
    cuus_ch,
    cuus_mi,
    cuind_yd,
    cuind_ft,
    cuind_ch,
    cudeg,
};
inline constexpr int CoordsUnitsCount = 22;

struct TVyCoordsUnitsRow {
    const char *ShortName;
    double Factor;  // metres per unit
    const char *LongName;
};

extern const TVyCoordsUnitsRow CoordsUnitsTable[CoordsUnitsCount];

// True for a stored unit byte that names a row of CoordsUnitsTable.
inline bool IsValidCoordsUnits(int value)
{
    return value >= 0 && value < CoordsUnitsCount;
}

// "False" and "True", indexed by a boolean.
extern const char *const BooleanNames[2];
