#include "tablelib/expr/TqdExpRegistry.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/expr/TqdUDFLibrary.h"

#include <cctype>

std::string QdExpUpperName(std::string_view name)
{
    std::string s(name);
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

void TqdUserDefFunction::Evaluate(TqdExpFunction &, TqdExpValue &value, int &type)
{
    value.Clear();
    type = etEmpty;
}

std::string TqdUserDefFieldVar::FirstName() const
{
    const size_t p = m_names.find(';');
    return p == std::string::npos ? m_names : m_names.substr(0, p);
}

void TqdUserDefFieldVar::Evaluate(TqdExpValue &value, int &type)
{
    value.Clear();
    type = etEmpty;
}

bool TqdFunctionReg::Add(std::unique_ptr<TqdUserDefFunction> function)
{
    if (!function) return false;
    std::string key = QdExpUpperName(function->Name());
    if (key.empty() || m_items.count(key)) return false;
    m_items.emplace(std::move(key), std::move(function));
    return true;
}

TqdUserDefFunction *TqdFunctionReg::Find(std::string_view name) const
{
    const auto it = m_items.find(QdExpUpperName(name));
    return it == m_items.end() ? nullptr : it->second.get();
}

bool TqdFieldVarReg::Add(const std::shared_ptr<TqdUserDefFieldVar> &variable)
{
    if (!variable) return false;
    const std::string names = variable->FullName();
    bool ok = true;
    size_t start = 0;
    while (start <= names.size()) {
        size_t end = names.find(';', start);
        if (end == std::string::npos) end = names.size();
        std::string key = QdExpUpperName(std::string_view(names).substr(start, end - start));
        if (key.empty() || m_items.count(key))
            ok = false;
        else
            m_items.emplace(std::move(key), variable);
        start = end + 1;
    }
    return ok;
}

TqdUserDefFieldVar *TqdFieldVarReg::Find(std::string_view name) const
{
    const auto it = m_items.find(QdExpUpperName(name));
    return it == m_items.end() ? nullptr : it->second.get();
}

TqdUserDefFunction *TqdExpUserLink::FindFunction(std::string_view name)
{
    return m_functions.Find(name);
}

TqdUserDefFieldVar *TqdExpUserLink::FindVariable(std::string_view name)
{
    if (TqdUserDefFieldVar *v = m_variables.Find(name)) return v;
    // A table's field names have at most 10 characters, and only those
    // count: programs that keep longer names elsewhere (a FoxPro database
    // container) write index keys such as "contact_type_id" for the field
    // CONTACT_TY. Without the container the first 10 characters stand for
    // the field only when no other field could hold that name: a second
    // long name with the same start gets a number at the end instead
    // (CONTACT_T2), and which of them kept the plain start is not known.
    constexpr size_t FieldNameLength = 10;
    if (m_fullNamesKnown || name.size() <= FieldNameLength ||
        name.find('.') != std::string_view::npos || name.find("->") != std::string_view::npos)
        return nullptr;
    const std::string cut = QdExpUpperName(name.substr(0, FieldNameLength));
    const bool numbered = m_variables.AnyName([&](const std::string &other) {
        if (other.size() != FieldNameLength || other == cut) return false;
        size_t digits = 0;
        while (digits < other.size() &&
               std::isdigit(static_cast<unsigned char>(other[other.size() - 1 - digits])))
            ++digits;
        return digits > 0 &&
               other.compare(0, other.size() - digits, cut, 0, other.size() - digits) == 0;
    });
    return numbered ? nullptr : m_variables.Find(cut);
}

void TqdExpUserLink::UnknownFunction(std::string_view name)
{
    throw ECorvelExpression(QdFormat(qdmsg::NoFunction, {name}));
}

bool TqdExpUserLink::AddFunction(std::unique_ptr<TqdUserDefFunction> function)
{
    return m_functions.Add(std::move(function));
}

bool TqdExpUserLink::AddVariable(const std::shared_ptr<TqdUserDefFieldVar> &variable)
{
    return m_variables.Add(variable);
}

namespace {

struct Globals {
    TqdFunctionReg functions;
    TqdFieldVarReg variables;
    Globals()
    {
        QdRegisterSystemVariables(variables);
        QdRegisterFunctionLibrary(functions);
    }
};

Globals &globals()
{
    static Globals g;
    return g;
}

}  // namespace

TqdFunctionReg &QdGlobalFunctions()
{
    return globals().functions;
}
TqdFieldVarReg &QdGlobalVariables()
{
    return globals().variables;
}
