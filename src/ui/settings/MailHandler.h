#pragma once

#include <functional>

#include <QString>
#include <QUrl>

namespace vantora {

// Whether this desktop has a mail program for mailto: links. Opening a mailto: link without
// one fails silently or lands somewhere unrelated, and the typed report would be lost; the
// feedback sheet copies the report instead then.
class MailHandler {
public:
    // Answers "which program handles mailto:"; the desktop's own registry unless replaced.
    using Query = std::function<QString()>;

    MailHandler();
    explicit MailHandler(Query query);

    bool isAvailable() const;
    // Opens the link in the mail program when there is one; false when the caller must fall
    // back.
    bool open(const QUrl& mailto) const;

    // Asks xdg-mime for the default handler of the mailto scheme; empty when none or on failure.
    static QString desktopHandler();

private:
    Query m_query;
};

} // namespace vantora
