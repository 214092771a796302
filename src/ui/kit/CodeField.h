#pragma once

#include <functional>

#include <QColor>
#include <QList>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

class QLineEdit;
class QPalette;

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

    // What a box shows for a state: its border, the border's width, the digits' colour and how
    // strongly the verifying shimmer covers it.
    struct BoxLook {
        QColor border;
        double line = 1;
        QColor digit;
        double shimmer = 0;
    };
    static BoxLook lookFor(CodeState state, const QPalette& palette);
    // The boxes' look now: a change of state cross-fades from the old look over the short ease.
    BoxLook currentLook() const;
    const QVariantAnimation* stateFade() const { return &m_stateFade; }
    // Where the shimmer's band stands in box i `seconds` after verifying began, from -1 (before
    // the box) to 1: each box starts 0.08 s after the one before and sweeps once in 1.1 s.
    static double shimmerPhase(double seconds, int index);
    bool isSweeping() const { return m_shimmer.state() == QAbstractAnimation::Running; }
    // A box whose character changed rolls it: the old one leaves upwards as the new one comes in
    // from below, over the short ease; under reduced motion the new one simply takes its place.
    bool isRolling(int index) const;
    const QVariantAnimation* roll() const { return &m_roll; }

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
    void startRoll(const QString& before, const QString& after);

    ChangeHandler m_onChange;
    const MotionPreference* m_motion;
    QString m_code;
    CodeState m_state = CodeState::Entering;
    CodeState m_previousState = CodeState::Entering;
    QVariantAnimation m_stateFade;
    QLineEdit* m_input;
    bool m_settingInput = false;
    QVariantAnimation m_caretBlink;
    int m_glowFrom = -1;
    int m_glowTo = -1;
    QVariantAnimation m_glowFade;
    QVariantAnimation m_shake;
    QVariantAnimation m_shimmer;
    // The characters the rolling boxes show leaving, and which boxes roll.
    QList<QString> m_rollFrom;
    QList<bool> m_rolling;
    QVariantAnimation m_roll;
};

} // namespace vantora
