#pragma once

#include <concepts>

#include <QObject>
#include <QString>

namespace vantora::test {

// Ends the running test with a failure that names the missing child (type, object name and
// parent); see child().
[[noreturn]] void missingChild(const QObject* parent, const char* type, const QString& name);

// The parent's descendant of type T with the object name given (any, without one), as
// QObject::findChild finds it. Where there is none the test fails with what it looked for, by
// an exception GoogleTest reports, instead of crashing the whole test program on a null
// pointer and hiding every test after it.
template<typename T>
T* child(const QObject* parent, const QString& name = {}) {
    T* found = parent != nullptr ? parent->findChild<T*>(name) : nullptr;
    if (found == nullptr) {
        missingChild(parent, T::staticMetaObject.className(), name);
    }
    return found;
}

template<typename T>
T* child(const QObject& parent, const QString& name = {}) {
    return child<T>(&parent, name);
}

// Through a holder (std::unique_ptr, QPointer) as through the pointer it holds.
template<typename T, typename Holder>
    requires requires(const Holder& holder) {
        { holder.get() } -> std::convertible_to<const QObject*>;
    }
T* child(const Holder& parent, const QString& name = {}) {
    return child<T>(parent.get(), name);
}

} // namespace vantora::test
