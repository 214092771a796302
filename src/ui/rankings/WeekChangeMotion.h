#pragma once

#include <optional>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QVariantAnimation;
class QWidget;

namespace vantora {

// The change-overs of the week's movement drawn in the Rankings table: when a search's change of
// places differs from the one it showed before (both some change), the new one takes over from
// the old in motion, as a placed trend does. The table's cells ask where each one stands while
// painting; a running change-over repaints the view.
class WeekChangeMotion : public QObject {
    Q_OBJECT

public:
    struct Frame {
        qint64 leaving = 0;
        double progress = 1;
        bool moves = true;
    };

    explicit WeekChangeMotion(QWidget* view);

    // Tells the change a search shows now; a different one from before starts its change-over.
    void observe(const QString& search, qint64 change, bool reduceMotion);
    // Where a search's running change-over stands; none at rest.
    std::optional<Frame> frame(const QString& search) const;
    bool isChanging(const QString& search) const { return frame(search).has_value(); }

private:
    struct Entry {
        qint64 change = 0;
        qint64 leaving = 0;
        bool moves = true;
        QVariantAnimation* transition = nullptr;
    };

    QPointer<QWidget> m_view;
    QHash<QString, Entry> m_entries;
};

} // namespace vantora
