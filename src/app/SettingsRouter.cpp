/*
 * Holds one pending request for a settings tab, shared by the whole program, and translates tabs
 * to and from text. A request stays until it is taken or replaced by a newer one.
 */
#include "app/SettingsRouter.h"

namespace vantora {

SettingsRouter& SettingsRouter::shared() {
    static SettingsRouter router;
    return router;
}

std::optional<SettingsTab> SettingsRouter::take() {
    // Copied before the reset, which would otherwise wipe the value to return.
    const std::optional<SettingsTab> wanted = m_tab;
    setTab(std::nullopt);
    return wanted;
}

QString SettingsRouter::rawValue(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::account:
        return QStringLiteral("account");
    case SettingsTab::appStoreConnect:
        return QStringLiteral("appStoreConnect");
    case SettingsTab::integrations:
        return QStringLiteral("integrations");
    case SettingsTab::analysis:
        return QStringLiteral("analysis");
    }
    return {};
}

std::optional<SettingsTab> SettingsRouter::fromRawValue(const QString& raw) {
    // A tab missing from this list has a text but cannot be read back from it, so a new tab
    // belongs here as well as in the switch.
    for (const SettingsTab tab : {SettingsTab::account, SettingsTab::appStoreConnect,
                                  SettingsTab::integrations, SettingsTab::analysis}) {
        if (rawValue(tab) == raw) {
            return tab;
        }
    }
    return std::nullopt;
}

} // namespace vantora
