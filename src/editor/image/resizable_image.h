#pragma once
// The picture of an image block: loaded once from base64 data, a web address
// (through the image cache) or a local file, drawn to fit its box, which
// lies by the block's alignment and is as wide as the stored width allows
// (never under 30). While loading it shows a 150-high box with a spinner, on
// a failure a 100-high box saying so. In an editable editor two handles on
// its sides resize it; the new width goes to onWidthChanged when the drag
// ends.
#include "core/state/request_order.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class ImageBlockImages;
class LoadingSpinner;

enum class ResizableImageView { loading, image, failed };

// The view shown when a picture cannot be loaded: a box displayWidth wide and
// 100 high with a thin border and the editor's text for a failed image.
class ImageLoadFailedBox : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 100;
    explicit ImageLoadFailedBox(QWidget* parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One of the two drag handles on the sides of the picture.
class ImageResizeHandle : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 5;
    static constexpr int kEdgeInset = 5;
    static constexpr int kBarHeight = 40;

    ImageResizeHandle(bool left, QWidget* parent);
    bool isLeft() const { return left_; }
    void setBarShown(bool shown);
    bool barShown() const { return barShown_; }

    std::function<void(qreal x)> onDragStart;
    std::function<void(qreal x)> onDragUpdate;
    std::function<void()> onDragEnd;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qreal parentX(const QPointF& global) const;

    bool left_;
    bool barShown_ = false;
    bool dragging_ = false;
};

class ResizableImage : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal kMinWidth = 30;
    static constexpr int kLoadingHeight = 150;

    struct Params {
        QString src;
        qreal width = 0;
        std::optional<qreal> height {};
        Qt::Alignment alignment = Qt::AlignHCenter;
        bool editable = true;
        std::function<void(qreal)> onWidthChanged {};
        std::shared_ptr<ImageBlockImages> images;
        // The box changed size (a picture arrived, a drag goes on).
        std::function<void()> onLayoutChanged {};
    };

    explicit ResizableImage(Params params, QWidget* parent = nullptr);
    ~ResizableImage() override;

    // A rebuild with the node's current values: another src or width sets
    // the shown width again; another src is loaded.
    void rebuild(const QString& src, qreal width, std::optional<qreal> height, Qt::Alignment alignment, bool editable);

    // The height at `width` (the block's content width).
    int heightAt(int width) const;
    // The picture's (or the loading or failure view's) box in this widget.
    QRectF imageBox() const;

    ResizableImageView view() const { return view_; }
    QString src() const { return params_.src; }
    qreal displayWidth() const { return displayWidth_; }
    qreal dragDelta() const { return dragDelta_; }
    Qt::Alignment alignment() const { return params_.alignment; }
    const QImage& image() const { return image_; }
    ImageResizeHandle* leftHandle() const { return left_; }
    ImageResizeHandle* rightHandle() const { return right_; }
    ImageLoadFailedBox* failedBox() const { return failed_; }
    // Whether the pointer is over the picture (the handles show their bars).
    bool pointerInside() const { return pointerInside_; }
    LoadingSpinner* spinner() const { return spinner_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setPointerInside(bool inside);
    QCoro::Task<> load(QString src, RequestOrder::Ticket ticket);
    void showImage(const QImage& image);
    void showFailed();
    void setView(ResizableImageView view);
    QRectF boxAt(int width) const;
    qreal boxWidth(int available) const;
    void placeParts();
    void dragStart(qreal x);
    void dragUpdate(bool left, qreal x);
    void dragEnd();
    void layoutChanged();

    Params params_;
    qreal displayWidth_ = 0;
    qreal dragStartX_ = 0;
    qreal dragDelta_ = 0;
    bool pointerInside_ = false;
    ResizableImageView view_ = ResizableImageView::loading;
    QImage image_;
    // The picture at the size it was last drawn, in device pixels.
    QImage scaled_;
    qint64 scaledFrom_ = 0;
    // The picture's loads: another address makes the one on its way old.
    RequestOrder loads_;
    ImageResizeHandle* left_ = nullptr;
    ImageResizeHandle* right_ = nullptr;
    ImageLoadFailedBox* failed_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
};

} // namespace mofan
