/*
 * Keeps the open windows' slot numbers as one comma-separated text and drops the value group of a
 * slot that is claimed anew or released. Claiming or releasing does not change that text; only
 * record does, from the list it is given.
 */
#include "app/WindowSlots.h"

#include <algorithm>

#include <QStringList>

#include "platform/UserDefaults.h"

namespace vantora {

namespace {

const QString windowSlotsKey = QStringLiteral("windows/open");

// Must give the same text as WindowSession::prefixOf, or the removals below would miss the
// window's values.
QString windowSlotGroup(int slot) {
    return QStringLiteral("window/%1").arg(slot);
}

} // namespace

WindowSlots::WindowSlots(UserDefaults& defaults)
    : m_defaults(defaults) {}

QList<int> WindowSlots::restored() const {
    QList<int> kept;
    const QString text = m_defaults.string(windowSlotsKey).value_or(QString());
    for (const QString& word : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int slot = word.trimmed().toInt(&ok);
        // Unreadable, negative and repeated numbers are skipped and the stored order is kept:
        // "2,x,2,-1,0" gives 2 and 0.
        if (ok && slot >= 0 && !kept.contains(slot)) {
            kept.append(slot);
        }
    }
    if (kept.isEmpty()) {
        kept.append(0);
    }
    return kept;
}

int WindowSlots::claimFresh(const QList<int>& inUse) {
    int slot = 0;
    // With 0, 1 and 3 in use the loop stops at 2.
    while (inUse.contains(slot)) {
        ++slot;
    }
    m_defaults.remove(windowSlotGroup(slot));
    return slot;
}

void WindowSlots::record(const QList<int>& open) {
    QList<int> sorted = open;
    // Sorted so that the same windows in another order give the same text and cause no write.
    std::sort(sorted.begin(), sorted.end());
    QStringList words;
    for (const int slot : sorted) {
        words.append(QString::number(slot));
    }
    const QString text = words.join(QLatin1Char(','));
    // Every start records the windows it restored; an unchanged list is not written again, as
    // a write waits for the disk before the first window is drawn.
    if (m_defaults.string(windowSlotsKey) != text) {
        m_defaults.setString(windowSlotsKey, text);
    }
}

void WindowSlots::release(int slot) {
    m_defaults.remove(windowSlotGroup(slot));
}

} // namespace vantora
