// Parses and evaluates arbitrary xBase expression text, with and without a
// table link (a one-record table in memory), and as a typed key.
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/TqdDBFDate.h"
#include "tablelib/expr/TqdExpHandler.h"
#include "tablelib/expr/TqdExpTableLink.h"
#include "tablelib/core/TqdVariant.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A fixed record with four fields that the expression link reads from. Field numbers start at 1,
// so every table here is indexed with n - 1.
class OneRecord : public TqdExpRecordSource {
public:
    int FieldCount() const override { return 4; }
    std::string FieldName(int n) const override
    {
        static const char *const names[] = {"NAME", "AMOUNT", "BORN", "ACTIVE"};
        return names[n - 1];
    }
    // Fields 1 to 4 have the types C, N, D and L, in that order.
    char FieldType(int n) const override { return "CNDL"[n - 1]; }
    // The lengths are 10, 8, 8 and 1; only field 2 has decimals (2).
    int FieldLen(int n) const override { return n == 1 ? 10 : n == 2 ? 8 : n == 3 ? 8 : 1; }
    int FieldDec(int n) const override { return n == 2 ? 2 : 0; }
    // The name is upper-cased before the compare, so "amount" gives 2. A name that matches no
    // field gives 0.
    int FieldNo(std::string_view name) const override
    {
        for (int n = 1; n <= 4; ++n)
            if (QdExpUpperName(name) == FieldName(n)) return n;
        return 0;
    }
    std::string TableFileName() const override { return "FUZZ.DBF"; }
    // Field 1 returns ten bytes, which fits its length of 10.
    std::string FieldGetN(int n) override { return n == 1 ? "\xC7\xD1\x8C\x63 abc  " : " "; }
    double FloatGetN(int) override { return 12.5; }
    int32_t DateGetN(int) override { return 2444240; }
    bool LogicGetN(int) override { return true; }
    std::string MemoGetN(int) override { return {}; }
    int RecNo() const override { return 1; }
    bool Deleted() const override { return false; }
    // Bof and Eof report true and false together for this single record.
    bool Bof() const override { return true; }
    bool Eof() const override { return false; }
};

// The options flag flips both settings in opposite ways: case-insensitive with wildcards off, or
// case-sensitive with wildcards on. Both evaluations use the same parsed handler.
void run(TqdExpUserLink *link, const std::string &text, bool options)
{
    try {
        TqdExpHandler h(link);
        h.SetCaseInsensitive(options);
        h.SetWildcards(!options);
        h.SetExpression(text);
        TqdExpValue value;
        h.EvaluateValue(value);
        TqdVariant typed;
        h.EvaluateTyped(typed);
    } catch (const ECorvelExpression &) {
    } catch (const ECorvelError &) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    // The table and link last for the whole process, and the flag makes the binding happen only
    // once.
    static OneRecord table;
    static TqdExpUserLink link;
    static bool bound = false;
    if (!bound) {
        QdBindTableToLink(link, table, "FUZZ");
        bound = true;
    }
    const std::string text(reinterpret_cast<const char *>(data), size);
    // The same text is evaluated first with no link, then against the bound record.
    run(nullptr, text, false);
    run(&link, text, true);
    return 0;
}
