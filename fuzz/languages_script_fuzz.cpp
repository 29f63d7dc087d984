// Arbitrary text through the script reader with a command line and a
// current layer attached: a parse ends with 0 or 1, or with the
// conversion or list-index error that passes to the caller.
#include "framework/languages/script/ScrContext.h"
#include "framework/languages/script/ScrLexer.h"
#include "framework/languages/script/ScrParser.h"
#include "framework/languages/script/ScrText.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyVector.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {
class Sink : public TVyScrContext {
public:
    bool HasCommandLine() override { return true; }
    void SendVector(const TVyVector &v) override { count_ += v.Count(); }
    bool AddEntity(TVyEntity &e) override
    {
        const TVyRect r = e.Extent();
        count_ += r.X1 <= r.X2 ? 1 : 0;
        return true;
    }
    void RepaintRect(const TVyRect &) override { ++count_; }
    size_t count_ = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 8192) return 0;
    Sink sink;
    TVyScrLexer lexer;
    lexer.SetInput(std::string(reinterpret_cast<const char *>(data), size));
    TVyScrParser parser(&sink);
    parser.SetLexer(&lexer);
    parser.SetRepaint(true);
    try {
        const int code = parser.Parse();
        if (code != 0 && code != 1) __builtin_trap();
    } catch (const EScrConvertError &) {
    } catch (const std::out_of_range &) {
    } catch (const EVyError &) {}
    return 0;
}
