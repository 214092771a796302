/*
 * Registers an object as the handler of one URL scheme, by its slot's name, and records the links
 * in order.
 */
#include "support/ui/OpenedLinks.h"

#include <QDesktopServices>

namespace vantora::test {

OpenedLinks::OpenedLinks(const QString& scheme)
    : m_scheme(scheme) {
    QDesktopServices::setUrlHandler(scheme, this, "open");
}

OpenedLinks::~OpenedLinks() {
    QDesktopServices::unsetUrlHandler(m_scheme);
}

void OpenedLinks::open(const QUrl& url) {
    m_links.append(url);
}

} // namespace vantora::test
