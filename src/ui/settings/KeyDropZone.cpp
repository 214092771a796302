/*
 * Draws a box that takes a dropped key file or offers a button to choose one, and leaves reading
 * the file to whoever listens to its signals. The facts it shows come in through show(), while the
 * drag events keep m_targeted. Both paths end in apply(), which has phaseFor() reduce the facts to
 * one phase and then sets the symbol, texts and button. paintEvent() picks fill and border from
 * that stored phase, so changed facts show only once apply() has run.
 */
#include "ui/settings/KeyDropZone.h"

#include <algorithm>

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/MotionPreference.h"
#include "ui/kit/CopyDrop.h"
#include "ui/kit/CrossFade.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {

KeyDropZone::Phase KeyDropZone::phaseFor(const std::optional<QString>& fileError, bool targeted,
                                         const std::optional<QString>& fileName, bool hasKey) {
    if (fileError) {
        return Phase::error;
    }
    if (targeted) {
        return Phase::targeted;
    }
    // A name without a key, or a key without a name, falls through to idle.
    if (fileName && hasKey) {
        return Phase::loaded;
    }
    return Phase::idle;
}

KeyDropZone::KeyDropZone(QWidget* parent)
    : QWidget(parent)
    , m_icon(new SymbolGlyph(QStringLiteral("key"), 20, hueColor(Hue::neutral), this))
    , m_title(new KitLabel(QString(), TextStyle::caption, Palette::textPrimary(), this))
    , m_detail(new KitLabel(QString(), TextStyle::footnote, hueColor(Hue::neutral), this))
    , m_button(new PillButton(QStringLiteral("Choose File…"), PillButton::Kind::secondary, this))
    , m_fade(new CrossFade(this)) {
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    // Six pixels between the lines, two more under the symbol and four more above the button.
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    m_title->setPixelFont(12, QFont::DemiBold);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);
    m_detail->setAlignment(Qt::AlignHCenter);
    m_detail->setWordWrap(true);
    layout->addWidget(m_title);
    layout->addSpacing(6);
    layout->addWidget(m_detail);
    layout->addSpacing(10);
    m_button->setCompact(true);
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(m_button, &QAbstractButton::clicked, this, &KeyDropZone::chooseFileRequested);
    // The labels were made empty and are filled here. The phase is already idle, so no dissolve
    // runs.
    apply();
}

void KeyDropZone::show(const std::optional<QString>& fileError,
                       const std::optional<QString>& fileName, bool hasKey) {
    m_fileError = fileError;
    m_fileName = fileName;
    m_hasKey = hasKey;
    apply();
}

QString KeyDropZone::title() const {
    return m_title->text();
}

void KeyDropZone::apply() {
    const Phase phase = phaseFor(m_fileError, m_targeted, m_fileName, m_hasKey);
    // A new look dissolves into place, the old symbol giving way to the new one; a redraw in
    // the same phase (another file loaded) changes only its words.
    if (phase != m_phase) {
        // Started before any child is changed, while the old look is still in place.
        m_fade->run(MotionPreference::reducedFromEnvironment() ? Motion::reduced()
                                                               : Motion::quick());
    }
    m_phase = phase;
    const QString dropTitle = QStringLiteral("Drop your AuthKey_….p8 file here");
    const QString fromFiles = QStringLiteral("or choose it from your files");
    // Each case sets the symbol, both texts, the title's colour and the button, so nothing is left
    // over from the phase before. Idle and targeted share their words and differ in the symbol's
    // colour and the painted box.
    switch (m_phase) {
    case Phase::idle:
    case Phase::targeted:
        m_icon->setName(QStringLiteral("key"));
        m_icon->setColour(m_phase == Phase::idle ? hueColor(Hue::neutral) : hueSolid(Hue::accent));
        m_title->setText(dropTitle);
        m_title->setColour(Palette::textPrimary());
        m_detail->setText(fromFiles);
        m_button->setText(QStringLiteral("Choose File…"));
        break;
    case Phase::loaded:
        m_icon->setName(QStringLiteral("checkmark.seal.fill"));
        m_icon->setColour(hueSolid(Hue::success));
        m_title->setText(m_fileName.value_or(QString()));
        m_title->setColour(Palette::textPrimary());
        m_detail->setText(QStringLiteral("Private key read. It is stored only when the connection "
                                         "works."));
        m_button->setText(QStringLiteral("Replace…"));
        break;
    case Phase::error:
        m_icon->setName(QStringLiteral("exclamationmark.triangle"));
        m_icon->setColour(hueSolid(Hue::danger));
        m_title->setText(m_fileError.value_or(QString()));
        m_title->setColour(hueColor(Hue::danger));
        m_detail->setText(fromFiles);
        m_button->setText(QStringLiteral("Choose File…"));
        break;
    }
    m_button->setAccessibleName(m_button->text());
    m_button->updateGeometry();
    // New words can wrap onto a different number of lines, so the parent layout must ask for the
    // height again.
    updateGeometry();
    update();
}

QSize KeyDropZone::minimumSizeHint() const {
    // A sentence that wraps onto more lines makes the zone taller, never cut.
    const int width = std::max(this->width(), layout()->minimumSize().width());
    // The height is worked out at the present width, or at the layout's minimum width while the
    // zone is narrower. A layout needing 100 pixels gives the floor of 122, one needing 150 gives
    // 150.
    return {layout()->minimumSize().width(), std::max(122, layout()->totalHeightForWidth(width))};
}

QSize KeyDropZone::sizeHint() const {
    return {layout()->sizeHint().width(), minimumSizeHint().height()};
}

void KeyDropZone::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The height hint depends on the width alone, so a change of height asks for no new layout.
    if (event->size().width() != event->oldSize().width()) {
        updateGeometry();
    }
}

void KeyDropZone::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && acceptAsCopy(*event)) {
        m_targeted = true;
        apply();
    }
}

void KeyDropZone::dragLeaveEvent(QDragLeaveEvent*) {
    m_targeted = false;
    apply();
}

void KeyDropZone::dropEvent(QDropEvent* event) {
    // Qt sends no leave event when a drag ends in a drop. The flag is cleared ahead of the refusal
    // below, or a refused drop would leave the zone highlighted.
    m_targeted = false;
    apply();
    const QList<QUrl> urls = event->mimeData()->urls();
    // The key is read from where it lies and left there: a source that would only give the
    // file up is refused, so that it never deletes the user's copy.
    if (urls.isEmpty() || !acceptAsCopy(*event)) {
        event->ignore();
        return;
    }
    // Only the first of several files is read.
    emit fileDropped(urls.first());
}

void KeyDropZone::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = KitPaint::isDark(this);
    QColor fill = Palette::well().resolve(dark);
    QColor border = Palette::mutedStroke().resolve(dark);
    double width = 1.5;
    bool dashed = true;
    switch (m_phase) {
    case Phase::idle:
        break;
    case Phase::targeted:
        fill = hueWash(Hue::accent).resolve(dark);
        border = hueSolid(Hue::accent).resolve(dark);
        width = 2;
        break;
    case Phase::loaded:
        fill = hueWash(Hue::success).resolve(dark);
        border = hueSolid(Hue::success).resolve(dark);
        border.setAlphaF(0.5);
        dashed = false;
        break;
    case Phase::error:
        fill = hueWash(Hue::danger).resolve(dark);
        border = hueSolid(Hue::danger).resolve(dark);
        break;
    }
    QPen pen(border, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (dashed) {
        // Qt counts dashes in pen widths, so dividing keeps them at 6 pixels drawn and 4 left
        // open: a width of 1.5 gives 4 and about 2.67, a width of 2 gives 3 and 2.
        pen.setDashPattern({6.0 / width, 4.0 / width});
    }
    painter.setPen(pen);
    painter.setBrush(fill);
    // The stroke is centred on its path. Moving the path in by half the width, 1 pixel for a
    // 2-pixel border, keeps the outer half from being cut off at the widget's edge.
    const double inset = width / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 12, 12);
}

} // namespace vantora
