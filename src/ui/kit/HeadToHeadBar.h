#pragma once

#include <optional>

#include <QWidget>

namespace vantora {

// The user's app's rank set against another app's: two capsules sharing the width by strength.
class HeadToHeadBar : public QWidget {
    Q_OBJECT

public:
    HeadToHeadBar(std::optional<int> them, std::optional<int> you, double width,
                  QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<int> m_them;
    std::optional<int> m_you;
    double m_width;
};

} // namespace vantora
