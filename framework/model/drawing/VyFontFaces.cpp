/*
 * Maps stored face names to font family names. The fixed table is searched first. A face not in
 * the table is kept only when that family is installed, and anything else falls back to the
 * default family. VyMakeFont builds a QFont on top of this lookup.
 */
#include "framework/model/drawing/VyFontFaces.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <array>

namespace {

struct FaceRow {
    const char *face;  // UTF-8, compared case-insensitively
    const char *family;
};

constexpr const char *kGothic = "NanumGothic";
constexpr const char *kGothicMono = "NanumGothicCoding";
constexpr const char *kMyeongjo = "NanumMyeongjo";
constexpr const char *kSans = "DejaVu Sans";
constexpr const char *kSerif = "DejaVu Serif";
constexpr const char *kMono = "DejaVu Sans Mono";

// Rows are searched in order and the first case-insensitive match wins, so a face listed here is
// mapped even when a family of that exact name is installed.
constexpr std::array kFaces = {
    // Korean sans-serif faces and their English names.
    FaceRow{"굴림", kGothic},
    FaceRow{"Gulim", kGothic},
    FaceRow{"새굴림", kGothic},
    FaceRow{"New Gulim", kGothic},
    FaceRow{"돋움", kGothic},
    FaceRow{"Dotum", kGothic},
    FaceRow{"맑은 고딕", kGothic},
    FaceRow{"Malgun Gothic", kGothic},
    FaceRow{"HY헤드라인M", kGothic},
    FaceRow{"HY중고딕", kGothic},
    // Fixed-pitch Korean faces.
    FaceRow{"굴림체", kGothicMono},
    FaceRow{"GulimChe", kGothicMono},
    FaceRow{"돋움체", kGothicMono},
    FaceRow{"DotumChe", kGothicMono},
    FaceRow{"바탕체", kGothicMono},
    FaceRow{"BatangChe", kGothicMono},
    FaceRow{"궁서체", kGothicMono},
    FaceRow{"GungsuhChe", kGothicMono},
    // Korean serif and brush faces.
    FaceRow{"바탕", kMyeongjo},
    FaceRow{"Batang", kMyeongjo},
    FaceRow{"궁서", kMyeongjo},
    FaceRow{"Gungsuh", kMyeongjo},
    FaceRow{"HY견명조", kMyeongjo},
    FaceRow{"HY신명조", kMyeongjo},
    // Latin faces.
    FaceRow{"Arial", kSans},
    FaceRow{"Arial Narrow", kSans},
    FaceRow{"Arial Black", kSans},
    FaceRow{"Helvetica", kSans},
    FaceRow{"Tahoma", kSans},
    FaceRow{"Verdana", kSans},
    FaceRow{"MS Sans Serif", kSans},
    FaceRow{"Microsoft Sans Serif", kSans},
    FaceRow{"Segoe UI", kSans},
    FaceRow{"System", kSans},
    FaceRow{"Small Fonts", kSans},
    FaceRow{"Times New Roman", kSerif},
    FaceRow{"Times", kSerif},
    FaceRow{"MS Serif", kSerif},
    FaceRow{"Georgia", kSerif},
    FaceRow{"Courier New", kMono},
    FaceRow{"Courier", kMono},
    FaceRow{"Lucida Console", kMono},
    FaceRow{"Consolas", kMono},
    FaceRow{"Fixedsys", kMono},
    FaceRow{"Terminal", kMono},
};

bool FamilyInstalled(const QString &family)
{
    // The font database needs a GUI application; without one only the table
    // answers.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return false;
    return QFontDatabase::hasFamily(family);
}

}  // namespace

QString VyDefaultFontFamily()
{
    // This is also the fallback of VyFontFamily, so changing it changes the family of every
    // unmatched face.
    return QString::fromLatin1(kGothic);
}

QString VyFontFamily(const QString &windowsFace)
{
    // Trimming happens before both the table search and the installed check, so a face padded with
    // blanks still matches its row.
    const QString face = windowsFace.trimmed();
    for (const FaceRow &row : kFaces) {
        if (face.compare(QString::fromUtf8(row.face), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(row.family);
    }
    // An empty or blank face skips the installed check and gets the default family.
    if (!face.isEmpty() && FamilyInstalled(face)) return face;
    return VyDefaultFontFamily();
}

QFont VyMakeFont(const QString &windowsFace, unsigned styleBits, int pixelSize)
{
    QFont font(VyFontFamily(windowsFace));
    // Zero or negative sizes become 1 pixel.
    font.setPixelSize(std::max(1, pixelSize));
    // Each bit is tested on its own: styleBits = 5 (binary 101) gives bold and underline but not
    // italic.
    font.setBold(styleBits & 1u);
    font.setItalic(styleBits & 2u);
    font.setUnderline(styleBits & 4u);
    font.setStrikeOut(styleBits & 8u);
    return font;
}
