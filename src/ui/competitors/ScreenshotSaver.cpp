/*
 * Downloads screenshots and writes them where the user picks: a single item to a file, several
 * into a newly made folder. saveAddresses() numbers the addresses and hands them to saveItems(),
 * which chooses between saveFile() and saveFolder(). The panel is asked before a download starts,
 * so dismissing it costs no transfer. Saves fetch through download(), which throws on failure,
 * while fetchImage() answers none. The downloads of a folder save run side by side and share one
 * FolderRun, whose first failure ends the save.
 */
#include "ui/competitors/ScreenshotSaver.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "platform/ExternalLink.h"
#include "platform/FileWriting.h"
#include "platform/HttpResponse.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// The last path component of a parsed address, and the address with it replaced.
QString saverLastComponent(const QUrl& url) {
    // Without a slash lastIndexOf() gives -1, so the whole path is returned; a path ending in a
    // slash gives an empty string.
    const QString path = url.path();
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QUrl saverWithLastComponent(QUrl url, const QString& component) {
    const QString path = url.path();
    url.setPath(path.left(path.lastIndexOf(u'/') + 1) + component);
    return url;
}

// Takes back what a failed folder save wrote: its files, then the folder once it is empty. The
// files are removed inside the folder as it was opened, never through a link put in its place,
// and a folder the user filled meanwhile keeps what is theirs.
void saverDiscard(const QString& folder, const QStringList& names) {
    const QByteArray path = QFile::encodeName(folder);
    // O_NOFOLLOW makes open() fail when a link now stands at this path, and then nothing is
    // removed. A file that unlinkat() cannot remove is passed over.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    for (const QString& name : names) {
        ::unlinkat(fd, QFile::encodeName(name).constData(), 0);
    }
    ::close(fd);
    ::rmdir(path.constData());
}

std::optional<QUrl> saverParse(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    // A relative address such as "img/1.png" is valid to QUrl, so the scheme is checked as well.
    if (!url.isValid() || url.scheme().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

} // namespace

ScreenshotDownloadError::ScreenshotDownloadError()
    : Error(QStringLiteral(
          "The App Store did not send the screenshot. Check the connection and try again.")) {}

// What the downloads of one folder save share: the first failure, the token that stops the
// rest once it happened, and the files written so far.
struct ScreenshotSaver::FolderRun {
    CancellationToken token;
    std::exception_ptr failure;
    QStringList written;
};

ScreenshotSaver::ScreenshotSaver(std::shared_ptr<ScreenshotPanels> panels)
    : m_panels(std::move(panels)) {
    // Set as defaults on the shared client, these limits cover both the saved images and those of
    // fetchImage().
    m_http.setDefaultTimeout(transferSeconds);
    m_http.setDefaultDeadline(transferSeconds);
    m_http.setDefaultMaxBodyBytes(maxImageBytes);
}

QCoro::Task<void> ScreenshotSaver::saveAddresses(QStringList addresses, QString appName,
                                                 ScreenshotDevice device) {
    QList<Item> items;
    // The position becomes the number in the file name, so callers of saveItems() can pass a
    // selection that keeps its original numbers.
    for (int index = 0; index < addresses.size(); ++index) {
        items.append(Item{index, addresses.at(index)});
    }
    auto saving = saveItems(std::move(items), std::move(appName), device);
    co_await std::move(saving);
}

QCoro::Task<void> ScreenshotSaver::saveItems(QList<Item> items, QString appName,
                                             ScreenshotDevice device) {
    if (items.isEmpty()) {
        co_return;
    }
    if (items.size() == 1) {
        auto saving = saveFile(items.first(), std::move(appName), device);
        co_await std::move(saving);
        co_return;
    }
    auto saving = saveFolder(std::move(items), std::move(appName), device);
    co_await std::move(saving);
}

QCoro::Task<void> ScreenshotSaver::saveFile(Item item, QString appName, ScreenshotDevice device) {
    if (!m_panels) {
        co_return;
    }
    auto asking = m_panels->saveFile(
        fileName(appName, device, item.index),
        QStringLiteral("Saves the screenshot at the resolution the developer uploaded."));
    const std::optional<QString> path = co_await std::move(asking);
    // A dismissed panel ends the save quietly; it is not an error.
    if (!path || path->isEmpty()) {
        co_return;
    }
    auto fetching = download(item.address);
    const QByteArray data = co_await std::move(fetching);
    // A reason comes back only when the write failed, and its text becomes the error's message.
    if (const auto reason = writeFileAtomicallyOrReason(*path, data)) {
        throw Error(*reason);
    }
}

QCoro::Task<void> ScreenshotSaver::saveFolder(QList<Item> items, QString appName,
                                              ScreenshotDevice device) {
    if (!m_panels) {
        co_return;
    }
    auto asking = m_panels->chooseFolder(folderMessage(items.size(), device, appName));
    const std::optional<QString> parent = co_await std::move(asking);
    if (!parent || parent->isEmpty()) {
        co_return;
    }
    // Made before the first request, so a folder that cannot be created throws without a download
    // having started.
    const QString folder =
        makeNewFolder(*parent, safeName(appName) + QStringLiteral(" Screenshots"));

    // Every download starts here at once; each writes its own file as soon as it arrives.
    auto run = std::make_shared<FolderRun>();
    std::vector<QCoro::Task<void>> children;
    children.reserve(size_t(items.size()));
    for (const Item& item : items) {
        children.push_back(fetchAndWrite(this, item, folder, appName, device, run));
    }
    // Each child is awaited even after a failure. fetchAndWrite() catches its exceptions, so this
    // loop runs to its end, and by then no child can still write into a folder about to be
    // discarded.
    for (auto& child : children) {
        co_await std::move(child);
    }
    if (run->failure) {
        // A folder with some of the screenshots would pass for the whole set.
        saverDiscard(folder, run->written);
        std::rethrow_exception(run->failure);
    }
    m_panels->reveal(folder);
}

// The arguments taken by value live in the coroutine's own frame and outlast the loop that started
// it. The saver is a plain pointer, so it has to outlive the download.
QCoro::Task<void> ScreenshotSaver::fetchAndWrite(ScreenshotSaver* saver, Item item,
                                                 QString folder, QString appName,
                                                 ScreenshotDevice device,
                                                 std::shared_ptr<FolderRun> run) {
    try {
        auto fetching = saver->download(item.address, run->token);
        const QByteArray data = co_await std::move(fetching);
        // An image can arrive just after another download failed; this check keeps it from being
        // written. The exception lands in the catch below, where the failure is already set.
        run->token.throwIfCancelled();
        const QString name = fileName(appName, device, item.index);
        if (const auto reason = writeFileAtomicallyOrReason(folder + u'/' + name, data)) {
            throw Error(*reason);
        }
        // Noted only after the write succeeded, so saverDiscard() is given just the names this
        // save wrote.
        run->written.append(name);
    } catch (...) {
        // The first failure is the save's; the others are its cancellations or come after it.
        if (!run->failure) {
            // Stored before cancel(), so a cancellation raised in another child finds the place
            // taken and cannot hide the real cause.
            run->failure = std::current_exception();
            run->token.cancel();
        }
    }
}

QCoro::Task<QByteArray> ScreenshotSaver::download(QString address, CancellationToken token) {
    const std::optional<QUrl> url = fullResolutionURL(address);
    // The check is made on the rewritten address, the one that is requested.
    if (!url || !ExternalLink::isOpenable(*url)) {
        throw ScreenshotDownloadError();
    }
    auto fetching = m_http.get(*url, {}, token);
    const HttpResponse response = co_await std::move(fetching);
    // An empty body counts as a failure even with status 200, or an empty file would be saved as a
    // screenshot.
    if (response.status != 200 || response.body.isEmpty()) {
        throw ScreenshotDownloadError();
    }
    co_return response.body;
}

QCoro::Task<std::optional<QByteArray>> ScreenshotSaver::fetchImage(QUrl url) {
    if (!ExternalLink::isOpenable(url)) {
        co_return std::nullopt;
    }
    // Only Error becomes none here; an exception of another type still reaches the caller.
    try {
        auto fetching = m_http.get(url);
        const HttpResponse response = co_await std::move(fetching);
        if (response.status != 200 || response.body.isEmpty()) {
            co_return std::nullopt;
        }
        co_return response.body;
    } catch (const Error&) {
        // A screenshot that does not arrive keeps its placeholder; nothing to tell.
        co_return std::nullopt;
    }
}

QString ScreenshotSaver::safeName(const QString& appName) {
    // These characters become spaces, the slash above all because it would split the path.
    // Splitting and joining then closes the gaps: "A/B: C" turns into "A B C".
    static const QString kReplaced = QStringLiteral("/\\:?%*|\"<>");
    QString spaced = appName;
    for (QChar& character : spaced) {
        const char16_t code = character.unicode();
        if (kReplaced.contains(character) || TextForms::isControl(code) ||
            TextForms::isBidiControl(code)) {
            character = u' ';
        }
    }
    return spaced.split(u' ', Qt::SkipEmptyParts).join(u' ');
}

QString ScreenshotSaver::fileName(const QString& appName, ScreenshotDevice device, int index) {
    // The index counts from 0 and the name from 1, padded to two digits so that names sort in
    // order: 0 gives 01, 9 gives 10, and 99 gives 100.
    return safeName(appName) + u' ' + screenshotDeviceWord(device) + u' ' +
           QStringLiteral("%1").arg(qint64(index) + 1, 2, 10, QLatin1Char('0')) +
           QStringLiteral(".png");
}

QString ScreenshotSaver::folderMessage(qsizetype count, ScreenshotDevice device,
                                       const QString& appName) {
    return QStringLiteral("Choose where to save %1 %2 screenshots of %3. Vantora puts them in a "
                          "new folder there.")
        .arg(QString::number(count), screenshotDeviceWord(device), appName);
}

QString ScreenshotSaver::makeNewFolder(const QString& parent, const QString& name) {
    // mkpath() also succeeds when the folder already exists, so only a real failure throws.
    if (!QDir().mkpath(parent)) {
        throw Error(QStringLiteral("The folder “%1” could not be created.").arg(parent));
    }
    // Tries the plain name, then the name with 2, 3 and so on. The loop ends only by returning or
    // throwing.
    for (int number = 1;; ++number) {
        const QString candidate =
            number == 1 ? name : name + u' ' + QString::number(number);
        const QString path = QDir(parent).filePath(candidate);
        // mkdir fails on anything already there, so a folder of another save, or one made
        // between a check and the write, is never written into.
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) {
            return path;
        }
        // Only a taken name is worth another number. An error such as missing permission would
        // meet the next names too, and the loop would not end.
        if (errno != EEXIST) {
            throw Error(QString::fromLocal8Bit(std::strerror(errno)) + u'.');
        }
    }
}

std::optional<QUrl> ScreenshotSaver::fullResolutionURL(const QString& address) {
    const std::optional<QUrl> url = saverParse(address);
    if (!url) {
        return std::nullopt;
    }
    const QString last = saverLastComponent(*url);
    // A last component starting with a digit is taken for a size and replaced: "1290x2796bb.jpg"
    // becomes "4000x0w.png". Others are left as they are. The empty check has to come before
    // front().
    if (!last.isEmpty() && last.front().isNumber()) {
        return saverWithLastComponent(*url, QStringLiteral("4000x0w.png"));
    }
    return url;
}

std::optional<QUrl> ScreenshotSaver::thumbnailURL(const QString& address, int width) {
    const std::optional<QUrl> url = saverParse(address);
    if (!url) {
        return std::nullopt;
    }
    const QString last = saverLastComponent(*url);
    // Stricter than fullResolutionURL(): a dot and an x are needed too, and the dot also proves
    // the string is not empty before front(). The ending is kept, so width 300 turns
    // "1290x2796bb.jpg" into "300x0w.jpg".
    if (last.contains(u'.') && last.front().isNumber() && last.contains(u'x')) {
        return saverWithLastComponent(*url, QString::number(width) + QStringLiteral("x0w") +
                                                last.mid(last.lastIndexOf(u'.')));
    }
    return url;
}

} // namespace vantora
