// Writes the symbol library (".vs2") and the line-type library (".vl2")
// that the program ships, from their readable sources:
//
//   make_symbols symbols.txt symbols.vs2
//   make_symbols linetypes.txt linetypes.vl2
//
// A source holds one statement per line ('#' starts a comment):
//   category NAME              following symbols go into this category
//   symbol NAME | linetype NAME  starts a symbol (a line type)
//   pen STYLE COLOUR WIDTH     pen of the members that follow
//   brush PATTERN FORE BACK    brush of the closed members that follow
//   line X,Y X,Y ... [; X,Y ...]  polyline (";" starts a new part)
//   polygon X,Y X,Y ...        polygon (closed when added)
//   rect X,Y X,Y               rectangle
//   ellipse X,Y X,Y            ellipse in the box
//   text X,Y HEIGHT FONT "TEXT"  TrueType text (the label of a place)
//   end                        ends the symbol
// Colours are Windows values (0x00BBGGRR) in hexadecimal, or "none".

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/symbols/VyLineType.h"
#include "framework/model/symbols/VySymbols.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

namespace {
[[noreturn]] void Fail(int line, const QString &why)
{
    throw std::runtime_error(QStringLiteral("line %1: %2").arg(line).arg(why).toStdString());
}

double Number(const QString &s, int line)
{
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok) Fail(line, QStringLiteral("not a number: ") + s);
    return v;
}

TColor Colour(const QString &s, int line)
{
    if (s.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0) return clNone;
    bool ok = false;
    const uint v = s.toUInt(&ok, 0);
    if (!ok) Fail(line, QStringLiteral("not a colour: ") + s);
    return TColor(v);
}

TVyPoint Point(const QString &s, int line)
{
    const QStringList xy = s.split(QLatin1Char(','));
    if (xy.size() != 2) Fail(line, QStringLiteral("not a point: ") + s);
    return {Number(xy[0], line), Number(xy[1], line)};
}

struct TStyle {
    TVyPenTool pen;
    TVyBrushTool brush;
};

void Style(TVyEntity &e, const TStyle &st)
{
    if (TVyPenTool *p = e.PenTool()) p->Assign(st.pen);
    if (TVyBrushTool *b = e.BrushTool()) b->Assign(st.brush);
}

template <class T> std::unique_ptr<TVyEntity> Shape(const QStringList &w, int line)
{
    auto e = std::make_unique<T>(2, true);
    for (int i = 1; i < w.size(); ++i) {
        if (w[i] == QLatin1String(";")) {
            if (e->Points().Parts().Count() == 0) e->Points().Parts().Add(0);
            e->Points().Parts().Add(e->Points().Count());
            continue;
        }
        e->Points().AddPoint(Point(w[i], line));
    }
    e->UpdateExtension();
    return e;
}

void Make(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + source.toStdString());
    const bool lineTypes = target.endsWith(QStringLiteral(".vl2"), Qt::CaseInsensitive);
    std::unique_ptr<TVySymbols> library =
        lineTypes ? std::make_unique<TVyLineTypes>() : std::make_unique<TVySymbols>();
    library->Clear();  // no built-in default: the source gives every entry
    std::unique_ptr<TVySymbol> symbol;
    TStyle style;
    style.pen.Style = 1;
    QTextStream text(&in);
    text.setEncoding(QStringConverter::Utf8);
    int line = 0;
    while (!text.atEnd()) {
        ++line;
        QString l = text.readLine();
        const int hash = l.indexOf(QLatin1Char('#'));
        if (hash >= 0) l.truncate(hash);
        l = l.trimmed();
        if (l.isEmpty()) continue;
        QString quoted;
        const int q = l.indexOf(QLatin1Char('"'));
        if (q >= 0) {
            const int q2 = l.lastIndexOf(QLatin1Char('"'));
            if (q2 <= q) Fail(line, QStringLiteral("unclosed text"));
            quoted = l.mid(q + 1, q2 - q - 1);
            l = l.left(q).trimmed();
        }
        const QStringList w = l.split(QRegularExpression(QStringLiteral("\\s+")));
        const QString op = w[0].toLower();
        if (op == QLatin1String("category")) {
            const QString name = w.mid(1).join(QLatin1Char(' '));
            int i = library->Categories().IndexOf(name);
            if (i < 0) i = library->Categories().Add(name);
            library->Categories().SetCurrentIndex(i);
        } else if (op == QLatin1String("symbol") || op == QLatin1String("linetype")) {
            if (symbol) Fail(line, QStringLiteral("symbol without end"));
            symbol = lineTypes ? std::make_unique<TVyLineType>(library.get())
                               : std::make_unique<TVySymbol>(library.get());
            symbol->SetName(w.value(1));
        } else if (op == QLatin1String("pen")) {
            style.pen.Style = int8_t(Number(w.value(1), line));
            style.pen.Color = Colour(w.value(2), line);
            style.pen.Width = Number(w.value(3), line);
        } else if (op == QLatin1String("brush")) {
            style.brush.Pattern = int8_t(Number(w.value(1), line));
            style.brush.ForeColor = Colour(w.value(2), line);
            style.brush.BackColor = Colour(w.value(3), line);
        } else if (op == QLatin1String("end")) {
            if (!symbol) Fail(line, QStringLiteral("end without symbol"));
            library->Add(std::move(symbol));
        } else {
            if (!symbol) Fail(line, QStringLiteral("member outside a symbol"));
            std::unique_ptr<TVyEntity> e;
            if (op == QLatin1String("line"))
                e = Shape<TVyPolyLine>(w, line);
            else if (op == QLatin1String("polygon"))
                e = Shape<TVyPolygon>(w, line);
            else if (op == QLatin1String("rect"))
                e = std::make_unique<TVyRectangle>(Point(w.value(1), line),
                                                   Point(w.value(2), line));
            else if (op == QLatin1String("ellipse"))
                e = std::make_unique<TVyEllipse>(Point(w.value(1), line), Point(w.value(2), line));
            else if (op == QLatin1String("text")) {
                auto t = std::make_unique<TVyTrueTypeText>(Point(w.value(1), line), quoted,
                                                           Number(w.value(2), line), 0);
                t->FontTool()->Name = w.value(3);
                t->FontTool()->Color = style.pen.Color;
                t->UpdateExtension();
                e = std::move(t);
            } else
                Fail(line, QStringLiteral("unknown statement ") + op);
            Style(*e, style);
            e->UpdateExtension();
            symbol->Add(std::move(e));
        }
    }
    if (symbol) Fail(line, QStringLiteral("symbol without end"));
    library->SaveToFile(target);
}
}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_symbols SOURCE TARGET(.vs2|.vl2)\n");
        return 2;
    }
    try {
        Make(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make_symbols: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
