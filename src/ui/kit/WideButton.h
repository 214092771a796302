#pragma once

#include <functional>

#include <QAbstractButton>

#include "ui/kit/DynamicColor.h"

class QPainter;
class QRectF;

namespace vantora {

class HoverFade;
class MotionPreference;

// The full-width capsule button of the sign-in and set-up steps: the step's main action in the
// accent fill, a quieter neutral one, or a raised one with a hairline border.
class WideButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Kind { prominent, secondary, outlined };

    WideButton(const QString& title, Kind kind, QWidget* parent = nullptr);

    // A symbol before the title.
    void setSymbol(const QString& symbol);
    // A mark of its own colours before the title, painted into a 15-pixel square, in place of a
    // symbol.
    void setMark(std::function<void(QPainter&, const QRectF&)> mark);
    bool hasMark() const { return bool(m_mark); }
    // Swaps the symbol for a small spinner while work runs; the title stays.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // Return and Enter anywhere in the scope press this button while it is enabled.
    void bindReturn(QWidget* scope);
    // Presses the button as Return would, when it is bound to Return, shown, enabled and not
    // busy; says whether it did. For Return pressed outside the scope in the same sheet.
    bool pressForReturn();
    bool bindsReturn() const { return m_returnBound; }
    // Hover fades follow the user's reduced-motion wish when given one.
    void setMotionPreference(const MotionPreference* motion);

    static DynamicColor fill(Kind kind, bool hovering, bool pressed);
    static DynamicColor ink(Kind kind);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    Kind m_kind;
    QString m_symbol;
    std::function<void(QPainter&, const QRectF&)> m_mark;
    HoverFade* m_fade;
    bool m_busy = false;
    bool m_returnBound = false;
    int m_spinTimer = 0;
    int m_spinAngle = 0;
};

} // namespace vantora
