#pragma once
// Holds a variable at a value for the length of a scope and puts the old value
// back when the scope ends, also when an exception leaves it, so a busy flag or
// a nesting depth is never left set by a handler that failed.
#include <type_traits>
#include <utility>

template <class T>
class TTemporaryChange {
public:
    TTemporaryChange(T& variable, std::type_identity_t<T> value)
        : m_Variable(variable), m_Old(std::exchange(variable, std::move(value)))
    {
    }
    ~TTemporaryChange() { m_Variable = std::move(m_Old); }
    TTemporaryChange(const TTemporaryChange&) = delete;
    TTemporaryChange& operator=(const TTemporaryChange&) = delete;

private:
    T& m_Variable;
    T m_Old;
};
