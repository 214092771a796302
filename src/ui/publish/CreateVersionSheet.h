#pragma once

#include <functional>
#include <optional>

#include <QDialog>
#include <QString>

#include <qcorotask.h>

class QLineEdit;
class QVBoxLayout;

namespace vantora {

class KitLabel;
class PillButton;
class StatusLine;

// Creates the next App Store version when the app has only its live one, so that the review
// has a version to write to. It knows nothing of App Store Connect: it calls the action it is
// given with the chosen number and closes when that succeeds.
class CreateVersionSheet : public QDialog {
    Q_OBJECT

public:
    // Awaited, not told: the sheet shows the work's progress and failure and closes on success.
    using Create = std::function<QCoro::Task<void>(QString version)>;
    enum class Choice { patch, minor, custom };

    CreateVersionSheet(QString appName, QString liveVersion, Create create,
                       QWidget* parent = nullptr);

    // The number a choice would create; blanks around a typed one do not count.
    static QString chosenVersion(Choice choice, const QString& liveVersion, const QString& custom);
    // What is wrong with a typed number; none for the offered ones.
    static std::optional<QString> customError(Choice choice, const QString& liveVersion,
                                              const QString& custom);
    static QString explanation(const QString& appName, const QString& liveVersion);

    Choice choice() const { return m_choice; }
    void select(Choice choice);
    void submit();
    QLineEdit* customField() const { return m_custom; }
    PillButton* createButton() const { return m_createButton; }
    QString errorText() const;

private:
    void refresh();
    QCoro::Task<void> runCreate(QString version);

    QString m_appName;
    QString m_liveVersion;
    Create m_create;
    Choice m_choice = Choice::patch;
    bool m_creating = false;
    std::optional<QString> m_error;
    QList<QWidget*> m_rows;
    QLineEdit* m_custom = nullptr;
    StatusLine* m_errorLine = nullptr;
    QVBoxLayout* m_errorBox = nullptr;
    PillButton* m_createButton = nullptr;
};

} // namespace vantora
