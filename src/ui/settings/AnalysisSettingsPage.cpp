/*
 * Builds one stepper row for each entry of AnalysisSettingRow::all(), a check box for top results
 * and a button that clears the cache. UserDefaults holds the values: step() reads the stored
 * number, writes the stepped one if it differs, then calls refresh() to update the labels and
 * buttons. m_values and m_steppers are filled in table order, so an index into the table also
 * finds a row's widgets. Both the defaults and the analysis session are used by reference and must
 * outlive the page.
 */
#include "ui/settings/AnalysisSettingsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "platform/Async.h"
#include "platform/UserDefaults.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ChipLook.h"
#include "ui/kit/FormSection.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/WellFrame.h"
#include "ui/settings/AnalysisSettingRows.h"

namespace vantora {

namespace {

const QString analysisTopResultsKey = QStringLiteral("settings.fetchTopResults");

// An unset key reads as the row's fallback without being written, so "settings.count" gives 30
// until the user steps it.
qint64 analysisStoredValue(const UserDefaults& defaults, const AnalysisSettingRow& row) {
    return defaults.integer(row.key).value_or(row.fallback);
}

} // namespace

AnalysisSettingsPage::AnalysisSettingsPage(UserDefaults& defaults, AnalysisSession& analysis,
                                           QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_topResults(new QCheckBox(QStringLiteral("Fetch top results and judge store fit"), this)) {
    setFixedHeight(560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    auto* advanced = new Chip(ChipLook::badge(QStringLiteral("Advanced"), hueColor(Hue::neutral),
                                              hueWash(Hue::neutral)));
    auto* section = new FormSection(QStringLiteral("Analysis"), advanced, this);
    auto* group = new QWidget(section->surface());
    section->rows()->addWidget(group);
    // Each title on the left and its control at the right edge, as in every grouped form.
    auto* form = new QGridLayout(group);
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    // Column 0 holds the titles and column 2 the controls; the empty middle column takes the spare
    // width and pushes the controls to the right edge.
    form->setColumnStretch(1, 1);
    const QList<AnalysisSettingRow>& rows = AnalysisSettingRow::all();
    // Tab goes down the page as the rows are shown, the switch between the steppers.
    QList<QWidget*> tabStops;
    for (const AnalysisSettingRow& row : rows) {
        auto* controls = new QWidget(group);
        auto* line = new QHBoxLayout(controls);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        // The value on a small raised box, its digits of equal width lined up on the right.
        auto* box = new WellFrame(5, Palette::surface(), Palette::separator(), controls);
        auto* boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(6, 2, 6, 2);
        auto* value = new KitLabel(QString(), TextStyle::body, Palette::textPrimary(), box);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFixedWidth(40);
        value->setAccessibleName(row.title);
        boxLayout->addWidget(value);
        // Appended once per row, in step with m_steppers below. Skipping a row in either list
        // would make refresh() and the lookups touch the wrong widgets.
        m_values.append(value);
        line->addWidget(box, 0, Qt::AlignVCenter);
        Steppers steppers;
        for (const int direction : {-1, 1}) {
            auto* button = new PillButton(direction < 0 ? QStringLiteral("−") : QStringLiteral("+"),
                                          PillButton::Kind::secondary, controls);
            button->setCompact(true);
            button->setAccessibleName(
                (direction < 0 ? QStringLiteral("Decrease ") : QStringLiteral("Increase ")) +
                row.title);
            // The handler keeps its own copy of the key and direction, and step() looks the row up
            // again on each click.
            const QString key = row.key;
            connect(button, &QAbstractButton::clicked, this,
                    [this, key, direction] { step(key, direction); });
            line->addWidget(button, 0, Qt::AlignVCenter);
            (direction < 0 ? steppers.down : steppers.up) = button;
        }
        m_steppers.append(steppers);
        // Read once before anything is added, because adding the title raises rowCount() and the
        // controls would land one row lower.
        const int at = form->rowCount();
        form->addWidget(new KitLabel(row.title, TextStyle::body, Palette::textPrimary(), group),
                        at, 0, Qt::AlignVCenter);
        form->addWidget(controls, at, 2, Qt::AlignRight | Qt::AlignVCenter);
        tabStops << steppers.down << steppers.up;
        // The check box goes right below this row and spans all three columns. The next pass reads
        // rowCount() afresh and so continues beneath it.
        if (row.key == QStringLiteral("settings.concurrency")) {
            form->addWidget(m_topResults, form->rowCount(), 0, 1, 3);
            tabStops << m_topResults;
        }
    }
    layout->addWidget(section);

    auto* cacheSection = new FormSection(QStringLiteral("Cache"), nullptr, this);
    auto* cache = new QWidget(cacheSection->surface());
    cacheSection->rows()->addWidget(cache);
    auto* cacheForm = new QHBoxLayout(cache);
    cacheForm->setContentsMargins(0, 0, 0, 0);
    auto* clear = new PillButton(QStringLiteral("Clear Apple cache"), PillButton::Kind::secondary,
                                 cache);
    clear->setCompact(true);
    cacheForm->addWidget(
        new KitLabel(QStringLiteral("Apple cache"), TextStyle::body, Palette::textPrimary(), cache));
    cacheForm->addStretch(1);
    cacheForm->addWidget(clear);
    tabStops << clear;
    // setTabOrder() links two widgets at a time, so each stop is chained to the one before it,
    // ending with the clear button.
    for (qsizetype i = 1; i < tabStops.size(); ++i) {
        setTabOrder(tabStops[i - 1], tabStops[i]);
    }
    layout->addWidget(cacheSection);
    layout->addStretch();

    // The session is not kept as a member; this handler holds the only reference to it.
    connect(clear, &QAbstractButton::clicked, this,
            [&analysis] { fireAndForget(analysis.clearCache()); });
    // An unset key counts as on, the same default refresh() uses. Switching off with nothing
    // stored writes false, and switching on again then writes true; a toggle that matches the
    // effective value writes nothing.
    connect(m_topResults, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_defaults.boolean(analysisTopResultsKey).value_or(true) != on) {
            m_defaults.setBoolean(analysisTopResultsKey, on);
        }
    });
    refresh();
}

// Returns the label's text, which is what refresh() last put there, rather than reading the
// defaults again. An unknown key gives an empty string.
QString AnalysisSettingsPage::shownValue(const QString& key) const {
    const QList<AnalysisSettingRow>& rows = AnalysisSettingRow::all();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].key == key) {
            return m_values[i]->text();
        }
    }
    return {};
}

// Answers from the button's enabled state as refresh() left it, so the range rule stays in one
// place. An unknown key gives false.
bool AnalysisSettingsPage::canStep(const QString& key, int direction) const {
    const QList<AnalysisSettingRow>& rows = AnalysisSettingRow::all();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].key == key) {
            return (direction < 0 ? m_steppers[i].down : m_steppers[i].up)->isEnabled();
        }
    }
    return false;
}

void AnalysisSettingsPage::step(const QString& key, int direction) {
    for (const AnalysisSettingRow& row : AnalysisSettingRow::all()) {
        if (row.key == key) {
            const qint64 stored = analysisStoredValue(m_defaults, row);
            const int next = row.stepped(stored, direction);
            // At the end of the range the step lands on the stored value and nothing is written. A
            // stored 7 for "settings.count" becomes 10 in either direction.
            if (next != stored) {
                m_defaults.setInteger(key, next);
            }
        }
    }
    refresh();
}

// Runs at construction and after every step().
void AnalysisSettingsPage::refresh() {
    const QList<AnalysisSettingRow>& rows = AnalysisSettingRow::all();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const qint64 stored = analysisStoredValue(m_defaults, rows[i]);
        // The stored number is shown unclamped. With 200 stored for "settings.count" the label
        // says 200 and both buttons stay enabled, since either one would bring it to 60.
        m_values[i]->setText(QString::number(stored));
        // A stepper at the end of its range has nowhere to go that way.
        m_steppers[i].down->setEnabled(rows[i].stepped(stored, -1) != stored);
        m_steppers[i].up->setEnabled(rows[i].stepped(stored, 1) != stored);
    }
    // Without the blocker, loading the value would emit toggled and run the handler that saves
    // user changes.
    const QSignalBlocker quiet(m_topResults);
    m_topResults->setChecked(m_defaults.boolean(analysisTopResultsKey).value_or(true));
}

} // namespace vantora
