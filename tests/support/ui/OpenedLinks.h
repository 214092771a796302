#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

namespace vantora::test {

// Takes the links of one scheme that the program asks the desktop to open, instead of the
// desktop: a test reads what would have opened, and nothing outside the test starts.
class OpenedLinks : public QObject {
    Q_OBJECT

public:
    explicit OpenedLinks(const QString& scheme);
    ~OpenedLinks() override;

    const QList<QUrl>& links() const { return m_links; }

public slots:
    void open(const QUrl& url);

private:
    QString m_scheme;
    QList<QUrl> m_links;
};

} // namespace vantora::test
