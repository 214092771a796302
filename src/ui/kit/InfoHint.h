#pragma once

#include <QToolButton>

namespace vantora {

// The small "info.circle" button beside a title: its tooltip explains, and a click shows the
// explanation under the title in a popup.
class InfoHint : public QToolButton {
    Q_OBJECT

public:
    InfoHint(QString text, QString title, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showExplanation();

    QString m_text;
    QString m_title;
};

// "About <title>", or "More information" without a title.
QString infoHintAccessibleName(const QString& title);

} // namespace vantora
