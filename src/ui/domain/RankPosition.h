#pragma once

#include <optional>

#include <QWidget>

namespace vantora {

class RankDelta;

// The rank cell: a medal for the first three places or "#", the number (or "200+" or a dash),
// and the change of places beside it.
class RankPosition : public QWidget {
    Q_OBJECT

public:
    RankPosition(std::optional<qint64> rank, bool checked, qint64 change,
                 QWidget* parent = nullptr);

    // Names what a cell of these values shows, for a kept picture of it (CellStampCache).
    static QString stampKey(std::optional<qint64> rank, bool checked);

    QString numberText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int numberWidth() const;

    std::optional<qint64> m_rank;
    bool m_checked;
    RankDelta* m_delta;
};

} // namespace vantora
