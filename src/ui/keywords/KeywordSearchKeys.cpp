#include "ui/keywords/KeywordSearchKeys.h"

#include <QtConcurrent>

#include <qcorofuture.h>

#include "appstore/SearchKey.h"
#include "appstore/SearchTopStore.h"
#include "plan/NameKey.h"
#include "platform/WorkerPool.h"

namespace vantora {

KeywordSearchKeys KeywordSearchKeys::of(const KeywordRow& row, const QString& storefront) {
    KeywordSearchKeys keys;
    keys.search = nameKey(row.text);
    keys.store = SearchKey::inStorefront(storefront, keys.search);
    return keys;
}

const SearchTop* KeywordSearchKeys::topIn(const SearchTopStore& tops) const {
    if (m_topsVersion != tops.topsVersion()) {
        const auto found = tops.tops().constFind(store);
        m_top = found == tops.tops().constEnd() ? nullptr : &*found;
        m_topsVersion = tops.topsVersion();
    }
    return m_top;
}

void KeywordSearchKeys::findTopIn(const QHash<QString, SearchTop>& tops, quint64 version) {
    const auto found = tops.constFind(store);
    m_top = found == tops.constEnd() ? nullptr : &*found;
    m_topsVersion = version;
}

KeywordSearchKeyTable::KeywordSearchKeyTable(qsizetype rows, QString storefront)
    : m_storefront(std::move(storefront))
    , m_rows(rows) {}

const KeywordSearchKeys& KeywordSearchKeyTable::at(const KeywordRow& row, qsizetype index) {
    if (m_all) {
        return (*m_all)[size_t(index)];
    }
    // A map keeps each entry in place as others join, so the keys handed out stay put.
    const auto [found, made] = m_asked.try_emplace(index);
    if (made) {
        found->second = KeywordSearchKeys::of(row, m_storefront);
    }
    return found->second;
}

void KeywordSearchKeyTable::take(std::vector<KeywordSearchKeys> made) {
    if (qsizetype(made.size()) != m_rows || m_all) {
        return;
    }
    m_all = std::make_shared<const std::vector<KeywordSearchKeys>>(std::move(made));
}

std::vector<KeywordSearchKeys> KeywordSearchKeyTable::ofAll(const QList<KeywordRow>& rows,
                                                            const QString& storefront) {
    std::vector<KeywordSearchKeys> made;
    made.reserve(size_t(rows.size()));
    for (const KeywordRow& row : rows) {
        made.push_back(KeywordSearchKeys::of(row, storefront));
    }
    return made;
}

QCoro::Task<void> KeywordSearchKeyTable::fillAside(std::weak_ptr<KeywordSearchKeyTable> table,
                                                   QList<KeywordRow> rows,
                                                   const SearchTopStore& tops) {
    const std::shared_ptr<KeywordSearchKeyTable> asked = table.lock();
    if (!asked) {
        co_return;
    }
    // The copy shares the store's entries, so the addresses found in it are the store's own
    // for as long as the version lasts; the worker only reads it.
    // Only the worker's task holds the copy, so that a copy the store has since left behind is
    // let go there, not on the window's thread.
    // The keys come back behind a pointer: a future hands out copies of its result, and a
    // copy of thousands of keys costs the window's thread a frame.
    using Made = std::shared_ptr<std::vector<KeywordSearchKeys>>;
    QFuture<Made> making = QtConcurrent::run(
        workerPool(), [rows = std::move(rows), storefront = asked->m_storefront,
                       snapshot = tops.tops(), version = tops.topsVersion()] {
            auto made = std::make_shared<std::vector<KeywordSearchKeys>>(ofAll(rows, storefront));
            for (KeywordSearchKeys& keys : *made) {
                keys.findTopIn(snapshot, version);
            }
            return made;
        });
    const Made made = co_await making;
    if (const std::shared_ptr<KeywordSearchKeyTable> kept = table.lock()) {
        kept->take(std::move(*made));
    }
}

} // namespace vantora
