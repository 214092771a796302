#pragma once

#include <optional>

#include <QStringList>
#include <QWidget>

class QHBoxLayout;

namespace vantora {

class KitLabel;

// The kept searches of an exploration, gathered under its table: as many chips as fit, a
// copy button and, when the page offers one, the button that follows them on an app.
class KeptBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int chipSpacing = 6;

    // `followTitle` names the button that follows the searches on an app; none for no button.
    KeptBar(QStringList searches, const std::optional<QString>& followTitle, QWidget* parent = nullptr);

    // How many chips show: the first of 14, 10, 7 and 4 whose row fits, else 4.
    static qsizetype fittingCount(const QList<int>& chipWidths, int plusWidth, int available);
    static QString copyText(const QStringList& searches);
    qsizetype shownChips() const { return m_shown; }
    QString moreText() const;
    void copy() const;

signals:
    void followRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeChips(int available);

    QStringList m_searches;
    QList<QWidget*> m_chips;
    QList<int> m_chipWidths;
    KitLabel* m_more;
    QHBoxLayout* m_chipRow;
    qsizetype m_shown = -1;
};

} // namespace vantora
