#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "app/ScreenContext.h"
#include "app/ScreenParts.h"

class QDialog;
class QObject;
class QWidget;

namespace vantora {

class TrackedApp;
enum class SettingsTab;

// Builds every page, section and sheet a main window shows, so the window and the pages that
// hold other pages name what they show without knowing how it is made. Each returns a new
// widget owned by parent; sheets are dialogs the caller opens with open(). The parts one screen
// shows inside another come through parts(), which every page finds in its ScreenContext.
class ScreenFactory {
public:
    // The maker of the parts screens show inside one another; it lives as long as the program.
    static const ScreenParts& parts();

    // The detail column of a window.
    static QWidget* welcomePage(ScreenContext context, bool hasApps, QWidget* parent);
    static QWidget* watchPage(ScreenContext context, QWidget* parent);
    static QWidget* explorePage(ScreenContext context, QWidget* parent);
    static QWidget* appPage(ScreenContext context, std::shared_ptr<TrackedApp> app,
                            QWidget* parent);
    // What a signed-out window shows instead of its sidebar and pages. A gate that takes the
    // place of the signed-in window brings its card in; one a window opens on shows it at once.
    static QWidget* accountGate(ScreenContext context, QWidget* parent, bool cardComesIn);
    // What a window shows while the keyring has not answered whether anyone is signed in.
    static QWidget* keyringWait(ScreenContext context, QWidget* parent);

    // Window-wide sheets.
    static QDialog* addAppSheet(ScreenContext context, QWidget* parent);
    static QDialog* signInSheet(ScreenContext context, QWidget* parent);
    static QDialog* feedbackSheet(ScreenContext context, QWidget* parent);

    // The presenters a signed-in window keeps: they watch the publish centre and open the
    // review sheet or the assistant's options over the window themselves.
    static QObject* publishReviewPresenter(ScreenContext context, QWidget* window);
    static QObject* optionsPresenter(ScreenContext context, QWidget* window);

    // The sidebar's parts other screens build; each may be null while it does not exist yet,
    // and the sidebar then leaves its place empty.
    static QWidget* watchSwitcher(ScreenContext context, QWidget* parent);
    static QWidget* feedbackLink(ScreenContext context, QWidget* parent);
    static QWidget* accountChip(ScreenContext context, QWidget* parent);

    // The settings window, one for the program.
    static QWidget* settingsWindow(AppServices& services, QWidget* parent);
    // Brings the program's settings window forward, making it when none is open; everything
    // that opens the settings goes through here, so there is only ever one. A screen that
    // sends the user there for one thing names the tab about it.
    static QWidget* openSettings(AppServices& services, QWidget* parent,
                                 std::optional<SettingsTab> tab = std::nullopt);
};

} // namespace vantora
