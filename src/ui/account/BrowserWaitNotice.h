#pragma once

#include <functional>

#include <QDialog>

class QAbstractButton;

namespace vantora {

// Shown over the window while the browser has the Google sign-in: a closed browser tab never
// calls back, so Cancel is the way out of the wait.
class BrowserWaitNotice : public QDialog {
    Q_OBJECT

public:
    BrowserWaitNotice(std::function<void()> cancel, QWidget* parent);

    QAbstractButton* cancelButton() const { return m_cancel; }

private:
    QAbstractButton* m_cancel;
};

} // namespace vantora
