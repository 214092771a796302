/*
 * Lists locales in three groups, ready to tick, needing keywords first and not available yet, and
 * turns clicks into changed selections or analysis requests. The groups are fixed at construction;
 * the search text decides which of their rows are built. rebuild() replaces the whole body for a
 * new search text and ends in apply(), which writes the selection, lock, fetch states and open
 * section onto the widgets that exist. The user's changes of the selection pass through change(),
 * which tells the owner by signal, while setSelection() shows a set without one.
 */
#include "ui/domain/LocalePicker.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/LayoutClearing.h"
#include "ui/kit/LinkButton.h"
#include "ui/domain/LocaleRow.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SearchField.h"
#include "ui/kit/WellFrame.h"

namespace vantora {

LocalePicker::LocalePicker(QList<PublishLocaleRow> ready, QList<PublishLocaleRow> fetchable,
                           QList<PublishLocaleRow> unavailable, std::optional<LocaleFetch> fetch,
                           QWidget* parent)
    : QWidget(parent)
    , m_ready(std::move(ready))
    , m_fetchable(std::move(fetchable))
    , m_unavailable(std::move(unavailable))
    , m_fetch(std::move(fetch)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* title = new KitLabel(QStringLiteral("Locales"), TextStyle::subheadline,
                               Palette::textPrimary(), this);
    header->addWidget(title);
    header->addStretch(1);
    // The count covers all three lists: 5 ready, 4 fetchable and 2 unavailable make 11 and get the
    // field, while 10 in all leave m_search null.
    if (LocalePickerRules::offersSearch(m_ready.size() + m_fetchable.size() +
                                        m_unavailable.size())) {
        m_search = new SearchField(QStringLiteral("Find a locale"), 200, this);
        connect(m_search, &SearchField::edited, this, &LocalePicker::setSearch);
        header->addWidget(m_search);
    }
    column->addLayout(header);
    // The rows live in a body of their own, so that a rebuild during a search leaves the header
    // and the field being typed in alone.
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(12);
    column->addWidget(m_body);
    rebuild();
}

QList<LocaleRow*> LocalePicker::rows() const {
    return m_rows;
}

// Needs no null check, unlike the fetchable count: rebuild() makes this label even when no locale
// is ready.
QString LocalePicker::readyCountText() const {
    return m_readyCount->text();
}

QString LocalePicker::fetchableCountText() const {
    return m_fetchableCount != nullptr ? m_fetchableCount->text() : QString();
}

bool LocalePicker::showsFetchable() const {
    return m_fetchableSection != nullptr;
}

// isHidden() reads the well's own flag, so the answer holds even while the picker itself is not on
// screen.
bool LocalePicker::unavailableOpen() const {
    return m_unavailableWell != nullptr && !m_unavailableWell->isHidden();
}

// Emits nothing, so an owner may call this from its selectionChanged slot without starting a loop.
void LocalePicker::setSelection(const QSet<QString>& selection) {
    if (m_selection == selection) {
        return;
    }
    m_selection = selection;
    apply();
}

// Hides QWidget's slot of the same name: only the picker's own flag changes, so the search field
// and the unavailable toggle go on working while the selection and the fetch buttons are held.
void LocalePicker::setDisabled(bool disabled) {
    if (m_disabled == disabled) {
        return;
    }
    m_disabled = disabled;
    apply();
}

// The picker only asks m_fetch->state when it draws and cannot tell that an answer has changed, so
// the owner has to call this.
void LocalePicker::refreshFetchStates() {
    apply();
}

void LocalePicker::setSearch(const QString& search) {
    if (m_searchText == search) {
        return;
    }
    m_searchText = search;
    // Keeps the field in step when the search is set from code; a picker too short for a field
    // still filters its rows.
    if (m_search != nullptr) {
        m_search->setBoundText(search);
    }
    rebuild();
}

void LocalePicker::setShowUnavailable(bool show) {
    m_showUnavailable = show;
    apply();
}

// The way of every selection change made in the picker. The new set is stored and drawn before the
// signal goes out, so a slot that reads selection() or passes the same set back finds nothing left
// to do.
void LocalePicker::change(const QSet<QString>& selection) {
    if (m_disabled || selection == m_selection) {
        return;
    }
    m_selection = selection;
    apply();
    emit selectionChanged(selection);
}

// Works on the full ready list, so locales that a search has filtered out are chosen too.
void LocalePicker::selectAll() {
    change(LocalePickerRules::selectAll(m_ready, m_selection));
}

void LocalePicker::clear() {
    change(LocalePickerRules::cleared(m_ready));
}

void LocalePicker::findAll() {
    if (m_disabled || !m_fetch) {
        return;
    }
    // Running and queued locales are left out, and the codes keep the order of the list, whatever
    // the search shows.
    const QStringList codes = LocalePickerRules::availableCodes(m_fetchable, m_fetch);
    if (!codes.isEmpty()) {
        emit analysesRequested(codes);
    }
}

// Builds one framed group. The count, buttons and rows come in as children of m_body; adding them
// to these layouts moves them under the well, so they belong to it from then on.
QWidget* LocalePicker::section(const QString& title, QWidget* count, QList<QWidget*> buttons,
                               const QList<LocaleRow*>& rows) {
    auto* well = new WellFrame(10, Palette::well(), Palette::separator(), m_body);
    auto* column = new QVBoxLayout(well);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto* header = new QWidget(well);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 8, 12, 8);
    headerRow->setSpacing(8);
    auto* heading = new KitLabel(title, TextStyle::caption, Palette::textSecondary(), header);
    heading->setPixelFont(12, QFont::DemiBold);
    headerRow->addWidget(heading);
    headerRow->addWidget(count);
    headerRow->addStretch(1);
    for (QWidget* button : buttons) {
        headerRow->addWidget(button);
    }
    column->addWidget(header);
    column->addWidget(new Hairline(Qt::Horizontal, well));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            column->addWidget(new Hairline(Qt::Horizontal, well));
        }
        column->addWidget(rows[i]);
    }
    return well;
}

void LocalePicker::rebuild() {
    auto* body = m_body->layout();
    clearLayout(body);
    m_rows.clear();
    // A group that is not built again has to read as absent, as apply(), showsFetchable() and
    // unavailableOpen() test these pointers for null. Left alone they would point at widgets of
    // the cleared body.
    m_fetchableSection = nullptr;
    m_fetchableCount = nullptr;
    m_findAll = nullptr;
    m_unavailableWell = nullptr;
    m_unavailableToggle = nullptr;

    QList<LocaleRow*> readyRows;
    for (const PublishLocaleRow& row : LocalePickerRules::visible(m_ready, m_searchText)) {
        auto* widget = new LocaleRow(row, LocaleRow::Kind::ready, m_body);
        // The row is captured by value, since the filtered list it comes from is gone by the time
        // of a click; the selection is read at the click, so it is the current one.
        connect(widget, &LocaleRow::toggle, this, [this, row] {
            change(LocalePickerRules::toggled(row, m_ready, m_selection));
        });
        readyRows.append(widget);
    }
    m_readyCount = new KitLabel(QString(), TextStyle::footnote, Palette::textTertiary(), m_body);
    QList<QWidget*> readyButtons;
    m_selectAll = nullptr;
    m_clear = nullptr;
    // A single ready locale is the locked one, which leaves nothing to select or clear. The full
    // list counts here, so a search does not take the buttons away.
    if (m_ready.size() >= 2) {
        m_selectAll = new LinkButton(QStringLiteral("Select All"), m_body, 12, QFont::Medium);
        m_clear = new LinkButton(QStringLiteral("Clear"), m_body, 12, QFont::Medium);
        connect(m_selectAll, &QAbstractButton::clicked, this, &LocalePicker::selectAll);
        connect(m_clear, &QAbstractButton::clicked, this, &LocalePicker::clear);
        readyButtons = {m_selectAll, m_clear};
    }
    body->addWidget(section(QStringLiteral("Ready to publish"), m_readyCount, readyButtons,
                            readyRows));
    m_rows.append(readyRows);

    // Without a LocaleFetch there is no state to show, so the whole group is left out. A search
    // that matches none of its rows still leaves the header with the full count.
    if (m_fetch && !m_fetchable.isEmpty()) {
        QList<LocaleRow*> fetchRows;
        for (const PublishLocaleRow& row : LocalePickerRules::visible(m_fetchable, m_searchText)) {
            auto* widget = new LocaleRow(row, LocaleRow::Kind::fetchable, m_body);
            connect(widget, &LocaleRow::requestFetch, this, [this](const QString& code) {
                if (!m_disabled) {
                    emit analysesRequested({code});
                }
            });
            fetchRows.append(widget);
        }
        m_fetchableCount = new KitLabel(LocalePickerRules::fetchableCountText(m_fetchable.size()),
                                        TextStyle::footnote, Palette::textTertiary(), m_body);
        // Made without a title: apply() gives it one with the number of available locales.
        m_findAll = new LinkButton(QString(), m_body, 12, QFont::Medium);
        m_findAll->setToolTip(QStringLiteral("Find keywords in each of these storefronts, one at "
                                             "a time, so each locale gets its own Plan"));
        connect(m_findAll, &QAbstractButton::clicked, this, &LocalePicker::findAll);
        m_fetchableSection = section(QStringLiteral("Find keywords first"), m_fetchableCount,
                                     {m_findAll}, fetchRows);
        body->addWidget(m_fetchableSection);
        m_rows.append(fetchRows);
    }

    if (!m_unavailable.isEmpty()) {
        m_unavailableToggle = new LinkButton(
            QStringLiteral("Not available yet (%1)").arg(m_unavailable.size()), m_body, 12,
            QFont::Medium);
        m_unavailableToggle->setCheckable(true);
        m_unavailableToggle->setToolTip(
            QStringLiteral("No App Store storefront searches in these languages by default, so "
                           "Vantora can't make a Plan for them yet."));
        // The click has already flipped the button; apply() then sets it to whether the section is
        // really open, which a matching search can keep true after the user unticks it.
        connect(m_unavailableToggle, &QAbstractButton::clicked, this,
                [this](bool open) { setShowUnavailable(open); });
        body->addWidget(m_unavailableToggle);
        m_unavailableWell = new WellFrame(10, Palette::well(), Palette::separator(), m_body);
        auto* column = new QVBoxLayout(m_unavailableWell);
        column->setContentsMargins(1, 1, 1, 1);
        column->setSpacing(0);
        const QList<PublishLocaleRow> shown =
            LocalePickerRules::visible(m_unavailable, m_searchText);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (i > 0) {
                column->addWidget(new Hairline(Qt::Horizontal, m_unavailableWell));
            }
            auto* widget = new LocaleRow(shown[i], LocaleRow::Kind::unavailable,
                                         m_unavailableWell);
            column->addWidget(widget);
            m_rows.append(widget);
        }
        body->addWidget(m_unavailableWell);
    }
    apply();
}

// Brings the existing widgets up to date without replacing the rows. With three ready locales and
// an empty selection the locked one still counts: the text is "1 of 3", Select All is enabled and
// Clear is not, as Clear needs a second chosen locale to drop.
void LocalePicker::apply() {
    const qsizetype chosen = LocalePickerRules::chosenCount(m_ready, m_selection);
    m_readyCount->setText(LocalePickerRules::readyCountText(chosen, m_ready.size()));
    if (m_selectAll != nullptr) {
        m_selectAll->setEnabled(!m_disabled && chosen != m_ready.size());
        m_clear->setEnabled(!m_disabled && chosen >= 2);
    }
    const auto locked = LocalePickerRules::lockedCode(m_ready);
    for (LocaleRow* row : m_rows) {
        const auto ready = std::find_if(m_ready.begin(), m_ready.end(),
                                        [&](const PublishLocaleRow& r) {
                                            return r.code == row->code();
                                        });
        // Only ready rows have a check box. The others fall through to setFetch(), which returns
        // at once for unavailable rows.
        if (row->checkBox() != nullptr && ready != m_ready.end()) {
            row->setTick(LocalePickerRules::isTicked(*ready, m_ready, m_selection),
                         locked == row->code(), m_disabled);
        } else if (m_fetch && m_fetch->state) {
            row->setFetch(m_fetch->state(row->code()), m_disabled);
        }
    }
    if (m_findAll != nullptr) {
        const qsizetype available = LocalePickerRules::availableCodes(m_fetchable, m_fetch).size();
        m_findAll->setText(QStringLiteral("Find All (%1)").arg(available));
        // For a lone available locale the button in its row asks for the same analysis, so Find
        // All stays hidden below two.
        m_findAll->setVisible(available >= 2);
        m_findAll->setEnabled(!m_disabled);
    }
    if (m_unavailableWell != nullptr) {
        const bool open =
            LocalePickerRules::unavailableOpen(m_showUnavailable, m_searchText, m_unavailable);
        m_unavailableWell->setVisible(open);
        m_unavailableToggle->setChecked(open);
    }
}

} // namespace vantora
