#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPixmap>
#include <QWidget>

namespace vantora {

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

    QSize sizeHint() const override;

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
