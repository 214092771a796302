#pragma once

#include <QDialog>
#include <QMap>
#include <QPointer>

#include <qcorotask.h>

#include "ui/kit/AlertSheet.h"
#include "ui/domain/LocalePicker.h"
#include "ui/publish/CreateVersionSheet.h"

class QScrollArea;
class QVBoxLayout;

namespace vantora {

class MiniSpinner;
class KitLabel;
class PillButton;
class PublishReviewModel;
class ReviewLocaleCard;

// The window-modal sheet in which the user checks, edits and writes a review's fields, drawn
// from its review model; it owns the model, and the write outlives both in the publish center.
class PublishReviewSheet : public QDialog {
    Q_OBJECT

public:
    // Takes the model as its child.
    explicit PublishReviewSheet(PublishReviewModel* model, QWidget* parent = nullptr);

    // How long after it is made a sheet still hidden begins to make its locales' fields.
    static constexpr int prepareAfterMs = 16;

    PublishReviewModel& model() const { return *m_model; }
    QString statusText() const;
    // The card of a locale while it shows, else null.
    ReviewLocaleCard* card(const QString& locale) const {
        return m_mode == Mode::editing ? m_cards.value(locale) : nullptr;
    }
    // The locale picker of a Plan review while it shows, else null.
    LocalePicker* localePicker() const { return m_picker; }
    // The confirmation before analysing further storefronts while it is open, else null.
    AlertSheet* fetchConfirmation() const { return m_fetchBox; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Mode { none, editing, reading, already, finished };

    void refresh();
    // An edit of a locale's texts: its card's fields and findings, and what Write says.
    void refreshAfterEdit(const QString& locale);
    void refreshStatus();
    Mode mode() const;
    void rebuildBody(Mode mode);
    void refreshEditing();
    // Makes the locales' fields hidden while the opening read is out, once.
    void prepareEditing();
    void refreshLocaleSection();
    void refreshVersionNotice();
    void refreshCards();
    void refreshFooter();
    void showCreateVersion();
    QCoro::Task<void> createVersion(QString version);
    void refreshPicker();
    void refreshAnalysisLine();
    void refreshFetchConfirmation();

    PublishReviewModel* m_model;
    KitLabel* m_title = nullptr;
    KitLabel* m_headerLine = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_modeBox = nullptr;
    Mode m_mode = Mode::none;
    QWidget* m_editing = nullptr;
    bool m_editingPrepared = false;
    QWidget* m_localeSection = nullptr;
    QPointer<LocalePicker> m_picker;
    QString m_pickerKey;
    QString m_pickerSearch;
    QWidget* m_analysisLine = nullptr;
    QString m_analysisText;
    KitLabel* m_missingLocales = nullptr;
    QPointer<AlertSheet> m_fetchBox;
    QWidget* m_versionNotice = nullptr;
    QString m_versionKey;
    QVBoxLayout* m_cardColumn = nullptr;
    QMap<QString, ReviewLocaleCard*> m_cards;
    QWidget* m_statusRow = nullptr;
    MiniSpinner* m_statusSpinner = nullptr;
    KitLabel* m_status = nullptr;
    PillButton* m_cancel = nullptr;
    PillButton* m_edit = nullptr;
    PillButton* m_done = nullptr;
    PillButton* m_write = nullptr;
    MiniSpinner* m_writeSpinner = nullptr;
    QPointer<CreateVersionSheet> m_createVersion;
};

} // namespace vantora
