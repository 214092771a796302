#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QMetaObject>
#include <QString>
#include <QVariant>

class QObject;
class QSettings;

namespace vantora {

// The user's preferences as key-value pairs in an INI file. A key is absent exactly when
// nothing is stored under it; a stored value of the wrong kind still counts as present.
class UserDefaults {
public:
    // A store kept in the given file, which is made (empty, 0600, in a folder of mode 0700)
    // when it is not there.
    explicit UserDefaults(const QString& filePath);
    UserDefaults(UserDefaults&&) noexcept;
    UserDefaults& operator=(UserDefaults&&) noexcept;
    ~UserDefaults();

    // The application's own store, in the user's configuration folder as it is now.
    static UserDefaults standard();
    static QString standardFilePath();

    QString filePath() const;
    bool contains(const QString& key) const;
    // The stored value as it is, or absent.
    std::optional<QVariant> value(const QString& key) const;
    // Text, or absent when nothing is stored or the value is a list or map.
    std::optional<QString> string(const QString& key) const;
    // Whole numbers: a stored value that does not read as a number reads as 0, like a fresh
    // setting; a fractional one is cut toward zero.
    std::optional<qint64> integer(const QString& key) const;
    // A stored value that does not read as a number reads as 0.
    std::optional<double> number(const QString& key) const;
    // "false", "0" and the empty text read as false, anything else as true.
    std::optional<bool> boolean(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;

    void setValue(const QString& key, const QVariant& value);
    void setString(const QString& key, const QString& value) { setValue(key, value); }
    void setInteger(const QString& key, qint64 value) { setValue(key, value); }
    void setNumber(const QString& key, double value) { setValue(key, value); }
    void setBoolean(const QString& key, bool value) { setValue(key, value); }
    void setData(const QString& key, const QByteArray& value) { setValue(key, value); }
    void remove(const QString& key);
    // Calls `changed` on the context's thread whenever any store on this file writes a
    // different value under the key or removes it; it stops with the context.
    QMetaObject::Connection observe(const QString& key, const QObject* context,
                                    std::function<void()> changed) const;
    // Writes pending changes to the file now; on failure, the system's reason as a sentence, the
    // changes then kept for the next write. The outcome is noted in OwnFileSaves. Changes are
    // also written after the turn of the event loop that made them, on a thread of their own
    // that the application's end waits for, with the outcome noted the same way, and when the
    // store goes away.
    std::optional<QString> sync();

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace vantora
