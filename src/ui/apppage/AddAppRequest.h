#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include "app/WindowModel.h"
#include "appstore/AppStoreRecords.h"
#include "connect/ASCApp.h"
#include "platform/Observable.h"

namespace vantora {

class AnalysisSession;
class ASCSession;
class ModelContext;
class TrackedApp;

// Whose app the user is adding from a link: their own, or a competitor for the watch list.
enum class AddAppPurpose {
    Mine,
    Watch,
};

QString addAppSourceLabel(AddAppSource source);
QString addAppPurposeLabel(AddAppPurpose purpose);

// One presentation of the Add App sheet: what the user typed and picked, the looked-up app and
// the operations that look up, import, add and watch. It outlives the sheet's widgets, so an
// import or a watch that is under way when the user cancels still finishes and opens its app.
class AddAppRequest : public Observable {
    Q_OBJECT

public:
    AddAppRequest(AnalysisSession& analysis, ASCSession& asc, ModelContext& context,
                  WindowModel& window, QObject* parent = nullptr);
    ~AddAppRequest() override;

    AddAppSource source() const { return m_source; }
    void setSource(AddAppSource value) { setIfChanged(m_source, value); }
    const std::optional<QString>& pickedASC() const { return m_pickedASC; }
    void setPickedASC(const std::optional<QString>& value) { setIfChanged(m_pickedASC, value); }
    bool importing() const { return m_importing; }
    const std::optional<QString>& importError() const { return m_importError; }
    const QString& link() const { return m_link; }
    void setLink(const QString& value) { setIfChanged(m_link, value); }
    const QString& storefront() const { return m_storefront; }
    void setStorefront(const QString& value) { setIfChanged(m_storefront, value); }
    const QString& oneLiner() const { return m_oneLiner; }
    void setOneLiner(const QString& value) { setIfChanged(m_oneLiner, value); }
    const QString& subtitle() const { return m_subtitle; }
    void setSubtitle(const QString& value) { setIfChanged(m_subtitle, value); }
    const std::optional<ITunesApp>& fetched() const { return m_fetched; }
    bool isLooking() const { return m_isLooking; }
    const std::optional<QString>& error() const { return m_error; }
    AddAppPurpose purpose() const { return m_purpose; }
    void setPurpose(AddAppPurpose value) { setIfChanged(m_purpose, value); }
    bool adding() const { return m_adding; }
    const std::optional<QString>& addError() const { return m_addError; }
    const std::optional<QString>& initialLink() const { return m_initialLink; }

    // The first state of a showing: the path, the purpose and, for a dropped link, its lookup.
    void applyInitialValues(std::optional<QString> initialLink,
                            std::optional<AddAppSource> initialSource, bool initialWatch);

    // The footer's rules.
    bool canImport() const;
    bool canAdd() const;
    bool canWatch() const;
    bool canLookUp() const;
    bool alreadyWatched() const;
    bool isTracked(const QString& appId) const;

    // Starts a lookup of the link field; a lookup started later makes this one's answer void.
    void lookUp();
    void importFromConnect();
    void watch();
    // Adds the looked-up app as the user's own (or updates the tracked one); false with
    // addError() set when it could not be stored.
    bool add();
    void movePick(int step);

    // The sheet's widgets are gone; the request ends once no operation is left running.
    void release();

signals:
    // An operation succeeded: the sheet closes.
    void finished();

private:
    static QCoro::Task<void> runLookup(QPointer<AddAppRequest> self, quint64 generation,
                                       QString appId, QString storefront, QString link);
    static QCoro::Task<void> runImport(QPointer<AddAppRequest> self, ASCApp app);
    static QCoro::Task<void> runWatch(QPointer<AddAppRequest> self, ITunesApp app,
                                      QString storefront);
    void endOperation(bool& running);
    void endIfReleased();

    AnalysisSession& m_analysis;
    ASCSession& m_asc;
    ModelContext& m_context;
    QPointer<WindowModel> m_window;

    AddAppSource m_source = AddAppSource::Connect;
    std::optional<QString> m_pickedASC;
    bool m_importing = false;
    std::optional<QString> m_importError;
    QString m_link;
    QString m_storefront = QStringLiteral("us");
    QString m_oneLiner;
    QString m_subtitle;
    std::optional<ITunesApp> m_fetched;
    // The link the shown app was found by: what an add stores, whatever the field holds now.
    QString m_fetchedLink;
    bool m_isLooking = false;
    std::optional<QString> m_error;
    AddAppPurpose m_purpose = AddAppPurpose::Mine;
    bool m_adding = false;
    std::optional<QString> m_addError;
    std::optional<QString> m_initialLink;
    quint64 m_lookupGeneration = 0;
    bool m_released = false;
    bool m_ended = false;
};

} // namespace vantora
