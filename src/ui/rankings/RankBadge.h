#pragma once

#include <optional>

#include <QWidget>

namespace vantora {

// The rank as a small tag in its band's colour ("#7" on green); "200+" or a dash without one.
class RankBadge : public QWidget {
    Q_OBJECT

public:
    RankBadge(std::optional<qint64> rank, bool checked, bool quietUnranked,
              QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont badgeFont() const;

    std::optional<qint64> m_rank;
    bool m_checked;
    bool m_quiet;
    QString m_text;
};

} // namespace vantora
