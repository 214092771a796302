#pragma once

#include <exception>

#include <QByteArray>
#include <QString>

namespace vantora {

// Base of every failure the program reports; what() is the sentence a user may be shown.
class Error : public std::exception {
public:
    explicit Error(QString message);

    const char* what() const noexcept override { return m_utf8.constData(); }
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Thrown by cancellable waits and requests when their token is cancelled.
class CancelledError : public Error {
public:
    CancelledError();
};

} // namespace vantora
