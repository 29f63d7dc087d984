/*
 * Serialises entities to and from the clipboard format and moves the bytes through the system
 * clipboard. EncodeClipboardEntities writes a count, then a kind byte and a record for each
 * entity, and DecodeClipboardEntities reads the same layout back through ReadEntityRecord. The
 * clipboard functions report no data and refuse to store any when the application is not a GUI
 * application.
 */
#include "framework/model/edit/VyEntityClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyEntityRegistry.h"

QString VyClipboardMimeType()
{
    return QString::fromLatin1(ClipboardFormatName);
}

QByteArray EncodeClipboardEntities(const std::vector<TVyEntity *> &entities)
{
    TVyMemoryStream out;
    // Placeholder count, overwritten once the loop knows how many entities were written.
    out.WriteInt32(0);
    int32_t count = 0;
    for (TVyEntity *e : entities) {
        if (!e) continue;
        out.WriteByte(uint8_t(e->EntityID()));
        e->SaveToStream(out);
        ++count;
    }
    // Rewinds to overwrite the placeholder; skipped nulls can make count smaller than
    // entities.size().
    out.Seek(0, soFromBeginning);
    out.WriteInt32(count);
    return QByteArray(reinterpret_cast<const char *>(out.Memory()), qsizetype(out.Size()));
}

std::vector<std::unique_ptr<TVyEntity>> DecodeClipboardEntities(const QByteArray &data)
{
    TVyMemoryStream in(data.constData(), data.size());
    const int32_t count = in.ReadInt32();
    // Every entity takes at least its kind byte.
    in.CheckAvailable(count, 1);
    std::vector<std::unique_ptr<TVyEntity>> result;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t kind = in.ReadByte();
        // ReadEntityRecord builds the entity for the kind byte; if it throws, result still frees
        // the entities read so far.
        result.push_back(ReadEntityRecord(kind, in));
    }
    return result;
}

namespace {
QClipboard *Clipboard()
{
    // Null when there is no application or it is not a QGuiApplication, since
    // QGuiApplication::clipboard needs a GUI application.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}
}  // namespace

QByteArray ClipboardEntityData()
{
    QClipboard *cb = Clipboard();
    const QMimeData *mime = cb ? cb->mimeData() : nullptr;
    // Empty when there is no clipboard, no data, or only data in other formats.
    if (!mime || !mime->hasFormat(VyClipboardMimeType())) return {};
    return mime->data(VyClipboardMimeType());
}

bool ClipboardHasEntities()
{
    QClipboard *cb = Clipboard();
    const QMimeData *mime = cb ? cb->mimeData() : nullptr;
    return mime && mime->hasFormat(VyClipboardMimeType());
}

bool SetClipboardEntityData(const QByteArray &data)
{
    QClipboard *cb = Clipboard();
    if (!cb) return false;
    auto *mime = new QMimeData;
    mime->setData(VyClipboardMimeType(), data);
    cb->setMimeData(mime);  // the clipboard owns it
    return true;
}
