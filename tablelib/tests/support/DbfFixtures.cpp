/*
 * Parses the plain-text expectations that come with the DBF fixtures into a FixtureSummary or a
 * list of FixtureValue. ReadFixtureSummary reads key lines, then reads one whitespace-separated
 * field description per line after a dashed separator. ReadFixtureRecord reads a YAML-like list in
 * several steps: it joins each dash item with its deeper-indented continuation lines, folds them
 * into one string, unquotes or unescapes that string by its quote style, and types it with scalar.
 * Both read the whole file through readLines first and throw std::runtime_error on unreadable or
 * malformed input.
 */
#include "DbfFixtures.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::vector<std::string> readLines(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // The file is read in binary mode, so CRLF lines keep their carriage return; stripping it
        // makes prefix checks and trim behave alike for both line endings.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string trim(const std::string &s)
{
    // Only blanks and tabs count as whitespace. An all-blank string gives an empty result, which
    // the callers use to skip empty lines.
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool startsWith(const std::string &s, const char *prefix)
{
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    return s.rfind(prefix, 0) == 0;
}

void appendUtf8(std::string &out, unsigned cp)
{
    // Writes the code point as one to three UTF-8 bytes. Its only caller passes four hex digits,
    // at most 0xFFFF. Example: 0xE9 takes the two-byte branch, which gives 0xC3 0x29|0x80 = 0xA9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Folds the lines of a multi-line scalar: a line break becomes one blank,
// an empty line a line break.
std::string fold(const std::vector<std::string> &parts)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The caller has already trimmed the first part. Later parts are trimmed here so that
        // continuation indentation does not enter the value.
        const std::string p = i == 0 ? parts[i] : trim(parts[i]);
        // Example: the parts {"a", "  b", "", "  c"} give "a b\nc". The b joins with a blank, the
        // empty part adds a line break, and c follows the break with no blank.
        if (i > 0) out += p.empty() ? "\n" : (out.empty() || out.back() == '\n' ? "" : " ");
        out += p;
    }
    return out;
}

std::string unescapeDouble(const std::string &s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A trailing lone backslash and any non-escape byte are copied unchanged.
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        switch (c) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case ' ': out += ' '; break;
        case 'x':
        case 'u': {
            const size_t n = c == 'x' ? 2 : 4;
            unsigned cp = 0;
            std::from_chars(s.data() + i + 1, s.data() + i + 1 + n, cp, 16);
            if (c == 'x')
                out += static_cast<char>(cp);
            else
                appendUtf8(out, cp);
            // Moves past the hex digits so the loop resumes after them.
            i += n;
            break;
        }
        // An unknown escape keeps the escaped character and drops the backslash.
        default: out += c;
        }
    }
    return out;
}

FixtureValue scalar(const std::string &raw, bool quoted)
{
    FixtureValue v;
    // Quoted scalars always stay strings, so a quoted "true" or "12" keeps its text.
    if (quoted) {
        v.kind = FixtureValue::String;
        v.text = raw;
        return v;
    }
    v.text = raw;
    // Unquoted text is typed in this order: empty, ~ or null is Null, true/false is Bool, then
    // integer, then float, and anything else is String.
    if (raw.empty() || raw == "~" || raw == "null") {
        v.kind = FixtureValue::Null;
    } else if (raw == "true" || raw == "false") {
        v.kind = FixtureValue::Bool;
        v.boolean = raw == "true";
    } else {
        long long i = 0;
        double d = 0;
        const char *end = raw.data() + raw.size();
        // Each parse must consume the whole text. "12" becomes Int, with number also set to 12.0.
        // "12.5" stops at the dot in the integer parse and becomes Float. "12abc" fails both and
        // stays String.
        if (auto r = std::from_chars(raw.data(), end, i); r.ec == std::errc() && r.ptr == end) {
            v.kind = FixtureValue::Int;
            v.integer = i;
            v.number = static_cast<double>(i);
        } else if (auto r2 = std::from_chars(raw.data(), end, d);
                   r2.ec == std::errc() && r2.ptr == end) {
            v.kind = FixtureValue::Float;
            v.number = d;
        } else {
            v.kind = FixtureValue::String;
        }
    }
    return v;
}

}  // namespace

FixtureSummary ReadFixtureSummary(const std::string &path)
{
    FixtureSummary s;
    // Field lines count only after the dashed separator line.
    bool inFields = false;
    for (const std::string &line : readLines(path)) {
        // Keys match by prefix including the blank after the colon, and each substr offset equals
        // its prefix length.
        if (startsWith(line, "Database: "))
            s.database = line.substr(10);
        else if (startsWith(line, "Type: "))
            s.type = line.substr(6);
        else if (startsWith(line, "Memo File: "))
            s.memoFile = line.substr(11) == "true";
        else if (startsWith(line, "Records: "))
            s.records = std::stoi(line.substr(9));
        else if (startsWith(line, "-----"))
            inFields = true;
        else if (inFields && !trim(line).empty()) {
            std::istringstream in(line);
            FixtureField f;
            std::string type;
            // A missing number or a type longer than one character rejects the whole file.
            if (!(in >> f.name >> type >> f.length >> f.decimals) || type.size() != 1)
                throw std::runtime_error("bad field line in " + path + ": " + line);
            f.type = type[0];
            s.fields.push_back(f);
        }
    }
    // records starts at -1, so a file without a Records line is rejected here. A Records value
    // that std::stoi cannot convert throws from stoi instead.
    if (s.records < 0) throw std::runtime_error("no record count in " + path);
    return s;
}

std::vector<FixtureValue> ReadFixtureRecord(const std::string &path)
{
    const std::vector<std::string> lines = readLines(path);
    std::vector<FixtureValue> values;
    size_t i = 0;
    while (i < lines.size()) {
        const std::string t = trim(lines[i]);
        if (t == "---" || t.empty()) {
            ++i;
            continue;
        }
        if (!startsWith(t, "-")) throw std::runtime_error("unexpected line in " + path + ": " + t);
        std::string body = trim(t.substr(1));
        // The dash column is the item's indentation. Continuation lines must begin strictly to its
        // right.
        const size_t indent = lines[i].find('-');
        ++i;
        // Continuation lines are indented deeper than the dash.
        std::vector<std::string> parts{body};
        while (i < lines.size()) {
            const std::string &next = lines[i];
            const size_t first = next.find_first_not_of(' ');
            // A blank line, or a line starting at or left of the dash column, ends the item.
            if (first == std::string::npos || first <= indent) break;
            parts.push_back(next);
            ++i;
        }
        const std::string joined = fold(parts);
        if (!joined.empty() && joined.front() == '"') {
            // The last quote in the folded text closes the string, so anything after it is
            // dropped.
            const size_t close = joined.rfind('"');
            if (close == 0) throw std::runtime_error("unterminated string in " + path);
            values.push_back(scalar(unescapeDouble(joined.substr(1, close - 1)), true));
        } else if (!joined.empty() && joined.front() == '\'') {
            const size_t close = joined.rfind('\'');
            std::string inner = joined.substr(1, close - 1), out;
            for (size_t k = 0; k < inner.size(); ++k) {
                out += inner[k];
                // Inside single quotes a doubled quote stands for one quote, and the second is
                // skipped. Example: 'it''s' gives it's.
                if (inner[k] == '\'' && k + 1 < inner.size() && inner[k + 1] == '\'') ++k;
            }
            values.push_back(scalar(out, true));
        } else {
            values.push_back(scalar(joined, false));
        }
    }
    return values;
}

std::string DbfFixture(const std::string &relative)
{
    // USTRAVI_FIXTURES_DIR is a build-time macro. The resulting path is not checked for existence.
    return std::string(USTRAVI_FIXTURES_DIR) + "/dbf/" + relative;
}
