#include "tablelib/dbf/QDO_DBFBuild.h"

#include "tablelib/core/QDO_DiskFile.h"
#include "tablelib/core/QdText.h"
#include "tablelib/core/QdTool.h"

#include <cstring>
#include <ctime>
#include <stdexcept>

namespace {

std::string trimControl(const std::string &s)
{
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return s.substr(b, e - b);
}

void putU32LE(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void putU32BE(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
}

void writeFile(const std::string &name, const std::vector<uint8_t> &bytes)
{
    QDO_DiskFile file(name, false, true);
    file.CreateNew();
    file.WriteAt(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    file.Close();
}

}  // namespace

std::string QdMemoFileName(const std::string &tableFile, const std::string &extension)
{
    const size_t sep = tableFile.find_last_of('/');
    const size_t dot = tableFile.rfind('.');
    std::string base = (dot != std::string::npos && (sep == std::string::npos || dot > sep))
                           ? tableFile.substr(0, dot)
                           : tableFile;
    return base + extension;
}

QDO_DBFBuild::QDO_DBFBuild(const std::string &fileName) : QDO_DBFBuild(fileName, 0x83) {}

QDO_DBFBuild::QDO_DBFBuild(const std::string &fileName, uint8_t memoVersion)
    : m_memoVersion(memoVersion), m_fileName(QdDefaultExtension(trimControl(fileName), ".DBF"))
{}

QDO_DBFBuild::~QDO_DBFBuild()
{
    if (m_written) return;
    try {
        Write();
    } catch (...) {}
}

void QDO_DBFBuild::AddField(const std::string &name, char type, int length, int decimals)
{
    if (name.empty()) return;
    std::string upper = QdUpper(name);
    if (upper.size() > 10) upper.resize(10);
    type = static_cast<char>(QdUpper(std::string(1, type))[0]);
    switch (type) {
    case 'B':
    case 'G':
    case 'M':
        m_hasMemo = true;
        length = 10;
        decimals = 0;
        break;
    case 'C':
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
    if (length < 0 || length > 255 || decimals < 0 || decimals > 255)
        throw std::out_of_range("Range check error");
    std::array<uint8_t, 32> d{};
    std::memcpy(d.data(), upper.data(), upper.size());
    d[11] = static_cast<uint8_t>(type);
    d[16] = static_cast<uint8_t>(length);
    d[17] = static_cast<uint8_t>(decimals);
    m_fields.push_back(d);
    m_recordLength += type == 'C' ? decimals * 256 + length : length;
}

void QDO_DBFBuild::Write()
{
    m_written = true;
    QDO_DiskFile file(m_fileName, false, true);
    file.CreateNew();
    const size_t n = m_fields.size();
    const size_t headerLength = 32 * n + 33;
    if (headerLength >= 0xFFFF || m_recordLength >= 0x10000) {
        file.Close();
        throw std::out_of_range("Range check error");
    }
    std::vector<uint8_t> bytes(headerLength + 1, 0);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    bytes[0] = m_hasMemo ? m_memoVersion : 0x03;
    bytes[1] = static_cast<uint8_t>((local.tm_year + 1900) % 100);
    bytes[2] = static_cast<uint8_t>(local.tm_mon + 1);
    bytes[3] = static_cast<uint8_t>(local.tm_mday);
    putU32LE(&bytes[4], 0);
    bytes[8] = static_cast<uint8_t>(headerLength & 0xFF);
    bytes[9] = static_cast<uint8_t>(headerLength >> 8);
    bytes[10] = static_cast<uint8_t>(m_recordLength & 0xFF);
    bytes[11] = static_cast<uint8_t>(m_recordLength >> 8);
    for (size_t i = 0; i < n; ++i) std::memcpy(&bytes[32 + 32 * i], m_fields[i].data(), 32);
    bytes[32 + 32 * n] = 0x0D;
    bytes[33 + 32 * n] = 0x1A;
    file.WriteAt(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    const std::string created = file.FileName();
    file.Close();
    if (m_hasMemo) writeMemoFile(created);
}

void QDO_DBFBuild::writeMemoFile(const std::string &tableFile) const
{
    // dBase III: next free block 1, the base name at 8, 1Ah at 512.
    std::vector<uint8_t> bytes(513, 0);
    putU32LE(&bytes[0], 1);
    std::string base = QdBaseName(tableFile);
    if (base.size() > 504) base.resize(504);
    std::memcpy(&bytes[8], base.data(), base.size());
    bytes[512] = 0x1A;
    writeFile(QdMemoFileName(tableFile, ".DBT"), bytes);
}

QDO_DB4Build::QDO_DB4Build(const std::string &fileName) : QDO_DBFBuild(fileName, 0x8B) {}

void QDO_DB4Build::writeMemoFile(const std::string &tableFile) const
{
    // dBase IV: free chain head 1, base name (8 characters), 2, 1, block size 512.
    std::vector<uint8_t> bytes(24, 0);
    putU32LE(&bytes[0], 1);
    std::string base = QdBaseName(tableFile);
    if (base.size() > 8) base.resize(8);
    std::memcpy(&bytes[8], base.data(), base.size());
    bytes[18] = 2;
    bytes[19] = 1;
    putU32LE(&bytes[20], 512);
    writeFile(QdMemoFileName(tableFile, ".DBT"), bytes);
}

QDO_DBFoxBuild::QDO_DBFoxBuild(const std::string &fileName) : QDO_DBFBuild(fileName, 0xF5) {}

void QDO_DBFoxBuild::writeMemoFile(const std::string &tableFile) const
{
    // FoxPro (big-endian): next free block 8, block size 64.
    std::vector<uint8_t> bytes(512, 0);
    putU32BE(&bytes[0], 8);
    bytes[6] = 0;
    bytes[7] = 64;
    writeFile(QdMemoFileName(tableFile, ".fpt"), bytes);
}
