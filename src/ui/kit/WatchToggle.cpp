/*
 * Switches between a "Watch" button, with a spinner while adding, and a "Watching" button. The
 * owner sets the two flags through setWatched() and setAdding(), and refresh() derives everything
 * visible from them. Presses change neither flag: they only emit signals, so the control looks the
 * same until the owner answers.
 */
#include "ui/kit/WatchToggle.h"

#include <QHBoxLayout>
#include <QMenu>

#include "ui/kit/ButtonAccessible.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/PillButton.h"

namespace vantora {

WatchToggle::WatchToggle(QString key, Style style, QWidget* parent)
    : QWidget(parent)
    , m_key(std::move(key))
    , m_style(style)
    , m_watchButton(new PillButton(QStringLiteral("Watch"), PillButton::Kind::secondary))
    , m_spinner(new MiniSpinner(10))
    , m_watchingButton(new PillButton(QStringLiteral("Watching"), PillButton::Kind::tinted)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The three children were made without a parent; adding them to this widget's layout makes the
    // toggle their parent, and so their owner.
    row->addWidget(m_spinner);
    row->addWidget(m_watchButton);
    row->addWidget(m_watchingButton);
    m_watchButton->setObjectName(QStringLiteral("watchButton"));
    m_watchButton->setCompact(true);
    m_watchButton->setToolTip(QStringLiteral(
        "Add it to Watch: Vantora records its rating, chart positions, listing and screenshots every day"));
    m_watchingButton->setObjectName(QStringLiteral("watchingButton"));
    m_watchingButton->setCompact(true);
    m_watchingButton->setSymbol(QStringLiteral("checkmark"));
    m_watchingButton->setToolTip(style == Style::row ? QStringLiteral("Open it on the Watch page")
                                                     : QStringLiteral("Vantora checks it every day"));
    if (style == Style::inspector) {
        setAccessibleOpensMenu(*m_watchingButton);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_watchButton, &QAbstractButton::clicked, this, [this] {
        // No second request goes out while an add is under way, in addition to refresh() disabling
        // the button.
        if (!m_adding) {
            emit watchRequested();
        }
    });
    connect(m_watchingButton, &QAbstractButton::clicked, this, &WatchToggle::press);
    refresh();
}

void WatchToggle::setWatched(bool watched) {
    m_watched = watched;
    refresh();
}

void WatchToggle::setAdding(bool adding) {
    m_adding = adding;
    refresh();
}

void WatchToggle::refresh() {
    m_watchButton->setHidden(m_watched);
    m_watchingButton->setHidden(!m_watched);
    // Being watched wins over adding: if the owner sets watched before it clears adding, the
    // spinner already goes.
    const bool busy = m_adding && !m_watched;
    m_spinner->setHidden(!busy);
    // The eye gives way to the spinner, so a busy button does not show two marks.
    m_watchButton->setSymbol(busy ? QString() : QStringLiteral("eye"));
    m_watchButton->setEnabled(!m_adding);
}

void WatchToggle::press() {
    // Only the inspector style offers the menu on a press; in a row the same button asks for the
    // page directly.
    if (m_style == Style::inspector) {
        showMenu();
        return;
    }
    emit openRequested();
}

void WatchToggle::showMenu() {
    auto* menu = new QMenu(this);
    // Each call builds a new menu, so a closed one deletes itself instead of piling up as a child
    // of the toggle.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Open in Watch"), this, &WatchToggle::openRequested);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Stop Watching…"), this, &WatchToggle::stopRequested);
    // popup() returns at once, and the choice arrives later through the signals connected above.
    // The point is the button's lower left corner, so the menu opens beneath it.
    menu->popup(m_watchingButton->mapToGlobal(QPoint(0, m_watchingButton->height())));
}

} // namespace vantora
