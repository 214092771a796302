#pragma once

#include <QList>
#include <QWidget>

class QLabel;

#include "ui/kit/DynamicColor.h"

namespace vantora {

class MotionPreference;

// A page with nothing to show: a glass orb, a title, a message and the caller's actions.
class EmptyStateView : public QWidget {
    Q_OBJECT

public:
    struct Look {
        QString symbol; // empty: the product mark
        DynamicColor orbTint;
        double orbSize = 96;
        bool sweeps = false;
    };

    EmptyStateView(const QString& title, const QString& message, Look look,
                   QList<QWidget*> actions = {}, const MotionPreference* motion = nullptr,
                   QWidget* parent = nullptr);

    QString message() const;
    // Says something else beneath the title, in place and at the width the new text needs.
    void setMessage(const QString& message);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitTexts(int available);

    QLabel* m_heading = nullptr;
    QLabel* m_body = nullptr;
    int m_headingWidth = 0;
    int m_bodyWidth = 0;
};

} // namespace vantora
