#pragma once

#include <memory>

#include <QDialog>

namespace vantora {

class ArtworkSource;
class ASCSession;
class InputField;
class KitLabel;
class PillButton;
class ReadOnlyField;
class StatusDot;
class TrackedApp;

// Get Info: edits the sentence every search is judged against and, for an app added by link,
// its subtitle; an App Store Connect app shows its live subtitle and the state of its listing
// with a way to read it again.
class AppInfoSheet : public QDialog {
    Q_OBJECT

public:
    AppInfoSheet(std::shared_ptr<TrackedApp> app, ASCSession& asc, ArtworkSource& artwork,
                 QWidget* parent = nullptr);

    InputField* oneLinerField() const { return m_oneLiner; }
    InputField* subtitleField() const { return m_subtitle; }
    QString readOnlySubtitle() const;
    QString statusText() const;
    QString refreshErrorText() const;
    bool hasConnectionBlock() const { return m_connection != nullptr; }
    PillButton* refreshButton() const { return m_refresh; }
    PillButton* saveButton() const { return m_save; }
    PillButton* cancelButton() const { return m_cancel; }
    QString nameText() const;

    // Writes the trimmed texts to the app, unless it was deleted meanwhile, and closes.
    void save();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    std::shared_ptr<TrackedApp> m_app;
    ASCSession& m_asc;
    KitLabel* m_name;
    KitLabel* m_seller;
    InputField* m_oneLiner;
    InputField* m_subtitle = nullptr;
    ReadOnlyField* m_liveSubtitle = nullptr;
    QWidget* m_connection = nullptr;
    StatusDot* m_dot = nullptr;
    KitLabel* m_status = nullptr;
    QWidget* m_spinner = nullptr;
    PillButton* m_refresh = nullptr;
    QWidget* m_errorHost = nullptr;
    QString m_shownError;
    PillButton* m_cancel;
    PillButton* m_save;
};

} // namespace vantora
