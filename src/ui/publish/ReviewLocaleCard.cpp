#include "ui/publish/ReviewLocaleCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "model/ListingSnapshot.h"
#include "plan/LiveFieldReview.h"
#include "plan/MetadataTools.h"
#include "plan/Packer.h"
#include "platform/Graphemes.h"
#include "ui/kit/CharacterCounter.h"
#include "ui/kit/Chip.h"
#include "ui/domain/ChipLooks.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/StatusLine.h"
#include "ui/publish/CommaWrappingText.h"
#include "ui/publish/PublishLook.h"
#include "ui/publish/PublishReviewModel.h"
#include "ui/publish/GrowingFieldEditor.h"
#include "ui/domain/ReviewTexts.h"

namespace vantora {

namespace {

QString cardFieldKey(MetadataField field) {
    return rawValue(field);
}

QString cardIssueKey(const QList<MetadataIssue>& issues) {
    QString key;
    for (const MetadataIssue& issue : issues) {
        key += MetadataIssue::rawValue(issue.kind) + QLatin1Char('\x1f') + rawValue(issue.field) +
               QLatin1Char('\x1f') + issue.snippet + QLatin1Char('\x1f') + issue.message +
               QLatin1Char('\x1e');
    }
    return key;
}

QWidget* cardWordLine(const QString& title, const QStringList& words, WordChipKind::Role role,
                      QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* label = new KitLabel(title, TextStyle::footnote, Palette::textTertiary(), line);
    label->setFixedWidth(40);
    row->addWidget(label, 0, Qt::AlignTop);
    auto* chips = new QWidget(line);
    auto* flow = new FlowLayout(6, 6, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& word : words) {
        flow->addWidget(new Chip(ChipLooks::word(word, WordChipKind::of(role)), chips));
    }
    row->addWidget(chips, 1);
    return line;
}

} // namespace

ReviewLocaleCard::ReviewLocaleCard(PublishReviewModel& model, QString locale, QWidget* parent)
    : WellFrame(10, Palette::well(), Palette::separator(), parent)
    , m_model(model)
    , m_locale(std::move(locale)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    header->addWidget(new KitLabel(ReviewTexts::localeName(m_locale), TextStyle::headline,
                                   Palette::textPrimary(), this));
    header->addWidget(new Chip(ChipLook::badge(m_locale, Palette::textSecondary(),
                                               Palette::neutralWash()),
                               this));
    header->addStretch(1);
    m_nothingChanges = new KitLabel(QStringLiteral("Nothing changes"), TextStyle::caption,
                                    Palette::textTertiary(), this);
    header->addWidget(m_nothingChanges);
    column->addLayout(header);

    m_source = new KitLabel(QString(), TextStyle::footnote, Palette::textTertiary(), this);
    m_source->setWordWrap(true);
    column->addWidget(m_source);

    m_notices = new QWidget(this);
    auto* notices = new QVBoxLayout(m_notices);
    notices->setContentsMargins(0, 0, 0, 0);
    notices->setSpacing(6);
    m_notices->hide();
    column->addWidget(m_notices);

    for (const MetadataField field : allMetadataFields) {
        buildFieldRow(field, column);
    }

    m_issues = new QWidget(this);
    auto* issues = new QVBoxLayout(m_issues);
    issues->setContentsMargins(0, 0, 0, 0);
    issues->setSpacing(10);
    m_issues->hide();
    column->addWidget(m_issues);
    setAccessibleName(ReviewTexts::localeName(m_locale));
    refresh();
}

GrowingFieldEditor* ReviewLocaleCard::editor(MetadataField field) const {
    return m_rows[static_cast<size_t>(field)].editor;
}

void ReviewLocaleCard::buildFieldRow(MetadataField field, QVBoxLayout* column) {
    FieldRow& row = m_rows[static_cast<size_t>(field)];
    auto* box = new QVBoxLayout();
    box->setSpacing(4);
    auto* header = new QHBoxLayout();
    header->setSpacing(6);
    auto* title = new KitLabel(label(field), TextStyle::caption, Palette::textSecondary(), this);
    title->setPixelFont(12, QFont::DemiBold);
    header->addWidget(title);
    row.unchanged = new KitLabel(QStringLiteral("unchanged"), TextStyle::footnote,
                                 Palette::textTertiary(), this);
    header->addWidget(row.unchanged);
    header->addStretch(1);
    row.counter = new CharacterCounter(Graphemes::count(m_model.fieldText(m_locale, field)),
                                       characterLimit(field), this);
    header->addWidget(row.counter);
    box->addLayout(header);

    row.editor = new GrowingFieldEditor(this);
    row.editor->setAccessibleName(label(field));
    row.editor->setObjectName(m_locale + QLatin1Char('.') + cardFieldKey(field));
    applyTextStyle(row.editor, field == MetadataField::keywords ? TextStyle::code : TextStyle::body);
    connect(row.editor, &GrowingFieldEditor::edited, this, [this, field](const QString& text) {
        m_model.setFieldText(m_locale, field, text);
    });
    box->addWidget(row.editor);

    row.extras = new QWidget(this);
    auto* extras = new QVBoxLayout(row.extras);
    extras->setContentsMargins(0, 0, 0, 0);
    extras->setSpacing(6);
    row.extras->hide();
    box->addWidget(row.extras);
    column->addLayout(box);
}

void ReviewLocaleCard::refresh() {
    const std::optional<LocalePreview> preview = m_model.localePreview(m_locale);
    m_nothingChanges->setVisible(preview && preview->hasLocalization &&
                                 preview->blockers.isEmpty() &&
                                 preview->validation.issues.isEmpty() &&
                                 preview->changes().isEmpty());
    QString source;
    for (const PublishLocaleRow& row : m_model.localeRows().plans) {
        if (row.code == m_locale) {
            source = row.note;
            break;
        }
    }
    if (source.isEmpty() && m_model.draft()) {
        source = QStringLiteral("From the draft");
    }
    m_source->setText(source);
    m_source->setVisible(!source.isEmpty());
    refreshNotices();
    for (const MetadataField field : allMetadataFields) {
        refreshField(field);
    }
    refreshIssues();
}

void ReviewLocaleCard::refreshNotices() {
    const std::optional<LocalePreview> preview = m_model.localePreview(m_locale);
    const bool hasVersion = m_model.preview() && m_model.preview()->version;
    QStringList warnings;
    if (preview && hasVersion) {
        if (!preview->hasLocalization) {
            warnings.append(ReviewTexts::missingLocalization(m_locale));
        }
        warnings.append(preview->blockers);
    }
    const QString key = warnings.join(QLatin1Char('\x1e'));
    if (key == m_noticesKey) {
        return;
    }
    m_noticesKey = key;
    PublishLook::clearChildren(m_notices);
    for (const QString& warning : warnings) {
        m_notices->layout()->addWidget(new StatusLine(warning, Hue::warning, m_notices));
    }
    m_notices->setVisible(!warnings.isEmpty());
}

void ReviewLocaleCard::refreshField(MetadataField field) {
    FieldRow& row = m_rows[static_cast<size_t>(field)];
    const QString text = m_model.fieldText(m_locale, field);
    const std::shared_ptr<ListingSnapshot> snapshot = m_model.liveSnapshot(m_locale);
    QString live;
    if (snapshot) {
        live = field == MetadataField::name       ? snapshot->name()
               : field == MetadataField::subtitle ? snapshot->subtitle()
                                                  : snapshot->keywords();
    }
    const bool changed = text != live;
    if (row.editor->text() != text) {
        row.editor->setText(text);
    }
    row.editor->setEnabled(m_model.fromPlan());
    row.unchanged->setVisible(!changed);
    row.counter->setCount(Graphemes::count(text));

    LiveFieldReview review;
    if (changed && field == MetadataField::keywords) {
        Packer::Result planned;
        planned.field = text;
        planned.words = Packer::tokenize(text);
        review = LiveFieldReview(live, planned, m_model.fieldText(m_locale, MetadataField::name),
                                 m_model.fieldText(m_locale, MetadataField::subtitle));
    }
    const QString key = changed ? live + QLatin1Char('\x1f') + review.toAdd.join(QLatin1Char(',')) +
                                      QLatin1Char('\x1f') + review.toDrop.join(QLatin1Char(','))
                                : QString();
    if (key == row.extrasKey && row.extras->isHidden() != changed) {
        return;
    }
    row.extrasKey = key;
    PublishLook::clearChildren(row.extras);
    row.extras->setVisible(changed);
    if (!changed) {
        return;
    }
    auto* liveLine = new QWidget(row.extras);
    auto* liveRow = new QHBoxLayout(liveLine);
    liveRow->setContentsMargins(0, 0, 0, 0);
    liveRow->setSpacing(6);
    liveRow->addWidget(new KitLabel(QStringLiteral("Live"), TextStyle::footnote,
                                    Palette::textTertiary(), liveLine),
                       0, Qt::AlignTop);
    const QString shown = live.isEmpty() ? QStringLiteral("\u2014") : live;
    if (field == MetadataField::keywords) {
        liveRow->addWidget(new CommaWrappingText(shown, TextStyle::footnote,
                                                 Palette::textSecondary(), liveLine),
                           1);
    } else {
        auto* value = new KitLabel(shown, TextStyle::footnote, Palette::textSecondary(), liveLine);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        liveRow->addWidget(value, 1);
    }
    row.extras->layout()->addWidget(liveLine);
    if (!review.toAdd.isEmpty()) {
        row.extras->layout()->addWidget(
            cardWordLine(QStringLiteral("Adds"), review.toAdd, WordChipKind::Role::add, row.extras));
    }
    if (!review.toDrop.isEmpty()) {
        row.extras->layout()->addWidget(cardWordLine(QStringLiteral("Drops"), review.toDrop,
                                                     WordChipKind::Role::drop, row.extras));
    }
}

void ReviewLocaleCard::refreshIssues() {
    const std::optional<LocalePreview> preview = m_model.localePreview(m_locale);
    const QList<MetadataIssue> blocking =
        preview ? preview->validation.issues : QList<MetadataIssue>();
    const QString name = m_model.fieldText(m_locale, MetadataField::name);
    const QString subtitle = m_model.fieldText(m_locale, MetadataField::subtitle);
    const QString keywords = m_model.fieldText(m_locale, MetadataField::keywords);
    QList<MetadataIssue> others;
    if (m_model.fields().contains(m_locale)) {
        for (const MetadataIssue& issue :
             MetadataTools::validateFields(name, subtitle, keywords).issues) {
            if (!blocking.contains(issue)) {
                others.append(issue);
            }
        }
    }
    const QStringList ideas = m_model.subtitleIdeas(m_locale);
    const QString key = cardIssueKey(blocking) + QLatin1Char('|') + cardIssueKey(others) +
                        QLatin1Char('|') + name + QLatin1Char('\x1f') + subtitle +
                        QLatin1Char('\x1f') + keywords + QLatin1Char('\x1f') +
                        ideas.join(QLatin1Char('\x1f'));
    if (key == m_issuesKey) {
        return;
    }
    m_issuesKey = key;
    PublishLook::clearChildren(m_issues);
    const bool editable = m_model.fromPlan();

    const auto addRow = [&](const MetadataIssue& issue, bool isBlocking) {
        auto* box = new QWidget(m_issues);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto* line = new QHBoxLayout();
        line->setSpacing(8);
        line->addWidget(new StatusLine(isBlocking ? ReviewTexts::issueText(issue)
                                                  : ReviewTexts::liveIssueText(issue),
                                       isBlocking ? Hue::danger : Hue::warning, box),
                        1);
        const std::optional<QString> repaired = MetadataTools::fixedKeywords(keywords, issue);
        const std::optional<QString> title = ReviewTexts::repairTitle(issue);
        if (repaired && title) {
            auto* repair = new PillButton(*title, PillButton::Kind::secondary, box);
            repair->setCompact(true);
            repair->setEnabled(editable);
            const QString fixed = *repaired;
            connect(repair, &QAbstractButton::clicked, this, [this, fixed] { applyKeywords(fixed); });
            line->addSpacing(8);
            line->addWidget(repair, 0, Qt::AlignTop);
        }
        column->addLayout(line);

        QWidget* hint = nullptr;
        if (issue.field == MetadataField::name) {
            auto* text = new KitLabel(ReviewTexts::titleHint(issue), TextStyle::footnote,
                                      Palette::textTertiary(), box);
            text->setWordWrap(true);
            hint = text;
        } else if (issue.field == MetadataField::subtitle) {
            QStringList passing;
            for (const QString& idea : ideas) {
                if (idea != subtitle &&
                    MetadataTools::validateFields(name, idea, std::nullopt).issues.isEmpty()) {
                    passing.append(idea);
                }
            }
            if (!passing.isEmpty() && editable) {
                auto* tries = new QWidget(box);
                auto* tryRow = new QHBoxLayout(tries);
                tryRow->setContentsMargins(0, 0, 0, 0);
                tryRow->setSpacing(6);
                tryRow->addWidget(new KitLabel(QStringLiteral("Try"), TextStyle::footnote,
                                               Palette::textTertiary(), tries),
                                  0, Qt::AlignTop);
                auto* buttons = new QWidget(tries);
                auto* flow = new FlowLayout(6, 6, buttons);
                flow->setContentsMargins(0, 0, 0, 0);
                for (const QString& idea : passing) {
                    auto* button = new PillButton(idea, PillButton::Kind::secondary, buttons);
                    button->setCompact(true);
                    button->setToolTip(QStringLiteral(
                        "Use this subtitle from the Plan; it passes every rule with the title"));
                    connect(button, &QAbstractButton::clicked, this,
                            [this, idea] { applySubtitle(idea); });
                    flow->addWidget(button);
                }
                tryRow->addWidget(buttons, 1);
                hint = tries;
            } else {
                auto* text = new KitLabel(ReviewTexts::subtitleHint(issue), TextStyle::footnote,
                                          Palette::textTertiary(), box);
                text->setWordWrap(true);
                hint = text;
            }
        }
        if (hint) {
            auto* indent = new QHBoxLayout();
            indent->setContentsMargins(22, 0, 0, 0);
            indent->addWidget(hint, 1);
            column->addLayout(indent);
        }
        m_issues->layout()->addWidget(box);
    };
    for (const MetadataIssue& issue : blocking) {
        addRow(issue, true);
    }
    for (const MetadataIssue& issue : others) {
        addRow(issue, false);
    }
    m_issues->setVisible(!blocking.isEmpty() || !others.isEmpty());
}

void ReviewLocaleCard::applyKeywords(const QString& keywords) {
    m_model.setFieldText(m_locale, MetadataField::keywords, keywords);
}

void ReviewLocaleCard::applySubtitle(const QString& subtitle) {
    m_model.setFieldText(m_locale, MetadataField::subtitle, subtitle);
}

} // namespace vantora
