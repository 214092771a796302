#pragma once

#include <memory>

#include <QObject>
#include <QString>

namespace vantora {

class AppServices;
class DailyCheckSteps;
class DailyChecks;
class WindowModel;
class WindowStateSaver;

// What one main window keeps beside its widgets: its own WindowModel, known to the other
// windows, whose shown app and modes are restored when it opens and saved as they change.
class WindowSession : public QObject {
    Q_OBJECT

public:
    // slot names the window's kept values; the first main window uses 0.
    WindowSession(AppServices& services, int slot, QObject* parent = nullptr);
    ~WindowSession() override;

    WindowModel& model() const { return *m_model; }
    // Where the window keeps its values among the preferences.
    QString prefix() const { return m_prefix; }
    // Where the window of that slot keeps them.
    static QString prefixOf(int slot) { return QStringLiteral("window/%1").arg(slot); }

    // Restores the kept values once the window is first shown; nothing when it shows an app.
    void restore();

    // Runs the daily checks over the store's current apps while someone is signed in; the
    // window's own schedule, ended with the window.
    void runDailyChecks(DailyCheckSteps& steps);
    // Follows the account: signing in starts the schedule at once, signing out ends it.
    void setSignedIn(bool signedIn);

private:
    AppServices& m_services;
    QString m_prefix;
    std::unique_ptr<WindowModel> m_model;
    std::unique_ptr<WindowStateSaver> m_saver;
    std::unique_ptr<DailyChecks> m_dailyChecks;
    bool m_signedIn = false;
};

} // namespace vantora
