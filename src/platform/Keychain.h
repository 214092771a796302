#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include <qcorotask.h>

#include "platform/SecretReadResult.h"
#include "platform/Error.h"

namespace vantora {

// Secrets in the user's keyring (the Secret Service on Linux), one item per name under the
// service "com.telmarworks.vantora", never in a plain file.
//
// The keyring answers asynchronously. The coroutine forms run on the main thread and are what
// sessions use. The blocking forms wait for the answer in a nested event loop on the main thread
// (calls from other threads are carried there and block until it answers); they are for reading
// secrets once while the program starts, before any session exists, since a nested loop could
// run a session's tasks under its feet. Without a Qt application object the keyring counts as
// unavailable.
class Keychain {
public:
    // A failed save; status() is a 32-bit code (in the numbering of the Apple Security
    // framework, so it reads the same on every platform).
    class KeychainError : public Error {
    public:
        explicit KeychainError(qint32 status, const QString& platformMessage = QString());
        qint32 status() const { return m_status; }

    private:
        qint32 m_status;
    };

    static constexpr qint32 statusItemNotFound = -25300;
    static constexpr qint32 statusNotAvailable = -25291;
    static constexpr qint32 statusAuthFailed = -25293;
    static constexpr qint32 statusUserCanceled = -128;
    static constexpr qint32 statusUnimplemented = -4;
    static constexpr qint32 statusInternalError = -26276;

    static QString service();

    // The secret, or absent for any failure (never saved, keyring unavailable, not UTF-8).
    static std::optional<QString> read(const QString& name);
    // The same read, telling a missing secret from a keyring that could not be asked.
    static SecretReadResult readItem(const QString& name);
    // Stores the text under the name, replacing any earlier value; throws KeychainError.
    static void save(const QString& text, const QString& name);
    // Removes the item if there is one; never fails.
    static void remove(const QString& name);

    // The same read without blocking, for reading again once the program runs; call it on the
    // main thread.
    static QCoro::Task<SecretReadResult> readItemAsync(QString name);
    // The same save and removal without blocking; call them on the main thread.
    static QCoro::Task<void> saveAsync(QString text, QString name);
    static QCoro::Task<void> removeAsync(QString name);

    // Item data as text: absent unless the bytes are valid UTF-8 (a leading BOM is kept).
    static std::optional<QString> decodeItemData(const QByteArray& data);
};

using KeychainError = Keychain::KeychainError;

} // namespace vantora
