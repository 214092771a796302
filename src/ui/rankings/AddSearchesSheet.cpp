/*
 * A dialog that takes searches as free text and adds the new ones to an app's rankings in one
 * storefront. Each edit runs refresh, which parses the field, compares it with the searches
 * already followed and updates the status line and the Add button. Adding repeats the same parse
 * and comparison, then hands the result to the session and closes the sheet. The rules for what is
 * new and how it is worded are functions of the two lists alone, so the status, the button and the
 * add agree.
 */
#include "ui/rankings/AddSearchesSheet.h"

#include <QShowEvent>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "plan/NameKey.h"
#include "plan/TextRules.h"
#include "ui/kit/FirstField.h"
#include "ui/kit/FieldLabel.h"
#include "ui/kit/InputField.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SheetFooter.h"

namespace vantora {

namespace {

// The form in which searches are compared: the name key with every run of white space made one
// space. The Unicode option lets \s match spaces beyond ASCII, such as the no-break space.
QString addSearchesKey(const QString& search) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return nameKey(search).replace(spaces, QStringLiteral(" "));
}

} // namespace

// Only the typed side is turned into a key, so the followed searches must already be in that form
// to match. The result keeps the typed spelling and order, and a search repeated within the typed
// list is not merged here.
QStringList AddSearchesSheet::searchesToAdd(const QStringList& typed, const QStringList& followed) {
    const QSet<QString> known(followed.begin(), followed.end());
    QStringList fresh;
    for (const QString& search : typed) {
        if (!known.contains(addSearchesKey(search))) {
            fresh.append(search);
        }
    }
    // The cut comes after the filter, so searches already followed use up none of the limit.
    return fresh.mid(0, limit);
}

// Builds the line from up to three sentences: what is already followed, whether the limit cuts the
// rest, and how many will be added. For three typed searches with one followed, and a limit of at
// least two, it reads "1 is already on Rankings. 2 searches to add."
QString AddSearchesSheet::statusText(const QStringList& typed, const QStringList& followed) {
    if (typed.isEmpty()) {
        return QStringLiteral("Separate searches with commas or new lines.");
    }
    const QSet<QString> known(followed.begin(), followed.end());
    qsizetype already = 0;
    for (const QString& search : typed) {
        already += known.contains(addSearchesKey(search)) ? 1 : 0;
    }
    QStringList parts;
    if (already == 1) {
        parts.append(QStringLiteral("1 is already on Rankings."));
    } else if (already > 1) {
        parts.append(QStringLiteral("%1 are already on Rankings.").arg(already));
    }
    // Compares the new searches before the cut, the same number searchesToAdd has in hand when it
    // applies the limit.
    if (typed.size() - already > limit) {
        parts.append(QStringLiteral("Only the first %1 are added.").arg(limit));
    }
    // Counted by the function that add uses, so the number announced is the number handed over.
    const qsizetype adding = searchesToAdd(typed, followed).size();
    if (adding == 0) {
        parts.append(QStringLiteral("Nothing new to add."));
    } else if (adding == 1) {
        parts.append(QStringLiteral("1 search to add."));
    } else {
        parts.append(QStringLiteral("%1 searches to add.").arg(adding));
    }
    return parts.join(QLatin1Char(' '));
}

// Zero shares the singular title, which the disabled button shows while there is nothing to add.
QString AddSearchesSheet::addTitle(int count) {
    return count < 2 ? QStringLiteral("Add Search") : QStringLiteral("Add %1 Searches").arg(count);
}

AddSearchesSheet::AddSearchesSheet(AnalysisSession& session, std::shared_ptr<TrackedApp> app,
                                   QString storefront, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_app(std::move(app))
    , m_storefront(std::move(storefront)) {
    setWindowTitle(QStringLiteral("Add Searches"));
    setFixedWidth(460);
    QPalette surface = palette();
    surface.setColor(QPalette::Window, Palette::surface().resolve(palette()));
    setPalette(surface);
    setAutoFillBackground(true);

    // The parts are made without a parent; the layouts they are added to give them one, and with
    // it their owner.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(4);
    auto* title = new KitLabel(QStringLiteral("Add Searches"), TextStyle::headline, Palette::textPrimary());
    title->setPixelFont(15, QFont::DemiBold);
    column->addWidget(title);
    const QString brand = brandPart(m_app->displayName(m_storefront));
    auto* sentence = new KitLabel(
        QStringLiteral("Vantora checks where %1 ranks for each one in %2 every day, with its "
                       "popularity and difficulty. They stay on Rankings until you remove them.")
            .arg(brand, storefrontForCode(m_storefront).storefrontNameInSentence()),
        TextStyle::caption, Palette::textSecondary());
    sentence->setWordWrap(true);
    column->addWidget(sentence);
    column->addSpacing(16);
    column->addWidget(new FieldLabel(QStringLiteral("Searches")));
    column->addSpacing(2);
    m_field = new InputField(QStringLiteral("workout log, gym tracker"), {QString(), true, false, true});
    m_field->setLabel(QStringLiteral("Searches"));
    connect(m_field, &InputField::edited, this, &AddSearchesSheet::refresh);
    // Submitting from the field bypasses the Add button and its disabled state, which is why add
    // checks for an empty list itself.
    connect(m_field, &InputField::submitted, this, &AddSearchesSheet::add);
    column->addWidget(m_field);
    column->addSpacing(2);
    m_status = new KitLabel(QString(), TextStyle::footnote, Palette::textSecondary());
    m_status->setWordWrap(true);
    column->addWidget(m_status);

    auto* cancel = new PillButton(QStringLiteral("Cancel"), PillButton::Kind::secondary);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    m_add = new PillButton(addTitle(0), PillButton::Kind::prominent);
    connect(m_add, &QAbstractButton::clicked, this, &AddSearchesSheet::add);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(cancel);
    row->addWidget(m_add);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(body);
    layout->addWidget(new SheetFooter(nullptr, buttons));
    // Must come last: it reads the field and writes to the status label and the button, which all
    // have to exist. It also sets the state for an empty field.
    refresh();
}

QStringList AddSearchesSheet::typed() const {
    return AnalysisSession::parseSearches(m_field->text());
}

// The rankings are looked up under the lowercased storefront code, while the session and the app's
// display name get the code as it was given.
QStringList AddSearchesSheet::followed() const {
    QStringList searches;
    for (const RankingList::Entry& entry : m_app->rankings().value(m_storefront.toLower()).entries) {
        searches.append(entry.search);
    }
    return searches;
}

void AddSearchesSheet::setText(const QString& text) {
    m_field->setText(text);
    // Refreshes directly, so the status and button are right on return whether or not the field
    // reports a text set from code as an edit.
    refresh();
}

QString AddSearchesSheet::status() const {
    return m_status->text();
}

void AddSearchesSheet::refresh() {
    const QStringList typedSearches = typed();
    const QStringList known = followed();
    const qsizetype count = searchesToAdd(typedSearches, known).size();
    m_status->setText(statusText(typedSearches, known));
    const QString title = addTitle(int(count));
    m_add->setText(title);
    // The accessible name follows the title, so a screen reader hears the current count too.
    m_add->setAccessibleName(title);
    m_add->setEnabled(count > 0);
}

// Works from the field's text and the rankings as they are now, not from the last refresh. With
// nothing new the sheet stays open; otherwise the searches are handed over before it closes as
// accepted.
void AddSearchesSheet::add() {
    const QStringList fresh = searchesToAdd(typed(), followed());
    if (fresh.isEmpty()) {
        return;
    }
    m_session.addToRankings(fresh, m_app, m_storefront);
    accept();
}

// A spontaneous show comes from the window system, for example when a minimized window is
// restored; the focus is then left where the user had it.
void AddSearchesSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Typing starts in the sheet's first field, not on a control above it.
    if (!event->spontaneous()) {
        focusFirstField(this);
    }
}

} // namespace vantora
