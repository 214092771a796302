#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "platform/CancellationToken.h"

namespace vantora {

class Observable;

// How a store of entries keyed by search (SearchKey) fills them for a storefront's searches, and
// what it keeps of the fills under way; the store owns one and gives it its own steps. A fill
// keys the searches aside, reads the store's cache, waits while another fill of the storefront
// runs, then reads what is missing or stale a round at a time, publishing its progress in
// filling(). The store may go during any of those waits: after each, neither it nor this is
// touched unless it is still there.
class SearchFill {
public:
    // (done, total) of a running fill.
    using Progress = std::pair<int, int>;

    // How the store's fills go.
    struct Pace {
        // An entry older than this many days is read again.
        qint64 freshDays = 0;
        // Searches read in one round; the progress moves once a round.
        qsizetype round = 1;
        // Searches of a round read at the same time.
        int atOnce = 1;
        // Whether a search that fails ends the reading, or is only left without an entry.
        bool failureEndsReading = false;
    };

    // More work a search may need once its entry is fresh (a judging of its top apps), counted
    // in the fill's progress. Each is optional.
    struct FollowUp {
        // Called once, when the fill's turn has come.
        std::function<void()> prepare;
        // Whether the search's entry, as the store holds it now, needs the work.
        std::function<bool(const QString& key, const QString& today)> needed;
        // Starts the work on the search; the work calls step() when it ends.
        std::function<void(const QString& search)> start;
        // Awaited at the fill's end, even when the store has gone: the work started must not be
        // left running on what the fill holds. It touches the store only while it is there.
        std::function<QCoro::Task<void>()> ended;
    };

    // The store's own part of one fill. Each is called only while the store is there.
    template<typename Answer>
    struct Steps {
        // Reads the cache files of the keys not yet read in this run.
        std::function<QCoro::Task<void>(QStringList keys)> restore;
        // The date of the entry held under the key; none without one.
        std::function<std::optional<QString>(const QString& key)> dateOf;
        // Asks for a search's answer. The store may go before it ends, so what it runs on are
        // copies, never the store's members.
        std::function<QCoro::Task<Answer>(QString search, QString today)> read;
        // Keeps a search's answer.
        std::function<void(const QString& search, const Answer& answer)> keep;
        // Optional: true stops the reading before its next round.
        std::function<bool()> stopping;
        FollowUp follow;
    };

    // The dateOf step of a store whose entries, kept in the table by key, carry their `date`.
    template<typename Entry>
    static std::function<std::optional<QString>(const QString& key)>
    datesIn(const QHash<QString, Entry>* table) {
        return [table](const QString& key) -> std::optional<QString> {
            const auto known = table->constFind(key);
            if (known == table->constEnd()) {
                return std::nullopt;
            }
            return known->date;
        };
    }

    // `notify` tells the store's observers of a change to what this keeps.
    SearchFill(Observable* store, Pace pace, std::function<void()> notify);
    SearchFill(const SearchFill&) = delete;
    SearchFill& operator=(const SearchFill&) = delete;

    // Keyed by the lower-cased storefront code; an entry exists only while its fill runs.
    const QHash<QString, Progress>& filling() const { return m_filling; }
    // Keys of the searches a running fill has still to read; a search leaves once its reading
    // has ended, or when the fill stops reading.
    const QSet<QString>& underWay() const { return m_underWay; }
    // Fills from their start to their end, including their keying, their cache reading and their
    // wait for another fill, before filling() has an entry.
    int running() const { return m_running; }

    // Replaces every progress entry, telling observers only when they differ.
    void setFilling(const QHash<QString, Progress>& filling);
    // Ends the storefront's progress entry (a lower-cased code), when there is one.
    void finish(const QString& storefront);
    // That many more searches of the storefront's fill done, never past its total.
    void step(const QString& storefront, int searches = 1);

    // Makes sure every search has an entry no older than the pace's fresh days, and that the
    // fresh ones have the follow-up they need. Never throws; a cancelled token ends the wait for
    // another fill at once and the reading before its next round.
    template<typename Answer>
    QCoro::Task<void> run(Steps<Answer> steps, QString storefront, QStringList searches,
                          CancellationToken token);

private:
    // How often a fill waiting for another of its storefront looks again.
    static constexpr double turnPollSeconds = 0.4;

    Observable* m_store;
    Pace m_pace;
    std::function<void()> m_notify;
    QHash<QString, Progress> m_filling;
    QSet<QString> m_underWay;
    int m_running = 0;
};

} // namespace vantora
