#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcorotask.h>

#include "platform/CancellationToken.h"
#include "platform/Error.h"
#include "platform/HttpClient.h"
#include "ui/competitors/ScreenshotDevice.h"
#include "ui/competitors/ScreenshotPanels.h"

namespace vantora {

// The store did not send a screenshot's image.
class ScreenshotDownloadError : public Error {
public:
    ScreenshotDownloadError();
};

// Saves App Store screenshots at the size the developer uploaded: asks where through the
// panels, downloads every image at once, writes each atomically and shows the new folder. A
// save that fails takes back what it wrote, so no folder holds part of a set.
// Images come only over http(s), within a size cap and a time-out, so an address in a lookup
// record can neither copy a local file nor hold every later save behind a stalled transfer.
class ScreenshotSaver {
public:
    // One screenshot: its position in its device list (its file number) and its address.
    struct Item {
        int index = 0;
        QString address;
    };

    static constexpr qint64 maxImageBytes = 48LL * 1024 * 1024;
    static constexpr double transferSeconds = 60.0;

    // Without panels a save asks nobody and does nothing.
    explicit ScreenshotSaver(std::shared_ptr<ScreenshotPanels> panels);

    HttpClient& http() { return m_http; }

    // Every address, numbered by its place in the list.
    QCoro::Task<void> saveAddresses(QStringList addresses, QString appName,
                                    ScreenshotDevice device);
    // One item asks for a file, several for a folder; none does nothing.
    QCoro::Task<void> saveItems(QList<Item> items, QString appName, ScreenshotDevice device);
    // The full-size image of a screenshot; throws ScreenshotDownloadError or the transfer's
    // own failure.
    QCoro::Task<QByteArray> download(QString address, CancellationToken token = {});
    // An image to show, at the address as given; none when it did not arrive. Never throws.
    QCoro::Task<std::optional<QByteArray>> fetchImage(QUrl url);

    static QString safeName(const QString& appName);
    static QString fileName(const QString& appName, ScreenshotDevice device, int index);
    // The folder panel's message for a save of several screenshots.
    static QString folderMessage(qsizetype count, ScreenshotDevice device,
                                 const QString& appName);
    // Makes a new folder of that name in the parent, "<name> 2", "<name> 3"... when the name
    // is taken; never reuses one that exists. Throws Error with the file system's reason.
    static QString makeNewFolder(const QString& parent, const QString& name);
    static std::optional<QUrl> fullResolutionURL(const QString& address);
    static std::optional<QUrl> thumbnailURL(const QString& address, int width);

private:
    struct FolderRun;
    QCoro::Task<void> saveFolder(QList<Item> items, QString appName, ScreenshotDevice device);
    QCoro::Task<void> saveFile(Item item, QString appName, ScreenshotDevice device);
    static QCoro::Task<void> fetchAndWrite(ScreenshotSaver* saver, Item item, QString folder,
                                           QString appName, ScreenshotDevice device,
                                           std::shared_ptr<FolderRun> run);

    std::shared_ptr<ScreenshotPanels> m_panels;
    HttpClient m_http;
};

} // namespace vantora
