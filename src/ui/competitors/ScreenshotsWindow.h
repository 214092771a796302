#pragma once

#include <QPointer>
#include <QUuid>
#include <QVariantAnimation>
#include <QWidget>

#include "ui/domain/NextTurn.h"

class QScrollArea;

namespace vantora {

class AppServices;
class InspectorEmptyState;
class ScreenshotViewerModel;
class ScreenshotTile;

// The one "Screenshots" window: an app's screenshots at full height in a strip, a device
// picker, previous and next, selection and saving. It shows whatever the program's viewer
// model holds and reacts to its requests to bring a screenshot into view.
class ScreenshotsWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int defaultWidth = 1180;
    static constexpr int defaultHeight = 860;

    explicit ScreenshotsWindow(ScreenshotViewerModel& model, QWidget* parent = nullptr);
    ~ScreenshotsWindow() override;

    // The program's one viewer model, made on first use with the desktop's file panels; it
    // lives as long as the services.
    static ScreenshotViewerModel& sharedModel(AppServices& services);
    // Shows the one window over the shared model, making it when it is not open.
    static ScreenshotsWindow* open(AppServices& services);
    // What the File menu's two screenshot commands ask: whether this window is the one in
    // front, and then to save the picks or every screenshot of the shown device.
    static bool isInFront();
    static void saveSelected(AppServices& services);
    static void saveAll(AppServices& services);

    ScreenshotViewerModel& model() const;
    QList<ScreenshotTile*> tiles() const { return m_tiles; }
    // Moves the middle of the strip one screenshot back or on; stops at the ends. The strip
    // glides there over 0.3 s, easing out without overshoot, as a critically damped spring.
    void step(int delta);
    const QVariantAnimation& stepMotion() const { return m_glide; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void refreshControls();
    void buildControls(const QStringList& images, qsizetype picks, const QString& subtitle);
    void scrollToCurrent();
    void followTarget();
    void showSaveError();

    QPointer<ScreenshotViewerModel> m_model;
    QWidget* m_toolbar;
    QScrollArea* m_strip;
    QWidget* m_row = nullptr;
    InspectorEmptyState* m_empty;
    QList<ScreenshotTile*> m_tiles;
    QStringList m_shown;
    // What the toolbar was last built for; stepping and scrolling leave it as it is.
    QString m_controlsShown;
    QUuid m_lastToken;
    QVariantAnimation m_glide;
    // The next scroll to the current screenshot glides rather than jumps.
    bool m_glideNext = false;
    bool m_alertOpen = false;
    NextTurn m_rebuild;
};

} // namespace vantora
