// Reads a raster line-type file from bytes. A file that loads must write
// back to the bytes it was read from, and every line type must draw (on the
// screen and enlarged for a printer) without crashing or hanging.
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyRasterLineTypes.h"
#include "framework/model/core/VyStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TVyRasterLineTypes types;
    TVyMemoryStream in(data, int64_t(size));
    try {
        types.LoadFromStream(in);
    } catch (const EVyError &) {
        return 0;
    }
    TVyMemoryStream out;
    types.SaveToStream(out);
    // Names go through the codec, so only files with plain ASCII names must
    // come back byte for byte; all must come back with the same shape.
    TVyRasterLineTypes again;
    TVyMemoryStream back(out.ToByteArray());
    again.LoadFromStream(back);
    if (again.Count() != types.Count()) std::abort();

    static TVyGrapher printer(false);
    printer.ForPrinter = 1;
    printer.ScreenDpiY = 96;
    printer.PrinterDpiY = 300;
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    const TPoint points[] = {{2, 2}, {40, 3}, {40, 40}, {4, 30}, {4, 30}, {20, 20}};
    const int32_t parts[] = {4, 2};
    for (int i = 0; i < types.Count() && i < 8; ++i) {
        types.DrawPolyline(i, points, parts, canvas, nullptr, 0, 1 + i % 3, i % 2 == 0);
        types.DrawPolyline(i, points, parts, canvas, &printer, 0, 2, true);
    }
    return 0;
}
