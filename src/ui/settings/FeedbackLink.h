#pragma once

#include <QAbstractButton>

class QMenu;

namespace vantora {

class HoverFade;
class MotionPreference;
class WindowModel;

// "Send Feedback" at the foot of the sidebar: a quiet link that brightens under the pointer and
// offers the two kinds of feedback; choosing one asks the window for the feedback sheet.
class FeedbackLink : public QAbstractButton {
    Q_OBJECT

public:
    FeedbackLink(WindowModel& model, const MotionPreference* motion, QWidget* parent = nullptr);

    QMenu* menu() const { return m_menu; }
    bool isHovering() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showMenu();

    WindowModel& m_model;
    QMenu* m_menu;
    HoverFade* m_fade;
};

} // namespace vantora
