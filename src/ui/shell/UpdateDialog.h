#pragma once

#include <QDialog>
#include <QPointer>

#include <qcorotask.h>

#include "app/AppUpdater.h"

namespace vantora {

// The program's own offer of a newer version: what was found and what this copy is, with the
// download page, "Skip This Version" and "Remind Me Later". Each answer goes to the updater;
// closing the dialog is "Remind Me Later".
class UpdateDialog : public QDialog {
    Q_OBJECT

public:
    UpdateDialog(AppUpdater& updater, QWidget* parent = nullptr);

    // Opens the dialog for the updater's found version over the window (window-modal), or on
    // its own without one; an offer already open comes forward instead of a second one.
    static void offer(AppUpdater& updater, QWidget* window);
    // A check the user asked for: offers what it found, or says that this is the newest version
    // or why the check failed, over the window when it is still there.
    static QCoro::Task<void> checkAndOffer(AppUpdater* updater, QPointer<QWidget> window);

    // "Vantora 1.3 is out; you have 1.2. …"
    static QString message(const QString& found, const QString& current, bool hasPage);

    void reject() override;

private:
    void answer(AppUpdater::Choice choice);

    AppUpdater& m_updater;
};

} // namespace vantora
