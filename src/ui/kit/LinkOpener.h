#pragma once

#include <QUrl>

namespace vantora {

// Opens a web address in the user's browser; refuses anything that is not http(s) with a host.
namespace LinkOpener {

bool open(const QUrl& url);

} // namespace LinkOpener

} // namespace vantora
