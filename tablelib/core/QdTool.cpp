/*
 * Derives file names from path strings: each helper finds where the name after the last separator
 * starts, then adds or strips its extension.
 */
#include "tablelib/core/QdTool.h"

namespace {
// Index just after the last '/', '\\' or ':', else 0.
size_t nameStart(std::string_view name)
{
    const size_t sep = name.find_last_of("/\\:");
    return sep == std::string_view::npos ? 0 : sep + 1;
}
}  // namespace

std::string QdDefaultExtension(std::string_view name, std::string_view extension)
{
    const size_t start = nameStart(name);
    // Only dots after the separator count, so "a.b/data" with "dbf" gives "a.b/data.dbf".
    if (name.find('.', start) != std::string_view::npos) return std::string(name);
    std::string out(name);
    if (!extension.empty() && extension.front() != '.') out += '.';
    out += extension;
    return out;
}

std::string QdBaseName(std::string_view name)
{
    std::string_view file = name.substr(nameStart(name));
    const size_t dot = file.rfind('.');
    if (dot != std::string_view::npos) file = file.substr(0, dot);
    return std::string(file);
}

void QdPadText(std::string &text, char c, size_t n)
{
    if (text.size() < n) text.resize(n, c);
}
