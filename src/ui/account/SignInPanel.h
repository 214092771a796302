#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "account/SignInFlow.h"
#include "app/WindowModel.h"
#include "ui/account/BrowserWaitNotice.h"

class QAbstractButton;
class QVBoxLayout;

namespace vantora {

class AppServices;
class BrowserAuthenticator;
class PageDots;
class StepTransition;

// The one container of the sign-in and set-up steps: a top bar with Back, the step dots and
// (in a sheet) the way out, over the flow's current step. It keeps no state of its own; the
// flow's step decides what shows, and the panel sets the flow's hooks for the way it is shown.
class SignInPanel : public QWidget {
    Q_OBJECT

public:
    enum class Mode { sheet, screen };
    using AddApp = std::function<void(AddAppSource, std::optional<QString>)>;
    using SelectApp = std::function<void(std::shared_ptr<TrackedApp>)>;
    // Makes the step that connects App Store Connect, which the settings own: it calls
    // connected or skip to move on.
    using ConnectStep = std::function<QWidget*(std::function<void()> connected,
                                               std::function<void()> skip, QWidget* parent)>;

    SignInPanel(AppServices& services, std::shared_ptr<SignInFlow> flow, Mode mode, AddApp addApp,
                SelectApp selectApp, std::function<void()> close, ConnectStep connectStep,
                QWidget* parent = nullptr);
    ~SignInPanel() override;

    const std::shared_ptr<SignInFlow>& flow() const { return m_flow; }
    QWidget* stepView() const { return m_step; }
    StepTransition* transition() const { return m_transition; }
    QAbstractButton* backButton() const { return m_back; }
    QAbstractButton* skipButton() const { return m_skip; }
    PageDots* dots() const { return m_dots; }
    BrowserWaitNotice* browserNotice() const { return m_notice; }
    // How the browser is opened for Google sign-in; the user's browser unless replaced.
    void setBrowserOpener(std::function<bool(const QUrl&)> opener);
    // Sets the flow's hooks for this way of showing it; done again each time it is shown.
    void configureFlow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void stepChanged();
    void refreshBar();
    QWidget* makeStep(SignInFlow::Step step);
    void startGoogle();
    void finishWith(std::function<void()> after);

    AppServices& m_services;
    std::shared_ptr<SignInFlow> m_flow;
    Mode m_mode;
    AddApp m_addApp;
    SelectApp m_selectApp;
    std::function<void()> m_close;
    ConnectStep m_connectStep;
    std::function<bool(const QUrl&)> m_opener;
    std::shared_ptr<BrowserAuthenticator> m_browser;
    QPointer<BrowserWaitNotice> m_notice;
    QAbstractButton* m_back;
    QAbstractButton* m_skip;
    PageDots* m_dots;
    QVBoxLayout* m_stepArea;
    QWidget* m_step = nullptr;
    StepTransition* m_transition;
    std::optional<SignInFlow::Step> m_shownStep;
};

} // namespace vantora
