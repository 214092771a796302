#pragma once

#include <functional>

#include <QWidget>

namespace vantora {

class WideButton;

// What the program does for every tracked app, in four points, and Continue.
class HowItWorksStep : public QWidget {
    Q_OBJECT

public:
    struct Point {
        QString symbol;
        QString title;
        QString detail;
    };
    static const QList<Point>& points();

    explicit HowItWorksStep(std::function<void()> next, QWidget* parent = nullptr);

    WideButton* continueButton() const { return m_continue; }

private:
    WideButton* m_continue;
};

} // namespace vantora
