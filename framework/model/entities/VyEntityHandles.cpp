// Drawing of an entity's editing handles, and its script text.

#include "framework/model/entities/VyEntity.h"

#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyFontFaces.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/core/VyVector.h"

#include <QPainter>

void TVyEntity::DrawControlPoints(TVyGrapher &grapher, QPainter &canvas, bool hideNumbers,
                                  bool defaultColours, bool transformHandles, const TVyRect &clip)
{
    const TVyPreferences &prefs = GlobalPreferences();
    // The painter's state is restored at the end, so the font, pen and brush set here do not reach
    // the caller.
    canvas.save();
    QFont font(VyFontFamily(prefs.DefaultFont.Name));
    font.setPointSizeF(6);
    canvas.setFont(font);
    const QColor textColour = VyToQColor(prefs.DefaultFont.Color);
    if (defaultColours) {
        canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        canvas.setBrush(QBrush(QColor(0, 255, 0)));
    }

    std::unique_ptr<TVyVector> handles = GetControlPoints(&grapher);
    int count = handles->Count();
    // A closed ring repeats its first point as its last; dropping that last point keeps two
    // handles from being drawn on one spot.
    if (count >= 2 && FuzzEqualPoint2D(handles->GetPoint(0), handles->GetPoint(count - 1))) --count;

    const int h = prefs.GripSize / 2;
    // Selected handles are a third larger; for example, a GripSize of 12 gives a half size of 6
    // and an enlarged size of 8.
    const int enlarged = h * 4 / 3;
    const TVyMatrix m = GetTransformMatrix();
    const TVyEntityID kind = EntityID();
    const bool numbered =
        !hideNumbers && kind != idPlace && kind != idJustifVectText && kind != idFittedVectText;
    bool moveDrawn = false;
    QPoint movePos;
    for (int i = 0; i < count; ++i) {
        const TVyPoint p = TransformPoint2D(handles->GetPoint(i), m);
        // Handles are placed through the pending matrix, and any that fall outside clip are
        // skipped.
        if (!PointInRect2D(p, clip)) continue;
        const TPoint d = grapher.WorldToScreen(p);
        const QPoint q(d.X, d.Y);
        const TVyControlPointType type = GetControlPointType(i);
        // Move and rotate handles appear only when transformHandles is set, and a non-empty
        // FShownHandleTypes further limits which types are drawn.
        if ((type == cptMove || type == cptRotate) && !transformHandles) continue;
        if (!FShownHandleTypes.Empty() && !FShownHandleTypes.Contains(type)) continue;
        const bool selected = FSelectedVertices && FSelectedVertices->IndexOf(i) >= 0;
        const int size = selected ? enlarged : h;
        // The pen is read back for each handle, so a width set for one handle stays until the next
        // handle sets it again.
        QPen pen = canvas.pen();
        pen.setWidth(selected ? 3 : 1);
        canvas.setPen(pen);
        switch (type) {
        case cptMove: {
            QPen wide = pen;
            wide.setWidth(2);
            canvas.setPen(wide);
            canvas.drawLine(q.x() - h, q.y() - h, q.x() + h, q.y() + h);
            canvas.drawLine(q.x() - h, q.y() + h, q.x() + h, q.y() - h);
            canvas.setPen(pen);
            moveDrawn = true;
            movePos = q;
            break;
        }
        case cptRotate:
            // A rotate handle is drawn only when a move handle was already drawn earlier in this
            // pass, and it is joined to that handle by a line; otherwise it is skipped.
            if (moveDrawn) {
                canvas.drawEllipse(q, h, h);
                canvas.drawLine(movePos, q);
            }
            break;
        default: canvas.drawRect(QRect(q.x() - size, q.y() - size, 2 * size, 2 * size)); break;
        }
        // The number shown is the handle's index, placed below and to the right of the square, and
        // only on node handles that are not selected.
        if (numbered && type == cptNode && !selected) {
            const QPen old = canvas.pen();
            canvas.setPen(textColour);
            canvas.drawText(
                QPoint(q.x() + size + 1, q.y() + size + 1 + canvas.fontMetrics().ascent()),
                QString::number(i));
            canvas.setPen(old);
        }
    }
    canvas.restore();
}

// A field value as the script reader reads it back: text in double quotes
// with quotes inside doubled, logical values by their names.
static QString ScriptFieldValue(const TVyScriptField &f)
{
    // Quotes inside the text are doubled; for example, a"b becomes "a""b".
    if (f.Type == 'C') {
        QString v = f.Value;
        v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + v + QLatin1Char('"');
    }
    // T, Y or TRUE, in any case and with surrounding spaces ignored, read as True; any other value
    // reads as False.
    if (f.Type == 'L') {
        const QString v = f.Value.trimmed().toUpper();
        const bool on =
            v == QLatin1String("T") || v == QLatin1String("Y") || v == QLatin1String("TRUE");
        return on ? QStringLiteral("True") : QStringLiteral("False");
    }
    return f.Value;
}

QString TVyEntity::AsScript(bool withAttributes, bool withData,
                            const std::vector<TVyScriptField> *table)
{
    const QString crlf = QStringLiteral("\r\n");
    // The braces and the Data Info block appear only when data is asked for and a table is given.
    const bool data = withData && table;
    QString text;
    if (withAttributes) text += AttribsAsString() + crlf;
    if (data) text += QStringLiteral("{") + crlf;
    text += AsString() + crlf;
    if (data) {
        text += QStringLiteral("Data Info") + crlf;
        for (const TVyScriptField &f : *table) {
            // Fields of type B, G or M are left out of the script.
            if (f.Type == 'B' || f.Type == 'G' || f.Type == 'M') continue;
            text += QStringLiteral("%1 : %2 ").arg(f.Name, ScriptFieldValue(f)) + crlf;
        }
        text += QStringLiteral("}") + crlf;
    }
    return text;
}
