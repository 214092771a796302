/*
 * Describes a ScreenshotTile to assistive technology through a factory registered with Qt. Role,
 * state and actions are worked out from the tile when asked, so nothing here needs updating when
 * its mode changes.
 */
#include "ui/competitors/ScreenshotTileAccessible.h"

#include "ui/competitors/ScreenshotTile.h"

namespace vantora {

namespace {

// A null answer for other objects leaves them to the remaining factories.
QAccessibleInterface* screenshotTileAccessibleFactory(const QString&, QObject* object) {
    if (auto* tile = qobject_cast<ScreenshotTile*>(object)) {
        return new ScreenshotTileAccessible(*tile);
    }
    return nullptr;
}

} // namespace

ScreenshotTileAccessible::ScreenshotTileAccessible(ScreenshotTile& tile)
    : QAccessibleWidget(&tile, QAccessible::Button) {}

void ScreenshotTileAccessible::install() {
    // A static local is initialised once, so later tiles calling install add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(&screenshotTileAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

ScreenshotTile& ScreenshotTileAccessible::tile() const {
    return *static_cast<ScreenshotTile*>(widget());
}

bool ScreenshotTileAccessible::pressable() const {
    return !tile().offersSave() || tile().selecting();
}

QAccessible::Role ScreenshotTileAccessible::role() const {
    return pressable() ? QAccessible::Button : QAccessible::Graphic;
}

QAccessible::State ScreenshotTileAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Outside selection mode the tile reports no checkable state, even if it is still marked
    // picked.
    if (tile().offersSave() && tile().selecting()) {
        state.checkable = true;
        state.checked = tile().isPicked();
    }
    return state;
}

QStringList ScreenshotTileAccessible::actionNames() const {
    QStringList names;
    if (pressable()) {
        names.append(pressAction());
    }
    if (tile().offersSave()) {
        names.append(saveAction());
    }
    return names;
}

void ScreenshotTileAccessible::doAction(const QString& action) {
    // The conditions of actionNames are checked again, because the mode may have changed since the
    // names were read.
    if (action == pressAction() && pressable()) {
        tile().click();
    } else if (action == saveAction() && tile().offersSave()) {
        emit tile().saveRequested();
    }
}

} // namespace vantora
