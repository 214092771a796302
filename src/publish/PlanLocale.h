#pragma once

#include <QString>

namespace vantora {

class TrackedApp;

// The locale a storefront's Plan is written for: the live listing's, else the storefront's
// first, else the app's primary one. The Plan page and the publishing screens both write to it.
QString planLocale(const TrackedApp& app, const QString& storefront);

} // namespace vantora
