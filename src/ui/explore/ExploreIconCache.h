#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <qcorotask.h>

namespace vantora {

class ArtworkSource;

// The app icons a painted table shows, fetched once per address and kept while the table
// lives; a cell asks on every paint and is repainted when an icon arrives.
class ExploreIconCache : public QObject {
    Q_OBJECT

public:
    explicit ExploreIconCache(ArtworkSource& source, QObject* parent = nullptr);

    // The icon when it has arrived; a null pixmap (and a fetch, the first time) otherwise.
    QPixmap icon(const QString& address);

signals:
    void arrived();

private:
    static QCoro::Task<void> load(QPointer<ExploreIconCache> cache, ArtworkSource* source,
                                  QString address, QUrl url);

    ArtworkSource& m_source;
    QHash<QString, QPixmap> m_icons;
    QSet<QString> m_asked;
};

} // namespace vantora
