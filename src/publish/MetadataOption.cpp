/*
 * Fills the LocaleChange by position, so its member order must match: locale, three trimmed texts,
 * locale again.
 */
#include "publish/MetadataOption.h"

#include "platform/TextForms.h"

namespace vantora {

LocaleChange MetadataOption::change(const QString& locale) const {
    return {locale, TextForms::trimmedOrAbsent(name), TextForms::trimmedOrAbsent(subtitle),
            TextForms::trimmedOrAbsent(keywords), locale};
}

} // namespace vantora
