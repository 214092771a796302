#include "appstore/SearchKey.h"

#include "platform/TextForms.h"

namespace vantora::SearchKey {

QString text(const QString& search) {
    return TextForms::trimSpacesAndTabs(search.toLower());
}

QString inStorefront(const QString& storefront, const QString& search) {
    return storefront.toLower() + u'|' + text(search);
}

} // namespace vantora::SearchKey
