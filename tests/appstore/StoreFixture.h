#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace vantora::test {

// A recorded service answer from the fixtures folder; a missing file fails the test.
inline QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(VANTORA_TEST_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

} // namespace vantora::test
