/*
 * Draws one locale as a line with a check box column, its name, code and note, and a trailing area
 * that depends on its kind. The constructor leaves the trailing area empty: setTick() fills it for
 * ready rows and setFetch() for fetchable ones, each time the picker applies its state. Clicks
 * change nothing in the row itself; they leave as toggle or requestFetch, and the outcome comes
 * back through those two setters. m_trailingText repeats in words what the trailing area shows.
 */
#include "ui/domain/LocaleRow.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "model/Storefront.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ChipLook.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {

namespace {

QWidget* localeRowLabelChip(const QString& symbol, const QString& text, QWidget* parent) {
    auto* chip = new QWidget(parent);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new SymbolGlyph(symbol, 10, Palette::textSecondary(), chip));
    row->addWidget(new KitLabel(text, TextStyle::footnote, Palette::textSecondary(), chip));
    return chip;
}

} // namespace

LocaleRow::LocaleRow(const PublishLocaleRow& row, Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_row(row)
    , m_kind(kind) {
    setAccessibleName(row.name + QStringLiteral(", ") + row.code);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(10);
    // Made for every kind, with or without a check box, so that the names line up across the
    // groups.
    auto* leading = new QWidget(this);
    leading->setFixedWidth(16);
    auto* leadingLayout = new QVBoxLayout(leading);
    leadingLayout->setContentsMargins(0, 0, 0, 0);
    if (kind == Kind::ready) {
        m_check = new QCheckBox(leading);
        m_check->setAccessibleName(row.name);
        // clicked is not raised by setChecked(), unlike toggled, so neither the line that undoes
        // the click nor setTick() sets off another request.
        connect(m_check, &QCheckBox::clicked, this, [this] {
            // The box shows what the picker says, not what the click made of it.
            m_check->setChecked(!m_check->isChecked());
            emit toggle(m_row.code);
        });
        leadingLayout->addWidget(m_check, 0, Qt::AlignTop);
    }
    line->addWidget(leading, 0, Qt::AlignTop);

    auto* label = new QVBoxLayout;
    label->setSpacing(2);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    auto* name = new KitLabel(row.name, TextStyle::body,
                              kind == Kind::unavailable ? Palette::textSecondary()
                                                        : Palette::textPrimary(),
                              this);
    title->addWidget(name);
    title->addWidget(new Chip(ChipLook::badge(row.code, hueColor(Hue::neutral),
                                              hueWash(Hue::neutral)),
                              this));
    title->addStretch(1);
    label->addLayout(title);
    auto* note = new KitLabel(row.note, TextStyle::footnote, Palette::textTertiary(), this);
    note->setWordWrap(true);
    label->addWidget(note);
    line->addLayout(label, 1);
    line->addSpacing(8);

    // A container of its own lets the setters clear and refill this end of the row without
    // touching the rest.
    m_trailing = new QWidget(this);
    auto* trailing = new QHBoxLayout(m_trailing);
    trailing->setContentsMargins(0, 0, 0, 0);
    trailing->setSpacing(6);
    line->addWidget(m_trailing, 0, Qt::AlignVCenter);

    if (kind == Kind::unavailable) {
        // The effect fades the row with all its children; setGraphicsEffect() takes ownership of
        // it.
        auto* dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.75);
        setGraphicsEffect(dim);
    }
}

// The day is taken after the change to local time, as it can differ: 23:30 UTC on 4 March is 5
// March an hour further east and reads "Plan · 5 Mar" in English.
QString LocaleRow::planLabel(const QDateTime& date) {
    return QStringLiteral("Plan · ") + QLocale().toString(date.toLocalTime().date(),
                                                          QStringLiteral("d MMM"));
}

// Reads the storefront from the row's status; setFetch() gets here only for rows whose status is
// fetchable.
QString LocaleRow::fetchTitle(const PublishLocaleRow& row) {
    return QStringLiteral("Find Keywords in ") + storefrontForCode(row.status.storefront).name();
}

QString LocaleRow::trailingText() const {
    return m_trailingText;
}

void LocaleRow::setTick(bool ticked, bool locked, bool disabled) {
    if (m_check == nullptr) {
        return;
    }
    m_check->setChecked(ticked);
    m_check->setEnabled(!locked && !disabled);
    // Presses on the row outside the box follow the same rule as the box, through this flag.
    m_takesClicks = !locked && !disabled;
    auto* trailing = m_trailing->layout();
    clearLayout(trailing);
    // Gathers the words of the chips in the order they are added: a locked row with a Plan gives
    // "On screen Plan · 5 Mar".
    QStringList texts;
    if (locked) {
        trailing->addWidget(new Chip(ChipLook::badge(QStringLiteral("On screen"),
                                                     hueColor(Hue::accent), hueWash(Hue::accent)),
                                     m_trailing));
        texts.append(QStringLiteral("On screen"));
    }
    if (m_row.status.kind == PublishLocaleRow::Status::Kind::plan) {
        const QString plan = planLabel(m_row.status.date);
        trailing->addWidget(localeRowLabelChip(QStringLiteral("list.bullet.clipboard"), plan,
                                               m_trailing));
        texts.append(plan);
    }
    m_trailingText = texts.join(QStringLiteral(" "));
}

void LocaleRow::setFetch(std::optional<LocaleFetchState> state, bool disabled) {
    if (m_kind != Kind::fetchable) {
        return;
    }
    // A row whose status is not fetchable shows no state, whatever the caller passes.
    if (m_row.status.kind != PublishLocaleRow::Status::Kind::fetchable) {
        state.reset();
    }
    // The picker applies its state on every tick or search, so an unchanged state only updates the
    // button and keeps the widgets. m_stateShown tells a first call with no state from one already
    // drawn. The share done is part of the comparison, so a step from 0.4 to 0.5 draws the row
    // again.
    if (m_stateShown && m_shownState == state) {
        if (m_fetch != nullptr) {
            m_fetch->setEnabled(!disabled);
        }
        return;
    }
    m_stateShown = true;
    m_shownState = state;
    auto* trailing = m_trailing->layout();
    clearLayout(trailing);
    // The button went with the cleared layout; the shortcut above must not reach it when the next
    // state has none.
    m_fetch = nullptr;
    m_trailingText.clear();
    if (!state) {
        return;
    }
    switch (state->kind) {
    case LocaleFetchState::Kind::available: {
        m_fetch = new PillButton(fetchTitle(m_row), PillButton::Kind::secondary, m_trailing);
        m_fetch->setCompact(true);
        m_fetch->setEnabled(!disabled);
        connect(m_fetch, &QAbstractButton::clicked, this,
                [this] { emit requestFetch(m_row.code); });
        trailing->addWidget(m_fetch);
        m_trailingText = m_fetch->text();
        break;
    }
    case LocaleFetchState::Kind::queued:
        trailing->addWidget(localeRowLabelChip(QStringLiteral("clock"), QStringLiteral("Queued"),
                                               m_trailing));
        m_trailingText = QStringLiteral("Queued");
        break;
    case LocaleFetchState::Kind::running:
        m_trailingText = LocalePickerRules::runningText(state->fraction);
        trailing->addWidget(new MiniSpinner(10, m_trailing));
        trailing->addWidget(new KitLabel(m_trailingText, TextStyle::footnote,
                                         Palette::textSecondary(), m_trailing));
        break;
    }
}

// Makes the whole ready row a target for the tick, acting on the press. A locked or disabled row
// still accepts the press, so it goes no further up to the parent, but asks for nothing.
void LocaleRow::mousePressEvent(QMouseEvent* event) {
    if (m_kind == Kind::ready && event->button() == Qt::LeftButton) {
        if (m_takesClicks) {
            emit toggle(m_row.code);
        }
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace vantora
