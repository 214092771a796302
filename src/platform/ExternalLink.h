#pragma once

#include <QUrl>

namespace vantora {

// Which addresses the program hands to the desktop to open: absolute http and https addresses
// with a host. Everything else that may arrive from outside data (file:, javascript:, custom
// schemes that start other programs) is refused.
namespace ExternalLink {

bool isOpenable(const QUrl& url);

// The address to open for a text from outside, or an empty URL when it is not openable.
QUrl fromText(const QString& text);

} // namespace ExternalLink

} // namespace vantora
