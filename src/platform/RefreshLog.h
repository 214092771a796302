#pragma once

#include <QLoggingCategory>

class QObject;

namespace vantora {

// The debug channel "vantora.ui.refresh", off unless turned on (for instance with
// QT_LOGGING_RULES=vantora.ui.refresh.debug=true): each view that redraws from the state it
// follows says so there, and a window's model names each follower it calls, so that one can
// see which views a change reaches.
Q_DECLARE_LOGGING_CATEGORY(refreshLog)

// Tells the channel that view redraws now; its message is the view's class name.
void logRefresh(const QObject& view);
// The same for one of several views of a class, named by what it shows: "class part".
void logRefresh(const QObject& view, const QString& part);

} // namespace vantora
