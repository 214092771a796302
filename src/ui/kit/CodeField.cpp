/*
 * Paints six boxes from m_code while an invisible line edit holds the focus and the text. An edit
 * goes from the line edit through takeEdit() to the caller's handler, and what comes back goes
 * through setCode(), which rolls the changed boxes and moves the halo. setState() chooses the look
 * of the boxes and whether the entry is enabled. The animations' ticks only ask for a repaint;
 * paintEvent() reads their current values and works out the frame from them. Focus changes arrive
 * through the event filter, which also runs the caret.
 */
#include "ui/kit/CodeField.h"

#include <cmath>
#include <utility>

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include "platform/Graphemes.h"
#include "platform/MotionPreference.h"
#include "ui/kit/AnimationPauser.h"
#include "ui/kit/CodeInputAccessible.h"
#include "ui/kit/HoverFade.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Motion.h"
#include "ui/kit/MotionEffects.h"
#include "ui/kit/Palette.h"
#include "ui/kit/RollingFigure.h"
#include "ui/kit/TextStyle.h"

namespace vantora {
namespace {

constexpr double boxWidth = 52;
constexpr double boxHeight = 62;
constexpr double boxSpacing = 8;
constexpr double groupGap = 12;
constexpr double glowMargin = 3;
// Six spacings for five gaps, because the middle gap holds the spacing twice: 8 + 12 + 8 = 28. The
// sum is 312 + 48 + 12 = 372, which is also the right edge of the last box, 320 + 52.
constexpr double rowWidth = 6 * boxWidth + 6 * boxSpacing + groupGap;
constexpr double sweepSeconds = 1.1;
constexpr double sweepStagger = 0.08;

// Splits the code at the offsets where its graphemes end, so a character made of several code
// units fills one box rather than several.
QList<QString> characters(const QString& code) {
    QList<QString> result;
    qsizetype start = 0;
    for (const qsizetype end : Graphemes::ends(code)) {
        result.append(code.mid(start, end - start));
        start = end;
    }
    return result;
}

QPainterPath boxPath(const QRectF& box) {
    QPainterPath path;
    path.addRoundedRect(box, 10, 10);
    return path;
}

} // namespace

CodeField::CodeField(ChangeHandler onChange, const MotionPreference* motion, QWidget* parent)
    : QWidget(parent),
      m_onChange(std::move(onChange)),
      m_motion(motion),
      m_input(new QLineEdit(this)) {
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the field lands in the line edit, which is why the code asks m_input, not the
    // field, whether it has the keys.
    setFocusProxy(m_input);
    // The hidden entry is what assistive technology meets: it is named, and its value is the
    // code spelled out.
    CodeInputAccessible::install();
    // The line edit takes the keys; the boxes show what it holds, so it draws nothing itself.
    m_input->setFrame(false);
    m_input->setAccessibleName(QStringLiteral("Six-digit code"));
    m_input->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette clear = m_input->palette();
    for (const auto role : {QPalette::Base, QPalette::Text, QPalette::Highlight,
                            QPalette::HighlightedText, QPalette::Window}) {
        clear.setColor(role, Qt::transparent);
    }
    m_input->setPalette(clear);
    // Its own caret is kept from the screen by the event filter, which drops its paints: an
    // effect would do it too, but effects inside a fading step make the painters collide.
    m_input->setCursor(Qt::IBeamCursor);
    m_input->installEventFilter(this);
    connect(m_input, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_settingInput) {
            takeEdit(text);
        }
    });
    // One cycle a second, seconds as its value; it runs only while the field has the keys.
    m_caretBlink.setStartValue(0.0);
    m_caretBlink.setEndValue(1.0);
    m_caretBlink.setDuration(1000);
    m_caretBlink.setLoopCount(-1);
    connect(&m_caretBlink, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&m_glowFade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_shake.setStartValue(0.0);
    m_shake.setEndValue(1.0);
    m_shake.setDuration(450);
    m_shake.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_shake, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The sweep's clock: its total time places each box's band (shimmerPhase). It pauses while
    // the field is off screen.
    m_shimmer.setStartValue(0.0);
    m_shimmer.setEndValue(1.0);
    m_shimmer.setDuration(int(sweepSeconds * 1000));
    m_shimmer.setLoopCount(-1);
    connect(&m_shimmer, &QVariantAnimation::valueChanged, this, [this] { update(); });
    new AnimationPauser(&m_shimmer, this);
    connect(&m_stateFade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // A shimmer leaving with the verifying state sweeps on until it has faded out.
    connect(&m_stateFade, &QVariantAnimation::finished, this, [this] {
        // The fade also ends after a change into verifying, and then the shimmer has to go on.
        if (m_state != CodeState::Verifying) {
            m_shimmer.stop();
        }
        update();
    });
    // Both lists keep one entry for each box from here on, so startRoll() and the paint can index
    // them without a check.
    m_rollFrom.resize(boxCount);
    m_rolling.resize(boxCount);
    connect(&m_roll, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The field takes focus a moment after it appears, once the sheet has settled.
    QTimer::singleShot(250, m_input, [input = m_input] { input->setFocus(); });
}

int CodeField::activeBox(const QString& code, bool focused, CodeState state) {
    // Counted in graphemes like the boxes: three characters make box 3, the fourth, active, and
    // six leave none.
    const auto count = static_cast<int>(Graphemes::count(code));
    if (!focused || state != CodeState::Entering || count >= boxCount) {
        return -1;
    }
    return std::min(count, boxCount - 1);
}

QString CodeField::accessibleValue(const QString& code) {
    if (code.isEmpty()) {
        return QStringLiteral("Empty");
    }
    return characters(code).join(QLatin1Char(' '));
}

double CodeField::caretOpacity(double seconds) {
    const double cycle = seconds - std::floor(seconds);
    // Rises to 1 at half a second and falls back: at 0.25 s it is 0.5 and the caret is half
    // visible, at 0.5 s it is 1 and the caret is gone.
    const double towardHidden = cycle < 0.5 ? cycle * 2 : (1 - cycle) * 2;
    return 1 - QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(towardHidden);
}

double CodeField::boxLeft(int index) {
    // Box 2 ends at 120 + 52 = 172 and box 3 starts at 180 + 20 = 200, which leaves the 28 pixels
    // between the groups.
    return index * (boxWidth + boxSpacing) + (index > 2 ? groupGap + boxSpacing : 0);
}

void CodeField::takeEdit(const QString& text) {
    const QString accepted = m_onChange ? m_onChange(text) : text;
    // The accepted text goes back into the field without a second call of the handler, so a
    // paste that the handler cleans up is verified exactly once.
    setInputText(accepted);
    setCode(accepted);
}

void CodeField::setInputText(const QString& text) {
    // Setting the same text again would still move the line edit's cursor to the end and clear its
    // undo history.
    if (m_input->text() == text) {
        return;
    }
    // textChanged is emitted inside setText(), so the flag has to be up around the call; without
    // it the handler would run again on its own answer.
    m_settingInput = true;
    m_input->setText(text);
    m_settingInput = false;
}

// Used by the owner and by takeEdit() alike, and never calls the handler. The line edit is brought
// into step even when m_code already matches, since an edit the handler refused changes only the
// line edit.
void CodeField::setCode(const QString& code) {
    setInputText(code);
    if (m_code == code) {
        return;
    }
    startRoll(m_code, code);
    m_code = code;
    // Must follow the assignment, because the active box is worked out from m_code.
    followActiveBox();
    update();
}

// Compares box by box, not by what was inserted or removed: from 123 to 13 the second box rolls
// from 2 to 3 and the third from 3 to nothing, while the first stays still.
void CodeField::startRoll(const QString& before, const QString& after) {
    const QList<QString> old = characters(before);
    const QList<QString> now = characters(after);
    bool any = false;
    for (int i = 0; i < boxCount; ++i) {
        const QString was = i < old.size() ? old[i] : QString();
        const QString is = i < now.size() ? now[i] : QString();
        // A box still rolling from an earlier change finishes at once; one off screen or under
        // reduced motion does not roll.
        m_rolling[i] = was != is && !reduced() && isVisible();
        m_rollFrom[i] = was;
        any = any || m_rolling[i];
    }
    if (any) {
        // Motion::reduced() is only the short timing here; the user's own setting was already
        // asked for in the loop through reduced().
        runMotion(m_roll, 0.0, 1.0, Motion::reduced());
    } else {
        m_roll.stop();
    }
}

bool CodeField::isRolling(int index) const {
    return m_roll.state() == QAbstractAnimation::Running && index >= 0 && index < boxCount &&
           m_rolling[index];
}

double CodeField::shimmerPhase(double seconds, int index) {
    const double since = seconds - index * sweepStagger;
    if (since < 0) {
        return -1;
    }
    const double cycles = since / sweepSeconds;
    // For box 2 at 0.71 s, 0.55 s have passed since its start, half a sweep, so the phase is 0. It
    // then jumps from just under 1 back to -1 for the next sweep.
    return (cycles - std::floor(cycles)) * 2 - 1;
}

CodeField::BoxLook CodeField::lookFor(CodeState state, const QPalette& palette) {
    // The look while entering; the cases below change only what differs from it.
    BoxLook look{Palette::separator().resolve(palette), 1, Palette::textPrimary().resolve(palette),
                 0};
    switch (state) {
    case CodeState::Entering:
        break;
    case CodeState::Verifying:
        look.border = Palette::accentSelection().resolve(palette);
        look.shimmer = 1;
        break;
    case CodeState::Wrong:
        look.border = hueSolid(Hue::danger).resolve(palette);
        look.line = 1.5;
        break;
    case CodeState::Expired:
        look.digit = hueSolid(Hue::neutral).resolve(palette);
        break;
    }
    return look;
}

CodeField::BoxLook CodeField::currentLook() const {
    const BoxLook now = lookFor(m_state, palette());
    if (m_stateFade.state() != QAbstractAnimation::Running) {
        return now;
    }
    const double t = m_stateFade.currentValue().toDouble();
    const BoxLook was = lookFor(m_previousState, palette());
    // Halfway from entering to wrong the border is 1 + 0.5 * 0.5 = 1.25 wide.
    return {HoverFade::blend(was.border, now.border, t), was.line + t * (now.line - was.line),
            HoverFade::blend(was.digit, now.digit, t),
            was.shimmer + t * (now.shimmer - was.shimmer)};
}

void CodeField::followActiveBox() {
    const int active = activeBox(m_code, m_input->hasFocus(), m_state);
    if (active == m_glowTo) {
        return;
    }
    // Only two boxes are remembered: typing the third digit fades box 2 out and box 3 in. If the
    // active box moves again before the fade ends, the box that was still fading out loses its
    // halo at once.
    m_glowFrom = m_glowTo;
    m_glowTo = active;
    // The same short ease whatever the motion setting: a fade moves nothing.
    runMotion(m_glowFade, 0.0, 1.0, Motion::reduced());
}

double CodeField::glowOpacity(int index) const {
    const double t = m_glowFade.state() == QAbstractAnimation::Running
                         ? m_glowFade.currentValue().toDouble()
                         : 1.0;
    // -1 stands for no box in both fields, so a negative index must not match it.
    if (index >= 0 && index == m_glowTo) {
        return t;
    }
    if (index >= 0 && index == m_glowFrom) {
        return 1 - t;
    }
    return 0;
}

void CodeField::setState(CodeState state) {
    if (m_state == state) {
        return;
    }
    // Kept for currentLook(), which blends from this state while the fade runs.
    m_previousState = m_state;
    m_state = state;
    // Comes after m_state is set, because disabling a focused line edit takes its focus away and
    // the event filter then reads the state. It also comes before setFocus() below, since a
    // disabled widget cannot take the focus.
    m_input->setEnabled(state != CodeState::Verifying);
    if (state == CodeState::Verifying && !reduced()) {
        // A shimmer from an earlier check may still be fading out; starting over puts its clock at
        // 0, so the boxes begin one after another again.
        m_shimmer.stop();
        m_shimmer.start();
    }
    // Borders, digits and the shimmer cross-fade over the short ease, whatever the motion
    // setting: a fade moves nothing. A field off screen takes its new look at once.
    if (isVisible()) {
        runMotion(m_stateFade, 0.0, 1.0, Motion::reduced());
    } else {
        m_stateFade.stop();
        // No fade runs here, so its finished handler will not stop the shimmer.
        if (state != CodeState::Verifying) {
            m_shimmer.stop();
        }
    }
    if (state == CodeState::Entering || state == CodeState::Wrong) {
        m_input->setFocus();
    }
    followActiveBox();
    update();
}

void CodeField::shake() {
    if (reduced()) {
        return;
    }
    m_shake.stop();
    m_shake.start();
}

bool CodeField::reduced() const {
    // Without a preference object motion counts as not reduced.
    return m_motion != nullptr && m_motion->reduced();
}

QSize CodeField::sizeHint() const {
    // 372 + 6 + 16 = 394 wide: room for the halo on both sides, and for the 8 that paintEvent()
    // hands to shakeOffset().
    return {static_cast<int>(rowWidth + 2 * glowMargin + 2 * 8),
            static_cast<int>(boxHeight + 2 * glowMargin)};
}

void CodeField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The line edit covers the whole field, so a click on a box reaches it.
    m_input->setGeometry(rect());
}

void CodeField::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    m_input->setFocus();
}

bool CodeField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_input && event->type() == QEvent::Paint) {
        return true;
    }
    if (watched == m_input && event->type() == QEvent::FocusIn) {
        // The caret starts shown each time the field takes the keys.
        m_caretBlink.stop();
        m_caretBlink.start();
        // Focus has already moved when this event arrives, so hasFocus() gives the new answer here
        // and in the branch below. Neither branch swallows the event: the line edit still handles
        // it.
        followActiveBox();
        update();
    }
    if (watched == m_input && event->type() == QEvent::FocusOut) {
        m_caretBlink.stop();
        followActiveBox();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void CodeField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const double shift =
        m_shake.state() == QAbstractAnimation::Running ? shakeOffset(m_shake.currentValue().toDouble(), 8, 3)
                                                       : 0.0;
    // From here on coordinates are relative to the row's top left corner, and the shake moves
    // everything together.
    painter.translate((width() - rowWidth) / 2 + shift, (height() - boxHeight) / 2);
    const QList<QString> shown = characters(m_code);
    const int active = activeBox(m_code, m_input->hasFocus(), m_state);
    painter.setFont(pixelFont(font(), 28, QFont::Medium));
    const BoxLook look = currentLook();
    for (int i = 0; i < boxCount; ++i) {
        const QRectF box(boxLeft(i), 0, boxWidth, boxHeight);
        const QPainterPath shape = boxPath(box);
        if (const double glow = glowOpacity(i); glow > 0) {
            painter.save();
            painter.setOpacity(glow);
            // The pen is centred on the outline, so 3 of its 6 pixels lie outside the box, as
            // glowMargin allows; the surface fill that follows covers the inner half.
            painter.setPen(QPen(Palette::focusRing().resolve(pal), 6));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(shape);
            painter.restore();
        }
        painter.fillPath(shape, Palette::surface().resolve(pal));
        if (look.shimmer > 0) {
            painter.save();
            painter.setOpacity(look.shimmer);
            painter.fillPath(shape, [&] {
                QColor wash = hueWash(Hue::accent).resolve(pal);
                wash.setAlphaF(wash.alphaF() * 0.3f);
                return wash;
            }());
            // Under reduced motion the band stands still where the sweep would start.
            const double phase =
                isSweeping() ? shimmerPhase(m_shimmer.currentTime() / 1000.0, i) : -1.0;
            // The band is two boxes wide and its peak lies in the middle. At phase -1 it spans -78
            // to 26 from the box's left edge with the peak at -26, and at phase 1 it spans 78 to
            // 182, wholly past the box.
            QLinearGradient band(box.left() + phase * boxWidth * 1.5, 0,
                                 box.left() + phase * boxWidth * 1.5 + 2 * boxWidth, 0);
            QColor edge = Palette::accentSelection().resolve(pal);
            edge.setAlphaF(edge.alphaF() * 0.6f);
            band.setColorAt(0, Qt::transparent);
            band.setColorAt(0.25, hueWash(Hue::accent).resolve(pal));
            band.setColorAt(0.5, edge);
            band.setColorAt(0.75, hueWash(Hue::accent).resolve(pal));
            band.setColorAt(1, Qt::transparent);
            painter.fillPath(shape, band);
            painter.restore();
        }
        painter.setPen(look.digit);
        if (isRolling(i)) {
            painter.save();
            // Keeps the leaving and the arriving character inside their own box.
            painter.setClipPath(shape);
            paintRollingText(painter, box, Qt::AlignCenter, m_rollFrom[i],
                             i < shown.size() ? shown[i] : QString(),
                             m_roll.currentValue().toDouble());
            painter.restore();
        } else if (i < shown.size()) {
            painter.drawText(box, Qt::AlignCenter, shown[i]);
        }
        if (i == active) {
            // With the blink stopped the caret is drawn fully visible.
            const double seconds = m_caretBlink.state() == QAbstractAnimation::Running
                                       ? m_caretBlink.currentValue().toDouble()
                                       : 0.0;
            painter.save();
            painter.setOpacity(caretOpacity(seconds));
            painter.fillRect(QRectF(box.center().x() - 1, box.center().y() - 14, 2, 28),
                             hueSolid(Hue::accent).resolve(pal));
            painter.restore();
        }
        const QColor border = look.border;
        const double line = look.line;
        painter.setPen(QPen(border, line));
        painter.setBrush(Qt::NoBrush);
        // Drawn last so that no fill covers it, and moved in by half its width so that a wider
        // border grows inwards and the box keeps its outer size.
        painter.drawPath(boxPath(box.adjusted(line / 2, line / 2, -line / 2, -line / 2)));
    }
}

} // namespace vantora
