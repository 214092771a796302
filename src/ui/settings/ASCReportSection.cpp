/*
 * Shows one row for each app that has a report set-up, and keeps the rows in step with the session
 * and the app facts store. A change signal from either runs rebuild, which first reduces what the
 * rows would show to a signature and stops if it matches the last one. Otherwise it throws the
 * rows away and makes new ones, with statusWidget choosing the right-hand side by the kind of
 * set-up. Coming on screen triggers the request for the facts that hold the icon addresses.
 */
#include "ui/settings/ASCReportSection.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "appstore/AppInfoStore.h"
#include "plan/TextRules.h"
#include "reports/ASCSession.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/Palette.h"
#include "ui/settings/ASCPageTexts.h"
#include "ui/settings/TintedIconLabel.h"

namespace vantora {

namespace {

// A small filled circle in the success colour: Apple is delivering.
class ReportSectionDot : public QWidget {
public:
    explicit ReportSectionDot(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(7, 7);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is resolved at each paint, so a repaint is enough to follow a new palette.
        painter.setBrush(hueSolid(Hue::success).resolve(palette()));
        painter.drawEllipse(QRectF(rect()));
    }
};

// Gives no address both when the store has no entry for the app and when the entry has no artwork.
std::optional<QString> reportSectionArtwork(const AppInfoStore& infos, const QString& appId) {
    const auto found = infos.infos().constFind(appId);
    return found == infos.infos().constEnd() ? std::nullopt : found->artworkURL;
}

} // namespace

// The section holds references to the session and both sources, so they must outlive it.
ASCReportSection::ASCReportSection(ASCSession& asc, AppInfoStore& infos, ArtworkSource& artwork,
                                   QWidget* parent)
    : QWidget(parent)
    , m_asc(asc)
    , m_infos(infos)
    , m_artwork(artwork)
    , m_rows(new QWidget(this))
    , m_rowsLayout(new QVBoxLayout(m_rows)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout();
    header->setSpacing(6);
    header->addWidget(new KitLabel(QStringLiteral("Performance reports"), TextStyle::subheadline,
                                   Palette::textPrimary(), this));
    header->addWidget(new InfoButton(
        QStringLiteral("Vantora asks Apple to generate daily analytics reports for each "
                       "connected app, plus one snapshot of the history Apple keeps, back to "
                       "January 2024. Apple takes a day or two to deliver the first ones."),
        std::nullopt, this));
    header->addStretch(1);
    layout->addLayout(header);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(8);
    layout->addWidget(m_rows);
    connect(&m_asc, &ASCSession::changed, this, &ASCReportSection::rebuild);
    connect(&m_infos, &AppInfoStore::changed, this, &ASCReportSection::rebuild);
    // Shows set-ups that were already there before the signals were connected.
    rebuild();
}

// Asks for every app of the account, including those without a report set-up and so without a row.
// The icons come in later through the store's changed signal and rebuild.
void ASCReportSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The store looks up only what it neither holds nor is already fetching.
    QStringList ids;
    for (const ASCApp& app : m_asc.apps()) {
        ids << app.id;
    }
    if (!ids.isEmpty()) {
        m_infos.request(ids, QStringLiteral("us"));
    }
}

// Uses the same wording as the rows. An app without a set-up gives empty text too, just like one
// whose request is under way.
QString ASCReportSection::statusText(const QString& appId) const {
    const auto found = m_asc.reportSetup().constFind(appId);
    if (found == m_asc.reportSetup().constEnd()) {
        return {};
    }
    return ASCPageTexts::reportSetupLine(*found, locale()).text;
}

QWidget* ASCReportSection::statusWidget(const QString& appId, QWidget* parent) const {
    using Kind = ASCSession::ReportSetup::Kind;
    // For an unknown app, value gives a default set-up instead of failing; rebuild only passes ids
    // that have one.
    const ASCSession::ReportSetup& setup = m_asc.reportSetup().value(appId);
    const ReportSetupLine line = ASCPageTexts::reportSetupLine(setup, locale());
    switch (setup.kind) {
    case Kind::requesting:
        return new MiniSpinner(12, parent);
    case Kind::active: {
        auto* box = new QWidget(parent);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new ReportSectionDot(box), 0, Qt::AlignVCenter);
        row->addWidget(new KitLabel(line.text, TextStyle::caption, hueColor(Hue::neutral), box));
        return box;
    }
    case Kind::requested:
        return new TintedIconLabel(line.text, line.symbol, hueColor(Hue::neutral),
                                   TextStyle::caption, hueColor(Hue::neutral), parent);
    case Kind::failed: {
        // The height limit drops the fraction of a line before doubling and then adds 4 pixels: a
        // natural height of 15.6 allows 2 * 15 + 4 = 34.
        auto* label = new TintedIconLabel(line.text, line.symbol, hueSolid(Hue::danger),
                                          TextStyle::caption, hueColor(Hue::danger), parent);
        // A long failure is cut after two lines rather than pushing the other apps away.
        label->setMaximumHeight(2 * int(naturalLineHeight(TextStyle::caption)) + 4);
        return label;
    }
    case Kind::needsAdmin:
        return new TintedIconLabel(line.text, line.symbol, hueSolid(Hue::warning),
                                   TextStyle::caption, hueColor(Hue::warning), parent);
    }
    // The caller puts the result straight into a layout, so a kind outside the enum still gets an
    // empty widget and not null.
    return new QWidget(parent);
}

// Works in two passes over the same apps with the same filter: the first collects ids and
// signature, the second builds the rows. That keeps rowIds in the order of the rows on screen.
void ASCReportSection::rebuild() {
    QStringList ids;
    QString signature;
    for (const ASCApp& app : m_asc.apps()) {
        const auto setup = m_asc.reportSetup().constFind(app.id);
        if (setup == m_asc.reportSetup().constEnd()) {
            continue;
        }
        ids << app.id;
        // The control characters mark where a field or an app ends, so that text moving from one
        // field to the next still changes the signature. Anything new that a row shows has to be
        // added here, or a change to it alone would leave the old row standing.
        signature += app.id + QLatin1Char('\x1f') + app.name + QLatin1Char('\x1f') +
                     QString::number(int(setup->kind)) + setup->date.toString(Qt::ISODate) +
                     setup->text + QLatin1Char('\x1f') +
                     reportSectionArtwork(m_infos, app.id).value_or(QString()) +
                     QLatin1Char('\x1e');
    }
    // Rows are rebuilt only when what they show changed, so icons do not reload on every
    // unrelated change of the session.
    if (signature == m_shownSignature && ids == m_rowIds) {
        return;
    }
    m_shownSignature = signature;
    m_rowIds = ids;
    // takeAt hands over the layout item but not its widget, so the two are disposed of separately.
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater waits for the event loop; hiding at once keeps the old row from showing
            // beneath the new ones until then.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const ASCApp& app : m_asc.apps()) {
        if (!m_asc.reportSetup().contains(app.id)) {
            continue;
        }
        auto* row = new QWidget(m_rows);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* icon = new ArtworkView(m_artwork, 22, row);
        icon->setAddress(reportSectionArtwork(m_infos, app.id));
        line->addWidget(icon, 0, Qt::AlignVCenter);
        line->addWidget(
            new KitLabel(brandPart(app.name), TextStyle::body, Palette::textPrimary(), row), 0,
            Qt::AlignVCenter);
        line->addStretch(1);
        line->addWidget(statusWidget(app.id, row), 0, Qt::AlignVCenter | Qt::AlignRight);
        m_rowsLayout->addWidget(row);
    }
}

} // namespace vantora
