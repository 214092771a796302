#pragma once

#include <optional>

#include <QString>

namespace vantora {

// Which of an app's two screenshot lists is meant. The word is also what file names and the
// folder panel's message say.
enum class ScreenshotDevice { iPhone, iPad };

QString screenshotDeviceWord(ScreenshotDevice device);
std::optional<ScreenshotDevice> screenshotDeviceFromWord(const QString& word);

} // namespace vantora
