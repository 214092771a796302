/*
 * Shows the verdict on the search funnel as a card: an icon, title and explanation on one side and
 * the funnel on the other. FunnelStages turns the diagnosis into a look and the funnel's stages,
 * and the constructor builds all widgets once from them. After that only the arrangement changes:
 * resizeEvent puts the two halves side by side or stacks them, depending on the card's inner
 * width. The optional plan button only emits planRequested; opening the plan is left to whoever is
 * connected.
 */
#include "ui/performance/DiagnosisCard.h"

#include <QBoxLayout>
#include <QPainter>
#include <QResizeEvent>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SectionHeader.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TextStyle.h"
#include "ui/performance/FunnelView.h"

namespace vantora {

namespace {

// The verdict's icon: its symbol on a wash of its hue in a 36-pixel circle.
class DiagnosisIcon : public QWidget {
public:
    // Hidden from assistive tools because it is decoration: the verdict itself is in the title and
    // detail labels beside it.
    DiagnosisIcon(const QString& symbol, Hue hue, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_symbol(symbol)
        , m_hue(hue) {
        setFixedSize(36, 36);
        hideFromAccessibility(*this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hueWash(m_hue).resolve(palette()));
        painter.drawEllipse(rect());
        // The 16-pixel symbol is centred in the 36-pixel circle: (36 - 16) / 2 = 10 on each side.
        paintSymbol(painter, m_symbol, QRectF(10, 10, 16, 16), hueSolid(m_hue).resolve(palette()));
    }

private:
    QString m_symbol;
    Hue m_hue;
};

} // namespace

QString DiagnosisCard::info() {
    return QStringLiteral("Vantora reads the search funnel from people seeing you, to downloading, "
                          "to paying, and points at the first step that breaks. Keywords fix the "
                          "first step; the listing's words and images fix the second; price and "
                          "paywall fix the third.");
}

DiagnosisCard::DiagnosisCard(const FunnelDiagnosis& diagnosis, const StorefrontPerformance& focused,
                             const StorefrontPerformance& overall, QWidget* parent)
    : CardFrame(20, parent) {
    const DiagnosisLook look = FunnelStages::look(diagnosis.kind);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(new SectionHeader(QStringLiteral("What to work on"), info()));

    auto* summary = new QWidget;
    auto* summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(0, 0, 0, 0);
    summaryRow->setSpacing(14);
    auto* icon = new DiagnosisIcon(look.symbol, look.hue);
    summaryRow->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* title = new KitLabel(diagnosis.title, TextStyle::headline, Palette::textPrimary());
    title->setPixelFont(15, QFont::DemiBold);
    title->setWordWrap(true);
    texts->addWidget(title);
    auto* detail = new KitLabel(diagnosis.detail, TextStyle::body, hueColor(Hue::neutral));
    detail->setWordWrap(true);
    texts->addWidget(detail);
    // The look decides whether this verdict can be acted on in the keyword plan; for the others no
    // button is made, so a lookup of planButton finds nothing.
    if (look.opensPlan) {
        auto* planButton = new PillButton(QStringLiteral("Open Plan"), PillButton::Kind::secondary);
        planButton->setObjectName(QStringLiteral("planButton"));
        planButton->setSymbol(QStringLiteral("list.bullet.clipboard"));
        planButton->setCompact(true);
        planButton->setToolTip(QStringLiteral("Open the keyword plan for this storefront"));
        connect(planButton, &QAbstractButton::clicked, this, &DiagnosisCard::planRequested);
        texts->addSpacing(6);
        texts->addWidget(planButton, 0, Qt::AlignLeft);
    }
    summaryRow->addLayout(texts, 1);

    auto* funnel = new FunnelView(FunnelStages::make(diagnosis.kind, focused, overall), 240);
    m_rule = new Hairline(Qt::Vertical);
    auto* funnelBox = new QWidget;
    auto* funnelRow = new QHBoxLayout(funnelBox);
    funnelRow->setContentsMargins(0, 0, 0, 0);
    funnelRow->setSpacing(22);
    funnelRow->addWidget(m_rule);
    funnelRow->addWidget(funnel, 0, Qt::AlignTop);

    auto* body = new QWidget;
    // Starts in the wide arrangement, with the matching 28 and 22 spacings and the rule not
    // hidden. resizeEvent acts only on a difference from this state, so the starting values must
    // agree with its wide branch.
    m_body = new QBoxLayout(QBoxLayout::LeftToRight, body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(28);
    m_body->addWidget(summary, 1, Qt::AlignTop);
    m_body->addWidget(funnelBox, 0, Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(body);
}

// The layout's direction is itself the record of the current arrangement, so there is no separate
// flag to keep in step.
bool DiagnosisCard::isWide() const {
    return m_body->direction() == QBoxLayout::LeftToRight;
}

void DiagnosisCard::resizeEvent(QResizeEvent* event) {
    CardFrame::resizeEvent(event);
    const bool wide = contentsRect().width() >= FunnelStages::wideFrom;
    // Most resizes stay on one side of the threshold and end here; the layout is touched only when
    // the width crosses it. A width equal to wideFrom counts as wide.
    if (wide == isWide()) {
        return;
    }
    m_body->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_body->setSpacing(wide ? 28 : 20);
    // The rule separates left from right, so it makes no sense between stacked halves. Its
    // 22-pixel gap goes with it, which lets the funnel start at the left edge of the body.
    m_rule->setVisible(wide);
    if (auto* row = m_rule->parentWidget()->layout()) {
        row->setSpacing(wide ? 22 : 0);
    }
}

} // namespace vantora
