#pragma once

#include <array>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "plan/MetadataField.h"
#include "plan/MetadataIssue.h"
#include "ui/kit/WellFrame.h"

class QVBoxLayout;

namespace vantora {

class CharacterCounter;
class KitLabel;
class LineLimitedLabel;
class PillButton;
class StatusLine;
class PublishReviewModel;
class GrowingFieldEditor;
class WordChipLine;

// One locale of the publish review: its three fields beside the live ones, with counts, the
// words the keyword field adds and drops, the findings of the rules and their repairs. Kept
// while the review shows the locale, so typing never loses the field's focus.
class ReviewLocaleCard : public WellFrame {
    Q_OBJECT

public:
    ReviewLocaleCard(PublishReviewModel& model, QString locale, QWidget* parent = nullptr);

    const QString& locale() const { return m_locale; }
    GrowingFieldEditor* editor(MetadataField field) const;
    // Brings every part up to the review's state.
    void refresh();
    // Brings the fields' rows and the findings up to an edit of the texts.
    void refreshFields();

private:
    struct FieldRow {
        KitLabel* unchanged = nullptr;
        CharacterCounter* counter = nullptr;
        GrowingFieldEditor* editor = nullptr;
        QWidget* extras = nullptr;
        // Under a changed field: the live text, and for the keywords the words to add and drop.
        QWidget* liveLine = nullptr;
        QString liveText;
        QWidget* words = nullptr;
        WordChipLine* adds = nullptr;
        WordChipLine* drops = nullptr;
    };

    struct IssueRow {
        QWidget* box = nullptr;
        // What the row was made for: its finding's kind and field, and its repair.
        QString key;
        StatusLine* line = nullptr;
        PillButton* repair = nullptr;
        LineLimitedLabel* hint = nullptr;
    };

    void buildFieldRow(MetadataField field, QVBoxLayout* column);
    void refreshField(MetadataField field);
    void refreshNotices();
    void refreshIssues();
    // The Plan's subtitles other than the one in the field that pass every rule with the title:
    // checked again only when the title, the subtitle or the ideas change, not at a key in the
    // keyword field.
    QStringList passingSubtitles(const QString& name, const QString& subtitle);
    // Gives each finding shown a row, taking the rows made for findings of the same kind.
    void buildIssueRows(const QStringList& passing, const QStringList& rowKeys);
    IssueRow makeIssueRow(qsizetype index, const QStringList& passing, const QString& key);
    void dropIssueRows();
    void applyKeywords(const QString& keywords);
    void applySubtitle(const QString& subtitle);

    PublishReviewModel& m_model;
    QString m_locale;
    KitLabel* m_nothingChanges = nullptr;
    KitLabel* m_source = nullptr;
    QWidget* m_notices = nullptr;
    QString m_noticesKey;
    std::array<FieldRow, 3> m_rows;
    QWidget* m_issues = nullptr;
    // The subtitles to try that the rows were made with.
    QString m_passingKey;
    // What the subtitles to try were last checked against (the title, the subtitle, then the
    // ideas), and the ones that passed.
    std::optional<QStringList> m_passingInputs;
    QStringList m_passing;
    // The findings shown, each with whether it blocks the write, and their rows in that order.
    QList<std::pair<MetadataIssue, bool>> m_shownIssues;
    QList<IssueRow> m_issueRows;
    // Rows no finding takes now, hidden and kept for the next finding of their kind: a comma
    // typed makes an empty word's finding that the next letter ends, key after key.
    QList<IssueRow> m_spareIssueRows;
};

} // namespace vantora
