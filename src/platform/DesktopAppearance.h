#pragma once

#include <optional>

#include <QString>
#include <QStringList>

class QObject;
class QProcess;

namespace vantora {

// Whether the desktop asks for dark windows. Qt on Linux follows no dark preference of its own
// without a platform theme, so the program reads it: the VANTORA_APPEARANCE override ("light" or
// "dark"), then the desktop's colour scheme, then the name of its theme.
class DesktopAppearance {
public:
    // The rules, apart from where the texts come from: the override wins when it names an
    // appearance; a colour scheme of "prefer-dark" or "prefer-light" comes next; a theme name
    // ending in "-dark" (any case) last. Quotes around the settings' values are ignored.
    static bool prefersDark(const std::optional<QString>& overrideValue,
                            const std::optional<QString>& colorScheme,
                            const std::optional<QString>& themeName);

    // The VANTORA_APPEARANCE override, when it is set.
    static std::optional<QString> overrideValue();
    // Dark or light when the override names an appearance; nothing otherwise.
    static std::optional<bool> forced(const std::optional<QString>& overrideValue);
    // Dark or light when a colour scheme asks for one; nothing when it leaves it to the theme.
    static std::optional<bool> forcedScheme(const std::optional<QString>& colorScheme);

    // One GNOME interface setting read with `tool` (the settings program), when it answers
    // within a second; nothing when the tool is missing or fails.
    static std::optional<QString> setting(const QString& tool, const QString& key);
    // The same read started without waiting, so that it runs beside other start-up work; none
    // when the tool is missing. settingRead() takes its answer.
    static QProcess* startSetting(const QString& tool, const QString& key, QObject* parent);
    // The answer of a read started so, waiting for it up to a second; the process goes.
    static std::optional<QString> settingRead(QProcess* process);
    // Ends a read started so whose answer is not wanted.
    static void dropSetting(QProcess* process);

    // Where the settings program is, empty when it is not installed.
    static QString settingsTool();
    // The files the settings program keeps settings in: the user's own, in either of the two
    // ways it keeps them, and those the system's administrator set for everyone. Where none of
    // them exists it can say only its built-in defaults.
    static QStringList settingsStores();
};

} // namespace vantora
