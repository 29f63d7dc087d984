// Reads bytes as "CF_VYGIS" clipboard data (count, then kind byte and
// record per entity), as another program may have placed them; damaged
// data must raise the model's error, never crash or allocate without
// bound. What decodes must encode and decode again to the same count.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <QByteArray>

#include "framework/model/core/VyErrors.h"
#include "framework/model/edit/VyEntityClipboard.h"
#include "framework/model/entities/VyEntity.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        auto entities = DecodeClipboardEntities(bytes);
        std::vector<TVyEntity *> list;
        for (auto &e : entities) list.push_back(e.get());
        const auto again = DecodeClipboardEntities(EncodeClipboardEntities(list));
        if (again.size() != entities.size()) std::abort();
    } catch (const EVyError &) {}
    return 0;
}
