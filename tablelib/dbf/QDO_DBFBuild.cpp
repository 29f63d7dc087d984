/*
 * Turns a list of field descriptors into a new, empty table file, plus an empty memo file beside
 * it when a memo, binary or general field was added. AddField normalises each field into a 32-byte
 * descriptor and keeps a running record length. Write lays out the header, the descriptors and the
 * terminator bytes, then creates the files, and removes any it created if a later step throws. The
 * subclasses change only the memo version byte passed to the base constructor and, through the
 * virtual memoFileBytes, the bytes of the empty memo file.
 */
#include "tablelib/dbf/QDO_DBFBuild.h"

#include "tablelib/core/QDO_DiskFile.h"
#include "tablelib/core/QdText.h"
#include "tablelib/core/QdTool.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace {

// Drops every byte at or below 0x20 (blanks and control characters) from both ends; a name made
// only of such bytes becomes empty.
std::string trimControl(const std::string &s)
{
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return s.substr(b, e - b);
}

// Stores v least significant byte first, in the four bytes at p.
void putU32LE(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Stores v most significant byte first, in the four bytes at p.
void putU32BE(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
}

// Creates name (refused while anyone has it open) and writes bytes into it;
// a file that was created is named in created before anything is written.
void writeFile(const std::string &name, const std::vector<uint8_t> &bytes,
               std::vector<std::string> &created)
{
    QDO_DiskFile file(name, false, true);
    file.CreateNew();
    created.push_back(file.FileName());
    file.WriteAt(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    file.Close();
}

}  // namespace

std::string QdMemoFileName(const std::string &tableFile, const std::string &extension)
{
    // Only a dot after the last slash starts an extension, so a dot in a folder name is kept:
    // "d/t.dbf" with ".dbt" gives "d/t.dbt", while "a.b/t" gives "a.b/t.dbt".
    const size_t sep = tableFile.find_last_of('/');
    const size_t dot = tableFile.rfind('.');
    std::string base = (dot != std::string::npos && (sep == std::string::npos || dot > sep))
                           ? tableFile.substr(0, dot)
                           : tableFile;
    return base + extension;
}

std::string QdMemoExtension(const std::string &tableFile, bool fox)
{
    const size_t sep = tableFile.find_last_of('/');
    const size_t dot = tableFile.rfind('.');
    // Any lower-case ASCII letter in the extension picks lower case, so "t.DbF" gets ".dbt"; a
    // name with no extension gets upper case.
    bool lower = false;
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep))
        for (size_t i = dot + 1; i < tableFile.size(); ++i)
            if (tableFile[i] >= 'a' && tableFile[i] <= 'z') lower = true;
    if (fox) return lower ? ".fpt" : ".FPT";
    return lower ? ".dbt" : ".DBT";
}

QDO_DBFBuild::QDO_DBFBuild(const std::string &fileName) : QDO_DBFBuild(fileName, 0x83) {}

// The name loses its surrounding blanks and control bytes before QdDefaultExtension is applied
// with ".DBF"; the memo version byte is written only when a memo field is present.
QDO_DBFBuild::QDO_DBFBuild(const std::string &fileName, uint8_t memoVersion)
    : m_memoVersion(memoVersion), m_fileName(QdDefaultExtension(trimControl(fileName), ".DBF"))
{}

void QDO_DBFBuild::AddField(const std::string &name, char type, int length, int decimals)
{
    if (name.empty()) return;
    // The name is upper-cased and cut to ten bytes, and the type letter is upper-cased too, so 'c'
    // and 'C' are treated alike.
    std::string upper = QdUpper(name);
    if (upper.size() > 10) upper.resize(10);
    type = static_cast<char>(QdUpper(std::string(1, type))[0]);
    switch (type) {
    // Memo-type fields take a fixed width of ten and mark the table as needing a memo file,
    // whatever length and decimals were passed.
    case 'B':
    case 'G':
    case 'M':
        m_hasMemo = true;
        length = 10;
        decimals = 0;
        break;
    case 'C':
        // A character field may be wider than 255: the high byte goes into the decimals slot and
        // the low byte into the length slot, so 300 gives decimals 1 and length 44, and the
        // decimals argument is ignored. A width above 65535 yields decimals above 255 and fails
        // the check below.
        if (length < 0) throw std::out_of_range("Range check error");
        decimals = length / 256;
        length = length % 256;
        break;
    case 'D':
        length = 8;
        decimals = 0;
        break;
    case 'L':
        length = 1;
        decimals = 0;
        break;
    default: break;
    }
    // Types other than B, G, M, C, D and L keep the caller's length and decimals, so this check is
    // the only one they get.
    if (length < 0 || length > 255 || decimals < 0 || decimals > 255)
        throw std::out_of_range("Range check error");
    std::array<uint8_t, 32> d{};
    std::memcpy(d.data(), upper.data(), upper.size());
    d[11] = static_cast<uint8_t>(type);
    d[16] = static_cast<uint8_t>(length);
    d[17] = static_cast<uint8_t>(decimals);
    m_fields.push_back(d);
    // The record length grows from its starting value of 1 by each field's full width, which gives
    // back 300 for the split character example.
    m_recordLength += type == 'C' ? decimals * 256 + length : length;
}

void QDO_DBFBuild::Write()
{
    const size_t n = m_fields.size();
    // A 32-byte header, 32 bytes per descriptor and one terminator byte: 2 fields give 97. The
    // limits keep both lengths within the two bytes each gets below.
    const size_t headerLength = 32 * n + 33;
    if (headerLength >= 0xFFFF || m_recordLength >= 0x10000)
        throw std::out_of_range("Range check error");
    // One byte beyond headerLength holds the 0x1A that follows the 0x0D terminator.
    std::vector<uint8_t> bytes(headerLength + 1, 0);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The version byte is 0x03 without memo fields and the builder's memo version with them.
    bytes[0] = m_hasMemo ? m_memoVersion : 0x03;
    // The year since 1900, as dBase writes it (readers take 0-99 as 19xx
    // or 20xx and larger values as 1900 + year).
    bytes[1] = static_cast<uint8_t>(std::clamp(local.tm_year, 0, 255));
    // tm counts months 0-11; the header stores 1-12.
    bytes[2] = static_cast<uint8_t>(local.tm_mon + 1);
    bytes[3] = static_cast<uint8_t>(local.tm_mday);
    // The record count at offset 4 starts at zero, since the table is empty.
    putU32LE(&bytes[4], 0);
    // Header length and record length are stored low byte first, at offsets 8 and 10.
    bytes[8] = static_cast<uint8_t>(headerLength & 0xFF);
    bytes[9] = static_cast<uint8_t>(headerLength >> 8);
    bytes[10] = static_cast<uint8_t>(m_recordLength & 0xFF);
    bytes[11] = static_cast<uint8_t>(m_recordLength >> 8);
    for (size_t i = 0; i < n; ++i) std::memcpy(&bytes[32 + 32 * i], m_fields[i].data(), 32);
    // 0x0D closes the descriptor array and 0x1A follows it.
    bytes[32 + 32 * n] = 0x0D;
    bytes[33 + 32 * n] = 0x1A;

    // The files created so far are removed again when a later step fails.
    struct Undo {
        std::vector<std::string> files;
        bool done = false;
        ~Undo()
        {
            if (done) return;
            for (const std::string &f : files) std::remove(f.c_str());
        }
    } undo;
    writeFile(m_fileName, bytes, undo.files);
    if (m_hasMemo) {
        // The memo file takes its name from the name the created table file reports, which is the
        // first entry in undo.files, not from m_fileName.
        const std::string created = undo.files.front();
        // Memo versions 0xF5 and 0x30 get the Fox memo extension; every other version gets the
        // dBase one.
        const bool fox = m_memoVersion == 0xF5 || m_memoVersion == 0x30;
        writeFile(QdMemoFileName(created, QdMemoExtension(created, fox)), memoFileBytes(created),
                  undo.files);
    }
    // This is set only after both files are written, so a throw anywhere above lets Undo remove
    // both.
    undo.done = true;
    m_written = true;
}

std::vector<uint8_t> QDO_DBFBuild::memoFileBytes(const std::string &tableFile) const
{
    // dBase III: next free block 1, the base name at 8, 1Ah at 512.
    std::vector<uint8_t> bytes(513, 0);
    putU32LE(&bytes[0], 1);
    std::string base = QdBaseName(tableFile);
    // Cut to 504 so that the name ends before the 0x1A at offset 512.
    if (base.size() > 504) base.resize(504);
    std::memcpy(&bytes[8], base.data(), base.size());
    bytes[512] = 0x1A;
    return bytes;
}

QDO_DB4Build::QDO_DB4Build(const std::string &fileName) : QDO_DBFBuild(fileName, 0x8B) {}

std::vector<uint8_t> QDO_DB4Build::memoFileBytes(const std::string &tableFile) const
{
    // dBase IV: free chain head 1, base name (8 characters), 2, 1, block size 512.
    std::vector<uint8_t> bytes(24, 0);
    putU32LE(&bytes[0], 1);
    std::string base = QdBaseName(tableFile);
    // Only eight bytes from offset 8 hold the name, ahead of the values at 18 and 19.
    if (base.size() > 8) base.resize(8);
    std::memcpy(&bytes[8], base.data(), base.size());
    bytes[18] = 2;
    bytes[19] = 1;
    putU32LE(&bytes[20], 512);
    return bytes;
}

QDO_DBFoxBuild::QDO_DBFoxBuild(const std::string &fileName) : QDO_DBFBuild(fileName, 0xF5) {}

std::vector<uint8_t> QDO_DBFoxBuild::memoFileBytes(const std::string &tableFile) const
{
    // FoxPro (big-endian): next free block 8, block size 64.
    (void)tableFile;
    std::vector<uint8_t> bytes(512, 0);
    // Next free block 8 times block size 64 is 512, the length of this file, so the first free
    // block begins right after it; the block size sits big-endian in bytes 6-7.
    putU32BE(&bytes[0], 8);
    bytes[6] = 0;
    bytes[7] = 64;
    return bytes;
}
