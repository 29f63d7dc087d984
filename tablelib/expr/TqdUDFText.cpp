// Text functions of the expression language. Texts are CP949 bytes: case
// mapping leaves the trail bytes of double-byte characters alone.
#include "tablelib/expr/QdExpText.h"
#include "tablelib/core/QdText.h"
#include "tablelib/expr/TqdUDFBase.h"

#include <charconv>
#include <cmath>

namespace {

// A function of one text giving a text.
class TqdUDFText1 : public TqdUserDefFunction {
public:
    // Shared by the one-text functions: the first argument goes to Compute, and its result is the
    // text value.
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etText;
        value.SetText(Compute(QdArgText(node, 0)));
    }

protected:
    virtual std::string Compute(std::string text) const = 0;
};

// Bytes after which PROPER upper-cases the next letter; apostrophes and digits are absent, so
// "o'neil" gives "O'neil" and "1st" stays "1st".
bool isProperSeparator(unsigned char c)
{
    if (c == 0 || c == 0x7F || c == ' ' || c == '@') return true;
    return std::string_view("!\"#$%&()*+,-./:;<=>?[\\]^_{|}~").find(static_cast<char>(c)) !=
           std::string_view::npos;
}

// Soundex digit of an upper-case letter; vowels, H, W, Y and any other byte give 0 and are
// skipped.
char soundexCode(char c)
{
    switch (c) {
    case 'B':
    case 'F':
    case 'P':
    case 'V': return '1';
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z': return '2';
    case 'D':
    case 'T': return '3';
    case 'L': return '4';
    case 'M':
    case 'N': return '5';
    case 'R': return '6';
    default: return 0;
    }
}

}  // namespace

class TqdUDFAllTrim : public TqdUDFText1 {
public:
    std::string Name() const override { return "ALLTRIM"; }
    std::string Compute(std::string text) const override
    {
        return std::string(QdExpTrimLeft(QdExpTrimRight(text)));
    }
};

class TqdUDFAsc : public TqdUserDefFunction {
public:
    std::string Name() const override { return "ASC"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        const std::string text = QdArgText(node, 0);
        // The first byte as unsigned, 0 to 255, so a double-byte character gives its lead byte; an
        // empty text gives 0.
        value.SetNumber(text.empty() ? 0 : static_cast<unsigned char>(text[0]));
    }
};

class TqdUDFChr : public TqdUserDefFunction {
public:
    std::string Name() const override { return "CHR"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etText;
        const int64_t code = QdRoundCount(QdArgNumber(node, 0));
        // Codes outside 0..255 go to QdValueInvalid.
        if (code < 0 || code > 255) QdValueInvalid("Byte");
        value.SetText(std::string(1, static_cast<char>(code)));
    }
};

class TqdUDFLeft : public TqdUserDefFunction {
public:
    std::string Name() const override { return "LEFT"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etText;
        std::string text = QdArgText(node, 0);
        // Counts bytes, not characters; zero or a negative count gives an empty text, and a count
        // past the end keeps the whole text.
        const int64_t n = QdTruncCount(QdArgNumber(node, 1));
        if (n <= 0)
            text.clear();
        else if (static_cast<uint64_t>(n) < text.size())
            text.resize(static_cast<size_t>(n));
        value.SetText(std::move(text));
    }
};

class TqdUDFLen : public TqdUserDefFunction {
public:
    std::string Name() const override { return "LEN"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        // Length in bytes: each double-byte character counts two.
        value.SetNumber(static_cast<double>(QdArgText(node, 0).size()));
    }
};

class TqdUDFLower : public TqdUDFText1 {
public:
    std::string Name() const override { return "LOWER"; }
    std::string Compute(std::string text) const override
    {
        QdLowerCase(text);
        return text;
    }
};

class TqdUDFLTrim : public TqdUDFText1 {
public:
    std::string Name() const override { return "LTRIM"; }
    std::string Compute(std::string text) const override
    {
        return std::string(QdExpTrimLeft(text));
    }
};

// Upper case after a separator and at the start, lower case elsewhere;
// double-byte characters are kept and are no separators.
class TqdUDFProper : public TqdUDFText1 {
public:
    std::string Name() const override { return "PROPER"; }
    std::string Compute(std::string text) const override
    {
        // Starts true so that the first letter is upper-cased: "hELLO wORLD" becomes "Hello
        // World".
        bool afterSeparator = true;
        for (size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            const size_t len = QdExpCharLen(text, i);
            if (len == 1) {
                if (afterSeparator && c >= 'a' && c <= 'z')
                    text[i] = static_cast<char>(c - 32);
                else if (!afterSeparator && c >= 'A' && c <= 'Z')
                    text[i] = static_cast<char>(c + 32);
                afterSeparator = isProperSeparator(c);
            } else {
                // A double-byte character is no separator, so a letter right after it is
                // lower-cased.
                afterSeparator = false;
            }
            i += len;
        }
        return text;
    }
};

class TqdUDFRight : public TqdUserDefFunction {
public:
    std::string Name() const override { return "RIGHT"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etText;
        std::string text = QdArgText(node, 0);
        const int64_t n = QdTruncCount(QdArgNumber(node, 1));
        // Keeps the last n bytes when n is positive and smaller than the length; a count at or
        // past the length keeps the whole text.
        if (n > 0 && static_cast<uint64_t>(n) < text.size())
            text.erase(0, text.size() - static_cast<size_t>(n));
        value.SetText(std::move(text));
    }
};

class TqdUDFTrim : public TqdUDFText1 {
public:
    std::string Name() const override { return "TRIM"; }
    std::string Compute(std::string text) const override
    {
        return std::string(QdExpTrimRight(text));
    }
};

// The same Compute as TRIM under another name.
class TqdUDFRTrim : public TqdUDFTrim {
public:
    std::string Name() const override { return "RTRIM"; }
};

class TqdUDFSoundex : public TqdUDFText1 {
public:
    std::string Name() const override { return "SOUNDEX"; }
    std::string Compute(std::string text) const override
    {
        // An empty text gives "0000"; otherwise the first character, one or two bytes, is kept as
        // it is after upper-casing.
        if (text.empty()) return "0000";
        QdUpperCase(text);
        const size_t firstLen = QdExpCharLen(text, 0);
        std::string coded = text.substr(0, firstLen);
        for (size_t i = firstLen; i < text.size();) {
            // Double-byte characters after the first are skipped, so soundexCode only sees single
            // bytes.
            const size_t len = QdExpCharLen(text, i);
            if (len == 1) {
                const char code = soundexCode(text[i]);
                // A code equal to the last one written is dropped, and skipped letters do not
                // break such a run: "ROBERT" gives R, then 1, 6 and 3.
                if (code && coded.back() != code) coded.push_back(code);
            }
            i += len;
        }
        coded += "0000";
        // Padding and then cutting leaves exactly three digits after the first character: "R1"
        // becomes "R100".
        coded.resize(firstLen + 3);
        return coded;
    }
};

class TqdUDFSpace : public TqdUserDefFunction {
public:
    std::string Name() const override { return "SPACE"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etText;
        const int64_t n = QdTruncCount(QdArgNumber(node, 0));
        // The count is checked as a width before the text is made; a negative count gives an empty
        // text.
        QdCheckWidth(n, "SPACE");
        value.SetText(std::string(n > 0 ? static_cast<size_t>(n) : 0, ' '));
    }
};

class TqdUDFSubStr : public TqdUserDefFunction {
public:
    std::string Name() const override { return "SUBSTR"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etText;
        const std::string text = QdArgText(node, 0);
        const int64_t start = QdTruncCount(QdArgNumber(node, 1));
        int countType = etEmpty;
        const TqdExpValue countArg = QdArgAny(node, 2, countType);
        const int64_t size = static_cast<int64_t>(text.size());
        // The start is 1-based and must lie within the text, else the result is empty.
        if (start < 1 || start > size) {
            value.SetText({});
            return;
        }
        int64_t count = size - start + 1;
        // Without a numeric third argument the rest of the text is taken; otherwise the smaller
        // count wins, so SUBSTR("ABCDE", 2, 3) is "BCD" and a count of 9 gives "BCDE".
        if (TqdExpIsNumeric(countType)) count = std::min(count, QdTruncCount(countArg.AsNumber()));
        value.SetText(count > 0
                          ? text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count))
                          : std::string());
    }
};

class TqdUDFUpper : public TqdUDFText1 {
public:
    std::string Name() const override { return "UPPER"; }
    std::string Compute(std::string text) const override
    {
        QdUpperCase(text);
        return text;
    }
};

// The text as a locale-free decimal number; 0 when it is none.
class TqdUDFVal : public TqdUserDefFunction {
public:
    std::string Name() const override { return "VAL"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        const std::string text = QdArgText(node, 0);
        const std::string_view body = QdExpTrimLeft(QdExpTrimRight(text, false), false);
        double v = 0;
        // Any byte other than digits, point, e, E or signs gives 0, so "1,000" and "12abc" give 0;
        // a failed parse or a non-finite result also gives 0.
        if (body.find_first_not_of("0123456789.eE+-") != std::string_view::npos ||
            !QdParseNumber(body, v) || !std::isfinite(v))
            v = 0;
        value.SetNumber(v);
    }
};

// Adds one instance of each text function to the list; TRIM and RTRIM both appear and share their
// code.
void QdAddTextFunctions(TqdUDFList &list)
{
    list.push_back(std::make_unique<TqdUDFAllTrim>());
    list.push_back(std::make_unique<TqdUDFAsc>());
    list.push_back(std::make_unique<TqdUDFChr>());
    list.push_back(std::make_unique<TqdUDFLeft>());
    list.push_back(std::make_unique<TqdUDFLen>());
    list.push_back(std::make_unique<TqdUDFLower>());
    list.push_back(std::make_unique<TqdUDFLTrim>());
    list.push_back(std::make_unique<TqdUDFProper>());
    list.push_back(std::make_unique<TqdUDFRight>());
    list.push_back(std::make_unique<TqdUDFRTrim>());
    list.push_back(std::make_unique<TqdUDFSoundex>());
    list.push_back(std::make_unique<TqdUDFSpace>());
    list.push_back(std::make_unique<TqdUDFSubStr>());
    list.push_back(std::make_unique<TqdUDFTrim>());
    list.push_back(std::make_unique<TqdUDFUpper>());
    list.push_back(std::make_unique<TqdUDFVal>());
}
