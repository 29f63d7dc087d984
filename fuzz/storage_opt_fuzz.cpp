// Reads a ".opt" layer options store from bytes; a store that loads is
// written again and must read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/storage/options/VyLayersOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TVyLayersOptions store;
    try {
        TVyMemoryStream s(data, int64_t(size));
        store.LoadFromStream(s);
    } catch (const EVyError &) {
        return 0;  // damaged: refused, nothing changed
    }
    TVyMemoryStream once;
    store.SaveToStream(once);
    const QByteArray first = once.ToByteArray();
    TVyLayersOptions again;
    TVyMemoryStream in(first.constData(), first.size());
    again.LoadFromStream(in);
    TVyMemoryStream twice;
    again.SaveToStream(twice);
    if (twice.ToByteArray() != first) std::abort();
    return 0;
}
