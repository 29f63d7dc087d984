/*
 * Test helpers that work below the table API. They read or overwrite one field directly in the
 * record buffer of a QDO_dBaseDBF, build a dBase file image byte by byte, turn a thrown exception
 * into its message, and run shell commands or a Python script. RunPython writes the script to a
 * temporary file, runs it through RunCommand, and removes the file afterwards.
 */
#include "DbfTestUtil.h"

#include "tablelib/dbf/QDO_dBaseDBF.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

std::string RawField(const QDO_dBaseDBF &table, int n)
{
    const TqdFieldDesc *f = table.Field(n);
    // An unknown field number gives an empty string instead of an error, and PutRaw likewise
    // returns without writing.
    if (!f) return {};
    return std::string(reinterpret_cast<const char *>(table.RecordBuffer()) + f->offset,
                       static_cast<size_t>(f->width));
}

void PutRaw(QDO_dBaseDBF &table, int n, const std::string &text, bool left)
{
    const TqdFieldDesc *f = table.Field(n);
    if (!f) return;
    uint8_t *p = table.RecordBuffer() + f->offset;
    // The field is blanked first so that shorter text leaves no old bytes, and longer text is cut
    // to the width. Example: with width 5, right-aligned "12" is copied at offset 3, which gives "
    // 12".
    std::memset(p, ' ', static_cast<size_t>(f->width));
    const size_t len = std::min(text.size(), static_cast<size_t>(f->width));
    std::memcpy(p + (left ? 0 : static_cast<size_t>(f->width) - len), text.data(), len);
    // Writing straight into the buffer bypasses the field setters, so the modified flag is set
    // here by hand.
    table.SetRecordModified(true);
}

std::string MakeTableBytes(unsigned char version, const std::vector<RawFieldSpec> &fields,
                           const std::vector<std::string> &records)
{
    int recordLength = 1;
    for (const auto &f : fields)
        recordLength += f.type == 'C' ? f.decimals * 256 + f.length : f.length;
    // Version 0x30 adds 263 zero bytes after the header terminator. Example: two fields give 32*2
    // + 33 + 263 = 360.
    const int extra = version == 0x30 ? 263 : 0;
    const int headerLength = 32 * static_cast<int>(fields.size()) + 33 + extra;
    std::string b(32, '\0');
    b[0] = static_cast<char>(version);
    b[1] = 124;
    b[2] = 1;
    b[3] = 1;
    const auto count = static_cast<unsigned>(records.size());
    // The record count is stored low byte first in bytes 4 to 7, followed by the 16-bit header and
    // record lengths.
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<char>(count >> (8 * i));
    b[8] = static_cast<char>(headerLength & 0xFF);
    b[9] = static_cast<char>(headerLength >> 8);
    b[10] = static_cast<char>(recordLength & 0xFF);
    b[11] = static_cast<char>(recordLength >> 8);
    for (const auto &f : fields) {
        std::string d(32, '\0');
        // Names longer than 11 bytes are cut, and the rest of the descriptor stays zero.
        std::memcpy(d.data(), f.name.data(), std::min<size_t>(f.name.size(), 11));
        d[11] = f.type;
        d[16] = static_cast<char>(f.length);
        d[17] = static_cast<char>(f.decimals);
        b += d;
    }
    b += '\r';
    b += std::string(static_cast<size_t>(extra), '\0');
    for (const auto &r : records) {
        // Each record gets a blank deletion flag and is padded with blanks or cut to recordLength.
        std::string rec = " " + r;
        rec.resize(static_cast<size_t>(recordLength), ' ');
        b += rec;
    }
    b += '\x1a';
    return b;
}

std::string ErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return e.what();
    }
    // This fixed text is returned when f does not throw, so a comparison against an expected
    // message fails with a readable value.
    return "(no error)";
}

std::string RunCommand(const std::string &command, int &exitCode)
{
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (!p) {
        exitCode = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    // A command ended by a signal reports -1, the same as a failed popen.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string RunPython(const std::string &script, bool &missing)
{
    // Only this fixed path is checked; PATH is not searched.
    missing = access("/usr/bin/python3", X_OK) != 0;
    if (missing) return {};
    char name[] = "/tmp/tqdpyXXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return "could not create the script file";  // a fault here, not a missing tool
    (void)!write(fd, script.data(), script.size());
    close(fd);
    int code = 0;
    std::string out = RunCommand(std::string("/usr/bin/python3 ") + name + " 2>&1", code);
    unlink(name);
    // Exit code 3 from the script also sets missing, but the output is still returned.
    if (code == 3) missing = true;  // the script's own "module missing" code
    return out;
}
