#include "ui/settings/AnalysisSettingsPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "platform/Async.h"
#include "platform/UserDefaults.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/settings/AnalysisSettingRows.h"

namespace vantora {

namespace {

const QString analysisTopResultsKey = QStringLiteral("settings.fetchTopResults");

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
    auto* group = new QGroupBox(QStringLiteral("Analysis · Advanced"), this);
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignLeft);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    const QList<AnalysisSettingRow>& rows = AnalysisSettingRow::all();
    for (const AnalysisSettingRow& row : rows) {
        auto* controls = new QWidget(group);
        auto* line = new QHBoxLayout(controls);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto* value = new KitLabel(QString(), TextStyle::body, Palette::textPrimary(), controls);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(52);
        value->setAccessibleName(row.title);
        m_values.append(value);
        line->addWidget(value);
        for (const int direction : {-1, 1}) {
            auto* button = new QToolButton(controls);
            button->setText(direction < 0 ? QStringLiteral("−") : QStringLiteral("+"));
            button->setAccessibleName(
                (direction < 0 ? QStringLiteral("Decrease ") : QStringLiteral("Increase ")) +
                row.title);
            const QString key = row.key;
            connect(button, &QToolButton::clicked, this,
                    [this, key, direction] { step(key, direction); });
            line->addWidget(button);
        }
        form->addRow(row.title, controls);
        if (row.key == QStringLiteral("settings.concurrency")) {
            form->addRow(m_topResults);
        }
    }
    layout->addWidget(group);

    auto* cache = new QGroupBox(QStringLiteral("Cache"), this);
    auto* cacheForm = new QFormLayout(cache);
    auto* clear = new PillButton(QStringLiteral("Clear Apple cache"), PillButton::Kind::secondary,
                                 cache);
    clear->setCompact(true);
    cacheForm->addRow(QStringLiteral("Apple cache"), clear);
    layout->addWidget(cache);
    layout->addStretch();

    connect(clear, &QAbstractButton::clicked, this,
            [&analysis] { fireAndForget(analysis.clearCache()); });
    connect(m_topResults, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_defaults.boolean(analysisTopResultsKey).value_or(true) != on) {
            m_defaults.setBoolean(analysisTopResultsKey, on);
        }
    });
    refresh();
}

QString AnalysisSettingsPage::shownValue(const QString& key) const {
    const QList<AnalysisSettingRow>& rows = AnalysisSettingRow::all();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].key == key) {
            return m_values[i]->text();
        }
    }
    return {};
}

void AnalysisSettingsPage::step(const QString& key, int direction) {
    for (const AnalysisSettingRow& row : AnalysisSettingRow::all()) {
        if (row.key == key) {
            const qint64 stored = analysisStoredValue(m_defaults, row);
            const int next = row.stepped(stored, direction);
            if (next != stored) {
                m_defaults.setInteger(key, next);
            }
        }
    }
    refresh();
}

void AnalysisSettingsPage::refresh() {
    const QList<AnalysisSettingRow>& rows = AnalysisSettingRow::all();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        m_values[i]->setText(QString::number(analysisStoredValue(m_defaults, rows[i])));
    }
    const QSignalBlocker quiet(m_topResults);
    m_topResults->setChecked(m_defaults.boolean(analysisTopResultsKey).value_or(true));
}

} // namespace vantora
