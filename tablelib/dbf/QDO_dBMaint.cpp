// Whole-table maintenance of the table handler: pack, zap, copies and
// re-enciphering. A table file that is rewritten is written to a temporary
// file in the same folder and renamed over the old one, so a failure leaves
// the old file as it was.
#include "tablelib/dbf/QDO_dBHandler.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/dbf/QDO_DBFBuild.h"
#include "tablelib/core/QDobjFileColl.h"
#include "tablelib/memo/QDobjMemo.h"
#include "tablelib/core/QdBytes.h"
#include "tablelib/core/QdCipher.h"
#include "tablelib/dbf/QdFieldCodec.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdScope.h"
#include "tablelib/core/QdText.h"
#include "tablelib/core/QdTool.h"
#include "tablelib/core/SysCorv.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum ProgressKind { ProgressCopy = 6, ProgressPack = 11 };

std::string folderOf(const std::string &file)
{
    const size_t sep = file.find_last_of('/');
    return sep == std::string::npos ? std::string(".") : file.substr(0, sep);
}

// A new empty file beside file (same folder, so that the rename stays on one
// file system) whose name ends with extension; created with the mode of
// file when that exists.
std::string makeTempBeside(const std::string &file, const std::string &extension)
{
    std::string pattern = folderOf(file) + "/~" + QdBaseName(file) + "XXXXXX" + extension;
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(extension.size()));
    if (fd < 0) QdRaise(qdmsg::CreateError, {file});
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    ::close(fd);
    return pattern;
}

// Collects bytes and writes them to a file in large pieces.
class QdFileWriter {
public:
    explicit QdFileWriter(const std::string &name) : m_file(name, false, true)
    {
        m_file.CreateNew();
        m_buffer.reserve(Capacity);
    }
    void Put(const uint8_t *p, size_t n)
    {
        if (m_buffer.size() + n > Capacity) flushBuffer();
        if (n >= Capacity) {
            m_file.WriteAt(m_position, p, static_cast<uint32_t>(n));
            m_position += n;
            return;
        }
        m_buffer.insert(m_buffer.end(), p, p + n);
    }
    void Finish()
    {
        flushBuffer();
        m_file.Flush();
        m_file.Close();
    }
    QDO_DiskFile &File() { return m_file; }

private:
    static constexpr size_t Capacity = 65536;
    void flushBuffer()
    {
        if (m_buffer.empty()) return;
        m_file.WriteAt(m_position, m_buffer.data(), static_cast<uint32_t>(m_buffer.size()));
        m_position += m_buffer.size();
        m_buffer.clear();
    }
    QDO_DiskFile m_file;
    std::vector<uint8_t> m_buffer;
    uint64_t m_position = 0;
};

// Removes a temporary file unless it was handed on.
struct QdTempGuard {
    std::string name;
    ~QdTempGuard()
    {
        if (!name.empty()) ::unlink(name.c_str());
    }
};

bool isFoxMemo(uint8_t version)
{
    return version == 0x30 || version == 0xF5;
}

}  // namespace

void QDO_dBHandler::requireFullAccess(const char *operation) const
{
    if (IsShared()) QdRaise(qdmsg::FullAccessRequired, {operation, FileName()});
    // The rewrite goes to a new file: a table opened read-only must refuse
    // it as its own writes would.
    if (!IsReadWrite()) QdRaise(qdmsg::WriteError, {FileName()});
}

std::vector<int> QDO_dBHandler::memoFields() const
{
    std::vector<int> fields;
    for (const TqdFieldDesc &f : Fields())
        if (QdIsMemoType(f.type)) fields.push_back(f.number);
    return fields;
}

void QDO_dBHandler::replaceFiles(const std::string &tableTemp, const std::string &memoTemp)
{
    QDobjMemo *memo = memoTemp.empty() ? nullptr : MemoFile();
    // This table is open exclusively, so nobody else holds the old files.
    Close();
    if (memo) memo->Close();
    const bool tableMoved = std::rename(tableTemp.c_str(), FileName().c_str()) == 0;
    const bool memoMoved =
        !memo || !tableMoved || std::rename(memoTemp.c_str(), memo->FileName().c_str()) == 0;
    Open();
    if (memo) memo->Open();
    ResetReadAhead();
    if (!tableMoved || !memoMoved)
        QdRaise(qdmsg::RenameError, {tableMoved ? memo->FileName() : FileName()});
}

void QDO_dBHandler::Pack()
{
    requireFullAccess("Pack");
    const std::string tagName = m_tagName;
    if (m_tag) {
        m_tag->ClearScope();
        m_tag->ReleasePages();
    }
    m_tag = nullptr;
    m_tagName.clear();
    // Read-ahead on and the controlling tag off for the walk; both come
    // back however it ends (a tag that cannot be selected again stays off:
    // the pack's own outcome is what the caller hears about).
    const bool readAhead = m_readAheadOn;
    EnableReadAhead(true);
    QdScopeExit restore([&] {
        EnableReadAhead(readAhead);
        if (!tagName.empty()) {
            try {
                SetTagTo(tagName, false);
            } catch (const std::exception &) {
                // Natural order stays selected.
            }
        }
    });
    QDobjMemo *memo = MemoFile();
    const std::vector<int> memos = memo ? memoFields() : std::vector<int>{};
    const int count = RecordCount();
    const auto len = static_cast<uint32_t>(RecordLength());
    const auto headerLength = static_cast<uint32_t>(HeaderLength());
    Progress(-1, ProgressPack, count);

    QdTempGuard temp;
    std::unique_ptr<QdFileWriter> out;
    std::vector<uint32_t> freedBlocks;
    std::vector<uint8_t> raw(len);
    int kept = 0;
    {
        QdScopeExit endProgress([this] { Progress(0, 0, 0); });
        for (int i = 1; i <= count; ++i) {
            plainRead(i);
            if (!IsDeleted()) {
                ++kept;
                if (out) {
                    const uint8_t *source = RecordBuffer();
                    if (Encrypted()) {
                        QdCipher(WritePassword(), RecordBuffer(), raw.data(), len, true);
                        source = raw.data();
                    }
                    out->Put(source, len);
                }
            } else {
                if (!out) {
                    // The first deleted record: the new file starts with the
                    // header and the records before it, copied as stored.
                    temp.name = makeTempBeside(FileName(), ".dbf");
                    out = std::make_unique<QdFileWriter>(temp.name);
                    std::vector<uint8_t> chunk(65536);
                    uint64_t pos = 0;
                    const uint64_t end = headerLength + static_cast<uint64_t>(i - 1) * len;
                    while (pos < end) {
                        const auto n =
                            static_cast<uint32_t>(std::min<uint64_t>(chunk.size(), end - pos));
                        if (QDO_DiskFile::ReadAt(pos, chunk.data(), n) < n)
                            QdRaise(qdmsg::ReadError, {FileName()});
                        out->Put(chunk.data(), n);
                        pos += n;
                    }
                }
                for (int n : memos) {
                    try {
                        const double block = FloatGetN(n);
                        if (block >= 1 && block < 4294967296.0)
                            freedBlocks.push_back(static_cast<uint32_t>(block));
                    } catch (const ECorvelError &) {
                        // A broken memo reference of a removed record is dropped.
                    }
                }
            }
            Progress(ProgressPack, i, 0);
        }
        if (out) {
            const uint8_t eofMark = QdEofMarker;
            out->Put(&eofMark, 1);
            uint8_t countBytes[4];
            QdPutU32LE(countBytes, static_cast<uint32_t>(kept));
            out->Finish();
            QDO_DiskFile patch(temp.name, false, true);
            patch.Open();
            patch.WriteAt(4, countBytes, 4);
            // The indexes still hold the old record numbers until the
            // reindex below: the new table says so from the start.
            if (IndexOpen()) {
                const uint8_t mark = 1;
                patch.WriteAt(UpkeepMarkOffset, &mark, 1);
            }
            patch.Close();
            replaceFiles(temp.name, {});
            temp.name.clear();
            if (IndexOpen()) SetUpkeepMark(true);
            setRecordCount(kept);
            setPosition(0, false, true);
            SetHeaderDirty();
            WriteHeader();
            for (uint32_t block : freedBlocks) {
                try {
                    memo->ReleaseBlocks(block);
                } catch (const std::exception &) {
                    // A run that cannot be handed back stays unused.
                }
            }
        }
    }
    if (out) Reindex();
    restore.RunNow();
    GoRecord(GoFirst);
}

void QDO_dBHandler::Zap()
{
    requireFullAccess("Zap");
    QdTempGuard tableTemp, memoTemp;
    if (QDobjMemo *memo = MemoFile()) {
        const bool dBase4 = Version() == 0x8B;
        const uint32_t headerBytes = dBase4 ? std::max<uint32_t>(512, memo->BlockSize()) : 512;
        std::vector<uint8_t> header(headerBytes, 0);
        memo->ReadAt(0, header.data(), 512);
        if (isFoxMemo(Version())) {
            const uint32_t size = std::max<uint32_t>(1, memo->BlockSize());
            QdPutU32BE(header.data(), (512 + size - 1) / size);
        } else {
            QdPutU32LE(header.data(), 1);
        }
        memoTemp.name = makeTempBeside(memo->FileName(), ".mem");
        QdFileWriter out(memoTemp.name);
        out.Put(header.data(), header.size());
        out.Finish();
    }
    {
        std::vector<uint8_t> header(static_cast<size_t>(HeaderLength()) + 1, 0);
        if (QDO_DiskFile::ReadAt(0, header.data(), static_cast<uint32_t>(HeaderLength())) <
            static_cast<uint32_t>(HeaderLength()))
            QdRaise(qdmsg::ReadError, {FileName()});
        QdPutU32LE(header.data() + 4, 0);
        if (IndexOpen()) header[UpkeepMarkOffset] = 1;  // cleared by the reindex below
        header.back() = QdEofMarker;
        tableTemp.name = makeTempBeside(FileName(), ".dbf");
        QdFileWriter out(tableTemp.name);
        out.Put(header.data(), header.size());
        out.Finish();
    }
    replaceFiles(tableTemp.name, memoTemp.name);
    tableTemp.name.clear();
    memoTemp.name.clear();
    if (IndexOpen()) SetUpkeepMark(true);
    setRecordCount(0);
    setPosition(0, true, true);
    SetHeaderDirty();
    WriteHeader();
    BlankRecord();
    GoRecord(GoFirst);
    Reindex();
}

void QDO_dBHandler::CopyStructure(const std::string &fileName)
{
    const std::string target = QdDefaultExtension(fileName, ".DBF");
    for (QDO_DiskFile *f : QdOpenFiles().Items())
        if (f->IsSameFile(target)) QdRaise(qdmsg::CreateError, {SysCorv::ExpandFileName(target)});
    std::unique_ptr<QDO_DBFBuild> build;
    if (Version() == 0x8B)
        build = std::make_unique<QDO_DB4Build>(target);
    else if (Version() == 0xF5)
        build = std::make_unique<QDO_DBFoxBuild>(target);
    else
        build = std::make_unique<QDO_DBFBuild>(target);
    for (const TqdFieldDesc &f : Fields())
        build->AddField(f.name, f.type, f.type == 'C' ? f.width : f.length,
                        f.type == 'C' ? 0 : f.decimals);
    build->Write();
}

void QDO_dBHandler::CopyTo(const std::string &fileName, const std::string &password)
{
    const std::string target = SysCorv::ExpandFileName(QdDefaultExtension(fileName, ".DBF"));
    for (QDO_DiskFile *f : QdOpenFiles().Items())
        if (f->IsSameFile(target)) QdRaise(qdmsg::CreateError, {target});
    if (!SysCorv::RetryLock([this] { return LockWholeFile(); }))
        QdRaise(qdmsg::FullAccessRequired, {"CopyFile", FileName()});
    QdScopeExit unlocker([this] { Unlock(); });

    ReadHeader();
    Progress(-1, ProgressCopy, RecordCount());
    const int remembered = RecNo();

    // The copy is built beside its final place and renamed there at the end.
    QdTempGuard tableTemp, memoTemp;
    tableTemp.name = makeTempBeside(target, ".dbf");
    CopyStructure(tableTemp.name);
    std::string memoExtension;
    bool withMemo = false;
    {
        QDO_dBHandler copy(tableTemp.name, false, true);
        withMemo = copy.HasMemo();
        if (withMemo) {
            memoTemp.name = copy.MemoFile()->FileName();
            memoExtension = memoTemp.name.substr(memoTemp.name.rfind('.'));
        }
        copy.SetPassword(password);
        copy.LockWholeTable();
        QDobjMemo *memo = MemoFile();
        std::vector<int> memos;
        bool sameLayout =
            copy.RecordLength() == RecordLength() && copy.FieldCount() == FieldCount();
        for (int n = 1; sameLayout && n <= FieldCount(); ++n)
            sameLayout = copy.FieldLen(n) == FieldLen(n) && copy.FieldType(n) == FieldType(n);
        for (int n : memoFields())
            if (n <= copy.FieldCount() && QdIsMemoType(copy.FieldType(n))) memos.push_back(n);
        try {
            GoRecord(GoFirst);
            while (!Eof() && RecordCount() > 0) {
                Progress(ProgressCopy, RecNo(), 0);
                if (sameLayout) {
                    std::memcpy(copy.RecordBuffer(), RecordBuffer(),
                                static_cast<size_t>(RecordLength()));
                } else {
                    // The builder normalised a field of a damaged or unusual
                    // table: copy the fields one by one.
                    copy.BlankRecord();
                    for (int n = 1; n <= copy.FieldCount() && n <= FieldCount(); ++n)
                        copy.FieldPutN(n, FieldGetN(n));
                }
                for (int n : memos) {
                    copy.MemoBlockPutN(n, 0);
                    if (!memo) continue;
                    const std::string data = MemoGetN(n);
                    if (data.empty()) continue;
                    auto size = static_cast<uint32_t>(data.size());
                    copy.MemoSaveN(n, data.data(), size);
                }
                copy.AppendRecord();
                GoRecord(GoNext);
            }
        } catch (...) {
            Progress(0, 0, 0);
            throw;
        }
        copy.Release();
    }
    Progress(0, 0, 0);
    if (remembered > 0 && remembered <= RecordCount()) GoRecord(remembered);

    // Replace the target (refused while another user has it open).
    auto moveOver = [](const std::string &from, const std::string &to) {
        std::unique_ptr<QDO_DiskFile> holder;
        const std::string existing = SysCorv::ResolveCase(to);
        if (SysCorv::FileExists(existing)) {
            holder = std::make_unique<QDO_DiskFile>(existing, false, true);
            holder->Open();
        }
        if (std::rename(from.c_str(), existing.c_str()) != 0) QdRaise(qdmsg::RenameError, {from});
    };
    moveOver(tableTemp.name, target);
    tableTemp.name.clear();
    if (withMemo) {
        // The memo follows the letter case of the target's extension.
        const bool fox = QdUpper(memoExtension) == ".FPT";
        moveOver(memoTemp.name, QdMemoFileName(target, QdMemoExtension(target, fox)));
        memoTemp.name.clear();
    }
}

void QDO_dBHandler::SetPassword(const std::string &password)
{
    requireFullAccess("SetPassword");
    if (Encrypted() && password == ReadPassword()) return;
    if (!Encrypted() && password.empty()) return;

    const int oldState = WorkStateValue();
    const int remembered = RecNo();
    const std::string tagName = m_tagName;
    const bool readAhead = m_readAheadOn;
    const auto len = static_cast<uint32_t>(RecordLength());
    const auto headerLength = static_cast<uint32_t>(HeaderLength());

    QdTempGuard tableTemp, memoTemp;
    QDobjMemo *memo = MemoFile();
    std::unique_ptr<QDobjMemo> newMemo;
    if (memo) {
        // A fresh memo file with the old header and no memos yet.
        std::vector<uint8_t> header(512, 0);
        memo->ReadAt(0, header.data(), 512);
        if (isFoxMemo(Version())) {
            const uint32_t size = std::max<uint32_t>(1, memo->BlockSize());
            QdPutU32BE(header.data(), (512 + size - 1) / size);
        } else {
            QdPutU32LE(header.data(), 1);
        }
        tableTemp.name = makeTempBeside(FileName(), ".dbf");
        memoTemp.name = QdMemoNameFor(Version(), tableTemp.name);
        {
            QdFileWriter out(memoTemp.name);
            out.Put(header.data(), header.size());
            out.Finish();
        }
        newMemo = QdOpenMemo(Version(), false, true, {}, tableTemp.name);
        newMemo->SetPasswords(password, password);
    } else {
        tableTemp.name = makeTempBeside(FileName(), ".dbf");
    }

    if (m_tag) {
        m_tag->ClearScope();
        m_tag->ReleasePages();
    }
    m_tag = nullptr;
    m_tagName.clear();
    EnableReadAhead(true);
    SetWorkState(WorkEnciphering);
    // State, read-ahead and the controlling tag come back however the
    // rewrite ends (a tag that cannot be selected again stays off: the
    // rewrite's own outcome is what the caller hears about).
    QdScopeExit restore([&] {
        SetWorkState(oldState);
        EnableReadAhead(readAhead);
        if (!tagName.empty()) {
            try {
                SetTagTo(tagName, true);
            } catch (const std::exception &) {
                // Natural order stays selected.
            }
        }
    });
    {
        QdFileWriter out(tableTemp.name);
        std::vector<uint8_t> header(headerLength);
        if (QDO_DiskFile::ReadAt(0, header.data(), headerLength) < headerLength)
            QdRaise(qdmsg::ReadError, {FileName()});
        // Descriptors: deciphered with the old password, enciphered with
        // the new one.
        const uint32_t tail = 33 + (IsVersion30() ? 263 : 0);
        const uint32_t area = headerLength > tail ? headerLength - tail : 0;
        if (Encrypted())
            QdCipher(ReadPassword(), header.data() + 32, header.data() + 32, area, false);
        if (!password.empty())
            QdCipher(password, header.data() + 32, header.data() + 32, area, true);
        header[15] = password.empty() ? 0 : 1;
        out.Put(header.data(), header.size());

        const std::vector<int> memos = memo ? memoFields() : std::vector<int>{};
        std::vector<uint8_t> raw(len);
        const int count = RecordCount();
        for (int i = 1; i <= count; ++i) {
            plainRead(i);
            for (int n : memos) {
                const std::string data = MemoGetN(n);
                uint32_t block = 0;
                if (!data.empty()) {
                    auto size = static_cast<uint32_t>(data.size());
                    newMemo->WriteMemo(data.data(), block, size);
                }
                MemoBlockPutN(n, block);
            }
            const uint8_t *source = RecordBuffer();
            if (!password.empty()) {
                QdCipher(password, RecordBuffer(), raw.data(), len, true);
                source = raw.data();
            }
            out.Put(source, len);
        }
        const uint8_t eofMark = QdEofMarker;
        out.Put(&eofMark, 1);
        out.Finish();
        if (newMemo) {
            newMemo->Flush();
            newMemo.reset();
        }
        replaceFiles(tableTemp.name, memoTemp.name);
        tableTemp.name.clear();
        memoTemp.name.clear();
        // The indexes follow only once the table itself carries the new
        // password: a failed swap must not leave them under a password the
        // table does not have.
        for (auto &slot : m_slots)
            if (slot) slot->Reencipher(password);
        setPasswords(password, password);
        setEncrypted(!password.empty());
        SetHeaderDirty();
        WriteHeader();
    }
    restore.RunNow();
    if (remembered > 0 && remembered <= RecordCount())
        GoRecord(remembered);
    else
        GoRecord(GoFirst);
}
