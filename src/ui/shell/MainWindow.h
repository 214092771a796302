#pragma once

#include <memory>

#include <QMainWindow>
#include <QPointer>
#include <QVariantAnimation>

class QSplitter;
class QLabel;
class QStackedWidget;

namespace vantora {

class AppServices;
class DetailHost;
class SessionDailyCheckSteps;
class SidebarView;
class WindowPresenters;
class WindowSession;

// A main window: signed in, the sidebar beside the page the window's model chooses; signed
// out, the account gate; before the keyring has said which, a page that waits for it. Its sheets and confirmations follow the model, its shown app and modes
// are kept under its slot and restored when it opens, and while it is open the daily checks
// keep the data fresh. It works on the services it is handed, which outlive it.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // slot names the window's kept values; the first main window uses 0.
    explicit MainWindow(AppServices& services, int slot = 0, QWidget* parent = nullptr);
    ~MainWindow() override;

    WindowSession& session() const { return *m_session; }
    int slot() const { return m_slot; }
    bool isSignedIn() const;

    bool sidebarShown() const;
    void setSidebarShown(bool shown);

    // The working panes and the gate are made when first shown: none until then.
    SidebarView* sidebar() const { return m_sidebar; }
    // The page of the detail column now.
    QWidget* detail() const;
    // What the signed-out window shows.
    QWidget* gate() const { return m_gate; }
    // What the window shows while the keyring has not answered; none once it has.
    QWidget* keyringWait() const { return m_keyringWait; }
    WindowPresenters& presenters() const { return *m_presenters; }
    // Whether the content lies blurred behind the sign-in sheet.
    bool isBlurred() const;
    // The fade that brings the gate or the working window in after signing out or in; none at
    // rest.
    QVariantAnimation* pageMotion() const { return m_pageMotion; }
    // The cover in the window's background over the page fading in; none at rest.
    QWidget* pageVeil() const { return m_pageVeil; }

signals:
    // The window is closing; the program decides whether its kept values stay.
    void closing(vantora::MainWindow* window);
    void activated(vantora::MainWindow* window);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Tab goes through the page in the order it is shown, however its parts were rebuilt.
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshAccount();
    QWidget* gatePage();
    QWidget* keyringWaitPage();
    QWidget* workingPage();
    void showPageChange(QWidget* page);
    // Stops a page's fade-in where it is and shows the page whole.
    void endPageFade();
    // Pictures the pages again for the blur over them, at their present size.
    void retakeBlurShot();

    AppServices& m_services;
    int m_slot;
    WindowSession* m_session;
    std::unique_ptr<SessionDailyCheckSteps> m_steps;
    QWidget* m_gate = nullptr;
    QWidget* m_keyringWait = nullptr;
    SidebarView* m_sidebar = nullptr;
    DetailHost* m_detail = nullptr;
    QSplitter* m_split = nullptr;
    QStackedWidget* m_pages;
    WindowPresenters* m_presenters;
    QPointer<QObject> m_publishReview;
    QPointer<QObject> m_options;
    // The blur behind the sign-in sheet fades in and out.
    QVariantAnimation* m_blurMotion = nullptr;
    // The blurred picture of the pages that lies over them behind the sheet; none otherwise.
    QPointer<QLabel> m_blurShot;
    QPointer<QVariantAnimation> m_pageMotion;
    QPointer<QWidget> m_pageVeil;
    bool m_blurred = false;
    bool m_shownOnce = false;
};

} // namespace vantora
