#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace vantora {

class TableShimmer;

// The overlapping icons of the apps a search brings up first, the user's own app outlined.
class TopAppsStack : public QWidget {
    Q_OBJECT

public:
    struct App {
        QString id;
        QString name;
        std::optional<QString> artworkURL;

        friend bool operator==(const App&, const App&) = default;
    };
    // Looks up an app's icon by its artwork address; a null pixmap draws a placeholder.
    using Artwork = std::function<QPixmap(const QString& artworkURL)>;

    TopAppsStack(QList<App> apps, std::optional<QString> ownAppId, bool loading,
                 Artwork artwork = {}, QWidget* parent = nullptr);

    static constexpr double iconSize = 28;
    static constexpr double overlap = 6;
    static constexpr double iconRadius = 6.272; // 0.224 of the icon, as app icons are cut
    static constexpr int placeholderCount = 5;

    QSize sizeHint() const override;
    // How far apart `count` icons stand in a stack `width` pixels wide: as they are drawn
    // overlapping by `overlap`, or closer in a narrower cell, down to the least step.
    static double step(qsizetype count, int width);
    // The narrowest a stack of five shows every icon in.
    static int narrowestWidth();

    // While the apps are looked up the stack shows five placeholder icons.
    static bool showsPlaceholders(const QList<App>& apps, bool loading) {
        return apps.isEmpty() && loading;
    }
    // Paints those placeholders where a stack stamped into `cell` stands (at its left, centred
    // up and down), as loading blocks that shine with the table's other blocks through
    // `shimmer`, or stand still without one or under reduced motion.
    static void paintPlaceholders(QPainter& painter, const QRect& cell, const QPalette& palette,
                                  TableShimmer* shimmer);
    // The same with the shine's phase given (none for still blocks), for a picture of them.
    static void paintPlaceholdersAtPhase(QPainter& painter, const QRect& cell,
                                         const QPalette& palette, std::optional<double> phase);
    // Where in `cell` the placeholders stand: what shines.
    static QRect placeholderStack(const QRect& cell);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<App> m_apps;
    std::optional<QString> m_ownAppId;
    bool m_loading;
    Artwork m_artwork;
};

// "1. First\n2. Second": the tooltip listing the apps by position.
QString topAppsHelp(const QList<TopAppsStack::App>& apps);
// "Top apps: First, Second", "Top apps, looking them up", or "–".
QString topAppsSpoken(const QList<TopAppsStack::App>& apps, bool loading);

} // namespace vantora
