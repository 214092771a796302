#include "ui/kit/TopAppsStack.h"

#include <utility>

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/PlainText.h"

namespace vantora {

QString topAppsHelp(const QList<TopAppsStack::App>& apps) {
    QStringList lines;
    for (qsizetype i = 0; i < apps.size(); ++i) {
        lines << QString::number(i + 1) + QStringLiteral(". ") + apps[i].name;
    }
    return lines.join(u'\n');
}

QString topAppsSpoken(const QList<TopAppsStack::App>& apps, bool loading) {
    if (apps.isEmpty()) {
        return loading ? QStringLiteral("Top apps, looking them up") : QStringLiteral("–");
    }
    QStringList names;
    for (const TopAppsStack::App& app : apps) {
        names << app.name;
    }
    return QStringLiteral("Top apps: ") + names.join(QStringLiteral(", "));
}

TopAppsStack::TopAppsStack(QList<App> apps, std::optional<QString> ownAppId, bool loading,
                           Artwork artwork, QWidget* parent)
    : QWidget(parent)
    , m_apps(std::move(apps))
    , m_ownAppId(std::move(ownAppId))
    , m_loading(loading)
    , m_artwork(std::move(artwork)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!m_apps.isEmpty()) {
        setToolTip(PlainText::toolTip(topAppsHelp(m_apps)));
    }
    setAccessibleName(topAppsSpoken(m_apps, m_loading));
}

QSize TopAppsStack::sizeHint() const {
    const qsizetype count = m_apps.isEmpty() ? (m_loading ? 5 : 0) : m_apps.size();
    if (count == 0) {
        return {QFontMetrics(font()).horizontalAdvance(QStringLiteral("–")) + 2,
                int(iconSize + 3)};
    }
    return {int(count * iconSize - (count - 1) * overlap + 3), int(iconSize + 3)};
}

void TopAppsStack::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkPalette(palette());
    if (m_apps.isEmpty() && !m_loading) {
        painter.setPen(Palette::textTertiary().resolve(dark));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("–"));
        return;
    }
    const double top = (height() - iconSize) / 2;
    const qsizetype count = m_apps.isEmpty() ? 5 : m_apps.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QRectF icon(1.5 + double(i) * (iconSize - overlap), top, iconSize, iconSize);
        if (m_apps.isEmpty()) {
            fillRounded(painter, icon, iconRadius, Palette::placeholder().resolve(dark));
            continue;
        }
        const App& app = m_apps[i];
        // A ring in the card colour separates each icon from the one it overlaps.
        fillRounded(painter, icon.adjusted(-1.5, -1.5, 1.5, 1.5), iconRadius + 1.5,
                    Palette::surface().resolve(dark));
        QPixmap picture;
        if (m_artwork && app.artworkURL) {
            picture = m_artwork(*app.artworkURL);
        }
        if (picture.isNull()) {
            fillRounded(painter, icon, iconRadius, Palette::placeholder().resolve(dark));
        } else {
            QPainterPath clip;
            clip.addRoundedRect(icon, iconRadius, iconRadius);
            painter.save();
            painter.setClipPath(clip);
            painter.drawPixmap(icon, picture, QRectF(picture.rect()));
            painter.restore();
        }
        if (m_ownAppId && *m_ownAppId == app.id) {
            strokeRoundedInside(painter, icon, iconRadius, Palette::accent().resolve(dark), 1.5);
        }
    }
}

} // namespace vantora
