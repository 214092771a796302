#include "platform/UserDefaults.h"

#include <cmath>

#include <QSettings>
#include <QStandardPaths>

namespace vantora {

UserDefaults::UserDefaults(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

UserDefaults::UserDefaults(UserDefaults&&) noexcept = default;
UserDefaults& UserDefaults::operator=(UserDefaults&&) noexcept = default;
UserDefaults::~UserDefaults() = default;

UserDefaults UserDefaults::standard() {
    return UserDefaults(standardFilePath());
}

QString UserDefaults::standardFilePath() {
    // QSettings' own user scope caches its folder for the process; asking QStandardPaths each
    // time keeps the store where the environment says it is now.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vantora/Vantora.conf");
}

QString UserDefaults::filePath() const {
    return m_settings->fileName();
}

bool UserDefaults::contains(const QString& key) const {
    return m_settings->contains(key);
}

std::optional<QVariant> UserDefaults::value(const QString& key) const {
    if (!contains(key)) {
        return std::nullopt;
    }
    return m_settings->value(key);
}

std::optional<QString> UserDefaults::string(const QString& key) const {
    const auto stored = value(key);
    if (!stored) {
        return std::nullopt;
    }
    const int type = stored->metaType().id();
    if (type == QMetaType::QStringList || type == QMetaType::QVariantList ||
        type == QMetaType::QVariantMap) {
        return std::nullopt;
    }
    return stored->toString();
}

std::optional<qint64> UserDefaults::integer(const QString& key) const {
    const auto stored = value(key);
    if (!stored) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 whole = stored->toLongLong(&ok);
    if (ok) {
        return whole;
    }
    const double fractional = stored->toDouble(&ok);
    // 2^63 is exactly representable, so this keeps the cast within range.
    if (ok && std::isfinite(fractional) && std::fabs(fractional) < 9223372036854775808.0) {
        return qint64(fractional);
    }
    return 0;
}

std::optional<double> UserDefaults::number(const QString& key) const {
    const auto stored = value(key);
    if (!stored) {
        return std::nullopt;
    }
    bool ok = false;
    const double result = stored->toDouble(&ok);
    return ok ? result : 0.0;
}

std::optional<bool> UserDefaults::boolean(const QString& key) const {
    const auto stored = value(key);
    if (!stored) {
        return std::nullopt;
    }
    return stored->toBool();
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const {
    const auto stored = value(key);
    if (!stored) {
        return std::nullopt;
    }
    return stored->toByteArray();
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    m_settings->setValue(key, value);
}

void UserDefaults::remove(const QString& key) {
    // QSettings reads an empty key as "everything".
    if (key.isEmpty()) {
        return;
    }
    m_settings->remove(key);
}

void UserDefaults::sync() {
    m_settings->sync();
}

} // namespace vantora
