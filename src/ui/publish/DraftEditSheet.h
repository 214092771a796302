#pragma once

#include <array>
#include <memory>

#include <QDialog>

#include "plan/LocaleChange.h"
#include "plan/PlanDraft.h"

class QVBoxLayout;

namespace vantora {

class CharacterCounter;
class GrowingFieldEditor;
class DraftStore;
class PillButton;
class TrackedApp;

// Edits the three fields of one pending draft, with the listing rules checked as the user
// types; Save stores them with their findings, an empty field leaving App Store Connect's value.
class DraftEditSheet : public QDialog {
    Q_OBJECT

public:
    DraftEditSheet(DraftStore& drafts, PlanDraft draft, std::shared_ptr<TrackedApp> app,
                   QWidget* parent = nullptr);

    GrowingFieldEditor* editor(MetadataField field) const { return m_editors[size_t(field)]; }
    PillButton* saveButton() const { return m_save; }
    // The edited fields, trimmed, each absent when blank.
    LocaleChange change() const;
    QStringList findingTexts() const;
    QString saveFailure() const { return m_failure; }
    void save();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    DraftStore& m_drafts;
    PlanDraft m_draft;
    std::shared_ptr<TrackedApp> m_app;
    std::array<GrowingFieldEditor*, 3> m_editors{};
    std::array<CharacterCounter*, 3> m_counters{};
    QWidget* m_findings = nullptr;
    PillButton* m_save = nullptr;
    QString m_failure;
};

} // namespace vantora
