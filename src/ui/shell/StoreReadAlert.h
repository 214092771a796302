#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

#include "ui/kit/AlertSheet.h"

namespace vantora {

class ModelContext;

// Tells the user, once, that the store could not be read while the program ran: nothing more
// is saved to it, and the windows keep what they show. The sheet opens over the window in front
// (or on its own when none is open) without holding the event loop.
class StoreReadAlert : public QObject {
    Q_OBJECT

public:
    // Answers the window in front at the moment the alert opens, or null.
    using FrontWindow = std::function<QWidget*()>;

    StoreReadAlert(ModelContext& context, FrontWindow front,
                   QObject* parent = nullptr);

    // The alert on screen, if any.
    AlertSheet* box() const { return m_box; }

private:
    void show(const QString& damage);

    FrontWindow m_front;
    QPointer<AlertSheet> m_box;
    bool m_told = false;
};

} // namespace vantora
