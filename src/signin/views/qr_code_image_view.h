#pragma once
// The QR code as the server drew it, shown square at up to its full size and
// never cut off: when the room is smaller the code shrinks to fit, since a
// clipped code cannot be scanned.
#include <QImage>
#include <QWidget>

namespace mofan {

class QrCodeImageView : public QWidget {
public:
    explicit QrCodeImageView(int maxSide, QWidget* parent = nullptr);

    void setImage(QImage image);
    const QImage& image() const { return image_; }
    // Where the code is drawn: a centred square of at most maxSide.
    QRect codeRect() const;

    QSize sizeHint() const override { return {maxSide_, maxSide_}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int maxSide_;
    QImage image_;
};

} // namespace mofan
