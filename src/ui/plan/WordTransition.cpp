/*
 * Computes the frames between two arrangements of words. begin() stores the visible frames as the
 * start, and at() matches them by id with a target passed in on each call. Nothing here keeps
 * time: the same start, progress and target give the same frames.
 */
#include "ui/plan/WordTransition.h"

#include <algorithm>

#include <QHash>

#include "ui/kit/HoverFade.h"

namespace vantora {

namespace {

double wordTransitionLerp(double from, double to, double t) {
    return from + (to - from) * t;
}

QRectF wordTransitionLerp(const QRectF& from, const QRectF& to, double t) {
    return {wordTransitionLerp(from.x(), to.x(), t), wordTransitionLerp(from.y(), to.y(), t),
            wordTransitionLerp(from.width(), to.width(), t),
            wordTransitionLerp(from.height(), to.height(), t)};
}

} // namespace

void WordTransition::begin(const QList<WordFrame>& drawn, bool scales) {
    m_from.clear();
    for (const WordFrame& frame : drawn) {
        // A word already faded away has nothing left to show.
        if (frame.opacity > 0) {
            m_from.append(frame);
        }
    }
    m_scales = scales;
}

QList<WordFrame> WordTransition::at(double progress, const QList<WordFrame>& target) const {
    // At rest the target is returned untouched, with its own opacity and scale; the blending below
    // moves both towards 1 instead.
    if (progress == 1.0) {
        return target;
    }
    // Bounded only from below, so a spring can overshoot: at progress 1.1 a box going from x 0 to
    // 100 is drawn at 110, while fade stays at 1 and keeps opacity and colour in range.
    const double t = std::max(0.0, progress);
    const double fade = std::clamp(progress, 0.0, 1.0);
    const double restingScale = m_scales ? enteringScale : 1.0;
    QHash<QString, qsizetype> fromIndex;
    for (qsizetype index = 0; index < m_from.size(); ++index) {
        fromIndex.insert(m_from[index].id, index);
    }
    QHash<QString, bool> staying;
    for (const WordFrame& frame : target) {
        staying.insert(frame.id, true);
    }

    QList<WordFrame> frames;
    for (const WordFrame& from : m_from) {
        if (staying.contains(from.id)) {
            continue;
        }
        WordFrame leaving = from;
        leaving.opacity = from.opacity * (1 - fade);
        leaving.scale = wordTransitionLerp(from.scale, restingScale, fade);
        // From progress 1 on, fade is 1 and leaving words drop out, even while a spring is still
        // past its end.
        if (leaving.opacity > 0) {
            frames.append(leaving);
        }
    }
    for (const WordFrame& to : target) {
        WordFrame frame = to;
        const auto found = fromIndex.constFind(to.id);
        if (found == fromIndex.constEnd()) {
            frame.opacity = fade;
            frame.scale = wordTransitionLerp(restingScale, 1.0, t);
        } else {
            const WordFrame& from = m_from[*found];
            frame.box = wordTransitionLerp(from.box, to.box, t);
            frame.colour = HoverFade::blend(from.colour, to.colour, fade);
            frame.opacity = wordTransitionLerp(from.opacity, 1.0, fade);
            frame.scale = wordTransitionLerp(from.scale, 1.0, t);
            // The weight cannot blend; it turns half-way.
            frame.strong = fade < 0.5 ? from.strong : to.strong;
        }
        frames.append(frame);
    }
    return frames;
}

} // namespace vantora
