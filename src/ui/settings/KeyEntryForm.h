#pragma once

#include <optional>

#include <QUrl>
#include <QWidget>

#include <qcorotask.h>

namespace vantora {

class ASCSession;
struct ASCCredentials;
class MiniSpinner;
class InputField;
class KeyDropZone;
class PillButton;
class StatusLine;

// The fields of an App Store Connect team key: the key file, the Issuer ID and the Key ID, and
// Connect, which stores the key only once App Store Connect accepts it.
class KeyEntryForm : public QWidget {
    Q_OBJECT

public:
    // The settings page sets the fields under one another with Connect beside the privacy
    // note; the first run sets them in a column of their own, labels on the left, and places
    // Connect and the spinner in its own action bar. After a first-run connect the fields keep
    // what was typed and read, since the step goes on at once.
    enum class Arrangement { settings, firstRun };

    explicit KeyEntryForm(ASCSession& asc, QWidget* parent = nullptr,
                          Arrangement arrangement = Arrangement::settings);

    bool isWorking() const { return m_working; }
    PillButton* connectButton() const { return m_connect; }
    QString errorText() const;
    const std::optional<QString>& pem() const { return m_pem; }

    MiniSpinner* spinner() const { return m_spinner; }

    // A key file is loaded and both IDs hold more than spaces and tabs.
    static bool canConnect(bool hasKey, const QString& keyID, const QString& issuerID);

    // Reads a dropped or chosen key file.
    QCoro::Task<void> importKeyFile(QUrl url);
    // Validates the fields and connects the key they make.
    QCoro::Task<void> connectKey();
    // Connects a key as it is, sharing the working flag and the failure sentence with the
    // form; the connected page checks its stored key again with it.
    QCoro::Task<void> connectWith(ASCCredentials credentials);

protected:
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void workingChanged(bool working);
    void errorChanged();
    // App Store Connect took the key; said while the form still counts as working, so a host
    // that moves on never shows a finished state first.
    void accepted();
    void connected();

private:
    void refresh();
    void chooseFile();
    void setWorking(bool working);
    void setErrorText(std::optional<QString> text);

    ASCSession& m_asc;
    Arrangement m_arrangement;
    KeyDropZone* m_drop;
    // Made in the order they are shown, top to bottom, which is the order Tab takes them in.
    InputField* m_keyID;
    InputField* m_issuer;
    PillButton* m_connect;
    // The failure sentence of the last check or connect.
    StatusLine* m_status = nullptr;
    MiniSpinner* m_spinner;
    std::optional<QString> m_pem;
    std::optional<QString> m_fileName;
    std::optional<QString> m_fileError;
    std::optional<QString> m_errorText;
    bool m_working = false;
};

} // namespace vantora
