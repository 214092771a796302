/*
 * Turns a device into its word and back; the match is exact, capitals included, so "ipad" or an
 * empty word gives no device.
 */
#include "ui/competitors/ScreenshotDevice.h"

namespace vantora {

QString screenshotDeviceWord(ScreenshotDevice device) {
    return device == ScreenshotDevice::iPad ? QStringLiteral("iPad") : QStringLiteral("iPhone");
}

std::optional<ScreenshotDevice> screenshotDeviceFromWord(const QString& word) {
    if (word == QLatin1String("iPhone")) {
        return ScreenshotDevice::iPhone;
    }
    if (word == QLatin1String("iPad")) {
        return ScreenshotDevice::iPad;
    }
    return std::nullopt;
}

} // namespace vantora
