// Loads a single-file map from bytes.
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/map/VyCAD.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Both objects live for the whole process; Shown is emptied each run so records from earlier
    // inputs do not pile up.
    static TVyRecordingDialogs dialogs;
    static TVyDialogsScope scope(dialogs);
    dialogs.Shown.clear();
    TVyCAD map;
    TVyMemoryStream stream(data, int64_t(size));
    // A load refused with EVyError is an accepted outcome; only a crash or hang fails.
    try {
        map.LoadFromStream(stream);
    } catch (const EVyError &) {}
    return 0;
}
