#pragma once

#include <QWidget>

#include "explore/ExploreMode.h"
#include "app/ScreenContext.h"

class QAbstractButton;

namespace vantora {

class ContentSlot;
class CrossFade;
class InputField;
class StorefrontPicker;

// The form that starts a new exploration: a few words, an idea or an App Store link, the
// storefront to explore, and for an app whether to explore its niche or its rankings.
class ExploreStartView : public QWidget {
    Q_OBJECT

public:
    static constexpr int rankedForLimit = 80;

    ExploreStartView(ScreenContext context, QWidget* parent = nullptr);

    bool canStart() const;
    void start();
    // The storefront new explorations use, kept across launches.
    QString storefront() const;
    void setStorefront(const QString& code);
    void setSeed(const QString& text);
    void setMode(ExploreMode mode) { m_mode = mode; }
    bool seedIsApp() const;
    bool showsAnalysisWait() const;

    static QString modeExplanation(ExploreMode mode);
    static QString storefrontHelp(const QString& code);

signals:
    // An exploration of what was typed was started.
    void started(const QString& seed, ExploreMode mode);

private:
    void refresh();

    ScreenContext m_context;
    ExploreMode m_mode = ExploreMode::niche;
    InputField* m_seed;
    StorefrontPicker* m_storefronts;
    QAbstractButton* m_start;
    ContentSlot* m_modes;
    QWidget* m_wait;
    CrossFade* m_fade;
    bool m_modesShownForApp = false;
};

} // namespace vantora
