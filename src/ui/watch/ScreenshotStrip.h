#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <qcorotask.h>

namespace vantora {

class ArtworkSource;

// One store screenshot, 400 high, as wide as the image's shape; a rounded placeholder until
// (and unless) the image arrives. Pressing it asks for the full-size viewer.
class StripScreenshot : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int height = 400;
    static constexpr double placeholderRatio = 0.46;

    StripScreenshot(ArtworkSource& source, const QString& address, int position,
                   QWidget* parent = nullptr);

    bool loaded() const { return !m_image.isNull(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<void> load(QPointer<StripScreenshot> tile, ArtworkSource* source, QUrl url);

    QImage m_image;
};

// The screenshots of an app side by side in a row that scrolls across.
class ScreenshotStrip : public QWidget {
    Q_OBJECT

public:
    ScreenshotStrip(ArtworkSource& source, const QStringList& addresses, QWidget* parent = nullptr);

signals:
    // A screenshot was pressed; position counts from 0.
    void opened(int position);
};

} // namespace vantora
