#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vantora {

class ASCSession;
class AppInfoStore;
class ArtworkSource;

// "Performance reports": for every account app with a report set-up, its icon, its brand name
// and where the set-up stands. Each time it comes on screen it asks the App Store facts store
// for the apps' icons, which fill in as they arrive.
class ASCReportSection : public QWidget {
    Q_OBJECT

public:
    ASCReportSection(ASCSession& asc, AppInfoStore& infos, ArtworkSource& artwork,
                     QWidget* parent = nullptr);

    // The app ids of the rows, in order.
    QStringList rowIds() const { return m_rowIds; }
    // The status text of the app's row; empty while its request is on its way.
    QString statusText(const QString& appId) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* statusWidget(const QString& appId, QWidget* parent) const;

    ASCSession& m_asc;
    AppInfoStore& m_infos;
    ArtworkSource& m_artwork;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
    QString m_shownSignature;
    QStringList m_rowIds;
};

} // namespace vantora
