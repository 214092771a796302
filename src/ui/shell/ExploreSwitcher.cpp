/*
 * Names the current exploration on the button and builds the list and context menu for the saved
 * ones. Both refresh and the commands work from m_explorations, the copy last given to
 * setExplorations, so an exploration missing from it counts as gone for the label and for
 * deletion. Changes of the window's exploration id or of the explore session lead back to refresh.
 * Ids travel through the list as text and are turned back into QUuid in each handler.
 */
#include "ui/shell/ExploreSwitcher.h"

#include <QLocale>
#include <QMenu>

#include "app/AppServices.h"
#include "app/SidebarTexts.h"
#include "app/WindowModel.h"
#include "explore/ExploreSession.h"
#include "model/Exploration.h"
#include "model/Storefront.h"
#include "ui/kit/ShortDayText.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/domain/ExploreTile.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/shell/SwitcherAddRow.h"
#include "ui/kit/SwitcherButton.h"
#include "ui/shell/SwitcherList.h"
#include "ui/shell/SwitcherRow.h"
#include "ui/shell/SwitcherRules.h"
#include "ui/kit/PlainText.h"
#include "platform/RefreshLog.h"

namespace vantora {

namespace {

// Row ids and the highlighted id must both be made here, or the highlight would match no row.
// QUuid reads this form back without the braces.
QString exploreSwitcherId(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces);
}

} // namespace

ExploreSwitcher::ExploreSwitcher(ScreenContext context, QWidget* parent)
    : SwitcherControl(new ExploreTile(32), QStringLiteral("Shows every saved exploration"), parent)
    , m_context(context) {
    context.window.onChangeOf(WindowModel::ExplorationID, this, [this] { refresh(); });
    connect(&context.services.explore(), &Observable::changed, this, &ExploreSwitcher::refresh);
    refresh();
}

void ExploreSwitcher::setExplorations(const QList<std::shared_ptr<Exploration>>& explorations) {
    m_explorations = explorations;
    refresh();
}

// Gives null for an id that is not in the current list, which callers must check: a row or menu
// can outlast the exploration it was made for.
std::shared_ptr<Exploration> ExploreSwitcher::find(const QUuid& id) const {
    for (const auto& exploration : m_explorations) {
        if (exploration->id() == id) {
            return exploration;
        }
    }
    return nullptr;
}

// Null has two causes: the window is on no exploration, or its id is not among the saved ones
// handed over so far. refresh() treats both as nothing chosen.
std::shared_ptr<Exploration> ExploreSwitcher::current() const {
    const auto id = m_context.window.explorationID();
    return id ? find(*id) : nullptr;
}

void ExploreSwitcher::refresh() {
    logRefresh(*this);
    const ExploreSession& session = m_context.services.explore();
    const auto chosen = current();
    const std::optional<QString> chosenName =
        chosen ? std::optional(chosen->name()) : std::nullopt;
    const SwitcherRules::ExploreLabel label = SwitcherRules::exploreLabel(
        session.isRunning(), session.runningName(), chosenName, !m_explorations.isEmpty());
    button()->setName(label.name, label.isPlaceholder);
    // The spinner is swapped only when running starts or stops, so session changes during a run
    // leave it turning. The flag begins false, matching a button that has been given no spinner.
    if (label.isRunning != m_showsSpinner) {
        m_showsSpinner = label.isRunning;
        MiniSpinner* spinner = label.isRunning ? new MiniSpinner(16) : nullptr;
        if (spinner) {
            spinner->setToolTip(SidebarTexts::exploringTooltip());
        }
        button()->setTrailing(spinner);
    }
    const QString storefrontName = chosen ? storefrontForCode(chosen->storefront()).name() : QString();
    button()->setToolTip(
        PlainText::toolTip(SwitcherRules::exploreTooltip(chosenName, storefrontName)));
    button()->setAccessibleName(SwitcherRules::exploreAccessibleName(chosenName));
}

SwitcherList* ExploreSwitcher::buildList() {
    auto* list = new SwitcherList(this);
    const auto chosenId = m_context.window.explorationID();
    const QLocale locale;
    for (const auto& exploration : m_explorations) {
        const Storefront storefront = storefrontForCode(exploration->storefront());
        auto* flag = new KitLabel(flagEmoji(exploration->storefront()), TextStyle::body,
                                  Palette::textPrimary());
        // One width for each flag makes the names start at the same place.
        flag->setFixedWidth(22);
        flag->setAccessibleName(storefront.name());
        // The day is taken after the change to local time: a moment at 23:30 UTC is 01:30 the next
        // day at UTC+2, and the row shows that next day.
        auto* date = new KitLabel(shortDayText(exploration->createdAt().toLocalTime().date(), locale),
                                  TextStyle::footnote, Palette::textTertiary());
        auto* row = new SwitcherRow(flag, exploration->name(), chosenId == exploration->id(),
                                    date);
        row->setToolTip(PlainText::toolTip(SwitcherRules::explorationRowTooltip(
            exploration->name(), storefront.name(), SwitcherRules::searchCount(*exploration))));
        list->addRow(exploreSwitcherId(exploration->id()), row);
    }
    auto* add = new SwitcherAddRow(QStringLiteral("New Exploration…"), QString());
    list->addFooter(add);
    WindowModel* window = &m_context.window;
    connect(add, &QAbstractButton::clicked, list, [list, window] {
        list->close();
        window->newExploration();
    });
    connect(list, &SwitcherList::chosen, list, [list, window](const QString& id) {
        // The id goes to the window without a lookup here, unlike removal, which needs the
        // exploration itself.
        window->openExploration(QUuid(id));
        list->close();
    });
    // This handler and the menu's call members of the switcher, so their context is the switcher:
    // the connection ends when either it or the list is destroyed.
    connect(list, &SwitcherList::removeRequested, this, [this, list, window](const QString& id) {
        if (const auto exploration = find(QUuid(id))) {
            list->close();
            window->setPendingExplorationRemoval(exploration);
        }
    });
    connect(list, &SwitcherList::menuRequested, this,
            [this, list](const QString& id, const QPoint& at) {
                buildMenu(QUuid(id), list)->popup(at);
            });
    // The window's id is used even if no row carries it; the first row is the fallback only when
    // the window has no exploration at all.
    if (chosenId) {
        list->setHighlighted(exploreSwitcherId(*chosenId));
    } else if (!m_explorations.isEmpty()) {
        list->setHighlighted(exploreSwitcherId(m_explorations.first()->id()));
    }
    return list;
}

// Never returns null, because the caller calls popup on the result at once; an id no longer saved
// gives a menu without actions. The menu is freed when it closes, or with the list that owns it if
// that goes first.
QMenu* ExploreSwitcher::buildMenu(const QUuid& id, SwitcherList* list) {
    auto* menu = new QMenu(list);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto exploration = find(id);
    if (!exploration) {
        return menu;
    }
    // The menu is the list's child, so the list is there while one of its commands runs.
    WindowModel* window = &m_context.window;
    menu->addAction(QStringLiteral("Open"), menu, [list, window, id] {
        list->close();
        window->openExploration(id);
    });
    menu->addSeparator();
    // The action hangs on the menu, which belongs to the list, so the switcher is held weakly and
    // checked after the list has closed. The exploration is looked up again by id, so one deleted
    // while the menu was open is not put up for removal.
    QPointer<ExploreSwitcher> self(this);
    const QString deleteTitle = QStringLiteral("Delete “%1”…").arg(exploration->name());
    menu->addAction(PlainText::actionTitle(deleteTitle), menu, [list, window, id, self] {
        list->close();
        if (self) {
            if (const auto found = self->find(id)) {
                window->setPendingExplorationRemoval(found);
            }
        }
    });
    return menu;
}

} // namespace vantora
