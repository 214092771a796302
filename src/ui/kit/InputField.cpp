/*
 * Wraps a single-line or multi-line editor in a painted box with an optional symbol and focus
 * halo. The options choose the editor once, in the constructor, and the other methods forward to
 * whichever exists. Focus changes reach the box through an event filter on the editor, which
 * starts an animation; its steps trigger repaints, and the colour helpers read the progress from
 * it.
 */
#include "ui/kit/InputField.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <QVariantAnimation>

#include "ui/kit/HoverFade.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Motion.h"
#include "ui/kit/MultiLineEditor.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {
namespace {

constexpr double radius = 8;
// The halo's stroke is centred on the box's outline, so half of it shows around the box.
constexpr double haloWidth = 6;
// Half of haloWidth, the part of the stroke that falls outside the box; change the two together or
// the halo is clipped.
constexpr int haloRoom = 3;

// Progress from 0 to 1: the live value while the animation runs, otherwise the end that the state
// `on` stands for.
double easedProgress(const QVariantAnimation& animation, bool on) {
    const QVariant value = animation.currentValue();
    return animation.state() == QAbstractAnimation::Running && value.isValid() ? value.toDouble()
                                                                              : (on ? 1.0 : 0.0);
}

// A resting animation starts from the opposite end, hence `!on`: turning on runs from 0 to 1. One
// still running carries on from its current value, so a quick reversal does not jump.
void easeTowards(QVariantAnimation& animation, bool on) {
    const double from = easedProgress(animation, !on);
    runMotion(animation, from, on ? 1.0 : 0.0, Motion::reduced());
}

} // namespace

InputField::InputField(const QString& placeholder, Options options, QWidget* parent)
    : QWidget(parent),
      m_options(std::move(options)),
      m_focusChange(new QVariantAnimation(this)),
      m_haloError(new QVariantAnimation(this)) {
    for (QVariantAnimation* halo : {m_focusChange, m_haloError}) {
        connect(halo, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }
    auto* row = new QHBoxLayout(this);
    row->setSpacing(8);
    // The halo is painted inside the widget, so the contents move in to make room: a single-line
    // field has margins of 13 and 9 with it, 10 and 6 without.
    const int room = m_options.halo ? haloRoom : 0;
    row->setContentsMargins(10 + room, (m_options.multiline ? 8 : 6) + room, 10 + room,
                            (m_options.multiline ? 8 : 6) + room);
    if (!m_options.symbol.isEmpty()) {
        auto* glyph = new SymbolGlyph(m_options.symbol, 12, hueSolid(Hue::neutral), this);
        row->addWidget(glyph, 0, m_options.multiline ? Qt::AlignTop : Qt::AlignVCenter);
    }
    QFont font = m_options.monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                      : this->font();
    font.setPixelSize(m_options.textPixelSize);
    QWidget* editor = nullptr;
    if (m_options.multiline) {
        m_lines = new MultiLineEditor(this);
        m_lines->setPlaceholderText(placeholder);
        m_lines->setFrameShape(QFrame::NoFrame);
        m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_lines->document()->setDocumentMargin(0);
        connect(m_lines, &QPlainTextEdit::textChanged, this, [this] {
            fitLines();
            emit edited(m_lines->toPlainText());
        });
        editor = m_lines;
    } else {
        m_line = new QLineEdit(this);
        m_line->setPlaceholderText(placeholder);
        m_line->setFrame(false);
        // textEdited fires for the user's typing but not for setText(), so edited() stays silent
        // when the program sets the text.
        connect(m_line, &QLineEdit::textEdited, this, &InputField::edited);
        connect(m_line, &QLineEdit::returnPressed, this, &InputField::submitted);
        editor = m_line;
    }
    editor->setFont(font);
    editor->installEventFilter(this);
    QPalette pal = editor->palette();
    // A transparent base lets the box painted by this widget show behind the text.
    pal.setColor(QPalette::Base, Qt::transparent);
    editor->setPalette(pal);
    editor->setAutoFillBackground(false);
    row->addWidget(editor, 1);
    nameEditor();
    // Giving the focus to the field puts it in the editor.
    setFocusProxy(editor);
    setMinimumHeight(30 + 2 * room);
    if (m_lines != nullptr) {
        // Comes after setFont(), because the height is worked out from the editor's font.
        fitLines();
    }
}

// The constructor creates exactly one of the two editors, so the result is not null once it has
// done so.
QWidget* InputField::editor() const {
    return m_line != nullptr ? static_cast<QWidget*>(m_line) : m_lines;
}

void InputField::setPlaceholder(const QString& placeholder) {
    if (m_lines) {
        m_lines->setPlaceholderText(placeholder);
    } else {
        m_line->setPlaceholderText(placeholder);
    }
    nameEditor();
}

void InputField::setLabel(const QString& label) {
    m_label = label;
    setAccessibleName(label);
    nameEditor();
}

// The label wins and the placeholder stands in for it, so this must run again whenever either
// changes.
void InputField::nameEditor() {
    editor()->setAccessibleName(m_label.isEmpty() ? placeholder() : m_label);
}

QString InputField::placeholder() const {
    return m_lines ? m_lines->placeholderText() : m_line->placeholderText();
}

QString InputField::text() const {
    return m_line != nullptr ? m_line->text() : m_lines->toPlainText();
}

void InputField::setText(const QString& text) {
    // Setting the same text again would needlessly move the cursor and drop the undo history.
    if (this->text() == text) {
        return;
    }
    if (m_line != nullptr) {
        m_line->setText(text);
    } else {
        // Unlike textEdited, textChanged also fires for changes made by the program. Blocking it
        // keeps edited() for the user's typing, but skips the connected fitLines() too, so that is
        // called by hand below.
        const QSignalBlocker quiet(m_lines);
        m_lines->setPlainText(text);
        fitLines();
    }
}

void InputField::fitLines() {
    if (!m_options.fitsText) {
        return;
    }
    // Two lines when empty, growing with the text up to four, then scrolling.
    const QFontMetrics metrics(m_lines->font());
    int lines = 0;
    for (QTextBlock block = m_lines->document()->begin(); block.isValid(); block = block.next()) {
        // Counts lines as wrapped, not paragraphs, and at least one for a block not laid out yet.
        // One paragraph wrapped over three lines gives 3; with a line spacing of 16 the height
        // becomes 3 * 16 + 4 = 52.
        lines += std::max(1, block.layout() != nullptr ? block.layout()->lineCount() : 1);
    }
    const int shown = std::clamp(lines, 2, 4);
    m_lines->setFixedHeight(shown * metrics.lineSpacing() + 4);
}

bool InputField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        // Without a real change the animation is left alone, as restarting it would replay the
        // fade.
        if (focused != m_focused) {
            easeTowards(*m_focusChange, focused);
        }
        m_focused = focused;
        update();
    }
    // The event is only observed here; the editor still has to receive it to show its cursor.
    return QWidget::eventFilter(watched, event);
}

void InputField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_options.autofocus && !m_focusedOnce) {
        m_focusedOnce = true;
        // Waits for the event loop, so the focus is set after the show event is done. With the
        // editor as context, the call is dropped if the editor is gone by then.
        QTimer::singleShot(0, editor(), [target = editor()] { target->setFocus(); });
    }
}

void InputField::setShowsError(bool error) {
    if (m_error == error) {
        return;
    }
    m_error = error;
    if (m_options.halo) {
        easeTowards(*m_haloError, error);
    }
    update();
}

// Blends two animations: the error one moves the colour from the focus ring to red, the focus one
// scales its alpha. A full error at half focus gives 0.3 * 0.5 = 0.15, and an unfocused field at
// rest shows no halo even with an error.
QColor InputField::haloColour() const {
    if (!m_options.halo) {
        return Qt::transparent;
    }
    const QPalette& pal = palette();
    QColor danger = Palette::danger().resolve(pal);
    danger.setAlphaF(0.3f);
    const QColor ring = Palette::focusRing().resolve(pal);
    const double error = easedProgress(*m_haloError, m_error);
    QColor halo = HoverFade::blend(ring, danger, error);
    halo.setAlphaF(float(halo.alphaF() * easedProgress(*m_focusChange, m_focused)));
    return halo;
}

QColor InputField::borderColour() const {
    const QPalette& pal = palette();
    return HoverFade::blend(Palette::separator().resolve(pal), hueSolid(Hue::accent).resolve(pal),
                            easedProgress(*m_focusChange, m_focused));
}

// 1 at rest and 2 with focus, passing through 1.5 halfway.
double InputField::borderWidth() const {
    return 1.0 + easedProgress(*m_focusChange, m_focused);
}

void InputField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    if (m_options.halo) {
        // The halo lies behind the box: drawn first, centred on its outline.
        const QRectF box = QRectF(rect()).adjusted(haloRoom, haloRoom, -haloRoom, -haloRoom);
        const QColor halo = haloColour();
        if (halo.alpha() > 0) {
            QPainterPath outline;
            outline.addRoundedRect(box, radius, radius);
            painter.strokePath(outline, QPen(halo, haloWidth));
        }
        // With a halo the border keeps its colour and width, since the halo shows the focus; the
        // fill covers the half of the stroke that falls inside the box.
        fillRounded(painter, box, radius, Palette::surface().resolve(pal));
        strokeRoundedInside(painter, box, radius, Palette::separator().resolve(pal), 1);
        return;
    }
    fillRounded(painter, rect(), radius, Palette::surface().resolve(pal));
    strokeRoundedInside(painter, rect(), radius, borderColour(), borderWidth());
}

} // namespace vantora
