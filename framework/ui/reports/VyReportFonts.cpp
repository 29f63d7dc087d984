/*
 * Registers the report font files from a fixed folder once per process and maps a form's face name
 * to one of two families, then builds the QFont an item is drawn with at a given resolution. All
 * three public functions go through Loaded(), so whichever runs first does the registration. When
 * a regular file yields no family, a fixed family name is used instead.
 */
#include "framework/ui/reports/VyReportFonts.h"

#include "framework/ui/reports/VyReportForm.h"

#include <QFontDatabase>

#include <algorithm>
#include <QGuiApplication>

#include <cmath>

namespace {

constexpr const char *kFontFolder = "/usr/share/fonts/truetype/nanum/";

struct TLoaded {
    QString Gothic;
    QString Myeongjo;
    bool Any = false;
};

const TLoaded &Loaded()
{
    // A function-local static initialised by a lambda runs once, even across threads, so later
    // calls reuse the same family names.
    static const TLoaded loaded = [] {
        TLoaded l;
        auto load = [&](const char *file) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFolder) +
                                                             QString::fromLatin1(file));
            // addApplicationFont gives a negative id on failure; the lambda then returns an empty
            // name and leaves Any unchanged.
            if (id < 0) return QString();
            l.Any = true;
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            return families.isEmpty() ? QString() : families.first();
        };
        l.Gothic = load("NanumGothic.ttf");
        // The bold files are registered, but their family names are not kept; they only count
        // toward Any.
        load("NanumGothicBold.ttf");
        l.Myeongjo = load("NanumMyeongjo.ttf");
        load("NanumMyeongjoBold.ttf");
        if (l.Gothic.isEmpty()) l.Gothic = QStringLiteral("NanumGothic");
        if (l.Myeongjo.isEmpty()) l.Myeongjo = QStringLiteral("NanumMyeongjo");
        return l;
    }();
    return loaded;
}

}  // namespace

bool VyLoadReportFonts()
{
    return Loaded().Any;
}

QString VyReportFamily(const QString &face)
{
    const QString f = face.trimmed().toLower();
    // Matching is by substring on the trimmed, lowered face, e.g. "Times New Roman" becomes "times
    // new roman", contains "times" and gets the Myeongjo family, while "굴림" matches nothing and
    // gets the Gothic family.
    static const char *const serif[] = {"바탕",    "궁서",  "명조",  "batang",
                                        "gungsuh", "times", "serif", "myeongjo"};
    for (const char *s : serif)
        if (f.contains(QString::fromUtf8(s))) return Loaded().Myeongjo;
    return Loaded().Gothic;
}

QFont VyReportQFont(const TVyReportFont &font, double pixelsPerMm)
{
    QFont q(VyReportFamily(font.Face));
    // 1 pt = 25.4 / 72 mm.
    q.setPixelSize(std::max(1, int(std::lround(font.Points * 25.4 / 72.0 * pixelsPerMm))));
    q.setBold(font.Bold);
    q.setItalic(font.Italic);
    q.setUnderline(font.Underline);
    // With no hinting and no kerning, glyph widths follow the pixel size rather than snapping to
    // the device grid.
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(false);
    return q;
}
