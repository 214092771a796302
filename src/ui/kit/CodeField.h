#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

class QLineEdit;

namespace vantora {

class MotionPreference;

// The entry for a six-digit one-time code: six boxes over an invisible line edit that takes
// typing, pasting and suggested codes. The caller owns the code: every edit goes through
// `onChange`, which returns the text the field is to keep.
class CodeField : public QWidget {
    Q_OBJECT

public:
    // What the code's owner is doing with it: the user is typing, it is being checked, it was
    // rejected, or it is older than its life.
    enum class CodeState { Entering, Verifying, Wrong, Expired };
    using ChangeHandler = std::function<QString(const QString&)>;

    static constexpr int boxCount = 6;

    explicit CodeField(ChangeHandler onChange, const MotionPreference* motion = nullptr,
                       QWidget* parent = nullptr);

    // The box that takes the next digit, or -1: none while not focused, not entering, or full.
    static int activeBox(const QString& code, bool focused, CodeState state);
    // "Empty", or the characters joined by single spaces.
    static QString accessibleValue(const QString& code);
    // Left edge of box i within the row (two groups of three, 28 pixels between them).
    static double boxLeft(int index);
    // The caret's opacity `seconds` into its blink: it eases out over half a second and back
    // in over the next, once a second.
    static double caretOpacity(double seconds);

    QString code() const { return m_code; }
    void setCode(const QString& code);
    void setState(CodeState state);
    // Shakes the row once (not under reduced motion).
    void shake();
    QLineEdit* input() const { return m_input; }
    const QVariantAnimation* caretBlink() const { return &m_caretBlink; }
    // The halo round the box for the next digit fades in as a box becomes it and out as it
    // stops being it; how strongly box i shows it now.
    double glowOpacity(int index) const;
    const QVariantAnimation* glowFade() const { return &m_glowFade; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeEdit(const QString& text);
    void setInputText(const QString& text);
    bool reduced() const;
    void followActiveBox();

    ChangeHandler m_onChange;
    const MotionPreference* m_motion;
    QString m_code;
    CodeState m_state = CodeState::Entering;
    QLineEdit* m_input;
    bool m_settingInput = false;
    QVariantAnimation m_caretBlink;
    int m_glowFrom = -1;
    int m_glowTo = -1;
    QVariantAnimation m_glowFade;
    QVariantAnimation m_shake;
    QVariantAnimation m_shimmer;
};

} // namespace vantora
