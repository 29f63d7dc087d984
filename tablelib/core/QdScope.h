#pragma once
// Scope guards: a mode switched on for the length of an operation is
// switched back when the operation ends, also when an exception leaves it.
#include <exception>
#include <utility>

// Runs f when the scope ends. While an exception is already leaving the
// scope, a failure of f itself is dropped so that the first failure is the
// one reported; otherwise it propagates.
template <typename F> class QdScopeExit {
public:
    explicit QdScopeExit(F f) : m_f(std::move(f)), m_uncaught(std::uncaught_exceptions()) {}
    ~QdScopeExit() noexcept(false)
    {
        if (!m_active) return;
        if (std::uncaught_exceptions() > m_uncaught) {
            try {
                m_f();
            } catch (...) {
                // Unwinding already: the exception in flight is the one
                // the caller must see.
            }
            return;
        }
        m_f();
    }
    // The scope ends without running f.
    void Dismiss() { m_active = false; }
    // Runs f now instead of at the end of the scope.
    void RunNow()
    {
        m_active = false;
        m_f();
    }
    QdScopeExit(const QdScopeExit &) = delete;
    QdScopeExit &operator=(const QdScopeExit &) = delete;

private:
    F m_f;
    int m_uncaught;
    bool m_active = true;
};

// Sets a variable for the length of a scope and gives it back its value.
template <typename T> class QdScopedValue {
public:
    QdScopedValue(T &variable, T value) : m_variable(variable), m_saved(variable)
    {
        m_variable = std::move(value);
    }
    ~QdScopedValue() { m_variable = std::move(m_saved); }
    QdScopedValue(const QdScopedValue &) = delete;
    QdScopedValue &operator=(const QdScopedValue &) = delete;

private:
    T &m_variable;
    T m_saved;
};
