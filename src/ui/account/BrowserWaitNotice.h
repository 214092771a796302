#pragma once

#include <QDialog>

class QAbstractButton;

namespace vantora {

// Shown over the window while the browser has the Google sign-in: a closed browser tab never
// calls back, so Cancel is the way out of the wait. Cancel, Escape and the window's close
// button all reject the dialog, which is what its owner listens to.
class BrowserWaitNotice : public QDialog {
    Q_OBJECT

public:
    explicit BrowserWaitNotice(QWidget* parent);

private:
    QAbstractButton* m_cancel;
};

} // namespace vantora
