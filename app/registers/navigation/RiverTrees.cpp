/*
 * Holds the fixed river lists behind the navigation window. OfficeTrees builds the five office
 * trees on its first call and returns the same vector on every later call. OfficeTreeIndex turns
 * an office code into a position in that vector, so both functions must keep the same office
 * order.
 */
#include "app/registers/navigation/RiverTrees.h"

namespace {

// Builds one river-system group from UTF-8 literals, keeping the rivers in the order given.
TRiverGroup G(const char *Name, std::initializer_list<const char *> Rivers)
{
    TRiverGroup g{QString::fromUtf8(Name), {}};
    for (const char *r : Rivers) g.Rivers << QString::fromUtf8(r);
    return g;
}

}  // namespace

const std::vector<TOfficeTree> &OfficeTrees()
{
    // This function-local static is built once and thread-safely. Its order (01, 02, 03, 04, then
    // the fallback tree) is the order OfficeTreeIndex returns.
    static const std::vector<TOfficeTree> trees{
        {QStringLiteral("tviewSeoul"),
         {G("한강", {"남한강", "청미천", "복하천", "북한강", "경안천", "중랑천", "안양천", "곡릉천",
                     "임진강", "문산천"}),
          G("안성천", {"안성천", "진위천", "황구지천", "오산천"})}},
        {QStringLiteral("tviewDaejun"),
         {G("한강", {"달천", "남한강", "청미천"}), G("삽교천", {"삽교천", "무한천", "곡교천"}),
          G("금강", {"금강", "소옥천", "회인천", "주원천", "품곡천", "갑천", "유등천", "미호천",
                     "논산천", "노성천", "강경천"}),
          G("안성천", {"안성천"})}},
        {QStringLiteral("tViewPusan"),
         {G("낙동강", {"낙동강", "내성천", "감천", "함안천", "금호강", "황강", "남강", "덕천강",
                       "밀양강", "양산천"}),
          G("형산강", {"형산강"}), G("태화강", {"태화강"}), G("가화천", {"가화천"})}},
        {QStringLiteral("tviewWonJu"),
         {G("한강", {"남한강", "북한강", "섬강", "양구서천", "소양강"})}},
        {QStringLiteral("tviewIKSan"),
         {G("동진강", {"동진강", "정읍천", "고부천", "원평천"}),
          G("만경강", {"만경강", "소양천", "전주천"}), G("섬진강", {"섬진강", "요천", "보성강"}),
          G("영산강", {"영산강", "황룡강", "지석천", "고막원천", "함평천"}),
          G("탐진강", {"탐진강"})}},
    };
    return trees;
}

int OfficeTreeIndex(const QString &OfficeCode)
{
    static const QStringList codes{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                   QStringLiteral("04")};
    // Surrounding spaces are ignored, so " 02 " gives 1. Any other code, including an empty one,
    // gives 4, the last tree.
    const int i = int(codes.indexOf(OfficeCode.trimmed()));
    return i >= 0 ? i : 4;
}
