#pragma once

#include <optional>

#include <QObject>
#include <QString>

class QProcess;

namespace vantora {

// Follows the desktop's light or dark preference while the program runs: it reads the settings
// once, then listens to the settings program's monitor and says when the answer flips. With the
// VANTORA_APPEARANCE override, or without the settings program, the first answer stays.
class AppearanceWatcher : public QObject {
    Q_OBJECT

public:
    // `tool` is the settings program; empty means the one installed on the PATH.
    explicit AppearanceWatcher(QString tool = {}, QObject* parent = nullptr);
    ~AppearanceWatcher() override;

    bool dark() const { return m_dark; }

    // Starts listening; changes arrive as darkChanged.
    void start();

signals:
    void darkChanged(bool dark);

private:
    void readMonitor();
    void take(const QString& line);

    QString m_tool;
    std::optional<QString> m_override;
    std::optional<QString> m_colorScheme;
    std::optional<QString> m_themeName;
    bool m_dark = false;
    QProcess* m_monitor = nullptr;
    QByteArray m_pending;
};

} // namespace vantora
