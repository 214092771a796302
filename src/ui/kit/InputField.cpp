#include "ui/kit/InputField.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include "ui/kit/Hue.h"
#include "ui/kit/MultiLineEditor.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {
namespace {

constexpr double radius = 8;

} // namespace

InputField::InputField(const QString& placeholder, Options options, QWidget* parent)
    : QWidget(parent),
      m_options(std::move(options)) {
    auto* row = new QHBoxLayout(this);
    row->setSpacing(8);
    row->setContentsMargins(10, m_options.multiline ? 8 : 6, 10, m_options.multiline ? 8 : 6);
    if (!m_options.symbol.isEmpty()) {
        auto* glyph = new SymbolGlyph(m_options.symbol, 12, hueSolid(Hue::neutral), this);
        row->addWidget(glyph, 0, m_options.multiline ? Qt::AlignTop : Qt::AlignVCenter);
    }
    QFont font = m_options.monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                      : this->font();
    font.setPixelSize(13);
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
        connect(m_line, &QLineEdit::textEdited, this, &InputField::edited);
        connect(m_line, &QLineEdit::returnPressed, this, &InputField::submitted);
        editor = m_line;
    }
    editor->setFont(font);
    editor->setAccessibleName(placeholder);
    editor->installEventFilter(this);
    QPalette pal = editor->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    editor->setPalette(pal);
    editor->setAutoFillBackground(false);
    row->addWidget(editor, 1);
    setFocusProxy(editor);
    setMinimumHeight(30);
    if (m_lines != nullptr) {
        fitLines();
    }
}

QWidget* InputField::editor() const {
    return m_line != nullptr ? static_cast<QWidget*>(m_line) : m_lines;
}

void InputField::setPlaceholder(const QString& placeholder) {
    if (m_lines) {
        m_lines->setPlaceholderText(placeholder);
    } else {
        m_line->setPlaceholderText(placeholder);
    }
}

QString InputField::placeholder() const {
    return m_lines ? m_lines->placeholderText() : m_line->placeholderText();
}

QString InputField::text() const {
    return m_line != nullptr ? m_line->text() : m_lines->toPlainText();
}

void InputField::setText(const QString& text) {
    if (this->text() == text) {
        return;
    }
    if (m_line != nullptr) {
        m_line->setText(text);
    } else {
        const QSignalBlocker quiet(m_lines);
        m_lines->setPlainText(text);
        fitLines();
    }
}

void InputField::fitLines() {
    // Two lines when empty, growing with the text up to four, then scrolling.
    const QFontMetrics metrics(m_lines->font());
    int lines = 0;
    for (QTextBlock block = m_lines->document()->begin(); block.isValid(); block = block.next()) {
        lines += std::max(1, block.layout() != nullptr ? block.layout()->lineCount() : 1);
    }
    const int shown = std::clamp(lines, 2, 4);
    m_lines->setFixedHeight(shown * metrics.lineSpacing() + 4);
}

bool InputField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_focused = event->type() == QEvent::FocusIn;
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void InputField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_options.autofocus && !m_focusedOnce) {
        m_focusedOnce = true;
        QTimer::singleShot(0, editor(), [target = editor()] { target->setFocus(); });
    }
}

void InputField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    fillRounded(painter, rect(), radius, Palette::surface().resolve(pal));
    if (m_focused) {
        strokeRoundedInside(painter, rect(), radius, hueSolid(Hue::accent).resolve(pal), 2);
    } else {
        strokeRoundedInside(painter, rect(), radius, Palette::separator().resolve(pal), 1);
    }
}

} // namespace vantora
