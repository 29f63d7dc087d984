// Feeds bytes to the rich-text reader. A text either reads or is refused
// with the model's error; what reads, written again, reads back into the
// same plain text, and writing that again gives the same lines.
#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>
#include <QTextDocument>

#include "framework/model/core/VyErrors.h"
#include "framework/model/richtext/VyRtfReader.h"
#include "framework/model/richtext/VyRtfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "model_rtf_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QTextDocument doc;
    try {
        ReadRtf(bytes, doc);
    } catch (const EVyError &) {
        return 0;
    }
    const QByteArrayList lines = WriteRtf(doc);
    QTextDocument back;
    ReadRtf(lines.join("\r\n"), back);
    if (back.toPlainText() != doc.toPlainText()) std::abort();
    if (WriteRtf(back) != lines) std::abort();
    return 0;
}
