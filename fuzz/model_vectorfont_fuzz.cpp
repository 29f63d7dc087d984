// Reads a vector-font file (".vfn") into the process's font registry.
// Whatever loads must write bytes that read back and write again the same
// (a font name whose bytes are not valid CP949 reads as text with U+FFFD
// and is written back with "?", so the first write may differ from the
// input), measure texts,
// and draw justified and fitted texts (also along a path) without crashing
// or hanging.
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyJustifVectorText.h"
#include "framework/model/vectorfonts/VyVectorFonts.h"

namespace {
void DrawTexts()
{
    static TVyGrapher g(false);
    g.SetViewport(0, 0, 48, 48);
    g.SetWindow(0, 100, 0, 100);
    QImage image(48, 48, QImage::Format_RGB32);
    QPainter canvas(&image);
    const QString text = QStringLiteral("Ag 1\r\n\xD55C W");
    TVyJustifVectorText j({10, 10, 90, 90}, text, 12);
    j.SetHorzJustif(1);
    j.Draw(g, canvas, g.Window(), dmNormal, nullptr);
    TVyFittedVectorText f({5, 80}, text, 20, 0, 0.3);
    f.Draw(g, canvas, g.Window(), dmNormal, nullptr);
    TVyVector path(3);
    path.AddPoints(TVyPointArray{{0, 0}, {60, 40}, {100, 100}});
    f.DrawAlongPath(path, false, g, canvas, g.Window(), dmNormal, nullptr);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!GlobalVectorFonts()) CreateGlobalVectorFonts();
    TVyVectorFonts &fonts = *GlobalVectorFonts();
    fonts.Clear();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        TVyMemoryStream in(bytes);
        fonts.LoadFromStream(in);
    } catch (const EVyError &) {
        if (fonts.Count() != 0) std::abort();
        return 0;
    }
    TVyMemoryStream out;
    fonts.SaveToStream(out);
    const QByteArray saved = out.ToByteArray();
    {
        TVyVectorFonts again;
        TVyMemoryStream in(saved);
        again.LoadFromStream(in);
        TVyMemoryStream out2;
        again.SaveToStream(out2);
        if (out2.ToByteArray() != saved) std::abort();
    }
    for (int i = 0; i < fonts.Count(); ++i) {
        fonts.Items(i)->GetTextExtent(QStringLiteral("Ab\rc d"), 2, 0.1, 0.02);
        fonts.Items(i)->GetLineExtent(QStringLiteral("xyz"), 0.1);
    }
    DrawTexts();
    return 0;
}
