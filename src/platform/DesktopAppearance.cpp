#include "platform/DesktopAppearance.h"

#include <QProcess>
#include <QStandardPaths>

namespace vantora {

namespace {

QString desktopAppearanceUnquoted(QString text) {
    text = text.trimmed();
    if (text.size() >= 2 && (text.startsWith(u'\'') || text.startsWith(u'"')) &&
        text.endsWith(text.front())) {
        text = text.mid(1, text.size() - 2);
    }
    return text.toLower();
}

// True or false when the text names the dark or the light choice; nothing otherwise.
std::optional<bool> desktopAppearanceChoice(const std::optional<QString>& text, QLatin1String dark,
                                            QLatin1String light) {
    if (!text) {
        return std::nullopt;
    }
    const QString value = desktopAppearanceUnquoted(*text);
    if (value == dark || value == light) {
        return value == dark;
    }
    return std::nullopt;
}

// One GNOME interface setting, when the settings tool is installed and answers quickly.
std::optional<QString> desktopAppearanceSetting(const QString& key) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (tool.isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    process.start(tool, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"), key});
    if (!process.waitForFinished(1000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

bool DesktopAppearance::prefersDark() {
    const QByteArray forced = qgetenv("VANTORA_APPEARANCE");
    if (const auto chosen = desktopAppearanceChoice(
            forced.isEmpty() ? std::nullopt : std::optional<QString>(QString::fromUtf8(forced)),
            QLatin1String("dark"), QLatin1String("light"))) {
        return *chosen;
    }
    // The settings tool is asked only as far as needed: each answer costs a process.
    if (const auto chosen =
            desktopAppearanceChoice(desktopAppearanceSetting(QStringLiteral("color-scheme")),
                                    QLatin1String("prefer-dark"), QLatin1String("prefer-light"))) {
        return *chosen;
    }
    return prefersDark(std::nullopt, std::nullopt,
                       desktopAppearanceSetting(QStringLiteral("gtk-theme")));
}

bool DesktopAppearance::prefersDark(const std::optional<QString>& overrideValue,
                                    const std::optional<QString>& colorScheme,
                                    const std::optional<QString>& themeName) {
    if (const auto chosen =
            desktopAppearanceChoice(overrideValue, QLatin1String("dark"), QLatin1String("light"))) {
        return *chosen;
    }
    if (const auto chosen = desktopAppearanceChoice(colorScheme, QLatin1String("prefer-dark"),
                                                    QLatin1String("prefer-light"))) {
        return *chosen;
    }
    return themeName && desktopAppearanceUnquoted(*themeName).endsWith(QLatin1String("-dark"));
}

} // namespace vantora
