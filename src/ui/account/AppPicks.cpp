/*
 * Keeps a set of picked ids and answers questions about it against a list the caller passes in.
 * The counts and titles go through pickedIn(), so they agree with what would be tracked.
 */
#include "ui/account/AppPicks.h"

namespace vantora {

void AppPicks::toggle(const QString& id) {
    if (!m_ids.remove(id)) {
        m_ids.insert(id);
    }
}

void AppPicks::selectAllOrNone(const QList<ASCApp>& listed) {
    if (!listed.isEmpty() && pickedIn(listed).size() == listed.size()) {
        // Clears everything, picks of apps no longer listed included.
        m_ids.clear();
        return;
    }
    for (const ASCApp& app : listed) {
        m_ids.insert(app.id);
    }
}

QList<ASCApp> AppPicks::pickedIn(const QList<ASCApp>& listed) const {
    QList<ASCApp> picked;
    // An id listed twice is returned once, so it is not tracked twice.
    QSet<QString> seen;
    for (const ASCApp& app : listed) {
        if (m_ids.contains(app.id) && !seen.contains(app.id)) {
            seen.insert(app.id);
            picked.append(app);
        }
    }
    return picked;
}

QString AppPicks::trackTitle(const QList<ASCApp>& listed) const {
    const qsizetype count = pickedIn(listed).size();
    if (count == 0) {
        return QStringLiteral("Track Apps");
    }
    if (count == 1) {
        return QStringLiteral("Track 1 App");
    }
    return QStringLiteral("Track %1 Apps").arg(count);
}

QString AppPicks::selectTitle(const QList<ASCApp>& listed) const {
    // The same test as in selectAllOrNone(), so the title names what the click will do.
    const bool all = !listed.isEmpty() && pickedIn(listed).size() == listed.size();
    return all ? QStringLiteral("Select None") : QStringLiteral("Select All");
}

} // namespace vantora
