/*
 * Shows a centred, scrollable page in place of a plan, with texts that follow the app's storefront
 * and a lower part that follows the inputs. The constructor builds the frame with empty labels, so
 * setInputs has to be called before the page says anything. Each call refreshes both texts, but
 * the chips and buttons are rebuilt only when the inputs differ from the last ones. The main
 * buttons leave as signals, whereas a storefront chip changes the shared app directly.
 */
#include "ui/plan/NoPlanView.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QScrollArea>
#include <QVBoxLayout>

#include "model/TrackedApp.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/plan/GhostFields.h"
#include "ui/kit/PlanBits.h"
#include "ui/plan/PlanStateTexts.h"
#include "ui/plan/StorefrontChip.h"

namespace vantora {

// The app is shared and must not be null, since setInputs and the storefront chips use it without
// a check.
NoPlanView::NoPlanView(std::shared_ptr<TrackedApp> app, QWidget* parent)
    : QWidget(parent)
    , m_app(std::move(app))
    , m_title(PlanBits::heading(QString(), 20, QFont::Bold, true))
    , m_explanation(PlanBits::label(QString(), 13, QFont::Normal, hueColor(Hue::neutral), true))
    , m_lower(new QVBoxLayout) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content fill the viewport, so the stretches above and below centre it; when the
    // window is too short, the page scrolls instead.
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new GhostFields, 0, Qt::AlignHCenter);
    column->addSpacing(28);
    m_title->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addSpacing(8);
    m_explanation->setAlignment(Qt::AlignHCenter);
    // A wrapping label centred by the layout would take a guessed width; this one is fixed.
    m_explanation->setFixedWidth(480);
    column->addWidget(m_explanation, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    m_lower->setSpacing(0);
    column->addLayout(m_lower);
    column->addStretch(1);
    scroll->setWidget(content);
}

void NoPlanView::setInputs(const Inputs& inputs) {
    // The storefront and the runs come from the app and not from the inputs, so equal inputs do
    // not prove that the texts are still right. That is why both texts are set before the early
    // return below.
    const QString storefront = m_app->storefront();
    PlanBits::setText(m_title, PlanStateTexts::noPlanTitle(storefront, inputs.otherStorefronts,
                                                           !m_app->runs().isEmpty()));
    PlanBits::setText(m_explanation,
                      PlanStateTexts::noPlanExplanation(storefront, inputs.otherStorefronts));
    // A centred item gets its size hint's height, which is one wrapped line short; the height
    // for its fixed width shows every line.
    m_explanation->setFixedHeight(m_explanation->heightForWidth(m_explanation->width()));
    // The flag makes the first call build the lower part even when it passes default inputs, which
    // would equal the untouched m_inputs and leave the page without buttons. Later equal calls
    // keep the existing widgets.
    if (m_hasInputs && inputs == m_inputs) {
        return;
    }
    m_inputs = inputs;
    m_hasInputs = true;
    rebuildLower();
}

// Empties the lower part and fills it again from m_inputs, so a caller must store new inputs
// first. Stretches at both ends of each row keep it centred.
void NoPlanView::rebuildLower() {
    clearLayout(m_lower);
    if (!m_inputs.otherStorefronts.isEmpty()) {
        auto* chips = new QHBoxLayout;
        chips->setSpacing(8);
        chips->addStretch(1);
        for (const QString& code : m_inputs.otherStorefronts) {
            auto* chip = new StorefrontChip(code);
            // The lambda takes its own copy of the code, because it runs long after the loop, when
            // m_inputs may already hold another list.
            connect(chip, &QAbstractButton::clicked, this, [this, code] { m_app->setStorefront(code); });
            chips->addWidget(chip);
        }
        chips->addStretch(1);
        m_lower->addLayout(chips);
        m_lower->addSpacing(16);
    }
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    // Being busy matters only in this branch: the button stays visible but disabled. Sign In stays
    // enabled whatever isBusy says.
    if (m_inputs.canFindKeywords) {
        auto* find = new PillButton(QStringLiteral("Find Keywords"), PillButton::Kind::prominent);
        find->setSymbol(PlanBits::drawable(QStringLiteral("sparkles")));
        find->setEnabled(!m_inputs.isBusy);
        connect(find, &QAbstractButton::clicked, this, &NoPlanView::findKeywordsRequested);
        actions->addWidget(find);
        // This only displays the shortcut in the platform's own spelling, such as Ctrl+R, or ⌘R on
        // macOS; it does not bind the key.
        actions->addWidget(PlanBits::label(
            QKeySequence(Qt::CTRL | Qt::Key_R).toString(QKeySequence::NativeText), 12,
            QFont::Normal, hueColor(Hue::neutral)));
    } else {
        auto* signIn = new PillButton(QStringLiteral("Sign In"), PillButton::Kind::prominent);
        signIn->setSymbol(PlanBits::drawable(QStringLiteral("arrow.right.to.line")));
        connect(signIn, &QAbstractButton::clicked, this, &NoPlanView::signInRequested);
        actions->addWidget(signIn);
    }
    actions->addStretch(1);
    m_lower->addLayout(actions);
    if (!m_inputs.canFindKeywords) {
        m_lower->addSpacing(14);
        auto* note = new QHBoxLayout;
        note->setSpacing(6);
        note->addStretch(1);
        note->addWidget(new SymbolGlyph(QStringLiteral("person"), 12, hueColor(Hue::neutral)));
        note->addWidget(PlanBits::label(
            QStringLiteral("Vantora finds keywords through your Vantora account."), 12,
            QFont::Normal, hueColor(Hue::neutral)));
        note->addStretch(1);
        m_lower->addLayout(note);
    }
}

} // namespace vantora
