#pragma once

#include <optional>

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QVariantAnimation>

#include <qcorotask.h>

namespace vantora {

class MiniSpinner;
class ScreenshotSaver;

// One screenshot at a fixed height: the image once it arrives, a rounded placeholder of the
// device's shape until then (a small spinner on it while it loads, a warning mark once loading
// failed), and in selection mode a badge and an accent border when picked, easing in and out.
class ScreenshotTile : public QAbstractButton {
    Q_OBJECT

public:
    // display is the image to load (none: keep the placeholder); aspect is the placeholder's
    // width to height; radius rounds the corners.
    ScreenshotTile(ScreenshotSaver& images, QString address, std::optional<QUrl> display,
                   int height, double aspect, double radius, QWidget* parent = nullptr);

    const QString& address() const { return m_address; }
    const std::optional<QUrl>& display() const { return m_display; }
    void setSelection(bool selecting, bool selected);
    bool selecting() const { return m_selecting; }
    bool isPicked() const { return m_selected; }
    bool loaded() const { return !m_image.isNull(); }
    bool failed() const { return m_failed; }
    void setTileHeight(int height);
    // A tile of the Screenshots window: to assistive technology a picture outside selection
    // mode and a toggle inside it, offering to save the image. Elsewhere a tile is a button.
    void setOffersSave(bool offers) { m_offersSave = offers; }
    bool offersSave() const { return m_offersSave; }
    // How far the picked look has come in (0 unpicked, 1 picked), and its easing.
    double pickedShare() const;
    const QVariantAnimation& pickMotion() const { return m_pick; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The image arrived or will not.
    void settled();
    // Assistive technology asked to save the image.
    void saveRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static QCoro::Task<void> load(QPointer<ScreenshotTile> tile, ScreenshotSaver* images, QUrl url);
    void placeSpinner();

    QString m_address;
    std::optional<QUrl> m_display;
    int m_height;
    double m_aspect;
    double m_radius;
    QImage m_image;
    bool m_failed = false;
    bool m_selecting = false;
    bool m_selected = false;
    bool m_offersSave = false;
    MiniSpinner* m_spinner;
    QVariantAnimation m_pick;
};

} // namespace vantora
