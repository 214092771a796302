/*
 * Builds one row of the publish history from a log entry, wholly in the constructor. The header
 * line holds the outcome symbol, title, origin and time; under it come the entry's error, if there
 * is one, and a line for each locale. As the labels are made, the same strings are gathered into
 * one list that becomes the row's accessible name. The entry is not kept, so a changed entry needs
 * a new row.
 */
#include "ui/settings/PublishHistoryRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ChipLook.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/domain/PublishHistoryTexts.h"

namespace vantora {

PublishHistoryRow::PublishHistoryRow(const PublishLogEntry& entry, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(4);
    auto* header = new QHBoxLayout();
    header->setSpacing(6);
    // Starts out as the failed look, which is why the failed case below has nothing to set.
    QString symbol = QStringLiteral("xmark.circle.fill");
    Hue tone = Hue::danger;
    switch (PublishHistoryTexts::outcome(entry)) {
    case PublishHistoryOutcome::written:
        symbol = QStringLiteral("checkmark.circle.fill");
        tone = Hue::success;
        break;
    case PublishHistoryOutcome::partial:
        symbol = QStringLiteral("exclamationmark.triangle.fill");
        tone = Hue::warning;
        break;
    case PublishHistoryOutcome::failed:
        break;
    }
    header->addWidget(new SymbolGlyph(symbol, 13, hueColor(tone), this), 0, Qt::AlignVCenter);
    const QString title = PublishHistoryTexts::title(entry);
    auto* name = new KitLabel(title, TextStyle::body, Palette::textPrimary(), this);
    name->setPixelFont(13, QFont::Medium);
    header->addWidget(name, 0, Qt::AlignVCenter);
    const QString origin = PublishHistoryTexts::origin(entry);
    header->addWidget(
        new Chip(ChipLook::badge(origin, hueColor(Hue::neutral), hueWash(Hue::neutral)), this), 0,
        Qt::AlignVCenter);
    // Takes up the spare width, which pushes the time to the far end of the row.
    header->addStretch(1);
    const QString when = PublishHistoryTexts::when(entry.date, locale());
    header->addWidget(new KitLabel(when, TextStyle::footnote, hueSolid(Hue::neutral), this), 0,
                      Qt::AlignVCenter);
    layout->addLayout(header);
    // Kept in the order shown on screen. A line added to the row must be added here too, or it is
    // missing from both the spoken name and shownText().
    QStringList spoken{title, origin, when};
    if (entry.error) {
        auto* error =
            new KitLabel(*entry.error, TextStyle::footnote, Palette::textSecondary(), this);
        error->setWordWrap(true);
        layout->addWidget(error);
        spoken << *entry.error;
    }
    for (const PublishLogEntry::LocaleResult& result : entry.locales) {
        const QString line = PublishHistoryTexts::localeLine(result);
        // Only the locales that failed are drawn in the danger colour, so they stand out in a
        // partly written entry.
        auto* label =
            new KitLabel(line, TextStyle::footnote,
                         result.ok ? Palette::textSecondary() : hueColor(Hue::danger), this);
        label->setWordWrap(true);
        layout->addWidget(label);
        spoken << line;
    }
    // One element for assistive technology, read as its name: its parts say nothing apart.
    setAccessibleName(spoken.join(QLatin1Char('\n')));
    // This has to come after the last label is made. The header's parts are found as well: they
    // sit in a nested layout, but their parent is this row.
    for (QWidget* part : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        hideFromAccessibility(*part);
    }
}

} // namespace vantora
