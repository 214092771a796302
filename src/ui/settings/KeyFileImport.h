#pragma once

#include <optional>

#include <QString>
#include <QUrl>

#include <qcorotask.h>

namespace vantora {

// Reading a dropped or chosen App Store Connect key file. Only a local regular file of at most
// 64 KiB holding UTF-8 text is read, and the read runs on a worker thread, so a directory, a
// pipe that never ends, a huge or binary file or a web link cannot stall or flood the window:
// each is turned away with the one sentence for a file that is not a key.
namespace KeyFileImport {

constexpr qint64 maximumBytes = 64 * 1024;

struct Loaded {
    // The text as read, surrounding white space kept.
    QString pem;
    // The file's own name.
    QString fileName;
    // The key ID its name carries, when it has one.
    std::optional<QString> keyID;
};

struct Outcome {
    std::optional<Loaded> loaded;
    // The sentence shown in the drop zone when the file is turned away.
    std::optional<QString> error;
};

QString rejectionSentence();

// The file's text, or none for anything but a small regular UTF-8 text file. Blocking; call it
// off the user-interface thread.
std::optional<QString> readKeyText(const QString& path);
// The whole import: read on a worker thread, then the key test.
QCoro::Task<Outcome> import(QUrl url);
// The key test of text already read.
Outcome judge(const QString& text, const QString& fileName);

} // namespace KeyFileImport

} // namespace vantora
