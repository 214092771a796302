#pragma once

#include <memory>

#include <QDialog>

#include "ui/account/SignInPanel.h"

namespace vantora {

// The sign-in panel as a sheet over a main window, for the account session's flow. Closing it
// ends the flow there; while the flow works it cannot be closed but through its own controls.
class SignInSheet : public QDialog {
    Q_OBJECT

public:
    SignInSheet(ScreenContext context, std::shared_ptr<SignInFlow> flow, QWidget* parent);

    SignInPanel* panel() const { return m_panel; }

    void reject() override;

signals:
    // The panel's, said after the sheet has closed.
    void addAppRequested(AddAppSource source, const std::optional<QString>& link);
    void appChosen(const std::shared_ptr<TrackedApp>& app);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    SignInPanel* m_panel;
};

} // namespace vantora
