/*
 * Connects a table's record source to an expression link so that expressions can read the current
 * record. Each field becomes a variable whose Evaluate picks a value type from the field's type
 * letter. Seven functions read record state or field details through the same source.
 * QdBindTableToLink registers the functions and one variable per field. QdBindFullFieldNames can
 * then add each field's full name as a further variable and mark the link so that long names no
 * longer resolve by their first 10 characters. Every entry holds a reference to the source, so the
 * source must outlive the link's entries.
 */
#include "tablelib/expr/TqdExpTableLink.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/expr/TqdExpNodes.h"

// Width and decimals are read once here; Evaluate reads the type and the value from the source on
// every call.
TqdlDBFFieldVars::TqdlDBFFieldVars(TqdExpRecordSource &source, int fieldNo, std::string names)
    : TqdUserDefFieldVar(std::move(names), source.FieldLen(fieldNo), source.FieldDec(fieldNo)),
      m_source(source), m_fieldNo(fieldNo)
{}

void TqdlDBFFieldVars::Evaluate(TqdExpValue &value, int &type)
{
    // The type letter is looked up on each evaluation, so the value always comes from the record
    // the source is currently on.
    switch (m_source.FieldType(m_fieldNo)) {
    case 'C':
        type = etText;
        value.SetText(m_source.FieldGetN(m_fieldNo));
        break;
    case 'D':
        type = etDate;
        // The Julian day number, 0 for a blank date, is stored as a number and tagged as a date.
        value.SetNumber(m_source.DateGetN(m_fieldNo));
        break;
    case 'F':
    case 'N':
    case 'I':  // integers: index keys on them order numerically (FoxPro tags)
        type = etNumber;
        value.SetNumber(m_source.FloatGetN(m_fieldNo));
        break;
    case 'L':
        type = etBoolean;
        value.SetLogical(m_source.LogicGetN(m_fieldNo));
        break;
    case 'M': {
        type = etText;
        std::string memo = m_source.MemoGetN(m_fieldNo);
        // Only the text before the first zero byte is kept: a memo "ab\0cd" yields "ab".
        if (const size_t zero = memo.find('\0'); zero != std::string::npos) memo.resize(zero);
        value.SetText(std::move(memo));
        break;
    }
    default:
        // Any other type letter returns the raw field bytes but tags them as Memo rather than
        // Text.
        type = etMemo;
        value.SetText(m_source.FieldGetN(m_fieldNo));
        break;
    }
}

namespace {

// Base of the table functions: they read the record source.
class TqdlDBFFunction : public TqdUserDefFunction {
public:
    explicit TqdlDBFFunction(TqdExpRecordSource &source) : m_source(source) {}

protected:
    // The upper-cased field name of argument 1; raises "There is no field
    // name %s" when required and absent.
    int fieldArgument(TqdExpFunction &node, bool required, std::string &name)
    {
        TqdExpValue v;
        int type = etEmpty;
        // Argument 0 is fetched as text and upper-cased, and the source then looks it up; FieldNo
        // answers 0 for an unknown name.
        node.ArgumentGet(0, v, etText, type);
        name = QdExpUpperName(v.AsText());
        const int n = m_source.FieldNo(name);
        // Only required lookups raise; the message names the field as FILE->NAME.
        if (n == 0 && required)
            QdRaise(qdmsg::NoFieldName, {m_source.TableFileName() + "->" + name});
        return n;
    }

    TqdExpRecordSource &m_source;
};

}  // namespace

class TqdlDBFRecNo : public TqdlDBFFunction {
public:
    using TqdlDBFFunction::TqdlDBFFunction;
    std::string Name() const override { return "RECNO"; }
    void Evaluate(TqdExpFunction &, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        value.SetNumber(m_source.RecNo());
    }
};

class TqdlDBFDeleted : public TqdlDBFFunction {
public:
    using TqdlDBFFunction::TqdlDBFFunction;
    std::string Name() const override { return "DELETED"; }
    void Evaluate(TqdExpFunction &, TqdExpValue &value, int &type) override
    {
        type = etBoolean;
        value.SetLogical(m_source.Deleted());
    }
};

class TqdlDBFBOF : public TqdlDBFFunction {
public:
    using TqdlDBFFunction::TqdlDBFFunction;
    std::string Name() const override { return "BOF"; }
    void Evaluate(TqdExpFunction &, TqdExpValue &value, int &type) override
    {
        type = etBoolean;
        value.SetLogical(m_source.Bof());
    }
};

class TqdlDBFEOF : public TqdlDBFFunction {
public:
    using TqdlDBFFunction::TqdlDBFFunction;
    std::string Name() const override { return "EOF"; }
    void Evaluate(TqdExpFunction &, TqdExpValue &value, int &type) override
    {
        type = etBoolean;
        value.SetLogical(m_source.Eof());
    }
};

class TqdlDBFType : public TqdlDBFFunction {
public:
    using TqdlDBFFunction::TqdlDBFFunction;
    std::string Name() const override { return "TYPE"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etText;
        std::string name;
        const int n = fieldArgument(node, true, name);
        value.SetText(std::string(1, m_source.FieldType(n)));
    }
};

class TqdlDBFLen : public TqdlDBFFunction {
public:
    using TqdlDBFFunction::TqdlDBFFunction;
    std::string Name() const override { return "LEN"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        std::string name;
        const int n = fieldArgument(node, true, name);
        // FieldLen packs decimals x 256 + length for C fields, so the low byte is the length: 2 x
        // 256 + 20 = 532 gives 20.
        value.SetNumber(m_source.FieldLen(n) & 0xFF);
    }
};

class TqdlDBFFieldNo : public TqdlDBFFunction {
public:
    using TqdlDBFFunction::TqdlDBFFunction;
    std::string Name() const override { return "FIELDNO"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        std::string name;
        // The lookup is not required, so an unknown field gives 0 instead of an error.
        value.SetNumber(fieldArgument(node, false, name));
    }
};

void QdBindTableToLink(TqdExpUserLink &link, TqdExpRecordSource &source, std::string_view alias)
{
    // AddFunction rejects a name the link already holds, and the result is ignored, so an earlier
    // function of the same name stays in place.
    link.AddFunction(std::make_unique<TqdlDBFRecNo>(source));
    link.AddFunction(std::make_unique<TqdlDBFDeleted>(source));
    link.AddFunction(std::make_unique<TqdlDBFBOF>(source));
    link.AddFunction(std::make_unique<TqdlDBFEOF>(source));
    link.AddFunction(std::make_unique<TqdlDBFType>(source));
    link.AddFunction(std::make_unique<TqdlDBFLen>(source));
    link.AddFunction(std::make_unique<TqdlDBFFieldNo>(source));
    for (int n = 1; n <= source.FieldCount(); ++n) {
        const std::string name = source.FieldName(n);
        std::string names = name;
        // Field NAME with alias CUST becomes "NAME;CUST.NAME"; with an empty alias only "NAME" is
        // entered.
        if (!alias.empty()) names += ";" + std::string(alias) + "." + name;
        link.AddVariable(std::make_shared<TqdlDBFFieldVars>(source, n, names));
    }
}

void QdBindFullFieldNames(TqdExpUserLink &link, TqdExpRecordSource &source, std::string_view alias,
                          const std::vector<std::string> &fullNames)
{
    // A missing list or a count that differs from the field count adds nothing and leaves the link
    // unmarked.
    if (fullNames.empty() || static_cast<int>(fullNames.size()) != source.FieldCount()) return;
    for (int n = 1; n <= source.FieldCount(); ++n) {
        const std::string &name = fullNames[static_cast<size_t>(n - 1)];
        // Empty names are skipped, as are names containing ';' (which would split into several
        // names) and names equal to the short field name (already registered).
        if (name.empty() || name.find(';') != std::string::npos ||
            QdExpUpperName(name) == QdExpUpperName(source.FieldName(n)))
            continue;
        std::string names = name;
        if (!alias.empty()) names += ";" + std::string(alias) + "." + name;
        link.AddVariable(std::make_shared<TqdlDBFFieldVars>(source, n, names));
    }
    // From here on, FindVariable stops matching longer names to a field through their first 10
    // characters.
    link.SetFullNamesKnown(true);
}
