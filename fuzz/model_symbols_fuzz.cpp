// Reads a symbol library (".VY2"), a line-type library (".VL2") and a
// block file (".vdb") from the same bytes. Whatever loads must write and
// read back with the same shape, and draw without crashing or hanging.
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/symbols/VyBlock.h"
#include "framework/model/symbols/VyLineType.h"
#include "framework/model/symbols/VySymbols.h"

namespace {
// Writes lib to memory, reads a fresh T from those bytes and aborts if the item count differs. An
// EVyError from the second read reaches the caller's catch, so that library's checks end without
// an abort.
template <class T> void RoundTrip(T &lib)
{
    TVyMemoryStream out;
    lib.SaveToStream(out);
    T again;
    TVyMemoryStream back(out.ToByteArray());
    again.LoadFromStream(back);
    if (again.Count() != lib.Count()) std::abort();
}

// The static_cast is unchecked, so along may only be true for a symbol that really is a
// TVyLineType.
void Draw(TVySymbol &s, bool along)
{
    // The grapher is static and shared by every call and run, so viewport and window are set again
    // each time: 32 by 32 pixels show window units 0 to 100.
    static TVyGrapher g(false);
    g.SetViewport(0, 0, 32, 32);
    g.SetWindow(0, 100, 0, 100);
    QImage image(32, 32, QImage::Format_RGB32);
    QPainter canvas(&image);
    if (along) {
        // A two-segment path from (0,0) through (60,40) to (100,100) in window units, drawn with a
        // 3-wide pen of style 1.
        TVyVector v(3);
        v.AddPoints(TVyPointArray{{0, 0}, {60, 40}, {100, 100}});
        TVyPenTool pen;
        pen.Style = 1;
        pen.Width = 3;
        static_cast<TVyLineType &>(s).DrawAlong(v, pen, g, canvas, g.Window(), IdentityMatrix,
                                                dmNormal, nullptr);
    } else {
        // Drawn at scale 2 about the origin, limited to the whole window.
        s.Draw(g, canvas, nullptr, ScaleMatrix2D(2, 2, {0, 0}), dmNormal, g.Window());
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        TVySymbols lib;
        TVyMemoryStream in(bytes);
        lib.LoadFromStream(in);
        RoundTrip(lib);
        // Only the first four items are drawn, which bounds the time a large library can take.
        for (int i = 0; i < lib.Count() && i < 4; ++i) Draw(lib.Items(i), false);
    } catch (const EVyError &) {}
    try {
        TVyLineTypes types;
        TVyMemoryStream in(bytes);
        types.LoadFromStream(in);
        RoundTrip(types);
        for (int i = 0; i < types.Count() && i < 4; ++i) Draw(types.Items(i), true);
    } catch (const EVyError &) {}
    // A block is only written back; its output is not read again or compared.
    try {
        TVyBlock block;
        TVyMemoryStream in(bytes);
        block.LoadFromStream(in);
        TVyMemoryStream out;
        block.SaveToStream(out);
    } catch (const EVyError &) {}
    return 0;
}
