/*
 * Centres a warning with a single button, for a run whose listing is not available. A click is
 * passed straight on as findKeywordsRequested, so starting the analysis is left to whoever
 * listens. After construction only the button's enabled state changes, through setBusy.
 */
#include "ui/plan/NoListingView.h"

#include <QVBoxLayout>

#include "ui/kit/EmptyStateView.h"
#include "ui/kit/Hue.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PlanBits.h"
#include "ui/plan/PlanStateTexts.h"

namespace vantora {

NoListingView::NoListingView(const QString& storefront, QWidget* parent)
    : QWidget(parent)
    , m_find(new PillButton(QStringLiteral("Find Keywords"), PillButton::Kind::prominent)) {
    m_find->setObjectName(QStringLiteral("findKeywordsButton"));
    m_find->setSymbol(PlanBits::drawable(QStringLiteral("sparkles")));
    connect(m_find, &QAbstractButton::clicked, this, &NoListingView::findKeywordsRequested);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The view takes all the room it is given and keeps the empty state together in its middle.
    column->addStretch(1);
    // The button goes in as the empty state's action, while m_find stays here so that setBusy can
    // still reach it.
    column->addWidget(new EmptyStateView(
        QStringLiteral("This analysis has no listing"), PlanStateTexts::noListingMessage(storefront),
        EmptyStateView::Look{QStringLiteral("exclamationmark.triangle"), hueSolid(Hue::warning), 72,
                             false},
        {m_find}));
    column->addStretch(1);
}

void NoListingView::setBusy(bool busy) {
    m_find->setEnabled(!busy);
}

} // namespace vantora
