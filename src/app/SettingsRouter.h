#pragma once

#include <optional>

#include "platform/Observable.h"

namespace vantora {

// The tabs of the settings window, in their order.
enum class SettingsTab { account, appStoreConnect, integrations, analysis };

// The tab some screen asked the settings window to show and it has not shown yet. One for the
// whole program, since any window may ask before the settings window exists.
class SettingsRouter : public Observable {
    Q_OBJECT

public:
    static SettingsRouter& shared();

    const std::optional<SettingsTab>& tab() const { return m_tab; }
    // Tells observers only when the request really changes.
    void setTab(std::optional<SettingsTab> tab) { setIfChanged(m_tab, tab); }
    // The pending request, cleared; none when nothing was asked.
    std::optional<SettingsTab> take();

    static QString rawValue(SettingsTab tab);
    static std::optional<SettingsTab> fromRawValue(const QString& raw);

private:
    std::optional<SettingsTab> m_tab;
};

} // namespace vantora
