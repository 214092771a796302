/*
 * Checks a URL before handing it to the desktop; false means refused or not opened.
 */
#include "ui/kit/LinkOpener.h"

#include <QDesktopServices>

#include "platform/ExternalLink.h"

namespace vantora::LinkOpener {

bool open(const QUrl& url) {
    if (!ExternalLink::isOpenable(url)) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace vantora::LinkOpener
