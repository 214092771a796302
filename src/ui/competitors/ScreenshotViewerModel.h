#pragma once

#include <memory>
#include <optional>

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <qcorotask.h>

#include "platform/Observable.h"
#include "ui/competitors/ScreenshotDevice.h"
#include "ui/competitors/ScreenshotSaver.h"

namespace vantora {

// Everything the Screenshots window shows and does, without a widget: the app's screenshots,
// the device shown, the screenshot in the middle, the picks for saving and the save under
// way. One lives for the whole program; pages call show() and then open the window.
class ScreenshotViewerModel : public Observable {
    Q_OBJECT

public:
    struct Gallery {
        QString appName;
        std::optional<QUrl> storeURL;
        QStringList iPhone;
        QStringList iPad;

        bool operator==(const Gallery& other) const = default;
    };

    // The screenshot the last show asked to bring into view; a new token for every request.
    struct Target {
        QString url;
        QUuid token;

        bool operator==(const Target& other) const = default;
    };

    explicit ScreenshotViewerModel(std::shared_ptr<ScreenshotPanels> panels,
                                   QObject* parent = nullptr);
    ~ScreenshotViewerModel() override;

    const std::optional<Gallery>& gallery() const { return m_gallery; }
    ScreenshotDevice device() const { return m_device; }
    void setDevice(ScreenshotDevice value) { setIfChanged(m_device, value); }
    const std::optional<QString>& current() const { return m_current; }
    void setCurrent(const std::optional<QString>& value) { setIfChanged(m_current, value); }
    bool selecting() const { return m_selecting; }
    void setSelecting(bool value) { setIfChanged(m_selecting, value); }
    const QSet<QString>& selected() const { return m_selected; }
    void setSelected(const QSet<QString>& value) { setIfChanged(m_selected, value); }
    bool saving() const { return m_saving; }
    const std::optional<QString>& saveError() const { return m_saveError; }
    void setSaveError(const std::optional<QString>& value) { setIfChanged(m_saveError, value); }
    const std::optional<Target>& target() const { return m_target; }

    ScreenshotSaver& saver() { return *m_saver; }

    // Loads a gallery and asks the window to bring the screenshot at index of device into view.
    void show(Gallery gallery, ScreenshotDevice device, qsizetype index);
    // The addresses of the shown device; empty without a gallery.
    QStringList images() const;
    // Picks or unpicks a screenshot.
    void toggle(const QString& address);

    QCoro::Task<void> saveOne(QString address);
    // Saves the picks; a save that did not fail ends selection mode.
    QCoro::Task<void> saveSelected();
    QCoro::Task<void> saveAll();

private:
    // One save at a time; a failure becomes saveError, which only the window clears.
    QCoro::Task<void> save(QList<ScreenshotSaver::Item> items);

    std::unique_ptr<ScreenshotSaver> m_saver;
    std::optional<Gallery> m_gallery;
    ScreenshotDevice m_device = ScreenshotDevice::iPhone;
    std::optional<QString> m_current;
    bool m_selecting = false;
    QSet<QString> m_selected;
    bool m_saving = false;
    std::optional<QString> m_saveError;
    std::optional<Target> m_target;
};

} // namespace vantora
