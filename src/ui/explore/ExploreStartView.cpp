/*
 * Builds the form that starts an exploration and keeps its controls in step with what is typed and
 * what is running. Edits to the seed field and changes in the exploration and analysis sessions
 * all lead to refresh, which sets the start button, the waiting notice and the mode section. The
 * button and the field's submit both lead to start, which checks the conditions again before it
 * hands the seed, storefront and mode to the session. The chosen storefront lives in the user
 * defaults, and the picker is set to match it.
 */
#include "ui/explore/ExploreStartView.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "analysis/AnalysisSession.h"
#include "explore/ExploreSeed.h"
#include "explore/ExploreSession.h"
#include "model/Storefront.h"
#include "platform/UserDefaults.h"
#include "ui/domain/StorefrontPicker.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/ContentSlot.h"
#include "ui/kit/CrossFade.h"
#include "ui/kit/GlassOrb.h"
#include "ui/kit/GlassSegmented.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InputField.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/StatusLine.h"

namespace vantora {

namespace {

// The defaults key shared by the constructor, storefront and setStorefront; changing it would lose
// the storefront already saved.
const QString exploreStartKey = QStringLiteral("explore.storefront");

KitLabel* exploreStartCentred(const QString& text, TextStyle style, int maxWidth) {
    auto* label = new KitLabel(text, style, Palette::textSecondary());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    // A wrapped label placed centred is given its one-line width; a set width lets it wrap
    // to its full height.
    label->setFixedWidth(maxWidth);
    label->setMinimumHeight(label->heightForWidth(maxWidth));
    return label;
}

} // namespace

ExploreStartView::ExploreStartView(ScreenContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_seed(new InputField(QStringLiteral("teleprompter, or an App Store link"),
                            InputField::Options{QStringLiteral("magnifyingglass"), false, false, true}))
    , m_storefronts(new StorefrontPicker(QStringLiteral("us"), false))
    , m_modes(new ContentSlot) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* body = new QWidget;
    scroll->setWidget(body);
    m_fade = new CrossFade(body);
    m_fade->setObjectName(QStringLiteral("modesFade"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(0);
    column->addStretch(1);

    auto* orb = new GlassOrb(72, QStringLiteral("binoculars"), hueSolid(Hue::accent), true,
                             &context.services.motion());
    column->addWidget(orb, 0, Qt::AlignHCenter);
    column->addSpacing(18);
    auto* title = new HeadingLabel(QStringLiteral("Explore a niche"), TextStyle::title);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(
        exploreStartCentred(QStringLiteral("Type a few words about the niche, a one-line idea, or paste "
                                           "a competitor's App Store link to see the apps around it "
                                           "or the keywords it ranks for. Vantora scores every "
                                           "search: how popular it is, and how hard it is to rank "
                                           "for. No app needed."),
                            TextStyle::callout, 540),
        0, Qt::AlignHCenter);
    column->addSpacing(24);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    m_seed->setFixedWidth(400);
    row->addWidget(m_seed);
    row->addWidget(m_storefronts);
    auto* start = new PillButton(QStringLiteral("Explore"), PillButton::Kind::prominent);
    start->setSymbol(QStringLiteral("binoculars"));
    m_start = start;
    m_start->setObjectName(QStringLiteral("startButton"));
    row->addWidget(start);
    row->addStretch(1);
    column->addLayout(row);
    column->addSpacing(16);
    m_modes->setObjectName(QStringLiteral("modes"));
    column->addWidget(m_modes, 0, Qt::AlignHCenter);

    m_wait = new StatusLine(QStringLiteral("Wait for the analysis to finish. Both read Apple's "
                                           "search, which allows only so much at once."),
                            QStringLiteral("hourglass"), Palette::textSecondary());
    column->addSpacing(14);
    column->addWidget(m_wait, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // Runs before chosen is connected, so setting up the picker cannot come back as a choice by
    // the user. It also sets the picker's tooltip.
    setStorefront(context.services.defaults().string(exploreStartKey).value_or(QStringLiteral("us")));
    connect(m_storefronts, &StorefrontPicker::chosen, this, &ExploreStartView::setStorefront);
    connect(m_seed, &InputField::edited, this, &ExploreStartView::refresh);
    connect(m_seed, &InputField::submitted, this, &ExploreStartView::start);
    connect(start, &QAbstractButton::clicked, this, &ExploreStartView::start);
    connect(&context.services.explore(), &ExploreSession::changed, this, &ExploreStartView::refresh);
    connect(&context.services.analysis(), &AnalysisSession::changed, this, &ExploreStartView::refresh);
    // Has to come last: refresh uses the button, the notice, the mode slot and the fade, which
    // must all exist by then.
    refresh();
}

// Reads the saved value rather than the picker, so start uses what setStorefront last stored.
QString ExploreStartView::storefront() const {
    return m_context.services.defaults().string(exploreStartKey).value_or(QStringLiteral("us"));
}

void ExploreStartView::setStorefront(const QString& code) {
    // An unchanged code is not written again. A missing entry differs from every code, so the
    // first call stores one even when it is the fallback.
    if (m_context.services.defaults().string(exploreStartKey) != code) {
        m_context.services.defaults().setString(exploreStartKey, code);
    }
    m_storefronts->setSelection(code);
    m_storefronts->setToolTip(storefrontHelp(code));
}

void ExploreStartView::setSeed(const QString& text) {
    m_seed->setText(text);
    // Called outright, so the button and mode section match the new text whether or not the field
    // reports a text set from code as an edit.
    refresh();
}

// Parses the field afresh on each call, so the answer cannot lag behind the text.
bool ExploreStartView::seedIsApp() const {
    return std::holds_alternative<ExploreSeed::App>(ExploreSeed::parse(m_seed->text()).value);
}

bool ExploreStartView::canStart() const {
    const ExploreSeed seed = ExploreSeed::parse(m_seed->text());
    // get_if gives null when the seed is something other than words, and such a seed is accepted
    // as it is. Words must not be empty. A running exploration or a running analysis refuses the
    // start in either case.
    const auto* words = std::get_if<ExploreSeed::Words>(&seed.value);
    return (!words || !words->text.isEmpty()) && !m_context.services.explore().isRunning() &&
           !m_context.services.analysis().isRunning();
}

void ExploreStartView::start() {
    // The field's submit arrives here without passing through the button, so a disabled button
    // alone would not stop it.
    if (!canStart()) {
        return;
    }
    m_context.window.setExplorationID(std::nullopt);
    // m_mode keeps the last choice even while the mode section is gone. If rankings were picked
    // for an app link and the link is then replaced by words, the exploration still runs as a
    // niche.
    const ExploreMode mode = seedIsApp() ? m_mode : ExploreMode::niche;
    // Emitted before the session starts, so directly connected slots learn the seed and mode ahead
    // of the session's own change signals.
    emit started(m_seed->text(), mode);
    m_context.services.explore().start(m_seed->text(), storefront(), mode);
}

bool ExploreStartView::showsAnalysisWait() const {
    // isHidden reports the flag that refresh sets, whereas isVisible would also be false while the
    // window itself is not on screen.
    return !m_wait->isHidden();
}

QString ExploreStartView::modeExplanation(ExploreMode mode) {
    if (mode == ExploreMode::rankedFor) {
        return QStringLiteral("Every search where the app is in Apple's first 200 results, with its "
                              "place and yours. Vantora checks up to ") +
               QString::number(rankedForLimit) + QStringLiteral(" searches, which takes a few minutes.");
    }
    return QStringLiteral("The niche around the app: the apps Apple shows beside it and what people "
                          "search there.");
}

QString ExploreStartView::storefrontHelp(const QString& code) {
    return storefrontForCode(code).name() + QStringLiteral(". People search differently in each country.");
}

void ExploreStartView::refresh() {
    m_start->setEnabled(canStart());
    m_wait->setHidden(!m_context.services.analysis().isRunning());
    const bool app = seedIsApp();
    // The mode section is rebuilt only when the seed turns into an app or stops being one. Without
    // this check every keystroke and session change would replace the picker and run the fade
    // again. The flag starts false, which matches the slot before it has been given content.
    if (app == m_modesShownForApp) {
        return;
    }
    m_modesShownForApp = app;
    // The column recentres as the mode section comes and goes; the change dissolves in the
    // short ease-in-out rather than jumping.
    m_fade->run(Motion::reduced());
    if (!app) {
        m_modes->setContent(nullptr);
        return;
    }
    auto* modes = new QWidget;
    auto* column = new QVBoxLayout(modes);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QList<GlassSegmented::Segment> segments;
    for (ExploreMode mode : allExploreModes()) {
        // The mode travels through the picker as an int inside a QVariant, and the picked handler
        // below casts it back.
        segments << GlassSegmented::Segment{QVariant(int(mode)), rawValue(mode), std::nullopt, {}, {}};
    }
    auto* picker = new GlassSegmented(segments, false);
    picker->setSelection(QVariant(int(m_mode)));
    auto* explanation = exploreStartCentred(modeExplanation(m_mode), TextStyle::caption, 480);
    // The picker and the explanation both end up inside the modes widget, and the connection ends
    // with the picker, so the captured pointers are not used after the section has been replaced.
    connect(picker, &GlassSegmented::picked, this, [this, picker, explanation](const QVariant& value) {
        m_mode = ExploreMode(value.toInt());
        picker->setSelection(value, true);
        explanation->setText(modeExplanation(m_mode));
    });
    column->addWidget(picker, 0, Qt::AlignHCenter);
    column->addWidget(explanation, 0, Qt::AlignHCenter);
    m_modes->setContent(modes);
}

} // namespace vantora
