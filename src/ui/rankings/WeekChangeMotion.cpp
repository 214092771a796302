/*
 * Remembers the last change seen for each search and runs an animation when one nonzero change
 * replaces another. observe() feeds it, the running animation asks the view to repaint, and
 * painting reads the progress through frame().
 */
#include "ui/rankings/WeekChangeMotion.h"

#include <QVariantAnimation>
#include <QWidget>

#include "ui/kit/Motion.h"

namespace vantora {

WeekChangeMotion::WeekChangeMotion(QWidget* view)
    : QObject(view)
    , m_view(view) {}

// The first sighting is only recorded, so a newly seen search doesn't animate. Going from 3 to 5
// starts a change-over with 3 leaving; going on to 0 stops it.
void WeekChangeMotion::observe(const QString& search, qint64 change, bool reduceMotion) {
    auto found = m_entries.find(search);
    if (found == m_entries.end()) {
        m_entries.insert(search, Entry{change, 0, true, nullptr});
        return;
    }
    if (found->change == change) {
        return;
    }
    const qint64 before = found->change;
    found->change = change;
    // A move to or from no change shows the new figure at once, as the placed trend did.
    if (before == 0 || change == 0) {
        if (found->transition) {
            found->transition->stop();
        }
        return;
    }
    found->leaving = before;
    found->moves = !reduceMotion;
    // Made on the first change-over and reused for later ones, so the signals are connected once
    // per search.
    if (!found->transition) {
        found->transition = new QVariantAnimation(this);
        connect(found->transition, &QVariantAnimation::valueChanged, this, [this] {
            if (m_view) {
                m_view->update();
            }
        });
        // One more repaint once the animation has stopped, when frame() gives none and the cell is
        // drawn at rest.
        connect(found->transition, &QVariantAnimation::finished, this, [this] {
            if (m_view) {
                m_view->update();
            }
        });
    }
    runMotion(*found->transition, 0, 1, Motion::forStateChange(reduceMotion));
}

std::optional<WeekChangeMotion::Frame> WeekChangeMotion::frame(const QString& search) const {
    const auto found = m_entries.constFind(search);
    if (found == m_entries.constEnd() || !found->transition ||
        found->transition->state() != QAbstractAnimation::Running) {
        return std::nullopt;
    }
    return Frame{found->leaving, found->transition->currentValue().toDouble(), found->moves};
}

} // namespace vantora
