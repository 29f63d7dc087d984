// The values of one entity statement of the script language, handed to the
// builder of its entity kind.
#pragma once

#include "framework/model/entities/VyBezierPointList.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyTypes.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TVyEntity;

// One COLUMN block of a TABLE statement.
struct TVyScrTableColumn {
    TVyFontTool font;       // the default TrueType font, height replaced
    QStringList format;     // width, flag, colour, n1, n2 (as written)
    TVyFontTool titleFont;  // likewise for the title
    QStringList title;      // text, n, colour, flag
    QStringList rows;       // the texts of the column's rows
};

struct TVyScrEntityArgs {
    // The production of the statement (ScrYaccRule::PointEntity, ...).
    int form = 0;
    // The points in the order written, with the part starts of a point list
    // (empty for one part).
    std::vector<TVyPoint> points;
    std::vector<int32_t> parts;
    // The other values in the order written: quoted texts without quotes,
    // numbers and flags as written, colours as decimal text.
    QStringList values;
    // ARCS AT and BEZIERS AT of a polyline or polygon.
    std::vector<int32_t> arcSegments;
    std::vector<TVyBezierPoint> beziers;
    // The vector font name in force when the parser was created.
    QString vectorFontName;
    // The members of a GROUP, in order.
    std::vector<std::unique_ptr<TVyEntity>> members;
    // The columns of a TABLE; values then hold its head.
    std::vector<TVyScrTableColumn> columns;

    // Value i read as integer, number, flag or text (conversion errors raise
    // EScrConvertError; an index beyond the values raises std::out_of_range).
    int Int(int i) const;
    double Float(int i) const;
    bool Flag(int i) const;
    QString Text(int i) const;
};

// Builds the entity of a statement; none drops the statement. The context
// is the one of the running script (a view's grapher for sizes).
class TVyScrContext;
using TVyScrEntityBuilder = std::unique_ptr<TVyEntity> (*)(const TVyScrEntityArgs &args,
                                                           TVyScrContext &context);

// Enters the builder of a form (the entity kinds of later modules join
// here); the kinds of the map model are entered on first use.
void RegisterScriptEntityBuilder(int form, TVyScrEntityBuilder builder);
TVyScrEntityBuilder ScriptEntityBuilder(int form);
