/*
 * Builds the popup's column of rows: one for all watched apps, one for each app in name order, and
 * one to watch another. Each row is a button that draws only its hover and focus itself and leaves
 * the rest to child widgets. A click tells the window where to go and emits dismissRequested, on
 * which the owner hides the list; an app's row also offers a context menu. The rows are made once,
 * in the constructor, and do not follow later changes of the store.
 */
#include "ui/watch/WatchSwitcherList.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "analysis/AnalysisSession.h"
#include "model/Storefront.h"
#include "plan/TextRules.h"
#include "tracking/WatchStore.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/ButtonAccessible.h"
#include "ui/kit/EmojiGlyph.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/watch/WatchLinks.h"
#include "ui/watch/WatchOverview.h"
#include "ui/watch/WatchTexts.h"
#include "ui/watch/WatchTile.h"

namespace vantora {

namespace {

QWidget* watchSwitcherRule() {
    auto* holder = new QWidget;
    auto* line = new QVBoxLayout(holder);
    line->setContentsMargins(6, 4, 6, 4);
    line->addWidget(new Hairline(Qt::Horizontal));
    return holder;
}

// A row's children would otherwise take the mouse themselves, and a click on the icon or the name
// might not reach the button.
void watchSwitcherPassClicks(QWidget* widget) {
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

// The icon decides the kind of row: with one, the row has a checkmark column and tells assistive
// technology whether it is selected; a null icon makes the add row, which has a plus and no
// selected state.
WatchSwitcherRow::WatchSwitcherRow(bool selected, QWidget* icon, const QString& title,
                                   const QString& trailing, int height, QWidget* parent)
    : QAbstractButton(parent)
    , m_height(height) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    if (icon) {
        setAccessibleSelected(*this, selected);
    }
    setAccessibleName(title);
    setCheckable(false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    if (icon) {
        auto* mark = new SymbolGlyph(QStringLiteral("checkmark"), 11, hueSolid(Hue::accent));
        mark->setObjectName(QStringLiteral("selectedMark"));
        mark->setFixedWidth(14);
        // The column keeps its width; the mark is simply not drawn.
        QSizePolicy keepsPlace = mark->sizePolicy();
        keepsPlace.setRetainSizeWhenHidden(true);
        mark->setSizePolicy(keepsPlace);
        mark->setVisible(selected);
        row->addWidget(mark);
        watchSwitcherPassClicks(mark);
        row->addWidget(icon);
        watchSwitcherPassClicks(icon);
    } else {
        // The add row lines its symbol up with the icons of the rows above.
        row->setContentsMargins(30, 0, 8, 0);
        auto* plus = new SymbolGlyph(QStringLiteral("plus"), 13, Palette::textPrimary());
        plus->setFixedWidth(22);
        watchSwitcherPassClicks(plus);
        row->addWidget(plus);
    }
    auto* name = new KitLabel(title, TextStyle::body, Palette::textPrimary());
    name->setPixelFont(13, selected ? QFont::DemiBold : QFont::Normal);
    // Ignored keeps a long title from widening the row: the name takes just the width the other
    // items leave.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    watchSwitcherPassClicks(name);
    row->addWidget(name, 1);
    if (!trailing.isEmpty()) {
        // Drawn as the cards draw their flags, from an image every glyph of it shares.
        auto* flag = new EmojiGlyph;
        flag->setFont(name->font());
        flag->setText(trailing);
        watchSwitcherPassClicks(flag);
        row->addWidget(flag);
    }
}

QSize WatchSwitcherRow::sizeHint() const {
    // 248 is the list's fixed width of 260 less its margins of 6 on both sides.
    return {248, m_height};
}

void WatchSwitcherRow::paintEvent(QPaintEvent*) {
    if (!underMouse() && !hasFocus()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, QRectF(rect()), 6, Palette::rowHover().resolve(palette()));
    if (hasFocus()) {
        // The hover wash is too faint to find the keyboard by: the focused row is outlined.
        painter.setPen(QPen(Palette::focusIndicator().resolve(palette()), 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the path, so moving the path in by 1 keeps the whole
        // outline inside the row.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
}

WatchSwitcherList::WatchSwitcherList(ScreenContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    WatchStore& watch = context.services.analysis().watch();
    WindowModel* window = &context.window;
    const std::optional<QString> shown = window->watchID();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(0);
    setFixedWidth(260);

    auto* all = new WatchSwitcherRow(!shown.has_value(), new WatchTile(22),
                                     QStringLiteral("All Watched Apps"), QString(), 33);
    connect(all, &QAbstractButton::clicked, this, [this, window] {
        window->setWatchID(std::nullopt);
        window->openWatch(std::nullopt);
        emit dismissRequested();
    });
    column->addWidget(all);
    m_rows << all;

    const QList<WatchedApp> apps = WatchTexts::sortedByName(watch.apps());
    // Without apps this rule is left out, as the one above the add row would follow it directly.
    if (!apps.isEmpty()) {
        column->addWidget(watchSwitcherRule());
    }
    for (const WatchedApp& app : apps) {
        auto* icon = new ArtworkView(context.services.artwork(), 22);
        icon->setAddress(WatchLinks::artwork(app.artworkURL));
        // With no app chosen, shown is empty and equals no id, so only the first row is marked.
        auto* row = new WatchSwitcherRow(shown == app.id(), icon, brandPart(app.name),
                                         flagEmoji(app.storefront), 33);
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        // The id is copied into the handler, as the loop's app is gone by the time of a click.
        connect(row, &QAbstractButton::clicked, this, [this, window, key = app.id()] {
            window->openWatch(key);
            emit dismissRequested();
        });
        connect(row, &QWidget::customContextMenuRequested, this,
                [this, row, key = app.id()](const QPoint& at) { showAppMenu(row, key, at); });
        column->addWidget(row);
        m_rows << row;
    }
    column->addWidget(watchSwitcherRule());

    auto* add = new WatchSwitcherRow(false, nullptr, QStringLiteral("Watch an App…"), QString(), 30);
    // The list is asked to hide before the window starts on the next app. The row survives this,
    // since the switcher puts the deletion off until the handler has returned.
    connect(add, &QAbstractButton::clicked, this, [this, window] {
        emit dismissRequested();
        WatchOverview::startWatchingAnother(*window);
    });
    column->addWidget(add);
    m_rows << add;
}

// Looks the app up again by its key, since the store may have changed after the rows were made; if
// the app is gone, no menu opens.
void WatchSwitcherList::showAppMenu(WatchSwitcherRow* row, const QString& key, const QPoint& at) {
    WatchStore& watch = m_context.services.analysis().watch();
    const std::optional<WatchedApp> app = watch.watchedApp(key);
    if (!app) {
        return;
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (const std::optional<QUrl> link = WatchLinks::storePage(*app)) {
        menu->addAction(QStringLiteral("Open in App Store"), menu, [url = *link] { LinkOpener::open(url); });
    }
    // When there is no store link this separator comes first, and QMenu by default does not show a
    // leading one.
    menu->addSeparator();
    // Only hands the app to the window as pending; nothing is removed from the store here. The app
    // is captured by value because popup() returns at once, before an action is chosen.
    menu->addAction(QStringLiteral("Stop Watching…"), menu,
                    [this, window = &m_context.window, app = *app] {
                        emit dismissRequested();
                        window->setPendingUnwatch(app);
                    });
    menu->popup(row->mapToGlobal(at));
}

} // namespace vantora
