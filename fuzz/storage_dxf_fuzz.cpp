// Reads a DXF drawing from bytes and draws its geometry into a small image
// (texts are left out: they need the application's font database).
#include "framework/storage/cad/VyCadPainter.h"
#include "framework/storage/cad/VyDxfReader.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void DropTexts(std::vector<TVyCadEntity> &entities)
{
    entities.erase(
        std::remove_if(entities.begin(), entities.end(),
                       [](const TVyCadEntity &e) { return e.Kind == TVyCadEntity::ekText; }),
        entities.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        TVyCadDrawing drawing =
            ReadDxfBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        DropTexts(drawing.ModelSpace);
        for (auto &block : drawing.Blocks) DropTexts(block.second.Entities);
        QImage image(64, 32, QImage::Format_RGB32);
        QPainter painter(&image);
        DrawCadDrawing(painter, drawing, image.rect(), Qt::white);
    } catch (const EVyCadError &) {}
    return 0;
}
