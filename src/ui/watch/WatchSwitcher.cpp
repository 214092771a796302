/*
 * Keeps a button in step with the window's chosen watched app and the store, and opens a popup
 * list from it. Changes of either one, and coming on screen, lead to refresh, which reads the app
 * anew through selected and sets name, tooltip, spinner and icon from it. A click opens the list
 * or closes the one that is open; the list asks to be closed through dismissRequested.
 */
#include "ui/watch/WatchSwitcher.h"

#include <QVBoxLayout>
#include <QShowEvent>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "analysis/AnalysisSession.h"
#include "plan/TextRules.h"
#include "tracking/WatchStore.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/ContentSlot.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/watch/WatchLinks.h"
#include "ui/watch/WatchSwitcherList.h"
#include "ui/watch/WatchTexts.h"
#include "ui/watch/WatchTile.h"
#include "ui/kit/PlainText.h"
#include "platform/RefreshLog.h"

namespace vantora {

WatchSwitcher::WatchSwitcher(ScreenContext context, QWidget* parent)
    : WatchSwitcher(context, new ContentSlot, parent) {}

// The slot is made by the delegating constructor because it is needed twice: the base class takes
// it as its icon, and m_icon keeps it so that refresh can change what it holds.
WatchSwitcher::WatchSwitcher(ScreenContext context, ContentSlot* icon, QWidget* parent)
    : SwitcherButton(icon, parent)
    , m_context(context)
    , m_watch(context.services.analysis().watch())
    , m_icon(icon)
    , m_spinner(new MiniSpinner(12)) {
    setAccessibleDescription(QStringLiteral("Shows every watched app"));
    // Lets a click on the spinner reach the button beneath it.
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTrailing(m_spinner);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_popover) {
            closeList();
        } else {
            openList();
        }
    });
    connect(&m_watch, &WatchStore::changed, this, &WatchSwitcher::refresh);
    context.window.onChangeOf(WindowModel::WatchID, this, [this] { refresh(); });
    refresh();
}

// Also empty when the window names an app the store does not hold, such as before the store has
// loaded; refresh then shows the texts for no chosen app.
std::optional<WatchedApp> WatchSwitcher::selected() const {
    const std::optional<QString> id = m_context.window.watchID();
    if (!id) {
        return std::nullopt;
    }
    // Only what the store holds now: the file is read when the switcher comes on screen.
    for (const WatchedApp& app : m_watch.apps()) {
        if (app.id() == *id) {
            return app;
        }
    }
    return std::nullopt;
}

QString WatchSwitcher::labelText() const {
    return name();
}

// Asks for the spinner's own hidden flag, so the answer holds even while the button itself is not
// on screen.
bool WatchSwitcher::spinning() const {
    return !m_spinner->isHidden();
}

void WatchSwitcher::refresh() {
    logRefresh(*this);
    const std::optional<WatchedApp> app = selected();
    QString tip;
    QString accessible;
    if (app) {
        setName(brandPart(app->name), false);
        tip = PlainText::toolTip(WatchTexts::switcherToolTip(*app));
        accessible = QStringLiteral("Watched app: ") + app->name;
    } else {
        setName(m_watch.apps().isEmpty() ? QStringLiteral("Watch a competitor")
                                         : QStringLiteral("All watched apps"),
                true);
        tip = QStringLiteral("Watched apps");
        accessible = QStringLiteral("Choose a watched app");
    }
    // A check tells the store's change at each of its results: texts that stay the same are
    // not set again, as each setting tells the tooltip and the accessibility tree.
    if (toolTip() != tip) {
        setToolTip(tip);
    }
    if (accessibleName() != accessible) {
        setAccessibleName(accessible);
    }
    m_spinner->setHidden(!app || !m_watch.running().contains(app->id()));
    // The id and the artwork address together identify the icon, so a new view is made only when
    // one of them changes, not at each result of a check. With no app the key is empty, as
    // m_iconFor is at the start; the test for missing content is what makes the first tile then.
    const std::optional<QString> iconFor = app ? std::optional(app->id() + QLatin1Char('\n') +
                                                               app->artworkURL.value_or(QString()))
                                               : std::nullopt;
    if (iconFor != m_iconFor || !m_icon->content()) {
        m_iconFor = iconFor;
        if (app) {
            auto* artwork = new ArtworkView(m_context.services.artwork(), 32);
            artwork->setAddress(WatchLinks::artwork(app->artworkURL));
            m_icon->setContent(artwork);
        } else {
            m_icon->setContent(new WatchTile(32));
        }
    }
}

void WatchSwitcher::openList() {
    if (m_popover) {
        return;
    }
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // A press outside closes the popup. Without this attribute that press could be replayed to the
    // button and open the list again.
    popup->setAttribute(Qt::WA_NoMouseReplay);
    auto* frame = new QVBoxLayout(popup);
    frame->setContentsMargins(0, 0, 0, 0);
    // The list is built afresh at each opening, from the apps the store holds at that moment.
    auto* list = new WatchSwitcherList(m_context);
    connect(list, &WatchSwitcherList::dismissRequested, this, &WatchSwitcher::closeList);
    frame->addWidget(list);
    m_popover = popup;
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
}

void WatchSwitcher::closeList() {
    if (m_popover) {
        // Closed now, deleted once the row that asked has returned.
        QWidget* popup = m_popover;
        m_popover = nullptr;
        // From here deleteLater alone deletes the popup.
        popup->setAttribute(Qt::WA_DeleteOnClose, false);
        popup->hide();
        popup->deleteLater();
    }
}

void WatchSwitcher::showEvent(QShowEvent* event) {
    SwitcherButton::showEvent(event);
    // Reading is the store's own load: an unreadable file is never written over from here.
    m_watch.loadIfNeeded();
    refresh();
}

} // namespace vantora
