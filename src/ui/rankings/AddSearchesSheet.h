#pragma once

#include <memory>

#include <QDialog>
#include <QStringList>

namespace vantora {

class AnalysisSession;
class InputField;
class KitLabel;
class PillButton;
class TrackedApp;

// The sheet in which the user types searches to follow for an app in its storefront: it tells
// which are new and which are followed already, and follows up to 50 new ones at a time.
class AddSearchesSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int limit = 50;

    AddSearchesSheet(AnalysisSession& session, std::shared_ptr<TrackedApp> app, QString storefront,
                     QWidget* parent = nullptr);

    // The typed searches not followed yet, in typed order, at most 50.
    static QStringList searchesToAdd(const QStringList& typed, const QStringList& followed);
    static QString statusText(const QStringList& typed, const QStringList& followed);
    static QString addTitle(int count);

    void setText(const QString& text);
    QString status() const;
    PillButton* addButton() const { return m_add; }
    // Follows the new searches and closes; does nothing when there are none.
    void add();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QStringList typed() const;
    QStringList followed() const;
    void refresh();

    AnalysisSession& m_session;
    std::shared_ptr<TrackedApp> m_app;
    QString m_storefront;
    InputField* m_field;
    KitLabel* m_status;
    PillButton* m_add;
};

} // namespace vantora
