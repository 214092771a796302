#pragma once

#include <QDialog>

#include "ui/settings/FeedbackReport.h"
#include "ui/settings/MailHandler.h"

class QCheckBox;
class QPlainTextEdit;

class QAbstractButton;

namespace vantora {

class AccountSession;
class FieldLabel;
class GlassSegmented;
class InputField;
class KitLabel;
class LineLimitedLabel;
class PillButton;
class StatusLine;

// Writing a feature request or a bug report for the support address: opened in the mail
// program when the desktop has one, otherwise copied so the typed text is never lost.
class FeedbackSheet : public QDialog {
    Q_OBJECT

public:
    FeedbackSheet(WindowModel& model, AccountSession& account, FeedbackKind kind,
                  MailHandler mail, QWidget* parent);

    // The diagnostics as they stand: version, system, account, screen.
    QList<std::pair<QString, QString>> diagnostics() const;
    FeedbackReport report() const;
    bool isCopied() const { return m_copied; }
    // Open in Mail…: the mail program, or the copy when there is none or it would not open.
    void openInMail();
    void copyReport();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void placeDetailsHint();

    WindowModel& m_model;
    AccountSession& m_account;
    FeedbackKind m_kind;
    MailHandler m_mail;
    GlassSegmented* m_kinds;
    FieldLabel* m_summaryLabel;
    InputField* m_summary;
    InputField* m_detailsBox;
    // The box's editor, where the hint sits until something is typed.
    QPlainTextEdit* m_details;
    KitLabel* m_detailsHint;
    QCheckBox* m_include;
    LineLimitedLabel* m_preview;
    PillButton* m_copy;
    StatusLine* m_copiedLine;
    PillButton* m_open;
    bool m_copied = false;
};

} // namespace vantora
