#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStringList>

#include "ui/competitors/CompetitorRow.h"

namespace vantora {

// The competitors table: a header line for each section, then its rows. Header lines cannot be
// selected; a row's id is its app id (IdRole).
class CompetitorsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, HeaderRole, CountRole, DetailRole, ArtworkRole };
    static constexpr int columnTotal = 5;

    struct Section {
        QString title;
        QList<CompetitorRow> rows;
    };

    explicit CompetitorsTableModel(QObject* parent = nullptr);

    void setContent(QList<Section> sections, QStringList seeds, QSet<QString> judging);
    const QList<Section>& sections() const { return m_sections; }

    // The line of an app id, or -1.
    int lineOf(const QString& id) const;
    bool isHeader(int line) const;
    // The row on a line; null on a header line or out of range.
    const CompetitorRow* rowAt(int line) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Line {
        int section = 0;
        int row = -1; // -1: the section's header line
    };

    QList<Section> m_sections;
    QList<Line> m_lines;
    QStringList m_seeds;
    QSet<QString> m_judging;
};

} // namespace vantora
