#pragma once

#include <QWidget>

namespace vantora {

class KitLabel;

// A step's bold title over its one- or two-sentence explanation, centred, at most 460 wide.
class StepHeading : public QWidget {
    Q_OBJECT

public:
    StepHeading(const QString& title, const QString& detail, QWidget* parent = nullptr);

    QString title() const;
    // As wide as it may be, and as tall as its wrapped lines need at that width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    KitLabel* m_title;
};

} // namespace vantora
