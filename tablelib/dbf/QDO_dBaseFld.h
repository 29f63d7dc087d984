#pragma once
// Typed access to the fields of a table's record buffer, by name or by
// 1-based number (the N twins), and the table's binding to the expression
// engine (field variables and table functions).
#include "tablelib/dbf/QDO_dBaseDBF.h"
#include "tablelib/expr/TqdExpTableLink.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class QDO_dBaseFld : public QDO_dBaseDBF, public TqdExpRecordSource {
public:
    QDO_dBaseFld(const std::string &fileName, bool shared, bool readWrite,
                 const std::string &password = {});
    ~QDO_dBaseFld() override;

    // Names: found without regard to case, trailing blanks ignored.
    const TqdFieldDesc &
    FieldByName(std::string_view name) const;           // raises "There is no field name %s"
    int FieldNo(std::string_view name) const override;  // 0 when absent
    std::string FieldName(int n) const override;
    char FieldType(int n) const override;  // 0 out of range
    int FieldLen(int n) const override;
    int FieldDec(int n) const override;
    int FieldOffset(int n) const;

    std::string FieldGet(std::string_view name);
    std::string FieldGetN(int n) override;
    // The raw bytes of field n in the record buffer (empty out of range),
    // valid until the record buffer changes.
    std::string_view FieldView(int n) const;
    void FieldPut(std::string_view name, std::string_view text);
    bool FieldPutN(int n, std::string_view text);

    std::string StringGet(std::string_view name);
    std::string StringGetN(int n);
    // StringGetN's text without a copy for the field types whose text is a
    // piece of the record (character, numeric, logical); false for the
    // others, which need StringGetN.
    bool StringViewN(int n, std::string_view &text);
    void StringPut(std::string_view name, std::string_view text);
    bool StringPutN(int n, std::string_view text);

    double FloatGet(std::string_view name);
    double FloatGetN(int n) override;
    bool FloatPut(std::string_view name, double value);
    bool FloatPutN(int n, double value);

    int32_t DateGet(std::string_view name);
    int32_t DateGetN(int n) override;
    bool DatePut(std::string_view name, int32_t julian);
    bool DatePutN(int n, int32_t julian);

    bool LogicGet(std::string_view name);
    bool LogicGetN(int n) override;
    bool LogicPut(std::string_view name, bool value);
    bool LogicPutN(int n, bool value);

    uint32_t MemoSize(std::string_view name);
    uint32_t MemoSizeN(int n);
    void MemoLoad(std::string_view name, void *buffer, uint32_t &size);
    bool MemoLoadN(int n, void *buffer, uint32_t &size);
    uint32_t MemoSave(std::string_view name, const void *buffer, uint32_t &size);
    uint32_t MemoSaveN(int n, const void *buffer, uint32_t &size);
    // Stores memo block number block in field n. No memo (0) is a blank
    // field, as dBase and FoxPro store it (a binary field of a 30h table
    // holds 0); a blank field and "0" both read as no memo.
    void MemoBlockPutN(int n, uint32_t block);
    std::string MemoGetN(int n) override;

    void Delete();
    void Recall();
    void BlankRecord();

    void GoRecord(int code) override;
    void Notify(int code, int argument) override;

    // Expression access.
    TqdExpUserLink &ExpLink() { return m_link; }
    int FieldCount() const override { return QDO_dBaseDBF::FieldCount(); }
    std::string TableFileName() const override { return FileName(); }
    int RecNo() const override { return QDO_dBaseDBF::RecNo(); }
    bool Deleted() const override { return IsDeleted(); }
    bool Bof() const override { return QDO_dBaseDBF::Bof(); }
    bool Eof() const override { return QDO_dBaseDBF::Eof(); }

private:
    // The field of the name, which must be of the requested type ('G' also
    // takes B and M; 'N' also takes B, F, G, I and M).
    const TqdFieldDesc &typedField(std::string_view name, char requested) const;
    std::string fieldLabel(const TqdFieldDesc &f, const std::string &raw) const;
    void markChanged(const TqdFieldDesc &f);
    uint32_t memoBlock(int n);
    // Memos written for the current record before it is written: a dBase IV
    // memo's old blocks are released when the record is written and the new
    // ones when the record is dropped; a memo rewritten in its own blocks
    // (dBase III, FoxPro) gets its old text back when the record is dropped.
    void commitMemos();
    void rollbackMemos();

    struct PendingMemo {
        uint32_t original = 0;      // block of the memo as the record was read
        uint32_t current = 0;       // block of the last memo written
        std::string originalBytes;  // the old text while it is overwritten in place
        bool overwritten = false;
    };
    std::map<int, PendingMemo> m_pendingMemos;
    TqdExpUserLink m_link;
};
