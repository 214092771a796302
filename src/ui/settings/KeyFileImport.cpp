/*
 * Turns a file URL into either a loaded key or one fixed sentence of rejection. import() turns
 * away URLs that are not local, has readKeyText() read the file on the worker pool, and gives the
 * text to judge(), which tries it as a key. An Outcome made here holds either the key or the
 * sentence, never both.
 */
#include "ui/settings/KeyFileImport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "connect/ASCCredentials.h"
#include "platform/ScopeExit.h"
#include "platform/WorkerPool.h"

namespace vantora::KeyFileImport {

QString rejectionSentence() {
    return QStringLiteral("This file is not an App Store Connect private key. Choose the "
                          "AuthKey_….p8 file you downloaded when you created the key.");
}

std::optional<QString> readKeyText(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that a pipe put in the file's place cannot hold the open.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    const ScopeExit closing([fd] { ::close(fd); });
    struct stat info {};
    // Checked on the open descriptor, not the path, so the file measured is the one read. A size
    // of exactly maximumBytes still passes.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maximumBytes) {
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[4096];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer, count);
        // The file may have grown since it was measured.
        if (bytes.size() > maximumBytes) {
            return std::nullopt;
        }
    }
    // A zero byte is valid UTF-8, so the decoder below would let it through.
    if (bytes.contains('\0')) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoding happens on conversion to QString, so hasError() means something only after this
    // line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

Outcome judge(const QString& text, const QString& fileName) {
    try {
        // The other arguments are the same for every file, so the text alone decides. The
        // credentials made here are discarded.
        ASCCredentials::validate(ASCKeyKind::individual, QString(), QStringLiteral("check"), text);
    } catch (const std::exception&) {
        // Every way a text fails the key test gets the same sentence.
        return {std::nullopt, rejectionSentence()};
    }
    return {Loaded{text, fileName, keyIDFromFileName(fileName)}, std::nullopt};
}

QCoro::Task<Outcome> import(QUrl url) {
    if (!url.isLocalFile()) {
        co_return Outcome{std::nullopt, rejectionSentence()};
    }
    const QString path = url.toLocalFile();
    const QString fileName = QFileInfo(path).fileName();
    auto reading = QtConcurrent::run(workerPool(), readKeyText, path);
    const std::optional<QString> text = co_await std::move(reading);
    if (!text) {
        co_return Outcome{std::nullopt, rejectionSentence()};
    }
    co_return judge(*text, fileName);
}

} // namespace vantora::KeyFileImport
