#pragma once
// A function of libtessdb10.so bound by name, as callers in C++ use it: the
// call goes to the library, and a failure the library kept as the thread's
// last error comes back as ETessDbError with the same kind and text, as if
// the engine's exception had crossed the boundary. Header-only, for the
// program's binding and the tests.
#include "tablelib/api/TessDbError.h"
#include "tablelib/api/tessdb10.h"

#include <cstddef>
#include <type_traits>

using TessLastErrorFunction = int32_t (*)(TessHandle, const char **);

// Raises the calling thread's last error of the library, if any.
inline void TessDbRaiseLastError(TessLastErrorFunction lastError)
{
    const char *text = nullptr;
    const int32_t kind = lastError(nullptr, &text);
    if (kind == 0) return;
    const int k = kind - 1;
    throw ETessDbError(k >= ETessDbError::General && k <= ETessDbError::Other
                           ? static_cast<ETessDbError::Kind>(k)
                           : ETessDbError::Other,
                       text ? text : "");
}

template <typename Signature> class TessDbFunction;

template <typename R, typename... Args> class TessDbFunction<R(Args...)> {
public:
    using Raw = R (*)(Args...);

    TessDbFunction() = default;
    TessDbFunction(Raw raw, TessLastErrorFunction lastError) : m_raw(raw), m_lastError(lastError) {}

    R operator()(Args... args) const
    {
        if constexpr (std::is_void_v<R>) {
            m_raw(args...);
            TessDbRaiseLastError(m_lastError);
        } else {
            R result = m_raw(args...);
            TessDbRaiseLastError(m_lastError);
            return result;
        }
    }

    Raw Pointer() const { return m_raw; }
    explicit operator bool() const { return m_raw != nullptr; }
    bool operator==(std::nullptr_t) const { return m_raw == nullptr; }

private:
    Raw m_raw = nullptr;
    TessLastErrorFunction m_lastError = nullptr;
};
