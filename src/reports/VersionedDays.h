#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <QByteArrayView>
#include <QHashFunctions>
#include <QString>

#include "reports/BytesHash.h"
#include "reports/TabSeparatedReader.h"

namespace vantora {

// A report's sums per day, each day's taken from one version of the report only: the latest
// (see ReportSource::versionKey) that holds the day. readReport hands over files latest version
// first, so the first version to meet a day wins it and older versions' rows of that day are
// passed over as they stream by: only the winning sums are ever held.
template<typename Sums>
class VersionedDays {
public:
    // Starts the rows of one file; versions must come in descending order.
    void beginFile(const QString& versionKey) {
        if (versionKey != m_version) {
            m_version = versionKey;
            ++m_versionNumber;
        }
        m_byBytes.clear();
    }

    // The sums of a day (a non-empty date field) in the current file's version, created empty
    // on first use; none when a later version holds the day. A file holds a few days on many
    // rows, so each is found by its bytes.
    Sums* day(QByteArrayView date) {
        const std::string_view key(date.data(), size_t(date.size()));
        auto found = m_byBytes.find(key);
        if (found == m_byBytes.end()) {
            Day& day = m_days[TabSeparatedReader::text(date)];
            if (day.version == 0)
                day.version = m_versionNumber;
            found = m_byBytes.emplace(std::string(key),
                                      day.version == m_versionNumber ? &day.sums : nullptr)
                        .first;
        }
        return found->second;
    }

    // Calls visit(date, sums) for each day with the sums of its winning version.
    template<typename Visit>
    void forEachWinner(Visit visit) const {
        for (const auto& [date, day] : m_days)
            visit(date, day.sums);
    }

private:
    struct Day {
        // The number of the version that won the day.
        int version = 0;
        Sums sums{};
    };

    std::unordered_map<QString, Day> m_days;
    QString m_version;
    int m_versionNumber = 0;
    std::unordered_map<std::string, Sums*, BytesHash, std::equal_to<>> m_byBytes;
};

} // namespace vantora
