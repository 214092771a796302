#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

namespace vantora {

class ArtworkSource;

// The app icons a painted table shows, fetched once per address when a cell first asks for one
// and kept for the table's life, so scrolling never fetches twice.
class IconCache : public QObject {
    Q_OBJECT

public:
    explicit IconCache(ArtworkSource& source, QObject* parent = nullptr);

    // The icon at the address, or a null pixmap while it loads or when it cannot be had; the
    // first call starts the fetch.
    QPixmap pixmap(const QString& address);
    // Keeps an icon as if it had arrived.
    void store(const QString& address, const QPixmap& pixmap);

    // Icons are kept at twice their drawn side, sharp on high-density screens.
    static constexpr int side = 56;

    // The icon the fetched bytes hold at the kept side, or a null image; safe on any thread.
    static QImage iconImage(const QByteArray& bytes);

signals:
    // An icon arrived; the cells showing it should be drawn again.
    void arrived();

private:
    static constexpr qint64 askingBudgetMs = 4;

    void askWaiting();
    static QCoro::Task<void> load(QPointer<IconCache> cache, QString address);

    ArtworkSource& m_source;
    // A null pixmap marks an address asked for that has no icon (yet).
    QHash<QString, QPixmap> m_pixmaps;
    // Addresses asked for whose requests have not gone out yet, in the order asked.
    QStringList m_unasked;
    bool m_askingSoon = false;
};

} // namespace vantora
