/*
 * Decides between dark and light from three optional texts, and fetches such texts from the
 * environment and from a child run of the settings tool. startSetting() and settingRead() split a
 * read in two so that other work can go on in between, while setting() does both at once. A
 * started process is handed once to settingRead() or dropSetting(), which delete it, so its
 * pointer must not be used afterwards. The functions that choose an appearance start no process
 * and work on the texts alone.
 */
#include "platform/DesktopAppearance.h"

#include <memory>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "platform/ChildProcess.h"

namespace vantora {

namespace {

// Trimming comes first because a line end after the closing quote would hide it: "'prefer-dark'"
// and a newline become prefer-dark. The size test keeps a lone quote from counting as both halves
// of a pair.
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
    // The whole text must match, so a value such as "default" gives nothing and leaves the
    // decision to the next source.
    if (value == dark || value == light) {
        return value == dark;
    }
    return std::nullopt;
}

} // namespace

QString DesktopAppearance::settingsTool() {
    return QStandardPaths::findExecutable(QStringLiteral("gsettings"));
}

QStringList DesktopAppearance::settingsStores() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStringList stores = {config + QStringLiteral("/dconf/user"),
                          config + QStringLiteral("/glib-2.0/settings/keyfile")};
    const QDir system(QStringLiteral("/etc/dconf/db"));
    // A missing folder lists no files. The paths are returned whether or not they exist, so the
    // caller has to test them.
    for (const QString& name : system.entryList(QDir::Files)) {
        stores.append(system.filePath(name));
    }
    return stores;
}

std::optional<QString> DesktopAppearance::overrideValue() {
    const QByteArray value = qgetenv("VANTORA_APPEARANCE");
    // A variable set to an empty text counts as not set.
    return value.isEmpty() ? std::nullopt : std::optional<QString>(QString::fromUtf8(value));
}

std::optional<QString> DesktopAppearance::setting(const QString& tool, const QString& key) {
    return settingRead(startSetting(tool, key, nullptr));
}

QProcess* DesktopAppearance::startSetting(const QString& tool, const QString& key,
                                          QObject* parent) {
    if (tool.isEmpty()) {
        return nullptr;
    }
    auto* process = new QProcess(parent);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    ChildProcess::endWithParent(*process);
    // start() does not wait for the tool, so a failure to launch is noticed only in settingRead(),
    // through error().
    process->start(tool, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"), key});
    return process;
}

std::optional<QString> DesktopAppearance::settingRead(QProcess* process) {
    if (process == nullptr) {
        return std::nullopt;
    }
    // A read that has already ended is not waited for: the wait would report it as failed.
    if (process->state() != QProcess::NotRunning) {
        process->waitForFinished(1000);
    }
    // A tool that never started is also NotRunning, so the error is tested too. One still running
    // after the wait is given up here and killed by dropSetting().
    if (process->state() != QProcess::NotRunning || process->error() != QProcess::UnknownError ||
        process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
        dropSetting(process);
        return std::nullopt;
    }
    // The output is read into the return value before this owner goes out of scope and deletes the
    // process.
    const std::unique_ptr<QProcess> owned(process);
    return QString::fromUtf8(process->readAllStandardOutput());
}

void DesktopAppearance::dropSetting(QProcess* process) {
    if (process == nullptr) {
        return;
    }
    const std::unique_ptr<QProcess> owned(process);
    process->kill();
    // Gives the killed child time to be reaped; QProcess warns when it is destroyed while its
    // process still runs.
    process->waitForFinished(1000);
}

std::optional<bool> DesktopAppearance::forced(const std::optional<QString>& overrideValue) {
    return desktopAppearanceChoice(overrideValue, QLatin1String("dark"), QLatin1String("light"));
}

std::optional<bool> DesktopAppearance::forcedScheme(const std::optional<QString>& colorScheme) {
    return desktopAppearanceChoice(colorScheme, QLatin1String("prefer-dark"),
                                   QLatin1String("prefer-light"));
}

bool DesktopAppearance::prefersDark(const std::optional<QString>& overrideValue,
                                    const std::optional<QString>& colorScheme,
                                    const std::optional<QString>& themeName) {
    if (const auto chosen = forced(overrideValue)) {
        return *chosen;
    }
    if (const auto chosen = forcedScheme(colorScheme)) {
        return *chosen;
    }
    // Reached only when neither text above made a choice: a scheme of "default" with the theme
    // "Adwaita-dark" gives dark, "prefer-light" with the same theme has already given light. No
    // theme name means light.
    return themeName && desktopAppearanceUnquoted(*themeName).endsWith(QLatin1String("-dark"));
}

} // namespace vantora
