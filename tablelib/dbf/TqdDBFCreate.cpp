// Creating a table from a textual field list ("NAME;T;LEN;DEC" items).
#include "tablelib/dbf/TqdDBFTable.h"

#include "tablelib/dbf/QDO_DBFBuild.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdText.h"
#include "tablelib/core/SysCorv.h"

#include <charconv>
#include <set>

namespace {

// One parsed item of the field list, before it is handed to the builder.
struct FieldItem {
    std::string name;
    char type = 0;
    int length = 0;
    int decimals = 0;
};

// from_chars takes no leading '+', so one is removed first; the whole text must be a number: "+10"
// gives 10, "10x" and "" fail.
bool readInt(std::string_view text, int &value)
{
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseItem(std::string_view item, FieldItem &out)
{
    while (!item.empty() && (item.back() == ' ' || item.back() == ';')) item.remove_suffix(1);
    if (item.empty()) return false;
    const size_t s1 = item.find(';');
    if (s1 == std::string_view::npos || s1 == 0) return false;
    out.name = std::string(item.substr(0, s1));
    std::string_view rest = item.substr(s1 + 1);
    // The type must be exactly one character followed by ';'.
    if (rest.size() < 2 || rest[1] != ';') return false;
    out.type = rest[0];
    rest.remove_prefix(2);
    const size_t s3 = rest.find(';');
    if (s3 == std::string_view::npos) return false;
    if (!readInt(rest.substr(0, s3), out.length)) return false;
    // Decimals come from at most three characters after the third ';': "A;N;10;2" gives length 10
    // and 2 decimals, while "A;N;10;2;3" reads "2;3" and fails.
    return readInt(rest.substr(s3 + 1, 3), out.decimals);
}

}  // namespace

bool TqdDBFTable::CreateDBF(const std::string &fileName, const std::string &password, int tableType,
                            const std::vector<std::string> &items)
{
    if (items.empty()) QdRaise(qdmsg::FieldListInvalid);
    std::vector<FieldItem> fields;
    std::set<std::string> names;
    for (const std::string &text : items) {
        FieldItem f;
        // Names are compared in upper case, so "Name" and "NAME" in one list raise the same error
        // as a malformed item.
        if (!parseItem(text, f) || !names.insert(QdUpper(f.name)).second)
            QdRaise(qdmsg::FieldListInvalid);
        fields.push_back(std::move(f));
    }

    std::unique_ptr<QDO_DBFBuild> build;
    // Table type 2 builds dBase IV and 3 FoxPro; any other number builds dBase III.
    if (tableType == 2)
        build = std::make_unique<QDO_DB4Build>(fileName);
    else if (tableType == 3)
        build = std::make_unique<QDO_DBFoxBuild>(fileName);
    else
        build = std::make_unique<QDO_DBFBuild>(fileName);
    for (const FieldItem &f : fields) build->AddField(f.name, f.type, f.length, f.decimals);
    build->Write();
    const std::string created = build->FileName();

    if (!password.empty()) {
        // The password is set by reopening the new file read-write; the handler lives only for
        // this block.
        QDO_dBHandler table(created, false, true);
        table.SetPassword(password);
    }
    // The result only reports whether the file exists under its expanded, case-resolved name.
    return SysCorv::FileExists(SysCorv::ResolveCase(SysCorv::ExpandFileName(created)));
}
