#pragma once

#include <sys/stat.h>

#include <QFile>
#include <QString>

namespace vantora::test {

// The mode bits of whatever sits at the path, links not followed; 0 when nothing is there.
inline mode_t fileModeOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

} // namespace vantora::test
