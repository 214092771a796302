#pragma once

#include <optional>

#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <qcorotask.h>

namespace vantora {

class ArtworkSource;

// An App Store app's icon: a square with corners of 0.224 of its side, a grey placeholder
// until the image arrives. Decorative, so hidden from assistive technologies.
class ArtworkView : public QWidget {
    Q_OBJECT

public:
    ArtworkView(ArtworkSource& source, double size, QWidget* parent = nullptr);

    // Shows the artwork at the address; a later address wins over an earlier one still loading.
    void setAddress(const std::optional<QString>& urlString);
    const QImage& image() const { return m_image; }

    // The rounding of the square's corners at a side.
    static double cornerRadius(double side) { return 0.224 * side; }
    // How opaque the grey placeholder is, which is as deep as anything cast from it may be.
    static constexpr double placeholderOpacity = 0.1;

    // The image in the bytes, refused when decoding it would need more than the limit.
    static QImage decode(const QByteArray& bytes);
    static constexpr int allocationLimitMegabytes = 64;

signals:
    // The image or the placeholder is shown for the address last set.
    void settled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    QSize sizeHint() const override;

private:
    // What the view shows, drawn at the pixel ratio. A rounded shape drawn afresh split its
    // fill across Qt's thread pool and waited for it on every repaint, so the picture is kept
    // until the image, the colours or the ratio change.
    QImage drawn(qreal ratio) const;
    // The picture of a view without an image, shared by every view of its size and colours.
    QImage placeholder(qreal ratio) const;

    static QCoro::Task<void> load(QPointer<ArtworkView> view, ArtworkSource* source, QUrl url,
                                  quint64 generation);

    ArtworkSource& m_source;
    double m_size;
    QImage m_image;
    QImage m_picture;
    quint64 m_generation = 0;
};

} // namespace vantora
