/*
 * Converts date texts and expression date values to Julian day numbers, and maps every invalid,
 * blank or out-of-range input to 0.
 */
#include "tablelib/expr/QdExpDate.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/expr/QdExpText.h"
#include "tablelib/core/TqdDBFDate.h"
#include "tablelib/expr/TqdExpValue.h"

int32_t QdExpTextToJulian(std::string_view text)
{
    text = QdExpTrimRight(text);
    // An all-digit text of eight bytes is first checked as year, month and day, so an impossible
    // day returns 0 before the converter sees it.
    if (text.size() == 8 && text.find_first_not_of("0123456789") == std::string_view::npos) {
        const auto num = [&](size_t pos, size_t len) {
            int v = 0;
            for (size_t i = pos; i < pos + len; ++i) v = v * 10 + (text[i] - '0');
            return v;
        };
        if (!TqdDBFDate::IsValidDate(num(0, 4), num(4, 2), num(6, 2))) return 0;
    }
    try {
        const int32_t j = QdDate().CTOD(text);
        return j > 0 ? j : 0;
    } catch (const EqdConvertError &) {
        return 0;
    }
}

int32_t QdExpJulianOf(double date)
{
    // Values from the largest 32-bit integer upward would not fit the cast, so they count as
    // blank.
    if (TqdExpIsBlankDate(date) || date >= 2147483647.0) return 0;
    return static_cast<int32_t>(date);
}
