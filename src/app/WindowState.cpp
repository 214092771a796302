/*
 * Carries a window's choices between its WindowModel and the preferences. Saving goes through of()
 * and then save(), which writes only the differences from an earlier state; restoring goes through
 * load() and then restore(). Stored texts are checked only on the way back into the model, so
 * load() itself accepts an unknown section or a malformed id.
 */
#include "app/WindowState.h"

#include <QUuid>

#include "app/WindowModel.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"

namespace vantora {

namespace {

std::optional<QUuid> uuidFromText(const std::optional<QString>& text) {
    // QUuid also reads the form with braces, which has 38 characters; only the 36-character form
    // that of() writes is accepted.
    if (!text || text->size() != 36) {
        return std::nullopt;
    }
    const QUuid id = QUuid::fromString(*text);
    // QUuid answers unreadable text with the null id, so that id counts as no exploration.
    if (id.isNull()) {
        return std::nullopt;
    }
    return id;
}

// Joins prefix and name with a slash: "window/0" and "section" give "window/0/section". These
// names are the stored format, so a renamed one would no longer find values saved earlier.
QString key(const QString& prefix, const char* name) {
    return prefix + QLatin1Char('/') + QLatin1String(name);
}

void saveText(UserDefaults& defaults, const QString& key, const std::optional<QString>& value) {
    if (value) {
        defaults.setString(key, *value);
    } else {
        defaults.remove(key);
    }
}

} // namespace

WindowState WindowState::of(const WindowModel& model) {
    WindowState state;
    if (const auto app = model.selectedApp()) {
        state.selectedApp = app->appId();
    }
    state.section = runTabTitle(model.section());
    state.inspector = model.showInspector();
    state.exploring = model.exploring();
    if (const auto id = model.explorationID()) {
        // Without braces the text has the 36 characters that uuidFromText requires.
        state.exploration = id->toString(QUuid::WithoutBraces).toUpper();
    }
    state.watching = model.watching();
    state.watched = model.watchID();
    return state;
}

WindowState WindowState::load(const UserDefaults& defaults, const QString& prefix) {
    WindowState state;
    state.selectedApp = defaults.string(key(prefix, "selectedApp"));
    state.section = defaults.string(key(prefix, "section"));
    // The fallbacks for absent keys repeat the member defaults in the struct; change both
    // together.
    state.inspector = defaults.boolean(key(prefix, "inspector")).value_or(true);
    state.exploring = defaults.boolean(key(prefix, "exploring")).value_or(false);
    state.exploration = defaults.string(key(prefix, "exploration"));
    state.watching = defaults.boolean(key(prefix, "watching")).value_or(false);
    state.watched = defaults.string(key(prefix, "watched"));
    return state;
}

// previous must be what the preferences hold already, since a value equal to it is skipped. If
// only the section changed, one key is written and the other six are left alone.
void WindowState::save(UserDefaults& defaults, const QString& prefix,
                       const WindowState& previous) const {
    if (selectedApp != previous.selectedApp) {
        saveText(defaults, key(prefix, "selectedApp"), selectedApp);
    }
    if (section != previous.section) {
        saveText(defaults, key(prefix, "section"), section);
    }
    if (inspector != previous.inspector) {
        defaults.setBoolean(key(prefix, "inspector"), inspector);
    }
    if (exploring != previous.exploring) {
        defaults.setBoolean(key(prefix, "exploring"), exploring);
    }
    if (exploration != previous.exploration) {
        saveText(defaults, key(prefix, "exploration"), exploration);
    }
    if (watching != previous.watching) {
        defaults.setBoolean(key(prefix, "watching"), watching);
    }
    if (watched != previous.watched) {
        saveText(defaults, key(prefix, "watched"), watched);
    }
}

std::shared_ptr<TrackedApp>
WindowState::chosenApp(const QList<std::shared_ptr<TrackedApp>>& apps) const {
    // A stored id that matches no app falls through to the first app, just as when none was
    // stored. An empty list gives null.
    if (selectedApp) {
        for (const auto& app : apps) {
            if (app->appId() == *selectedApp) {
                return app;
            }
        }
    }
    return apps.isEmpty() ? nullptr : apps.first();
}

std::optional<RunTab> WindowState::restoredSection() const {
    if (!section) {
        return std::nullopt;
    }
    const std::optional<RunTab> tab = runTabFromRaw(*section);
    // A section that still parses but is no longer listed is dropped too, so the window does not
    // open on a tab it cannot offer.
    if (tab && listedRunTabs().contains(*tab)) {
        return tab;
    }
    return std::nullopt;
}

void WindowState::restore(WindowModel& model,
                          const QList<std::shared_ptr<TrackedApp>>& apps) const {
    // This check comes before any setter, so a window with an app keeps its modes as well as its
    // app.
    if (model.selectedApp()) {
        return;
    }
    // Told once, so the page made for the app is the restored section's, not the Plan made and
    // replaced within the same turn.
    const WindowModel::BatchGuard batch(model);
    model.setSelectedApp(chosenApp(apps));
    model.setShowInspector(inspector);
    model.setExplorationID(uuidFromText(exploration));
    model.setExploring(exploring);
    model.setWatchID(watched);
    // The explore mode wins when both were stored.
    model.setWatching(watching && !exploring);
    // Without a usable stored section the model keeps the section it has at this point.
    if (const std::optional<RunTab> tab = restoredSection()) {
        model.setSection(*tab);
    }
}

} // namespace vantora
