/*
 * Stacks a wrapped, centred title over a smaller explanation and reports sizes worked out from the
 * layout's height for a given width. The width of 460 is shared by the maximum width, the size
 * hint and the explanation's minimum height, so these must change together.
 */
#include "ui/kit/StepHeading.h"

#include <QVBoxLayout>

#include "ui/kit/HeadingLabel.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"

namespace vantora {

StepHeading::StepHeading(const QString& title, const QString& detail, QWidget* parent)
    : QWidget(parent)
    , m_title(new HeadingLabel(title, TextStyle::title, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);
    auto* explanation = new KitLabel(detail, TextStyle::callout, Palette::textSecondary(), this);
    // Font and wrapping must be set before the height is measured below, since both decide how
    // many lines the text takes.
    explanation->setPixelFont(13, QFont::Normal);
    explanation->setAlignment(Qt::AlignHCenter);
    explanation->setWordWrap(true);
    layout->addWidget(m_title);
    layout->addWidget(explanation);
    // Nested in the steps' centred rows, wrapped lines would not pass their height up.
    explanation->setMinimumHeight(explanation->heightForWidth(460));
    setMaximumWidth(460);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize StepHeading::sizeHint() const {
    return {460, layout()->heightForWidth(460)};
}

QSize StepHeading::minimumSizeHint() const {
    // Measures at the present width held between 200 and 460: 150 counts as 200, 320 stays, 900
    // counts as 460.
    const int width = std::min(460, std::max(200, this->width()));
    return {200, layout()->heightForWidth(width)};
}

QString StepHeading::title() const {
    return m_title->text();
}

} // namespace vantora
