#pragma once

#include <vector>

#include <QHash>
#include <QList>
#include <QStringList>

#include "reports/DailyMetric.h"

namespace vantora {

// The sums one report adds into daily metric rows, held compactly while its files stream by:
// each day and storefront is numbered once, and each (day, storefront, source) slot keeps only
// the few figures its report adds, not a whole row. The slots of several reports then become
// sorted rows in one pass (rows).
class DailyMetricSlots {
public:
    // Up to three counts and two amounts; which figures they are is the report's affair.
    struct Figures {
        qint64 counts[3] = {};
        double amounts[2] = {};
    };
    // Adds a slot's figures into the row of its day, storefront and source.
    using AddInto = void (*)(DailyMetric& row, const Figures& figures);

    explicit DailyMetricSlots(AddInto addInto = nullptr)
        : m_addInto(addInto) {}

    // The number of a day (its date text) or a storefront (its lower-case code), given on first
    // use.
    qint32 day(const QString& date) { return number(m_dayNumbers, m_dates, date); }
    qint32 territory(const QString& code) { return number(m_territoryNumbers, m_territories, code); }
    // The figures of a slot; zero when new.
    Figures& figures(qint32 day, qint32 territory, DiscoverySource source);
    // Drops what only adding needs.
    void finish();

    // One row per date, storefront and source met in any of the tables, sorted by
    // dailyMetricLess; each table adds its figures in the tables' order.
    static QList<DailyMetric> rows(const std::vector<DailyMetricSlots>& tables);

private:
    static qint32 number(QHash<QString, qint32>& numbers, QStringList& texts, const QString& text);

    AddInto m_addInto;
    QStringList m_dates;
    QStringList m_territories;
    QHash<QString, qint32> m_dayNumbers;
    QHash<QString, qint32> m_territoryNumbers;
    // Slot keys (day, storefront, source packed) and figures, in the order slots were made.
    std::vector<quint64> m_keys;
    std::vector<Figures> m_figures;
    QHash<quint64, quint32> m_slotIndex;
};

} // namespace vantora
