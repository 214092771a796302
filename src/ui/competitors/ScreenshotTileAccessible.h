#pragma once

#include <QAccessibleWidget>

namespace vantora {

class ScreenshotTile;

// What assistive technology is told of a screenshot tile: one element, its spinner hidden,
// named by the tile. In the Screenshots window it is a picture outside selection mode and a
// toggle inside it, checked while picked, offering "Save Screenshot"; elsewhere a button.
class ScreenshotTileAccessible : public QAccessibleWidget {
public:
    explicit ScreenshotTileAccessible(ScreenshotTile& tile);

    // Has every tile made from now on described by this class; the first call does it.
    static void install();
    static QString saveAction() { return QStringLiteral("Save Screenshot"); }

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ScreenshotTile& tile() const;
    // A button either way, unless the window's tile is outside selection mode.
    bool pressable() const;
};

} // namespace vantora
