// Reads a DXF drawing from bytes and draws it into a small image.
#include "framework/storage/cad/VyCadPainter.h"
#include "framework/storage/cad/VyDxfReader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    try {
        const TVyCadDrawing drawing =
            ReadDxfBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        QImage image(64, 32, QImage::Format_RGB32);
        QPainter painter(&image);
        DrawCadDrawing(painter, drawing, image.rect(), Qt::white);
    } catch (const EVyCadError &) {}
    return 0;
}
