#include "tablelib/dbf/QDO_dBaseDBF.h"
#include "tablelib/core/QdBytes.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/memo/QDobjMemo.h"
#include "tablelib/core/QdCipher.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdText.h"
#include "tablelib/core/QdTool.h"
#include "tablelib/core/SysCorv.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <sys/time.h>

namespace {

// Descriptor area of a version-30h table is followed by 263 more bytes.
constexpr int Fox30Extra = 263;

}  // namespace

bool QdIsTableVersion(uint8_t version)
{
    switch (version) {
    case 0x03:
    case 0x04:
    case 0x30:
    case 0x83:
    case 0x8B:
    case 0xF5: return true;
    default: return false;
    }
}

QDO_dBaseDBF::QDO_dBaseDBF(const std::string &fileName, bool shared, bool readWrite,
                           const std::string &password)
    : QDO_DiskFile(QdDefaultExtension(fileName, ".DBF"), shared, readWrite)
{
    if (!Exists()) QdRaise(qdmsg::FileNotFound, {FileName()});
    m_readPassword = password;
    m_writePassword = password;
    m_alias = QdUpper(QdBaseName(FileName()));
    SetLockScheme(0);
    Open();
    // Reads go through a shared mapping, without a system call per record:
    // it sees other users' writes to a shared table, and our own writes
    // and growth as well (a page truncated away falls back to the file).
    SetMappedReads(true);
    readStructure();

    m_record.assign(static_cast<size_t>(m_recordLength) + 1, ' ');
    m_record.back() = 0x1A;
    m_saved.assign(static_cast<size_t>(m_recordLength), ' ');
    m_cipher.assign(static_cast<size_t>(m_recordLength) + 1, ' ');
    m_changed.assign(m_fields.size() + 1, 0);
    m_autoFlush = false;
    m_useDeleted = true;
    m_exact = false;
    m_tableLocked = false;
    ReadHeader();
    Notify(NotifyOpened, 0);
}

void QDO_dBaseDBF::headerInvalid() const
{
    QdRaise(qdmsg::HeaderInvalid, {FileName()});
}

void QDO_dBaseDBF::readStructure()
{
    if (ReadAt(0, m_header.data(), 32) < 32) QdRaise(qdmsg::ReadError, {FileName()});
    m_version = m_header[0];
    if (!QdIsTableVersion(m_version)) headerInvalid();

    m_recordLength = QdGetU16LE(m_header.data() + 10);
    m_headerLength = QdGetU16LE(m_header.data() + 8);
    m_flags = m_header[28] & 7;
    m_timeStamp = QdGetU32LE(m_header.data() + 16);
    m_hasMemo = m_version == 0x30 ? (m_flags & 2) != 0 : (m_version & 0x80) != 0;

    const bool encryptedFile = m_header[15] != 0;
    if (!encryptedFile && !m_readPassword.empty())
        throw ECorvelEncryption(QdFormat(qdmsg::PasswordForUnencrypted, {FileName()}));
    if (encryptedFile && m_readPassword.empty())
        throw ECorvelEncryption(QdFormat(qdmsg::NoPassword, {FileName()}));
    m_encrypted = encryptedFile;

    // The header must describe a file that is really there: a record length
    // above 0, a descriptor area that fits the header, a header inside the
    // file.
    const int tail = 33 + (m_version == 0x30 ? Fox30Extra : 0);
    const uint64_t size = GetFileSize();
    if (m_recordLength <= 0 || m_headerLength < tail ||
        static_cast<uint64_t>(m_headerLength) > size)
        headerInvalid();

    const int areaBytes = m_headerLength - tail;
    std::vector<uint8_t> area(static_cast<size_t>(areaBytes));
    if (areaBytes > 0 && ReadAt(32, area.data(), static_cast<uint32_t>(areaBytes)) <
                             static_cast<uint32_t>(areaBytes))
        QdRaise(qdmsg::ReadError, {FileName()});
    if (m_encrypted) QdCipher(m_readPassword, area.data(), area.data(), area.size(), false);

    // The field list ends at the 0Dh terminator, wherever the header length
    // puts the data (FoxPro tables keep 263 more bytes after it).
    int count = areaBytes / 32;
    for (int i = 0; i < count; ++i)
        if (area[static_cast<size_t>(32 * i)] == 0x0D) count = i;
    m_fields.clear();
    m_fields.reserve(static_cast<size_t>(count));
    int offset = 1;
    for (int i = 0; i < count; ++i) {
        TqdFieldDesc d = TqdFieldDesc::Parse(area.data() + 32 * i);
        d.offset = offset;
        d.number = i + 1;
        offset += d.width;
        m_fields.push_back(std::move(d));
    }
    // The widths must add up to the record length; for an enciphered table
    // a mismatch means the descriptors were deciphered with a wrong password.
    if (offset != m_recordLength) {
        if (m_encrypted) throw ECorvelEncryption(QdFormat(qdmsg::InvalidPassword, {FileName()}));
        headerInvalid();
    }

    const uint64_t records =
        (size - static_cast<uint64_t>(m_headerLength)) / static_cast<uint64_t>(m_recordLength);
    // Bytes between the field list and the header length are padding some
    // writers leave. A header length too large instead takes the start of
    // the first record into the header: the stored count then exceeds what
    // the file holds, or the first record does not start with a deletion
    // flag. Such a table is neither read nor written back.
    const int listEnd = 33 + 32 * count + (m_version == 0x30 ? Fox30Extra : 0);
    if (m_headerLength > listEnd) {
        const uint32_t stored = QdGetU32LE(m_header.data() + 4);
        uint8_t flag = ' ';
        if (records > 0 && !m_encrypted &&
            ReadAt(static_cast<uint64_t>(m_headerLength), &flag, 1) < 1)
            QdRaise(qdmsg::ReadError, {FileName()});
        if (stored > records || (flag != ' ' && flag != '*'))
            QdRaise(qdmsg::HeaderLengthWrong, {FileName(), std::to_string(m_headerLength)});
    }
    m_recordCount = records > INT_MAX ? INT_MAX : static_cast<int>(records);
    m_recNo = 0;
    m_eof = false;
    m_bof = true;
}

QDO_dBaseDBF::~QDO_dBaseDBF()
{
    try {
        if (m_headerDirty && !IsClosed()) {
            ReadHeader();
            if (m_tableLocked) {
                // The header waits for the end of a table lock; closing ends it.
                m_tableLocked = false;
            }
            WriteHeader();
        }
    } catch (...) {
        // Closing must not throw; the records themselves are already written.
    }
}

const TqdFieldDesc *QDO_dBaseDBF::Field(int number) const
{
    if (number < 1 || number > static_cast<int>(m_fields.size())) return nullptr;
    return &m_fields[static_cast<size_t>(number - 1)];
}

void QDO_dBaseDBF::setPasswords(const std::string &reading, const std::string &writing)
{
    m_readPassword = reading;
    m_writePassword = writing;
    if (m_memo) m_memo->SetPasswords(reading, writing);
}

void QDO_dBaseDBF::Notify(int code, int)
{
    if (code == NotifyAfterRead || code == NotifyAfterWrite) {
        m_recordModified = false;
        if (m_workState != WorkEnciphering) m_workState = WorkNormal;
    }
}

void QDO_dBaseDBF::ReadHeader()
{
    if (!IsShared()) return;
    std::array<uint8_t, 32> image{};
    if (ReadAt(0, image.data(), 32) < 32) QdRaise(qdmsg::ReadError, {FileName()});
    m_header = image;
    const uint64_t size = GetFileSize();
    const uint64_t hl = static_cast<uint64_t>(m_headerLength);
    const uint64_t records = size > hl ? (size - hl) / static_cast<uint64_t>(m_recordLength) : 0;
    m_recordCount = records > INT_MAX ? INT_MAX : static_cast<int>(records);
    m_timeStamp = QdGetU32LE(m_header.data() + 16);
}

bool QDO_dBaseDBF::UpkeepMarkOnDisk()
{
    uint8_t mark = 0;
    if (ReadUnmapped(UpkeepMarkOffset, &mark, 1) < 1) QdRaise(qdmsg::ReadError, {FileName()});
    return mark != 0;
}

void QDO_dBaseDBF::SetUpkeepMark(bool on)
{
    const uint8_t mark = on ? 1 : 0;
    m_header[UpkeepMarkOffset] = mark;
    if (IsReadWrite()) WriteAt(UpkeepMarkOffset, &mark, 1);
}

void QDO_dBaseDBF::WriteHeader()
{
    if (!IsReadWrite() || !m_headerDirty || m_tableLocked) return;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm local{};
    const time_t secs = tv.tv_sec;
    localtime_r(&secs, &local);
    const uint32_t ms = static_cast<uint32_t>(tv.tv_usec / 1000);
    m_timeStamp =
        ((static_cast<uint32_t>(local.tm_hour) * 64 + static_cast<uint32_t>(local.tm_min)) * 64 +
         static_cast<uint32_t>(local.tm_sec)) *
            1024 +
        ms;
    m_header[1] = static_cast<uint8_t>(std::clamp(local.tm_year, 0, 255));  // year - 1900
    m_header[2] = static_cast<uint8_t>(local.tm_mon + 1);
    m_header[3] = static_cast<uint8_t>(local.tm_mday);
    QdPutU32LE(m_header.data() + 4, static_cast<uint32_t>(m_recordCount));
    m_header[15] = m_encrypted ? 1 : 0;
    QdPutU32LE(m_header.data() + 16, m_timeStamp);
    QdPutU32LE(m_header.data() + 20, 0);
    m_header[28] = m_flags & 7;
    // The upkeep mark (byte 14) is written only by its own operations: an
    // image read while another writer had set it must not set it again.
    WriteAt(0, m_header.data(), UpkeepMarkOffset);
    WriteAt(UpkeepMarkOffset + 1, m_header.data() + UpkeepMarkOffset + 1,
            32 - UpkeepMarkOffset - 1);
    m_headerDirty = false;
}

void QDO_dBaseDBF::readRecordAt(int n)
{
    Notify(NotifyBeforeRead, n);
    const uint64_t pos = static_cast<uint64_t>(m_headerLength) +
                         static_cast<uint64_t>(n - 1) * static_cast<uint64_t>(m_recordLength);
    const auto len = static_cast<uint32_t>(m_recordLength);
    if (ReadAt(pos, m_record.data(), len) < len) QdRaise(qdmsg::ReadError, {FileName()});
    // A mapped page that another user truncated to the middle of reads as
    // zeros, which no record starts or ends with: ask the file itself.
    if (MappedReads() && (m_record[0] == 0 || m_record[len - 1] == 0) &&
        ReadUnmapped(pos, m_record.data(), len) < len)
        QdRaise(qdmsg::ReadError, {FileName()});
    if (m_encrypted) QdCipher(m_readPassword, m_record.data(), m_record.data(), len, false);
    m_recNo = n;
    Notify(NotifyAfterRead, n);
    std::memcpy(m_saved.data(), m_record.data(), len);
}

void QDO_dBaseDBF::GoRecord(int code)
{
    if (m_recordCount == 0) {
        ReadHeader();
        if (m_recordCount == 0) {
            m_eof = true;
            m_bof = true;
            return;
        }
    }
    if (code == 0) return;
    m_eof = false;
    m_bof = false;
    int target = 0;
    switch (code) {
    case GoReread:
        target = m_recNo;
        if (target <= 0) return;  // no current record: nothing to read again
        break;
    case GoLast: target = m_recordCount; break;
    case GoFirst: target = 1; break;
    case GoPrior:
        if (m_recNo <= 1) {
            m_bof = true;
            return;
        }
        target = m_recNo - 1;
        break;
    case GoNext: target = m_recNo + 1; break;
    default:
        if (code < 0) QdRaise(qdmsg::RecordNotInTable, {std::to_string(code), FileName()});
        target = code;
    }
    if (target > m_recordCount) {
        ReadHeader();
        if (target > m_recordCount) {
            if (target == m_recordCount + 1) {
                m_eof = true;
                return;
            }
            QdRaise(qdmsg::RecordNotInTable, {std::to_string(target), FileName()});
        }
    }
    readRecordAt(target);
}

void QDO_dBaseDBF::writeRecordBytes(int n, bool withEof)
{
    const uint64_t pos = static_cast<uint64_t>(m_headerLength) +
                         static_cast<uint64_t>(n - 1) * static_cast<uint64_t>(m_recordLength);
    const auto len = static_cast<uint32_t>(m_recordLength);
    m_record[len] = 0x1A;
    const uint8_t *source = m_record.data();
    if (m_encrypted) {
        QdCipher(m_writePassword, m_record.data(), m_cipher.data(), len, true);
        m_cipher[len] = 0x1A;  // the end-of-file byte stays plain
        source = m_cipher.data();
    }
    WriteAt(pos, source, withEof ? len + 1 : len);
}

void QDO_dBaseDBF::WriteRecord(int n)
{
    Notify(NotifyBeforeWrite, n);
    if (n <= 0 || n > m_recordCount) {
        AppendRecord();
        return;
    }
    m_headerDirty = true;
    writeRecordBytes(n, false);
    m_recNo = n;
    ReadHeader();
    WriteHeader();
    Notify(NotifyAfterWrite, n);
    if (m_autoFlush) Flush();
    std::memcpy(m_saved.data(), m_record.data(), static_cast<size_t>(m_recordLength));
}

void QDO_dBaseDBF::AppendRecord()
{
    // Another user may be appending: wait for the append byte as every
    // waiting lock of the engine does, so that two appends never take the
    // same slot.
    if (!SysCorv::RetryLock([this] { return LockAppend(); }))
        QdRaise(qdmsg::CannotLock, {FileName()});
    const int oldCount = m_recordCount, oldRecNo = m_recNo;
    try {
        Notify(NotifyBeforeWrite, 0);
        m_recordModified = true;
        m_headerDirty = true;
        ReadHeader();
        m_record[0] = ' ';
        ++m_recordCount;
        m_recNo = m_recordCount;
        writeRecordBytes(m_recordCount, true);
        WriteHeader();
    } catch (...) {
        if (m_recNo == m_recordCount && m_recordCount == oldCount + 1) {
            // Nothing was appended: the count and position stay as they were.
            const uint64_t size = GetFileSize();
            const uint64_t end =
                static_cast<uint64_t>(m_headerLength) +
                static_cast<uint64_t>(m_recordCount) * static_cast<uint64_t>(m_recordLength);
            if (size < end) {
                m_recordCount = oldCount;
                m_recNo = oldRecNo;
            }
        }
        Release();
        throw;
    }
    Release();
    m_eof = false;
    m_bof = false;
    Notify(NotifyAfterWrite, 0);
    if (m_autoFlush) Flush();
    std::memcpy(m_saved.data(), m_record.data(), static_cast<size_t>(m_recordLength));
}

void QDO_dBaseDBF::Flush()
{
    QDO_DiskFile::Flush();
    if (m_memo) m_memo->Flush();
    Notify(NotifyAfterFlush, 0);
}

bool QDO_dBaseDBF::Rename(const std::string &newName)
{
    QDO_DiskFile::Rename(newName);
    m_alias = QdUpper(QdBaseName(FileName()));
    if (m_hasMemo) {
        if (QDobjMemo *memo = MemoFile()) memo->RenameWithTable(FileName());
    }
    return true;
}

QDobjMemo *QDO_dBaseDBF::MemoFile()
{
    if (!m_hasMemo) return nullptr;
    if (!m_memo) {
        m_memo = QdOpenMemo(m_version, IsShared(), IsReadWrite(), m_readPassword, FileName());
        m_memo->SetPasswords(m_readPassword, m_writePassword);
        m_memo->SetLockScheme(m_lockScheme);
    }
    return m_memo.get();
}

void QDO_dBaseDBF::SetLockScheme(int scheme)
{
    switch (scheme) {
    case 0:
    case 3:
        m_lockBase = 0x40000000;
        m_lockHigh = 0x7FFFFFFE;
        m_lockLength = 0x3FFFFFFF;
        break;
    case 1:
        m_lockBase = 0x40000000;
        m_lockHigh = 0xEFFFFFFF;
        m_lockLength = 0xB0000000;
        break;
    case 2:
        m_lockBase = 1000000000;
        m_lockHigh = 1000000000;
        m_lockLength = 1000000000;
        break;
    default: break;
    }
    m_lockScheme = scheme & 0xFF;
    if (m_memo) m_memo->SetLockScheme(m_lockScheme);
}

bool QDO_dBaseDBF::LockAppend()
{
    if (m_tableLocked) {
        AddLockLevel();
        return true;
    }
    return LockRegion(m_lockHigh, 1);
}

bool QDO_dBaseDBF::LockRecord()
{
    if (m_tableLocked) {
        AddLockLevel();
        return true;
    }
    const auto r = static_cast<uint64_t>(m_recNo);
    switch (m_lockScheme) {
    case 1: return LockRegion(0xEFFFFFFFull - r - 1, 1);
    case 2: return LockRegion(1000000000ull + r, 1);
    case 0:
    case 3:
        if (IndexOpen()) return LockRegion(0x7FFFFFFEull - r, 1);
        return LockRegion(0x40000000ull + static_cast<uint64_t>(m_headerLength) +
                              (r - 1) * static_cast<uint64_t>(m_recordLength),
                          1);
    default: return false;
    }
}

bool QDO_dBaseDBF::LockTable()
{
    if (m_tableLocked) {
        AddLockLevel();
        return true;
    }
    if (!LockRegion(m_lockBase, m_lockLength)) return false;
    m_tableLocked = true;
    ReadHeader();
    return true;
}

bool QDO_dBaseDBF::LockWholeTable()
{
    if (m_tableLocked) {
        AddLockLevel();
        return true;
    }
    if (!LockWholeFile()) return false;
    m_tableLocked = true;
    ReadHeader();
    return true;
}

bool QDO_dBaseDBF::Release()
{
    Unlock();
    if (m_tableLocked && LockCount() == 0) {
        m_tableLocked = false;
        WriteHeader();
    }
    return true;
}
