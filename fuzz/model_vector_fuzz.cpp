// Feeds bytes to the point-vector stream reader; whatever it accepts must
// write back and read again to the same vector and the same bytes, and the
// part walks must stay inside the points.
#include <cstdint>
#include <cstdlib>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/core/VyVectorGeometry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TVyMemoryStream in(data, static_cast<int64_t>(size));
    TVyVector v;
    try {
        v.LoadFromStream(in);
    } catch (const EVyError &) {
        return 0;
    }
    TVyMemoryStream out;
    v.SaveToStream(out);
    if (out.Size() != v.StreamSize()) std::abort();
    out.SetPosition(0);
    TVyVector back;
    back.LoadFromStream(out);  // must not throw
    if (!back.IsEqual(v)) std::abort();
    TVyMemoryStream again;
    back.SaveToStream(again);
    if (again.ToByteArray() != out.ToByteArray()) std::abort();

    // Walk the parts and edit.
    (void)VectorArea(v);
    (void)VectorPerimeter(&v, true);
    (void)v.Extension();
    (void)v.IsClockwise();
    v.Reverse();
    if (v.Count() > 0) v.Delete(v.Count() / 2);
    if (v.Count() > 0) v.Insert(0, {1, 2});
    v.RemoveDuplicates();
    return 0;
}
