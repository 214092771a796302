#pragma once

#include <optional>

#include <QDialog>
#include <QString>

class QLineEdit;
class QVBoxLayout;

namespace vantora {

class KitLabel;
class MiniSpinner;
class PillButton;
class StatusLine;

// Creates the next App Store version when the app has only its live one, so that the review
// has a version to write to. It knows nothing of App Store Connect: it asks its owner for the
// chosen number and closes when the owner answers that it was made.
class CreateVersionSheet : public QDialog {
    Q_OBJECT

public:
    enum class Choice { patch, minor, custom };

    CreateVersionSheet(QString appName, QString liveVersion, QWidget* parent = nullptr);

    // The number a choice would create; blanks around a typed one do not count.
    static QString chosenVersion(Choice choice, const QString& liveVersion, const QString& custom);
    // What is wrong with a typed number; none for the offered ones.
    static std::optional<QString> customError(Choice choice, const QString& liveVersion,
                                              const QString& custom);
    static QString explanation(const QString& appName, const QString& liveVersion);

    Choice choice() const { return m_choice; }
    void select(Choice choice);
    void submit();
    // The owner's answer to createRequested: the sheet closes, or shows why it failed.
    void finishCreating(const std::optional<QString>& failure);
    QString errorText() const;

signals:
    // Create was pressed with a number that can be made; the owner answers by finishCreating.
    void createRequested(const QString& version);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QString m_appName;
    QString m_liveVersion;
    Choice m_choice = Choice::patch;
    bool m_creating = false;
    // The first moments after opening have passed; from then on focusing the field chooses it.
    bool m_settled = false;
    std::optional<QString> m_error;
    QList<QWidget*> m_rows;
    QLineEdit* m_custom = nullptr;
    StatusLine* m_errorLine = nullptr;
    QVBoxLayout* m_errorBox = nullptr;
    PillButton* m_createButton = nullptr;
    MiniSpinner* m_createSpinner = nullptr;
};

} // namespace vantora
