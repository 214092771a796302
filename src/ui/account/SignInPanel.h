#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "account/SignInFlow.h"
#include "app/BrowserAuthenticator.h"
#include "app/ScreenContext.h"
#include "app/WindowModel.h"
#include "ui/account/BrowserWaitNotice.h"

class QAbstractButton;
class QVBoxLayout;
class QVariantAnimation;

namespace vantora {

class PageDots;
class StepTransition;

// The one container of the sign-in and set-up steps: a top bar with Back, the step dots and
// (in a sheet) the way out, over the flow's current step. It keeps no state of its own; the
// flow's step decides what shows, and the panel follows the flow's signals in the way it is
// shown. It tells its owner by signals what the user finished with; in a sheet the close comes
// first.
class SignInPanel : public QWidget {
    Q_OBJECT

public:
    enum class Mode { sheet, screen };

    // The step that connects App Store Connect is the settings', asked of the context's parts.
    SignInPanel(ScreenContext context, std::shared_ptr<SignInFlow> flow, Mode mode,
                QWidget* parent = nullptr);
    ~SignInPanel() override;

    const std::shared_ptr<SignInFlow>& flow() const { return m_flow; }
    // How the browser is opened for Google sign-in; the user's browser unless replaced. It is
    // asked each time a sign-in starts and answers whether the page could be shown.
    void setBrowserOpener(BrowserAuthenticator::Opener opener);
    // Widens the panel for the key step and back, with the steps' own motion.
    QVariantAnimation* widthMotion() const { return m_widthMotion; }

signals:
    // Not Now or the flow's end in a sheet: the owner closes the sheet.
    void closeRequested();
    // The last step asked for an app to be added from the source, with a link dropped on it.
    void addAppRequested(AddAppSource source, const std::optional<QString>& link);
    // The apps chosen from App Store Connect are tracked; the first is the one to show.
    void appChosen(const std::shared_ptr<TrackedApp>& app);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void stepChanged();
    // Gives focus to the shown step's main action: its button bound to Return, or else its
    // first control.
    void focusStepAction();
    void refreshBar();
    QWidget* makeStep(SignInFlow::Step step);
    void startGoogle();

    ScreenContext m_context;
    AppServices& m_services;
    std::shared_ptr<SignInFlow> m_flow;
    Mode m_mode;
    BrowserAuthenticator::Opener m_opener;
    std::shared_ptr<BrowserAuthenticator> m_browser;
    QPointer<BrowserWaitNotice> m_notice;
    QAbstractButton* m_back;
    QAbstractButton* m_skip;
    PageDots* m_dots;
    QVBoxLayout* m_stepArea;
    QWidget* m_step = nullptr;
    StepTransition* m_transition;
    QVariantAnimation* m_widthMotion;
    std::optional<SignInFlow::Step> m_shownStep;
};

} // namespace vantora
