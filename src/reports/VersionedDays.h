#pragma once

#include <map>
#include <unordered_map>

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QString>

#include "reports/TabSeparatedReader.h"

namespace vantora {

// A report's sums per day, kept apart for each version of the report (see
// ReportSource::versionKey) until every file is read; then each day takes its sums from the
// latest version that holds it. Summing per version as the rows stream by gives the figures of
// the winning version in the order its rows came, without holding a single row.
template<typename Sums>
class VersionedDays {
public:
    // Starts the rows of one file.
    void beginFile(const QString& versionKey) {
        m_current = &m_versions[versionKey];
        m_lastSums = nullptr;
    }

    // The sums of a day (a non-empty date field) in the current file's version, created empty
    // on first use. Rows come grouped by day, so the last day is remembered.
    Sums& day(QByteArrayView date) {
        if (m_lastSums && QByteArrayView(m_lastDate) == date)
            return *m_lastSums;
        m_lastDate = date.toByteArray();
        m_lastSums = &(*m_current)[TabSeparatedReader::text(date)];
        return *m_lastSums;
    }

    // Calls visit(date, sums) for each day with the sums of its winning version.
    template<typename Visit>
    void forEachWinner(Visit visit) const {
        std::unordered_map<QString, const Sums*> winners;
        // Versions ascend, so a later one holding a day replaces the earlier.
        for (const auto& [version, days] : m_versions) {
            for (const auto& [date, sums] : days)
                winners[date] = &sums;
        }
        for (const auto& [date, sums] : winners)
            visit(date, *sums);
    }

private:
    std::map<QString, std::unordered_map<QString, Sums>> m_versions;
    std::unordered_map<QString, Sums>* m_current = nullptr;
    QByteArray m_lastDate;
    Sums* m_lastSums = nullptr;
};

} // namespace vantora
