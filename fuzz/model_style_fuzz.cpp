// Feeds bytes to the pen, brush, symbol and font record readers; whatever
// they accept must write back to the same bytes; a font, once written, must
// read and write again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyStyleTools.h"

namespace {

template <typename Tool> void RoundTrip(const uint8_t *data, size_t size)
{
    TVyMemoryStream in(data, static_cast<int64_t>(size));
    Tool tool;
    try {
        tool.LoadFromStream(in);
    } catch (const EVyError &) {
        return;
    }
    TVyMemoryStream out;
    tool.SaveToStream(out);
    if (out.Size() != in.Position() || std::memcmp(out.Memory(), data, size_t(out.Size())) != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RoundTrip<TVyPenTool>(data, size);
    RoundTrip<TVyBrushTool>(data, size);
    RoundTrip<TVySymbolTool>(data, size);
    // Fonts: must not crash; the name may be cut or re-encoded.
    TVyMemoryStream in(data, static_cast<int64_t>(size));
    TVyFontTool font;
    try {
        font.LoadFromStream(in);
    } catch (const EVyError &) {
        return 0;
    }
    TVyMemoryStream out;
    font.SaveToStream(out);
    TVyMemoryStream again(out.ToByteArray());
    TVyFontTool back;
    back.LoadFromStream(again);
    TVyMemoryStream twice;
    back.SaveToStream(twice);
    if (twice.ToByteArray() != out.ToByteArray()) std::abort();
    return 0;
}
