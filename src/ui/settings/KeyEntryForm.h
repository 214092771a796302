#pragma once

#include <optional>

#include <QUrl>
#include <QWidget>

#include <qcorotask.h>

namespace vantora {

class ASCSession;
class ErrorLine;
class InputField;
class KeyDropZone;
class PillButton;

// The fields of an App Store Connect team key: the key file, the Issuer ID and the Key ID, and
// Connect, which stores the key only once App Store Connect accepts it.
class KeyEntryForm : public QWidget {
    Q_OBJECT

public:
    explicit KeyEntryForm(ASCSession& asc, QWidget* parent = nullptr);

    bool isWorking() const { return m_working; }
    KeyDropZone* dropZone() const { return m_drop; }
    InputField* issuerField() const { return m_issuer; }
    InputField* keyIDField() const { return m_keyID; }
    PillButton* connectButton() const { return m_connect; }
    QString errorText() const;
    const std::optional<QString>& pem() const { return m_pem; }

    // Reads a dropped or chosen key file.
    QCoro::Task<void> importKeyFile(QUrl url);
    QCoro::Task<void> connectKey();

signals:
    void workingChanged(bool working);
    void connected();

private:
    void refresh();
    void chooseFile();
    void setWorking(bool working);

    ASCSession& m_asc;
    KeyDropZone* m_drop;
    InputField* m_issuer;
    InputField* m_keyID;
    PillButton* m_connect;
    ErrorLine* m_error;
    std::optional<QString> m_pem;
    std::optional<QString> m_fileName;
    std::optional<QString> m_fileError;
    std::optional<QString> m_errorText;
    bool m_working = false;
};

} // namespace vantora
