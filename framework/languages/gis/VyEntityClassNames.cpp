/*
 * Maps an entity kind number to its class name through a fixed table, and derives the bracketed
 * type text and the longest name from it.
 */
#include "framework/languages/gis/VyEntityClassNames.h"

#include "framework/model/core/VyTypes.h"

namespace {
// Indexed by kind, so the order must follow the kind numbering; the array size EntityIDCount makes
// more names than kinds a compile error.
const char *const kClassNames[EntityIDCount] = {"TVyNone",
                                                "TVyPointEntity",
                                                "TVyPlace",
                                                "TVyPolyLine",
                                                "TVyPolygon",
                                                "TVyRectangle",
                                                "TVyArc",
                                                "TVyEllipse",
                                                "TVyPictureRef",
                                                "TVyPersistBitmap",
                                                "TVyBandsBitmap",
                                                "TVySpline",
                                                "TVyTableEntity",
                                                "TVyGroupEntity",
                                                "TVyTrueTypeText",
                                                "TVyMTrueTypeText",
                                                "TVyTrueTypeTextFX",
                                                "TVyJustifVectorText",
                                                "TVyFittedVectorText",
                                                "TVyDimHorizontal",
                                                "TVyDimVertical",
                                                "TVyDimParallel",
                                                "TVyRtfText",
                                                "TVyBlockInsert",
                                                "TVySplineText",
                                                "TVyCustomPicture",
                                                "TVyNode",
                                                "TVyNodeLink",
                                                "TVyPreview"};
}  // namespace

QString EntityClassName(uint8_t kind)
{
    // Kinds at or past EntityIDCount give an empty string, which EntityTypeText passes on as
    // empty.
    return kind < EntityIDCount ? QString::fromLatin1(kClassNames[kind]) : QString();
}

QString EntityTypeText(uint8_t kind)
{
    const QString name = EntityClassName(kind);
    // Drops the three-character prefix: kind 4, "TVyPolygon", gives "(Polygon)".
    return name.isEmpty() ? QString() : QStringLiteral("(%1)").arg(name.mid(3));
}

QString LongestEntityClassName()
{
    QString longest;
    // The comparison is strict, so among names of equal length the first in table order wins.
    for (const char *name : kClassNames)
        if (qstrlen(name) > static_cast<uint>(longest.size())) longest = QString::fromLatin1(name);
    return longest;
}
