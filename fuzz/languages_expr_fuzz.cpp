// Arbitrary text through the expression compiler: every failure must be an
// EExpression; a compiled tree is evaluated in every form.
#include "framework/languages/expr/ExprCompile.h"
#include "framework/languages/expr/ExprParser.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs over 4096 bytes are ignored.
    if (size > 4096) return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        std::vector<TExprOrderItem> order;
        // order receives the expression's order items, whose texts are compiled again below.
        TExprPtr tree = CompileExpression(text, nullptr, &order);
        // probe lets each evaluation fail with EExpression on its own, so one failing form does
        // not skip the rest; any other exception escapes to the fuzzer.
        auto probe = [&](auto f) {
            try {
                f();
            } catch (const EExpression &) {}
        };
        probe([&] { tree->ExprType(); });
        probe([&] { tree->AsString(); });
        probe([&] { tree->AsFloat(); });
        probe([&] { tree->AsInteger(); });
        probe([&] { tree->AsBoolean(); });
        probe([&] { ExprMaxLength(*tree); });
        for (const auto &item : order) probe([&] { CompileExpression(item.text); });
    } catch (const EExpression &) {}
    return 0;
}
