#pragma once

#include <QObject>
#include <QString>

#include "app/WindowState.h"

namespace vantora {

class UserDefaults;
class WindowModel;

// Writes each change of a window's kept values as it happens, so a crash loses nothing; the
// values found when it starts are not written again.
class WindowStateSaver : public QObject {
    Q_OBJECT

public:
    WindowStateSaver(WindowModel& model, UserDefaults& defaults, QString prefix,
                     QObject* parent = nullptr);

private:
    void write();

    WindowModel& m_model;
    UserDefaults& m_defaults;
    QString m_prefix;
    WindowState m_written;
};

} // namespace vantora
