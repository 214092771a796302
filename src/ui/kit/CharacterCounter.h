#pragma once

#include <QWidget>

#include "ui/kit/DynamicColor.h"

class QVariantAnimation;

namespace vantora {

// "27/30": characters used against the limit, plain digits.
QString characterCounterText(qint64 count, qint64 limit);
// Red over the limit, green from 90 % of it, grey below.
DynamicColor characterCounterColour(qint64 count, qint64 limit);
// "27 of 30 characters", or "34 of 30 characters, 4 over the limit".
QString characterCounterAccessibleText(qint64 count, qint64 limit);

// The count of characters used beside a metadata text; the digits roll to a new count unless
// motion is reduced.
class CharacterCounter : public QWidget {
    Q_OBJECT

public:
    CharacterCounter(qint64 count, qint64 limit, QWidget* parent = nullptr);

    void setCount(qint64 count);
    void setLimit(qint64 limit);
    void setReduceMotion(bool reduced) { m_reduceMotion = reduced; }
    QString text() const { return characterCounterText(m_count, m_limit); }
    bool rolling() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    qint64 m_count;
    qint64 m_limit;
    QString m_previousText;
    bool m_reduceMotion = false;
    double m_progress = 1;
    // The size the layout was last told of.
    QSize m_hint;
    QVariantAnimation* m_roll;
};

} // namespace vantora
