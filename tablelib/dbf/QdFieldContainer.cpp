/*
 * Finds a table's long field names in its database container. containerFile reads the container's
 * name from the table header just after the field descriptors, turns backslashes into slashes,
 * refuses any path that leaves the table's folder and joins it to that folder.
 * QdContainerFieldNames opens that file as a table, requires its four columns, scans for the
 * table's own "Table" row by base name and then gathers the names of the "Field" rows whose parent
 * is that row's id. Each failure along the way yields an empty list, so callers keep the names
 * from the table itself.
 */
#include "tablelib/dbf/QdFieldContainer.h"

#include "tablelib/core/QdBytes.h"
#include "tablelib/core/QdText.h"
#include "tablelib/core/QdTool.h"
#include "tablelib/core/SysCorv.h"
#include "tablelib/dbf/QDO_dBaseDBF.h"

#include <cstring>
#include <filesystem>
#include <optional>

namespace {

constexpr int BacklinkSize = 263;

// Trailing blanks and NUL bytes are both padding in character fields and are dropped.
std::string cutBlanks(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
    return std::string(text);
}

// The container's file named by the table, within the table's folder.
std::optional<std::string> containerFile(QDO_dBaseDBF &table)
{
    if (!table.IsVersion30()) return std::nullopt;
    // A 32-byte header, 32 bytes per field descriptor and one terminator byte: with 3 fields the
    // link starts at 32 + 96 + 1 = 129.
    const int offset = 32 + 32 * table.FieldCount() + 1;
    if (table.HeaderLength() < offset + BacklinkSize) return std::nullopt;
    // The extra zero byte lets strnlen stop within the buffer even when all 263 bytes are used.
    char link[BacklinkSize + 1] = {};
    if (table.ReadAt(static_cast<uint64_t>(offset), link, BacklinkSize) < BacklinkSize)
        return std::nullopt;
    std::string name(link, strnlen(link, BacklinkSize));
    if (name.empty()) return std::nullopt;
    for (char &c : name)
        if (c == '\\') c = '/';
    // A name from the file: only a container beside the table or below its
    // folder is read.
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(table.FileName()).parent_path().lexically_normal();
    const fs::path relative = fs::path(name).lexically_normal();
    // lexically_normal folds inner ".." steps, so "sub/../../x" becomes "../x" and is refused by
    // its first component.
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
        return std::nullopt;
    return SysCorv::ResolveCase((folder / relative).string());
}

}  // namespace

std::vector<std::string> QdContainerFieldNames(QDO_dBaseDBF &table)
{
    const std::optional<std::string> file = containerFile(table);
    if (!file || !SysCorv::FileExists(*file)) return {};
    std::vector<std::string> names;
    try {
        QDO_dBaseDBF dbc(*file, true, false);
        const TqdFieldDesc *id = nullptr, *parent = nullptr, *type = nullptr, *name = nullptr;
        for (const TqdFieldDesc &f : dbc.Fields()) {
            // OBJECTID and PARENTID must be 4-byte integers because number reads exactly four
            // bytes at the field's offset.
            if (f.name == "OBJECTID" && f.type == 'I' && f.width == 4) id = &f;
            if (f.name == "PARENTID" && f.type == 'I' && f.width == 4) parent = &f;
            if (f.name == "OBJECTTYPE" && f.type == 'C') type = &f;
            if (f.name == "OBJECTNAME" && f.type == 'C') name = &f;
        }
        if (!id || !parent || !type || !name) return {};
        const std::string tableName = QdBaseName(table.FileName());
        const auto text = [&](const TqdFieldDesc *f) {
            return cutBlanks(
                std::string_view(reinterpret_cast<const char *>(dbc.RecordBuffer() + f->offset),
                                 static_cast<size_t>(f->width)));
        };
        const auto number = [&](const TqdFieldDesc *f) {
            return static_cast<int32_t>(QdGetU32LE(dbc.RecordBuffer() + f->offset));
        };
        int32_t tableId = 0;
        bool tableFound = false;
        for (int r = 1; r <= dbc.RecordCount(); ++r) {
            dbc.GoRecord(r);
            if (dbc.IsDeleted()) continue;
            const std::string kind = text(type);
            // Rows before the table's own row are skipped, fields included, and only the first
            // matching "Table" row sets the id; the scan relies on the table row coming before its
            // fields.
            if (!tableFound) {
                if (QdCompareTextNoCase(kind, "Table") == 0 &&
                    QdCompareTextNoCase(text(name), tableName) == 0) {
                    tableId = number(id);
                    tableFound = true;
                }
                continue;
            }
            if (QdCompareTextNoCase(kind, "Field") == 0 && number(parent) == tableId)
                names.push_back(text(name));
        }
    } catch (const std::exception &) {
        // The container only adds names; one that cannot be read leaves the
        // table with its own field names.
        return {};
    }
    // The names are paired with the table's fields by position, so a list of any other length is
    // not used.
    if (static_cast<int>(names.size()) != table.FieldCount()) return {};
    return names;
}
