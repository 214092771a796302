/*
 * Builds a progress card once and then keeps it in step with the Progress values it is handed.
 * setProgress() compares the new value with the stored one and either rebuilds the step rows or
 * only moves the current step's bar and count. checklistFillWidth() decides throughout whether the
 * share is known, so the bar, the count label and the choice to rebuild agree. Rows carry their
 * step's id and state as properties, which rebuildSteps() reads to keep finished rows with their
 * drawn ticks.
 */
#include "ui/kit/ProgressChecklist.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/AnimationPauser.h"
#include "ui/kit/CardFrame.h"
#include "ui/kit/CrossFade.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/VantoraMark.h"

namespace vantora {

using State = ProgressChecklist::Step::State;

// The mark before a step is only painted, so its meaning is put into words here for the row's
// accessible name.
QString checklistStepSpoken(const QString& text, State state) {
    switch (state) {
    case State::done:
        return text + QStringLiteral(", done");
    case State::current:
        return text + QStringLiteral(", in progress");
    case State::upcoming:
        break;
    }
    return text + QStringLiteral(", to do");
}

// Callers that pass 1 or 100 as the width only ask whether the share is known and ignore the
// number.
std::optional<double> checklistFillWidth(std::optional<qint64> done, std::optional<qint64> total,
                                         double width) {
    // A total of zero or less counts as unknown, which also keeps the division below from dividing
    // by zero.
    if (!done || !total || *total < 1) {
        return std::nullopt;
    }
    const double fraction = double(*done) / double(*total);
    // Overfull counts stop at the whole width, and small ones keep 6 pixels, the bar's height, so
    // the capsule has room for its round ends. At width 200, 3 of 12 gives 50, 0 of 12 gives 6 and
    // 15 of 12 gives 200.
    const double fill = fraction < 1 ? fraction * width : width;
    return std::max(fill, 6.0);
}

QString checklistCountText(qint64 done, qint64 total) {
    return QStringLiteral("%1 of %2").arg(done).arg(total);
}

namespace {

// The done, current or upcoming mark before a step. The done mark draws its tick from the left
// end; the current one spins.
class StepIndicator : public QWidget {
public:
    StepIndicator(State state, bool reduceMotion, QWidget* parent)
        : QWidget(parent)
        , m_state(state)
        , m_animation(new QVariantAnimation(this)) {
        setFixedSize(18, 18);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_phase = v.toDouble();
            update();
        });
        if (state == State::done) {
            if (reduceMotion) {
                m_phase = 1;
            } else {
                // The tick draws itself when it comes into view, not while the card is hidden.
                m_animation->setObjectName(QStringLiteral("tickDraw"));
                m_animation->setStartValue(0.0);
                m_animation->setEndValue(1.0);
                m_animation->setDuration(300);
                m_animation->setEasingCurve(QEasingCurve::OutCubic);
            }
        } else if (state == State::current && !reduceMotion) {
            m_animation->setStartValue(0.0);
            m_animation->setEndValue(1.0);
            m_animation->setDuration(900);
            // -1 repeats the 900 ms turn without end. Under reduced motion none of this is set up
            // and the arc stands still at phase 0.
            m_animation->setLoopCount(-1);
            m_animation->start();
            new AnimationPauser(m_animation, this);
        }
    }

    double drawn() const { return m_state == State::done ? m_phase : 0; }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // Starts the tick when it is first shown and leaves it alone once it has reached 1, so
        // hiding and showing the card does not draw it again. Under reduced motion the phase is 1
        // from the start, so the animation, which has no values then, is not started.
        if (m_state == State::done && m_phase < 1 &&
            m_animation->state() != QAbstractAnimation::Running) {
            m_animation->setStartValue(m_phase);
            m_animation->start();
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = isDarkPalette(palette());
        const QRectF box(1, 1, 16, 16);
        if (m_state == State::done) {
            fillRounded(painter, box, 8, Palette::success().resolve(dark));
            const QRectF mark(5, 6, 8, 6);
            QPainterPath tick;
            tick.moveTo(mark.left(), mark.center().y());
            tick.lineTo(mark.left() + 0.38 * mark.width(), mark.bottom());
            tick.lineTo(mark.right(), mark.top());
            QPen pen(Palette::onSolid().resolve(dark), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            // A round cap would leave a dot even for a tick of no length, so nothing is stroked at
            // phase 0.
            if (m_phase <= 0) {
                return;
            }
            const double length = tick.length();
            // Dashes are measured in pen widths, hence the division by 1.8. The tick is about 12
            // pixels long, so at phase 0.5 the dash covers about 6 pixels, or 3.35 pen widths. The
            // gap is longer than the whole path, so no second dash shows.
            pen.setDashPattern({std::max(0.001, m_phase * length / 1.8), length});
            painter.strokePath(tick, pen);
        } else if (m_state == State::current) {
            QPen pen(Palette::accent().resolve(dark), 2, Qt::SolidLine, Qt::RoundCap);
            painter.setPen(pen);
            // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
            // The negative start turns the three-quarter arc clockwise: phase 0.25 starts it at
            // -90 degrees.
            painter.drawArc(QRectF(2, 2, 14, 14), int(-m_phase * 360 * 16), 270 * 16);
        } else {
            strokeRoundedInside(painter, QRectF(2, 2, 14, 14), 7,
                                Palette::separator().resolve(dark), 1.5);
        }
    }

private:
    State m_state;
    double m_phase = 0;
    QVariantAnimation* m_animation;
};

// The current step's bar: a filled capsule for a known share, a gliding segment otherwise. A
// new count moves the fill there linearly.
class StepBar : public QWidget {
public:
    StepBar(std::optional<qint64> done, std::optional<qint64> total, bool reduceMotion,
            QWidget* parent)
        : QWidget(parent)
        , m_done(done)
        , m_total(total)
        , m_fill(new QVariantAnimation(this)) {
        // Found by name: the class has no meta-object of its own for a cast to tell it apart.
        setObjectName(QStringLiteral("stepBar"));
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_fill->setObjectName(QStringLiteral("stepFill"));
        m_fill->setDuration(300);
        m_fill->setEasingCurve(QEasingCurve::Linear);
        // Set directly, so a new bar shows its share at once and does not grow there from zero.
        m_shown = share(done, total);
        connect(m_fill, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_shown = v.toDouble();
            update();
        });
        // Only an unknown share glides. Under reduced motion the segment rests at the initial
        // phase of 0.35, where it is in full view: on a 200 pixel track it spans 31 to 91.
        if (!checklistFillWidth(done, total, 100) && !reduceMotion) {
            auto* glide = new QVariantAnimation(this);
            glide->setStartValue(0.0);
            glide->setEndValue(1.0);
            glide->setDuration(1400);
            glide->setLoopCount(-1);
            connect(glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
                m_phase = v.toDouble();
                update();
            });
            glide->start();
            new AnimationPauser(glide, this);
        }
    }

    // Moves a known share's fill to the new count; the caller rebuilds the bar when a count
    // appears or goes.
    void setCounts(std::optional<qint64> done, std::optional<qint64> total) {
        m_done = done;
        m_total = total;
        const double target = share(done, total);
        // The fill sets off from where it is drawn now, so a count that arrives in mid-move does
        // not make it jump. Going from 3 to 6 of 12 moves it from 0.25 to 0.5; if 9 of 12 comes
        // while 0.4 is shown, the next move runs from 0.4 to 0.75.
        m_fill->stop();
        if (target == m_shown) {
            return;
        }
        m_fill->setStartValue(m_shown);
        m_fill->setEndValue(target);
        m_fill->start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const bool dark = isDarkPalette(palette());
        const QRectF track = rect();
        fillRounded(painter, track, 3, Palette::track().resolve(dark));
        const QColor accent = Palette::accent().resolve(dark);
        if (checklistFillWidth(m_done, m_total, track.width())) {
            const double fill = m_shown < 1 ? m_shown * track.width() : track.width();
            fillRounded(painter, QRectF(0, 0, std::max(fill, 6.0), 6), 3, accent);
            return;
        }
        const double segment = track.width() * 0.3;
        // The segment comes in from wholly outside the left end and leaves wholly past the right
        // one: on 200 pixels it is 60 wide and x runs from -60 to 200. The clip cuts off what lies
        // outside the track.
        const double x = (track.width() + segment) * m_phase - segment;
        painter.setClipRect(track);
        fillRounded(painter, QRectF(x, 0, segment, 6), 3, accent);
    }

private:
    // The filled share of the track, 0 to 1; the capsule's least width is kept when painting.
    static double share(std::optional<qint64> done, std::optional<qint64> total) {
        if (!checklistFillWidth(done, total, 1)) {
            return 0;
        }
        return std::clamp(double(*done) / double(*total), 0.0, 1.0);
    }

    std::optional<qint64> m_done;
    std::optional<qint64> m_total;
    QVariantAnimation* m_fill;
    double m_shown = 0;
    double m_phase = 0.35;
};

} // namespace

ProgressChecklist::ProgressChecklist(Progress progress, QWidget* parent)
    : QWidget(parent)
    , m_progress(std::move(progress))
    , m_title(new KitLabel(QString(), TextStyle::headline, Palette::textPrimary()))
    , m_message(new KitLabel(QString(), TextStyle::body, Palette::textSecondary()))
    , m_note(new KitLabel(QString(), TextStyle::caption, Palette::textTertiary()))
    , m_stepList(new QVBoxLayout)
    , m_cancel(new PillButton(QStringLiteral("Cancel"), PillButton::Kind::secondary))
    , m_messageFade(new CrossFade(m_message)) {
    m_messageFade->setObjectName(QStringLiteral("messageFade"));
    // The card is capped inside this widget, not the widget itself: a layout that places it
    // centred asks its height for the width it offers, and only a layout of its own then gives
    // the card its capped width before the wrapped texts are measured.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* card = new CardFrame(0);
    card->setMaximumWidth(cardWidth());
    outer->addStretch(1);
    // The stretch of 1000 against 1 gives the card nearly all the width until its maximum stops
    // it; the side stretches then share the rest and centre it.
    outer->addWidget(card, 1000);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(card);
    column->setSpacing(18);
    const QMargins shadow = CardFrame::shadowMargins();
    card->setContentsMargins(shadow.left() + 28, shadow.top() + 24, shadow.right() + 28,
                             shadow.bottom() + 22);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(new VantoraMark(48, hueSolid(Hue::accent), card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    m_message->setWordWrap(true);
    texts->addWidget(m_message);
    header->addLayout(texts, 1);
    column->addLayout(header);

    m_stepList->setSpacing(0);
    column->addLayout(m_stepList);
    column->addWidget(new Hairline);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(16);
    m_note->setWordWrap(true);
    footer->addWidget(m_note, 1);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addWidget(m_cancel);
    // The shortcut itself belongs to the window's menu; this only names it.
    const QString hint =
        QKeySequence(Qt::CTRL | Qt::Key_Period).toString(QKeySequence::NativeText);
    actions->addWidget(new KitLabel(hint, TextStyle::caption, Palette::textTertiary()));
    footer->addLayout(actions);
    column->addLayout(footer);

    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setSymbol(QStringLiteral("xmark"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        // The signal by itself alters nothing on the card: the button is disabled and renamed only
        // when setProgress() brings a value with isCancelling set.
        if (!m_progress.isCancelling) {
            emit cancelRequested();
        }
    });
    // The value is compared with itself here, so it is the empty m_rows that gets the first rows
    // built. The labels, created empty, get their first texts on the same path as later ones.
    setProgress(m_progress);
}

QSize ProgressChecklist::sizeHint() const {
    // Placed centred, the card is given its hint: it asks for its full width, so its wrapped
    // texts are laid out at that width and not at the width of their shortest line.
    const int width = cardWidth();
    return {width, layout()->totalHeightForWidth(width)};
}

int ProgressChecklist::cardWidth() {
    return 560 + CardFrame::shadowMargins().left() + CardFrame::shadowMargins().right();
}

void ProgressChecklist::setProgress(Progress progress) {
    const QList<Step> before = m_progress.steps;
    const bool counted = checklistFillWidth(m_progress.done, m_progress.total, 1).has_value();
    // A new count moves the bar in place; a count that appears or goes changes the bar's kind.
    const bool rebuild = m_rows.isEmpty() || before != progress.steps ||
                         counted != checklistFillWidth(progress.done, progress.total, 1).has_value() ||
                         progress.isCancelling != m_progress.isCancelling;
    const bool recount = progress.done != m_progress.done || progress.total != m_progress.total;
    if (progress.message != m_message->text()) {
        m_messageFade->run(Motion::forStateChange(m_reduceMotion));
    }
    m_progress = std::move(progress);
    m_title->setText(m_progress.title);
    m_message->setText(m_progress.message);
    m_note->setText(m_progress.note);
    m_cancel->setText(m_progress.isCancelling ? QStringLiteral("Cancelling")
                                              : QStringLiteral("Cancel"));
    m_cancel->setEnabled(!m_progress.isCancelling);
    if (rebuild) {
        rebuildSteps();
    } else if (recount) {
        for (QWidget* row : std::as_const(m_rows)) {
            if (auto* bar = static_cast<StepBar*>(row->findChild<QWidget*>(QStringLiteral("stepBar")))) {
                bar->setCounts(m_progress.done, m_progress.total);
            }
            if (auto* count = row->findChild<KitLabel*>(QStringLiteral("stepCount"))) {
                // This label is built only for a known share, and a share that becomes unknown
                // forces a rebuild, so both optionals hold a value here.
                count->setText(checklistCountText(*m_progress.done, *m_progress.total));
            }
        }
    }
}

void ProgressChecklist::setReduceMotion(bool reduced) {
    if (m_reduceMotion == reduced) {
        return;
    }
    m_reduceMotion = reduced;
    for (QWidget* row : std::as_const(m_rows)) {
        // A fresh row for every step: the kept ones would keep their running animations.
        row->setProperty("stepId", -1);
    }
    // With -1 the lookup by step id misses, provided no step uses that id, and the old rows are
    // then removed as leftovers.
    rebuildSteps();
}

// A step that is not done yet answers 0; an id without a row answers nothing.
std::optional<double> ProgressChecklist::drawnFraction(int stepId) const {
    for (QWidget* row : m_rows) {
        if (row->property("stepId").toInt() == stepId) {
            if (auto* indicator = row->findChild<StepIndicator*>()) {
                return indicator->drawn();
            }
        }
    }
    return std::nullopt;
}

void ProgressChecklist::rebuildSteps() {
    // Rows whose step is unchanged keep their widgets, so a drawn tick is not drawn again.
    QHash<int, QWidget*> kept;
    for (QWidget* row : std::as_const(m_rows)) {
        kept.insert(row->property("stepId").toInt(), row);
    }
    QList<QWidget*> rows;
    for (const Step& step : m_progress.steps) {
        QWidget* old = kept.value(step.id);
        // Only a row that was done and still is may stay. A current step gets a new row at every
        // rebuild, so its spinner starts again, and a step that has just become done gets a new
        // indicator whose tick can draw itself.
        if (old && step.state == State::done && old->property("state").toInt() == int(State::done)) {
            // Once taken, the row leaves the lookup, so a second step with the same id gets a row
            // of its own and not the same widget twice.
            kept.remove(step.id);
            old->setAccessibleName(checklistStepSpoken(step.text, step.state));
            rows.append(old);
            continue;
        }
        auto* row = new QWidget;
        row->setProperty("stepId", step.id);
        row->setProperty("state", int(step.state));
        row->setAccessibleName(checklistStepSpoken(step.text, step.state));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 5, 0, 5);
        line->setSpacing(10);
        line->addWidget(new StepIndicator(step.state, m_reduceMotion, row), 0, Qt::AlignTop);
        auto* body = new QVBoxLayout;
        body->setSpacing(6);
        const DynamicColor colour = step.state == State::done      ? Palette::textSecondary()
                                    : step.state == State::current ? Palette::textPrimary()
                                                                   : Palette::textTertiary();
        auto* text = new KitLabel(step.text, TextStyle::body, colour);
        text->setPixelFont(13, step.state == State::current ? QFont::DemiBold : QFont::Normal);
        text->setWordWrap(true);
        body->addWidget(text);
        if (step.state == State::current) {
            auto* progress = new QWidget;
            auto* bar = new QHBoxLayout(progress);
            bar->setContentsMargins(0, 0, 0, 0);
            bar->setSpacing(10);
            bar->addWidget(new StepBar(m_progress.done, m_progress.total, m_reduceMotion, progress),
                           1);
            if (checklistFillWidth(m_progress.done, m_progress.total, 1)) {
                auto* count = new KitLabel(checklistCountText(*m_progress.done, *m_progress.total),
                                           TextStyle::caption, Palette::textSecondary());
                count->setObjectName(QStringLiteral("stepCount"));
                bar->addWidget(count);
            }
            // A change of isCancelling forces a rebuild, so the dimming is set only here and goes
            // away with the row.
            if (m_progress.isCancelling) {
                auto* dim = new QGraphicsOpacityEffect(progress);
                dim->setOpacity(0.4);
                progress->setGraphicsEffect(dim);
            }
            body->addWidget(progress);
        }
        // Adding the body gives its label and bar the row as their parent. It has to come before
        // the loop below, which would otherwise find the indicator alone.
        line->addLayout(body, 1);
        // One element for assistive technology, read as its name: its parts say nothing apart.
        for (QWidget* part : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            hideFromAccessibility(*part);
        }
        rows.append(row);
    }
    for (QWidget* row : std::as_const(m_rows)) {
        if (!rows.contains(row)) {
            m_stepList->removeWidget(row);
            // deleteLater() waits for the event loop, so the row is hidden now to vanish at once.
            row->hide();
            row->deleteLater();
        }
    }
    // Each row is taken out and appended again, so the layout follows the order of the steps even
    // where kept rows stood elsewhere. For a new row the removal does nothing.
    for (QWidget* row : rows) {
        m_stepList->removeWidget(row);
        m_stepList->addWidget(row);
    }
    m_rows = rows;
}

} // namespace vantora
