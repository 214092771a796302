/*
 * Holds the state behind the Screenshots window and turns its requests into saves. The show method
 * replaces the gallery and resets the picks, and the three public saves build numbered items from
 * the shown list and pass them to one private save. That one guards against overlap and records
 * failures for the window to display.
 */
#include "ui/competitors/ScreenshotViewerModel.h"

#include "platform/FailureText.h"

namespace vantora {

ScreenshotViewerModel::ScreenshotViewerModel(std::shared_ptr<ScreenshotPanels> panels,
                                             QObject* parent)
    : Observable(parent)
    , m_saver(std::make_unique<ScreenshotSaver>(std::move(panels))) {}

ScreenshotViewerModel::~ScreenshotViewerModel() = default;

void ScreenshotViewerModel::show(Gallery gallery, ScreenshotDevice device, qsizetype index) {
    const BatchGuard batch(*this);
    const QStringList& list = device == ScreenshotDevice::iPad ? gallery.iPad : gallery.iPhone;
    std::optional<Target> target;
    // The address is copied out here because list refers into gallery, which is moved away just
    // below. An index outside the list leaves no target.
    if (index >= 0 && index < list.size()) {
        target = Target{list.at(index), QUuid::createUuid()};
    }
    setIfChanged(m_gallery, std::move(gallery));
    setIfChanged(m_device, device);
    setIfChanged(m_selecting, false);
    setIfChanged(m_selected, QSet<QString>());
    // Every request is news, even for the screenshot already in view.
    m_target = std::move(target);
    notifyChanged();
}

QStringList ScreenshotViewerModel::images() const {
    if (!m_gallery) {
        return {};
    }
    return m_device == ScreenshotDevice::iPad ? m_gallery->iPad : m_gallery->iPhone;
}

void ScreenshotViewerModel::toggle(const QString& address) {
    QSet<QString> picks = m_selected;
    // QSet::remove returns false when the address was not there, which is the case for adding it.
    if (!picks.remove(address)) {
        picks.insert(address);
    }
    setIfChanged(m_selected, std::move(picks));
}

QCoro::Task<void> ScreenshotViewerModel::saveOne(QString address) {
    const QStringList shown = images();
    const qsizetype index = shown.indexOf(address);
    if (index < 0) {
        co_return;
    }
    auto saving = save({ScreenshotSaver::Item{int(index), address}});
    co_await std::move(saving);
}

QCoro::Task<void> ScreenshotViewerModel::saveSelected() {
    const QStringList shown = images();
    QList<ScreenshotSaver::Item> items;
    // Items keep their position in the full list, so picking the second and fourth screenshots
    // gives indexes 1 and 3, in display order and not in the order of picking.
    for (int index = 0; index < shown.size(); ++index) {
        if (m_selected.contains(shown.at(index))) {
            items.append(ScreenshotSaver::Item{index, shown.at(index)});
        }
    }
    if (items.isEmpty()) {
        co_return;
    }
    auto saving = save(std::move(items));
    co_await std::move(saving);
    // While an error is recorded the picks stay, so the user can try again without choosing anew.
    if (!m_saveError) {
        const BatchGuard batch(*this);
        setSelecting(false);
        setSelected({});
    }
}

QCoro::Task<void> ScreenshotViewerModel::saveAll() {
    const QStringList shown = images();
    QList<ScreenshotSaver::Item> items;
    for (int index = 0; index < shown.size(); ++index) {
        items.append(ScreenshotSaver::Item{index, shown.at(index)});
    }
    auto saving = save(std::move(items));
    co_await std::move(saving);
}

QCoro::Task<void> ScreenshotViewerModel::save(QList<ScreenshotSaver::Item> items) {
    if (!m_gallery || m_saving) {
        co_return;
    }
    // Name and device are copied before the wait, as another gallery may be shown while the save
    // runs.
    const QString appName = m_gallery->appName;
    const ScreenshotDevice device = m_device;
    setIfChanged(m_saving, true);
    try {
        auto saving = m_saver->saveItems(std::move(items), appName, device);
        co_await std::move(saving);
    } catch (...) {
        // Catching here lets the last line run after a failure too; otherwise m_saving would stay
        // set and block later saves.
        setSaveError(failureText(std::current_exception()));
    }
    setIfChanged(m_saving, false);
}

} // namespace vantora
