#pragma once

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

    explicit HowItWorksStep(QWidget* parent = nullptr);

signals:
    void continueRequested();

private:
    WideButton* m_continue;
};

} // namespace vantora
