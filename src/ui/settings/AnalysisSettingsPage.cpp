#include "ui/settings/AnalysisSettingsPage.h"

#include <QCheckBox>
#include <QFormLayout>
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
    auto* advanced = new Chip(ChipLook::badge(QStringLiteral("Advanced"), hueColor(Hue::neutral),
                                              hueWash(Hue::neutral)));
    auto* section = new FormSection(QStringLiteral("Analysis"), advanced, this);
    auto* group = new QWidget(section->surface());
    section->rows()->addWidget(group);
    auto* form = new QFormLayout(group);
    form->setContentsMargins(0, 0, 0, 0);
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
            auto* button = new PillButton(direction < 0 ? QStringLiteral("−") : QStringLiteral("+"),
                                          PillButton::Kind::secondary, controls);
            button->setCompact(true);
            button->setAccessibleName(
                (direction < 0 ? QStringLiteral("Decrease ") : QStringLiteral("Increase ")) +
                row.title);
            const QString key = row.key;
            connect(button, &QAbstractButton::clicked, this,
                    [this, key, direction] { step(key, direction); });
            line->addWidget(button);
        }
        form->addRow(row.title, controls);
        if (row.key == QStringLiteral("settings.concurrency")) {
            form->addRow(m_topResults);
        }
    }
    layout->addWidget(section);

    auto* cacheSection = new FormSection(QStringLiteral("Cache"), nullptr, this);
    auto* cache = new QWidget(cacheSection->surface());
    cacheSection->rows()->addWidget(cache);
    auto* cacheForm = new QFormLayout(cache);
    cacheForm->setContentsMargins(0, 0, 0, 0);
    auto* clear = new PillButton(QStringLiteral("Clear Apple cache"), PillButton::Kind::secondary,
                                 cache);
    clear->setCompact(true);
    cacheForm->addRow(QStringLiteral("Apple cache"), clear);
    layout->addWidget(cacheSection);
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
