#pragma once

#include <functional>

#include <QMessageBox>
#include <QObject>
#include <QPointer>

namespace vantora {

class ModelContext;

// Tells the user, once, that the store could not be read while the program ran: nothing more
// is saved to it, and the windows keep what they show. The box opens over the window in front
// (or on its own when none is open) without holding the event loop.
class StoreReadAlert : public QObject {
    Q_OBJECT

public:
    StoreReadAlert(ModelContext& context, std::function<QWidget*()> front,
                   QObject* parent = nullptr);

    // The alert on screen, if any.
    QMessageBox* box() const { return m_box; }

private:
    void show(const QString& damage);

    std::function<QWidget*()> m_front;
    QPointer<QMessageBox> m_box;
    bool m_told = false;
};

} // namespace vantora
