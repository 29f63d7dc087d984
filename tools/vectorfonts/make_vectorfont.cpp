// Writes the vector-font file that the program ships (".vfn") from the
// Hershey glyph files (".jhf") named in a readable list:
//
//   make_vectorfont fonts.txt HERSHEY_DIR fonts.vfn
//
// See resources/vectorfonts/fonts.txt for the list's lines. A ".jhf" record
// is a 5-column glyph number, a 3-column vertex count, then the left and
// right bearings and the vertices as pairs of letters (value - 'R'); " R"
// lifts the pen. Records may run over several lines. Hershey's Y grows
// downwards; the font file's units make the height of a capital ("H") 1
// with the baseline at 0 and the left bearing at x = 0.

#include "framework/model/core/VyStream.h"
#include "framework/model/vectorfonts/VyVectorFonts.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {
// Holds one glyph in raw Hershey units: the bearings and vertices are already offsets from 'R',
// and Y still grows downwards.
struct TJhfGlyph {
    int left = 0, right = 0;
    std::vector<std::vector<std::pair<int, int>>> strokes;
};

[[noreturn]] void Fail(const QString &why)
{
    throw std::runtime_error(why.toStdString());
}

std::vector<TJhfGlyph> ReadJhf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) Fail(QStringLiteral("cannot open ") + path);
    // The file is read whole in binary mode and split on '\n' only, so a record may carry a
    // trailing '\r' (CRLF files), which each line drops before use.
    const QList<QByteArray> lines = f.readAll().split('\n');
    std::vector<TJhfGlyph> glyphs;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray rec = lines[i];
        if (rec.endsWith('\r')) rec.chop(1);
        if (rec.trimmed().isEmpty()) continue;
        // Ten bytes is the shortest possible record: five columns of glyph number, three of count,
        // and the two bearing letters.
        if (rec.size() < 10) Fail(path + QStringLiteral(": short record at line %1").arg(i + 1));
        bool ok = false;
        // The count includes the bearing pair, so a glyph with count N has N-1 vertex pairs and
        // needs 2*N data bytes; the glyph number in columns 0-4 is never read.
        const int count = rec.mid(5, 3).trimmed().toInt(&ok);
        if (!ok || count < 1) Fail(path + QStringLiteral(": bad count at line %1").arg(i + 1));
        QByteArray data = rec.mid(8);
        // Continuation lines are appended until 2*count bytes are there. For example, count 3
        // needs 6 bytes: the bearings plus two vertices.
        while (data.size() < 2 * count && i + 1 < lines.size()) {
            QByteArray more = lines[++i];
            if (more.endsWith('\r')) more.chop(1);
            data += more;
        }
        if (data.size() < 2 * count)
            Fail(path + QStringLiteral(": record cut short at line %1").arg(i + 1));
        TJhfGlyph g;
        g.left = data[0] - 'R';
        g.right = data[1] - 'R';
        g.strokes.emplace_back();
        // k starts at 1 because pair 0 holds the bearings.
        for (int k = 1; k < count; ++k) {
            const char x = data[2 * k], y = data[2 * k + 1];
            if (x == ' ' && y == 'R') {
                g.strokes.emplace_back();
                continue;
            }
            g.strokes.back().push_back({x - 'R', y - 'R'});
        }
        // This drops single points and the empty strokes left by a pen-up at the end or by a blank
        // glyph such as space (count 1), which ends with no strokes.
        std::erase_if(g.strokes, [](const auto &s) { return s.size() < 2; });
        glyphs.push_back(std::move(g));
    }
    return glyphs;
}

// Glyphs are placed by their order in the file, not their number: entry i becomes code 32 + i, so
// the file must start at space with no gaps. Only codes in first..last are kept.
std::unique_ptr<TVyVectorFont> MakeFont(const QString &name, const std::vector<TJhfGlyph> &jhf,
                                        int first, int last)
{
    constexpr int kFirstCode = 32;
    const int h = 'H' - kFirstCode;
    if (h >= int(jhf.size()) || jhf[size_t(h)].strokes.empty())
        Fail(name + QStringLiteral(": no capital H to measure"));
    // These starting values lie outside any coordinate a letter pair can encode.
    int top = 1000, base = -1000;
    for (const auto &s : jhf[size_t(h)].strokes)
        for (const auto &[x, y] : s) {
            top = std::min(top, y);
            base = std::max(base, y);
        }
    if (base <= top) Fail(name + QStringLiteral(": capital H has no height"));
    // Hershey units per font unit. If H spans y = -12 (top) to 9 (base), unit is 21, so y = 9 maps
    // to 0 and y = -12 maps to 1.
    const double unit = base - top;
    auto font = std::make_unique<TVyVectorFont>(name);
    for (size_t i = 0; i < jhf.size(); ++i) {
        const int code = kFirstCode + int(i);
        if (code < first || code > last) continue;
        const TJhfGlyph &g = jhf[i];
        auto glyph = std::make_unique<TVyVectorChar>();
        TVyVector &v = glyph->Strokes();
        // Starting at 0 makes each box include the baseline, even for glyphs that lie wholly above
        // or below it.
        double y1 = 0, y2 = 0;
        for (const auto &s : g.strokes) {
            // A new part separates strokes, so the pen lifts between them; the first stroke needs
            // none.
            if (v.Count() > 0) v.StartNewPart();
            for (const auto &[x, y] : s) {
                const TVyPoint p{(x - g.left) / unit, (base - y) / unit};
                y1 = std::min(y1, p.Y);
                y2 = std::max(y2, p.Y);
                v.AddPoint(p);
            }
        }
        // The box width is the advance. With bearings -5 and 5 and unit 21, it is 10/21 ≈ 0.476.
        glyph->SetBox({0, y1, (g.right - g.left) / unit, y2});
        font->SetGlyph(code, std::move(glyph));
    }
    return font;
}
}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_vectorfont fonts.txt HERSHEY_DIR fonts.vfn\n");
        return 2;
    }
    try {
        QFile list(QString::fromLocal8Bit(argv[1]));
        if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
            Fail(QStringLiteral("cannot open ") + list.fileName());
        const QString dir = QString::fromLocal8Bit(argv[2]);
        TVyVectorFonts fonts;
        QTextStream in(&list);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
            // Each list line gives the font name, the .jhf file inside HERSHEY_DIR, and the first
            // and last codes to keep.
            const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            bool ok1 = false, ok2 = false;
            if (f.size() != 4) Fail(QStringLiteral("bad line: ") + line);
            const int first = f[2].toInt(&ok1), last = f[3].toInt(&ok2);
            if (!ok1 || !ok2) Fail(QStringLiteral("bad code range: ") + line);
            fonts.Add(MakeFont(f[0], ReadJhf(dir + QLatin1Char('/') + f[1]), first, last));
        }
        // The fonts are serialised in memory first. QSaveFile writes to a temporary file and
        // replaces the target only on commit, so a failure leaves any earlier target untouched.
        TVyMemoryStream out;
        fonts.SaveToStream(out);
        QSaveFile file(QString::fromLocal8Bit(argv[3]));
        if (!file.open(QIODevice::WriteOnly))
            Fail(QStringLiteral("cannot create ") + file.fileName());
        file.write(out.ToByteArray());
        if (!file.commit()) Fail(QStringLiteral("cannot write ") + file.fileName());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make_vectorfont: %s\n", e.what());
        return 1;
    }
    return 0;
}
