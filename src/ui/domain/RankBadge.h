#pragma once

#include <optional>

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

namespace vantora {

// The rank as a small tag in its band's colour ("#7" on green); "200+" or a dash without one.
// A new rank rolls its text in from above as the old one rolls out below, and the colours pass
// over with a spring; under reduced motion the text is replaced and the colours ease over.
class RankBadge : public QWidget {
    Q_OBJECT

public:
    RankBadge(std::optional<qint64> rank, bool checked, bool quietUnranked,
              QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setRank(std::optional<qint64> rank, bool checked, bool reduceMotion);
    bool isChanging() const { return m_transition.state() == QAbstractAnimation::Running; }
    // Whether the text of the last change rolled in rather than being replaced.
    bool textRolls() const { return m_rolls; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QColor ink;
        std::optional<QColor> fill;
    };

    QFont badgeFont() const;
    Look look() const;

    std::optional<qint64> m_rank;
    bool m_checked;
    bool m_quiet;
    QString m_text;
    std::optional<QString> m_leavingText;
    std::optional<Look> m_leavingLook;
    bool m_rolls = false;
    QVariantAnimation m_transition;
};

} // namespace vantora
