#include "ui/plan/PlanView.h"

#include <functional>
#include <utility>

#include <QFuture>
#include <QKeySequence>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "model/AppSettings.h"
#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"
#include "plan/AppliedSubtitles.h"
#include "plan/FillKeywordField.h"
#include "plan/PlanSubtitleChoice.h"
#include "analysis/RunRows.h"
#include "platform/WorkerPool.h"
#include "platform/Async.h"
#include "platform/MotionPreference.h"
#include "platform/RefreshLog.h"
#include "platform/UserDefaults.h"
#include "reports/ASCSession.h"
#include "tracking/RankTracker.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/ShownWhole.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/kit/CrossFade.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Page.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/Palette.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TextStyle.h"
#include "ui/plan/KeywordFieldCard.h"
#include "ui/kit/LineLimitedLabel.h"
#include "ui/kit/LinkButton.h"
#include "ui/plan/NoListingView.h"
#include "ui/domain/NextTurn.h"
#include "ui/plan/NoRoomCard.h"
#include "ui/kit/PlanBits.h"
#include "ui/plan/PlanTexts.h"
#include "ui/plan/SubtitleCard.h"
#include "ui/plan/TitleCard.h"
#include "ui/kit/ToastCenter.h"
#include "ui/plan/WeakFitCard.h"
#include "app/SettingsRouter.h"
#include "app/ScreenParts.h"

namespace vantora {

PlanView::PlanView(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                   std::shared_ptr<TrackedApp> app, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_run(std::move(run))
    , m_app(std::move(app))
    , m_stack(new QStackedLayout(this))
    , m_page(new Page(1160))
    , m_header(new QVBoxLayout)
    , m_status(new QVBoxLayout)
    , m_title(new TitleCard)
    , m_subtitle(new SubtitleCard)
    , m_noRoom(new QWidget)
    , m_field(new KeywordFieldCard)
    , m_weak(new WeakFitCard)
    , m_applyFade(new CrossFade(m_page)) {
    m_stack->addWidget(m_page);
    m_applyFade->setObjectName(QStringLiteral("applyFade"));
    connect(m_subtitle, &SubtitleCard::applyRequested, this,
            [this](std::optional<QString> subtitle) { setApplied(subtitle); });
    connect(m_subtitle, &SubtitleCard::editInfoRequested, this, [this] { editInfo(); });
    connect(m_field, &KeywordFieldCard::fillChosen, this, [this](bool fill) { setFill(fill); });
    connect(m_field, &KeywordFieldCard::openSettingsRequested, this, [this] {
        m_context.parts.openSettings(m_context, window(), SettingsTab::appStoreConnect);
    });
    const MotionPreference* motion = &m_context.services.motion();
    m_title->setMotion(motion);
    m_subtitle->setMotion(motion);
    m_field->setMotion(motion);

    auto* headerBlock = new QWidget;
    auto* headerColumn = new QVBoxLayout(headerBlock);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(10);
    m_header->setContentsMargins(0, 0, 0, 0);
    m_status->setContentsMargins(0, 0, 0, 0);
    headerColumn->addLayout(m_header);
    headerColumn->addLayout(m_status);
    m_page->addBlock(headerBlock);
    m_trackingHeadline = m_context.parts.trackingSection(
        m_context, m_run, m_app, ScreenParts::TrackingForm::headline, nullptr);
    m_page->addBlock(m_trackingHeadline.widget);
    m_publishCard = m_context.parts.publishCard(m_context, m_run, m_app, nullptr);
    m_page->addBlock(m_publishCard.widget);
    m_title->setObjectName(QStringLiteral("title"));
    m_page->addBlock(m_title);
    m_page->addBlock(m_subtitle);
    auto* noRoomColumn = new QVBoxLayout(m_noRoom);
    noRoomColumn->setContentsMargins(0, 0, 0, 0);
    m_page->addBlock(m_noRoom);
    m_field->setObjectName(QStringLiteral("keyword-field"));
    m_page->addBlock(m_field);
    m_page->addBlock(m_weak);

    AppServices& services = m_context.services;
    auto* later = new NextTurn(this, &PlanView::refresh);
    m_later = later;
    // The page follows what it shows: the run's rows and the app, which brings the live
    // listing, the subtitle and the search choices.
    m_rows = RunRows::of(m_run);
    later->follow(*m_rows);
    later->follow(*m_app);
    later->follow(services.analysis());
    // A rank check changes only which searches the live listing loses, not the plan: while
    // checks run (each search a step) the page redoes that part alone.
    auto* ranksLater = new NextTurn(this, &PlanView::refreshLosses);
    ranksLater->follow(services.analysis().ranks());
    later->follow(services.asc());
    // A subtitle applied elsewhere (by an assistant, or this app's Plan in another window) is
    // read again as it is stored; the publish center's other changes leave the Plan as it is.
    // Looked at a turn later, after the page's own refresh for a subtitle applied on it.
    auto* appliedLater = new NextTurn(this, &PlanView::refreshIfAppliedChanged);
    services.defaults().observe(QString::fromUtf16(appliedSubtitlesDefaultsKey), this,
                                [appliedLater] { appliedLater->request(); });
    // A large run's Plan is built on a worker; the page waits for it until then.
    ShownWhole::setWaiting(*this, true);
    refresh();
}

void PlanView::refresh() {
    logRefresh(*this);
    const QList<KeywordRow>& rows = m_rows->rows();
    PlanModel::Inputs inputs =
        PlanModel::gather(*m_app, *m_run, rows, m_context.services.defaults());
    m_appliedRead = inputs.applied;
    PlanModel::LossInputs losses =
        PlanModel::gatherLosses(*m_app, *m_run, m_context.services.analysis().ranks());
    const quint64 generation = ++m_generation;
    if (rows.size() < backgroundRows) {
        PlanModel model = PlanModel::compute(inputs);
        model.countLosses(losses);
        m_appliedGeneration = generation;
        apply(std::move(model));
        return;
    }
    fireAndForget(buildInBackground(QPointer<PlanView>(this), generation, std::move(inputs),
                                    std::move(losses)));
}

void PlanView::refreshIfAppliedChanged() {
    if (PlanSubtitleChoice::of(*m_app, m_run->storefront(), m_context.services.defaults()).applied !=
        m_appliedRead) {
        refresh();
    }
}

QCoro::Task<void> PlanView::buildInBackground(QPointer<PlanView> view, quint64 generation,
                                              PlanModel::Inputs inputs,
                                              PlanModel::LossInputs losses) {
    // The worker gets its own copy of the plain inputs. This frame keeps the other on this
    // thread until the result is back, so the live listing they point to is never let go of
    // on the worker.
    const std::function<PlanModel()> work = [inputs, losses] {
        PlanModel model = PlanModel::compute(inputs);
        model.countLosses(losses);
        return model;
    };
    QFuture<PlanModel> building = QtConcurrent::run(workerPool(), work);
    PlanModel model = co_await building;
    if (view.isNull() || view->m_generation != generation) {
        co_return;
    }
    view->m_appliedGeneration = generation;
    view->apply(std::move(model));
    // Ranks that changed while the worker built are counted again against the new Plan.
    if (view->m_context.services.analysis().ranks().points().value(view->m_app->appId()) !=
        losses.points) {
        view->refreshLosses();
    }
}

void PlanView::refreshLosses() {
    if (!m_applied) {
        return;
    }
    // Each result of a rank check is a change of the ranks; the thousands of followed searches
    // of a large run are weighed against the listings on a worker, not while the window waits.
    PlanModel::LossInputs losses =
        PlanModel::gatherLosses(*m_app, *m_run, m_context.services.analysis().ranks());
    if (m_rows->rows().size() < backgroundRows) {
        PlanModel model(m_model);
        model.countLosses(losses);
        apply(std::move(model));
        return;
    }
    fireAndForget(countLossesInBackground(QPointer<PlanView>(this), m_appliedGeneration,
                                          ++m_lossGeneration, PlanModel(m_model),
                                          std::move(losses)));
}

QCoro::Task<void> PlanView::countLossesInBackground(QPointer<PlanView> view, quint64 generation,
                                                    quint64 lossGeneration, PlanModel model,
                                                    PlanModel::LossInputs losses) {
    // As above: the worker counts on a copy; this frame keeps the model's own until it is back.
    const std::function<QList<CoverageLoss>()> work = [model, losses] {
        PlanModel counted(model);
        counted.countLosses(losses);
        return counted.losses;
    };
    QFuture<QList<CoverageLoss>> counting = QtConcurrent::run(workerPool(), work);
    QList<CoverageLoss> counted = co_await counting;
    // A Plan built since counts its own losses; a newer count replaces this one.
    if (view.isNull() || view->m_appliedGeneration != generation ||
        view->m_lossGeneration != lossGeneration) {
        co_return;
    }
    PlanModel next(view->m_model);
    next.losses = std::move(counted);
    view->apply(std::move(next));
}

void PlanView::apply(PlanModel built) {
    AnalysisSession& session = m_context.services.analysis();
    const QString storefront = m_run->storefront();
    m_model = std::move(built);
    m_applied = true;
    ShownWhole::setWaiting(*this, false);

    if (!m_model.hasListing) {
        if (!m_noListing) {
            m_noListing = new NoListingView(storefront);
            connect(m_noListing, &NoListingView::findKeywordsRequested, this,
                    [this] { findKeywords(); });
            m_stack->addWidget(m_noListing);
        }
        m_noListing->setBusy(session.isRunning());
        m_stack->setCurrentWidget(m_noListing);
        return;
    }
    m_stack->setCurrentWidget(m_page);
    refreshHeader();
    refreshStatus();
    for (const ScreenParts::TrackingPart* tracking : {&m_trackingUpdate, &m_trackingHeadline}) {
        // The header's section is made with the header, after the first refresh.
        if (tracking->setListings) {
            tracking->setListings(model().liveState, model().plannedState);
        }
    }
    QStringList subtitleIdeas;
    for (const SubtitleAdvisor::Proposal& proposal : m_model.proposals) {
        subtitleIdeas.append(proposal.text);
    }
    m_publishCard.setPlanChange(m_model.planChange, subtitleIdeas);

    const PlanModel& model = m_model;
    m_title->setInputs({model.planTitle, 30, m_app->ascConnected(),
                        model.plan.titleSuggestions, PlanTexts::titleEmptyText(model.planTitle)});
    m_subtitle->setInputs({model.currentSubtitle, model.pending, m_app->ascConnected(),
                           model.applied, model.plan.subtitleSuggestions, model.diagnosis,
                           model.proposals});

    const bool noRoomShown = !model.plan.noRoomFor.isEmpty() && model.proposals.isEmpty();
    QString noRoomKey;
    if (noRoomShown) {
        for (const PlanSuggestion& item : model.plan.noRoomFor) {
            noRoomKey += item.text + u'\x1f' + item.why + u'\x1e';
        }
    }
    if (noRoomKey != m_noRoomKey) {
        m_noRoomKey = noRoomKey;
        clearLayout(m_noRoom->layout());
        if (noRoomShown) {
            m_noRoom->layout()->addWidget(new NoRoomCard(model.plan.noRoomFor));
        }
    }
    m_noRoom->setVisible(noRoomShown);

    KeywordFieldCard::Inputs field;
    field.pack = model.plan.pack;
    field.previewing = model.previewing;
    field.isConnected = m_context.services.asc().isConnected();
    field.fill = model.fill;
    if (model.live && model.review) {
        field.live = LiveFieldPanel::Inputs{model.live->versionString(), model.liveIsFallback,
                                            model.live->locale(), *model.review, model.previewing,
                                            model.losses, model.planTitle, model.currentSubtitle,
                                            model.live->capturedAt(), model.storefront};
    }
    m_field->setInputs(field);
    m_weak->setItems(model.plan.weakFits);
}

void PlanView::refreshHeader() {
    const QString subtitle =
        PlanTexts::headerSubtitle(m_model.rowCount, m_run->createdAt(), m_model.storefront);
    const QString info =
        PlanTexts::headerInfo(m_model.rowCount, m_model.planTitle, m_model.storefront);
    const QString key = subtitle + u'\x1f' + info;
    if (key == m_headerKey) {
        return;
    }
    m_headerKey = key;
    clearLayout(m_header);
    m_trackingUpdate = m_context.parts.trackingSection(m_context, m_run, m_app,
                                                       ScreenParts::TrackingForm::update, nullptr);
    m_trackingUpdate.setListings(m_model.liveState, m_model.plannedState);
    m_header->addWidget(
        new PageHeader(QStringLiteral("Listing plan"), subtitle, info, m_trackingUpdate.widget));
}

void PlanView::refreshStatus() {
    const QString oneLiner = m_app->oneLiner();
    if (oneLiner == m_statusKey && m_status->count() > 0) {
        return;
    }
    m_statusKey = oneLiner;
    clearLayout(m_status);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    if (oneLiner.isEmpty()) {
        row->addWidget(PlanBits::statusRow(
            QStringLiteral("Add a short description so the AI classifier knows what the app does."),
            QStringLiteral("exclamationmark.triangle"), hueSolid(Hue::warning)));
    } else {
        auto* quote = new SymbolGlyph(QStringLiteral("quote.opening"), 11, hueSolid(Hue::neutral));
        hideFromAccessibility(*quote);
        row->addWidget(quote);
        row->addWidget(PlanBits::label(QStringLiteral("Judged against"), 13, QFont::Normal,
                                       hueColor(Hue::neutral)));
        // Two lines at most; a longer description reads whole in the tooltip.
        auto* quoted = new LineLimitedLabel(QStringLiteral("“") + oneLiner + QStringLiteral("”"),
                                            2, TextStyle::body, Palette::textPrimary());
        quoted->setPixelFont(13, QFont::Medium);
        quoted->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(quoted);
    }
    auto* edit = new LinkButton(oneLiner.isEmpty() ? QStringLiteral("Add…")
                                                   : QStringLiteral("Edit…"));
    edit->setToolTip(QStringLiteral("Edit the short description (") +
                    QKeySequence(Qt::CTRL | Qt::Key_I).toString(QKeySequence::NativeText) +
                    QStringLiteral(")"));
    connect(edit, &QAbstractButton::clicked, this, [this] { editInfo(); });
    // The button follows the sentence it edits rather than the far edge of the page.
    row->addWidget(edit, 0, Qt::AlignTop);
    row->addStretch(1);
    m_status->addLayout(row);
}

void PlanView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window's toast scales only when the user has not asked for reduced motion.
    if (ToastCenter* toasts = ToastCenter::of(this)) {
        toasts->setMotionPreference(&m_context.services.motion());
    }
}

void PlanView::setApplied(const std::optional<QString>& subtitle) {
    // The whole Plan is rebuilt around the new subtitle; the change dissolves in rather than
    // jumping.
    m_applyFade->run(Motion::forStateChange(m_context.services.motion().reduced()));
    setAppliedSubtitle(m_context.services.defaults(), m_app->appId(), m_run->storefront(),
                       subtitle);
    refresh();
}

void PlanView::setFill(bool fill) {
    setFillKeywordField(m_context.services.defaults(), fill);
    refresh();
}

void PlanView::editInfo() {
    m_context.window.setShowInfo(true);
}

void PlanView::findKeywords() {
    m_context.services.analysis().findKeywords(m_app,
                                               AppSettings::load(m_context.services.defaults()));
}

} // namespace vantora
