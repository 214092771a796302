#pragma once

#include <deque>
#include <optional>

#include <QSet>
#include <QString>

namespace vantora {

// Counts the changes of a keyed table and keeps the keys of the latest ones, so that a reader
// that saw the table at one count learns which keys changed since without looking at every
// key. A change of the whole table, or one further back than the keys kept, leaves the reader
// to look at everything.
class KeyJournal {
public:
    explicit KeyJournal(qsizetype kept = 4096);

    quint64 count() const { return m_count; }
    void note(const QString& key);
    void noteAll();
    // The keys changed after the count `seen`, each once; none when they are not all kept.
    std::optional<QSet<QString>> since(quint64 seen) const;

private:
    qsizetype m_kept;
    quint64 m_count = 0;
    // The keys of the counts after m_count - m_keys.size(), oldest first.
    std::deque<QString> m_keys;
};

} // namespace vantora
