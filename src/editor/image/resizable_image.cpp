/*
 * Loads, lays out and paints an image block's picture and lets the user drag it wider or narrower.
 * A load runs as a coroutine and ends in showImage or showFailed; both go through setView, which
 * switches the visible parts, places them and reports the new layout. The handles only turn mouse
 * events into x positions, and ResizableImage turns those into a width. boxAt holds the geometry
 * that painting, hit testing and the reported height share, so they agree. Every load carries a
 * ticket, and a result whose ticket is no longer the latest is dropped.
 */
#include "editor/image/resizable_image.h"

#include "core/cloud/image_cache_service.h"
#include "core/state/run_detached.h"
#include "editor/image/image_block_images.h"
#include "editor/image/image_source.h"
#include "editor/localization/editor_localizations.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QDebug>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace mofan {

namespace {

constexpr int kResizableImageSpinnerSize = 24;
constexpr double kResizableImageSpinnerStroke = 2.5;
constexpr qreal kResizeBarRadius = 2.5;
// The handle bar: half-transparent black (128 of 255) with a white border.
constexpr int kResizeBarFillAlpha = 128;

// noquote keeps QDebug from adding quotes and escapes around the text.
void writeImageConsoleLine(const QString& line)
{
    qDebug().noquote() << line;
}

// Used here for the log only: 300.0 gives "300" and 300.5 gives "300.5". The fractional case has
// QString::number's default six significant digits.
QString formatImageWidth(qreal width)
{
    // As the document stores it: whole numbers without a fraction.
    return width == std::floor(width) ? QString::number(static_cast<qint64>(width)) : QString::number(width);
}

} // namespace

ImageLoadFailedBox::ImageLoadFailedBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imageLoadFailedBox"));
    // Mouse events pass through to the picture widget below, which tracks whether the pointer is
    // inside the box.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString ImageLoadFailedBox::text() const
{
    // The text is looked up at each call, and paintEvent calls this, so a repaint picks up the
    // current translation.
    return editorLocalizations()(QStringLiteral("imageLoadFailed")).value_or(QStringLiteral("Could not load the image"));
}

void ImageLoadFailedBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const AppThemeColors& colors = themeColorsOf(this);
    painter.setPen(QPen(colors.text, 1));
    // The half-pixel inset centres the 1-wide pen on the outermost pixels, so the border is not
    // cut off at the widget's edge.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    QFont font = this->font();
    font.setPixelSize(typeStep::kBody);
    painter.setFont(font);
    painter.setPen(colors.hint);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

ImageResizeHandle::ImageResizeHandle(bool left, QWidget* parent) : QWidget(parent), left_(left)
{
    setObjectName(left ? QStringLiteral("imageResizeHandleLeft") : QStringLiteral("imageResizeHandleRight"));
    setCursor(Qt::SizeHorCursor);
}

void ImageResizeHandle::setBarShown(bool shown)
{
    // placeParts calls this on every layout pass; the early return saves a repaint when nothing
    // changed.
    if (barShown_ == shown)
        return;
    barShown_ = shown;
    update();
}

qreal ImageResizeHandle::parentX(const QPointF& global) const
{
    // In the picture's coordinates: the handle itself moves as the box grows.
    return parentWidget()->mapFromGlobal(global).x();
}

void ImageResizeHandle::paintEvent(QPaintEvent*)
{
    if (!barShown_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The handle is as tall as the picture, so a low picture shortens the bar. With a height of
    // 100 the bar starts at 30.5 and is 39 high, plus half the pen on each side, 40 in all; with a
    // height of 20 it fills the handle.
    const qreal barHeight = std::min<qreal>(kBarHeight, height());
    const QRectF bar(0.5, (height() - barHeight) / 2 + 0.5, width() - 1, barHeight - 1);
    QPainterPath shape;
    shape.addRoundedRect(bar, kResizeBarRadius, kResizeBarRadius);
    const AppTheme& theme = themeOf(this);
    QColor fill = theme.fixedColors.shade;
    fill.setAlpha(kResizeBarFillAlpha);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(theme.fixedColors.onFill, 1));
    painter.drawPath(shape);
}

void ImageResizeHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // An ignored press goes on to the parent widget. As dragging_ stays false, the moves and
        // the release that follow are ignored as well.
        event->ignore();
        return;
    }
    event->accept();
    dragging_ = true;
    if (onDragStart)
        onDragStart(parentX(event->globalPosition()));
}

void ImageResizeHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        event->ignore();
        return;
    }
    event->accept();
    if (onDragUpdate)
        onDragUpdate(parentX(event->globalPosition()));
}

void ImageResizeHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_) {
        event->ignore();
        return;
    }
    event->accept();
    dragging_ = false;
    if (onDragEnd)
        onDragEnd();
}

// params_ is declared before displayWidth_ and so is initialised first; displayWidth_ must read
// params_.width, as params has been moved from by then.
ResizableImage::ResizableImage(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), displayWidth_(params_.width)
{
    setObjectName(QStringLiteral("resizableImage"));
    // Without tracking, moves would arrive only while a button is held, and the bars could not
    // follow a hovering pointer.
    setMouseTracking(true);
    spinner_ = new LoadingSpinner(kResizableImageSpinnerSize, themeColorsOf(this).primary, kResizableImageSpinnerStroke,
                                  this);
    failed_ = new ImageLoadFailedBox(this);
    failed_->hide();
    left_ = new ImageResizeHandle(true, this);
    right_ = new ImageResizeHandle(false, this);
    for (ImageResizeHandle* handle : {left_, right_}) {
        const bool isLeft = handle == left_;
        handle->onDragStart = [this](qreal x) { dragStart(x); };
        handle->onDragUpdate = [this, isLeft](qreal x) { dragUpdate(isLeft, x); };
        handle->onDragEnd = [this] { dragEnd(); };
    }
    // All child widgets must exist by now, since showImage and setView reach placeParts, which
    // uses every one of them. A kept picture is shown at once, without the spinner.
    const std::optional<QImage> kept = params_.images ? params_.images->kept(params_.src) : std::nullopt;
    if (kept) {
        showImage(*kept);
    } else {
        setView(ResizableImageView::loading);
        runDetached(load(params_.src, loads_.take()));
    }
}

ResizableImage::~ResizableImage() = default;

void ResizableImage::rebuild(const QString& src, qreal width, std::optional<qreal> height, Qt::Alignment alignment,
                             bool editable)
{
    const bool otherSrc = src != params_.src;
    // The shown width is reset only when the node's values differ from the last ones. After a drag
    // from 300 to 340, a rebuild that still says 300 leaves 340 on screen.
    if (otherSrc || width != params_.width) {
        writeImageConsoleLine(QStringLiteral("更新图像, src: ") + src + QStringLiteral(", width: ")
                              + formatImageWidth(width));
        displayWidth_ = width;
    }
    // Stored before any loading starts, because showImage and setView below compute the box from
    // the new height and alignment.
    params_.src = src;
    params_.width = width;
    params_.height = height;
    params_.alignment = alignment;
    params_.editable = editable;
    if (otherSrc) {
        // The new address is loaded; the picture shown so far stays until it
        // is there.
        loads_.supersede();
        const std::optional<QImage> kept = params_.images ? params_.images->kept(src) : std::nullopt;
        if (kept) {
            showImage(*kept);
        } else {
            if (view_ != ResizableImageView::image)
                setView(ResizableImageView::loading);
            runDetached(load(src, loads_.take()));
        }
    }
    placeParts();
    update();
}

// src is taken by value so that it stays valid across the suspensions. After every co_await the
// widget may be gone or may want another picture, so self is checked first and the ticket next,
// before anything is shown.
QCoro::Task<> ResizableImage::load(QString src, RequestOrder::Ticket ticket)
{
    QPointer<ResizableImage> self(this);
    // A copy of the shared pointer keeps the store alive if the widget is destroyed while a load
    // is waiting.
    std::shared_ptr<ImageBlockImages> images = params_.images;
    if (isBase64ImageData(src)) {
        writeImageConsoleLine(QStringLiteral("加载base64图像"));
        const QByteArray bytes = QByteArray::fromBase64(src.toLatin1());
        DecodedBlockImage decoded = co_await decodeBlockImageBytes(images, bytes);
        if (!self)
            co_return;
        if (!self->loads_.isLatest(ticket)) {
            writeImageConsoleLine(QStringLiteral("图像已更换，旧的base64图像不再显示"));
            co_return;
        }
        if (decoded.image.isNull()) {
            writeImageConsoleLine(QStringLiteral("base64图像加载失败: ") + decoded.error);
            self->showFailed();
            co_return;
        }
        self->showImage(decoded.image);
        co_return;
    }
    if (isImageUrl(src)) {
        writeImageConsoleLine(QStringLiteral("加载网络图像, src: ") + src);
        QString path;
        QString error;
        try {
            path = co_await images->cache().downloadImageToCache(src);
        } catch (const std::exception& e) {
            // Only noted here, so that the checks for a destroyed widget and an old ticket come
            // before the failure is shown. An exception with an empty message still ends as a
            // failure, because path stays empty.
            error = QString::fromUtf8(e.what());
        }
        if (!self)
            co_return;
        if (!self->loads_.isLatest(ticket)) {
            writeImageConsoleLine(QStringLiteral("图像地址已更换，旧图不再显示: ") + src);
            co_return;
        }
        if (!error.isEmpty()) {
            writeImageConsoleLine(QStringLiteral("网络图像加载错误: ") + error);
            self->showFailed();
            co_return;
        }
        if (path.isEmpty()) {
            writeImageConsoleLine(QStringLiteral("网络图像未找到: ") + src);
            self->showFailed();
            co_return;
        }
        DecodedBlockImage decoded = co_await decodeBlockImageFile(images, path);
        // Decoding is a second suspension, so both checks are needed again.
        if (!self)
            co_return;
        if (!self->loads_.isLatest(ticket)) {
            writeImageConsoleLine(QStringLiteral("图像地址已更换，旧图不再显示: ") + src);
            co_return;
        }
        if (decoded.image.isNull()) {
            writeImageConsoleLine(QStringLiteral("网络图像显示失败: ") + decoded.error);
            self->showFailed();
            co_return;
        }
        // Kept under its address, so that the constructor or rebuild can show it without another
        // load. Pictures from base64 data are not kept.
        images->keep(src, decoded.image);
        self->showImage(decoded.image);
        co_return;
    }
    writeImageConsoleLine(QStringLiteral("加载本地文件, src: ") + src);
    if (!QFileInfo(src).isFile()) {
        writeImageConsoleLine(QStringLiteral("本地文件不存在: ") + src);
        // Nothing has been awaited on this path, so the widget still exists and needs no check.
        showFailed();
        co_return;
    }
    DecodedBlockImage decoded = co_await decodeBlockImageFile(images, src);
    if (!self)
        co_return;
    if (!self->loads_.isLatest(ticket)) {
        writeImageConsoleLine(QStringLiteral("图像地址已更换，旧图不再显示: ") + src);
        co_return;
    }
    if (decoded.image.isNull()) {
        writeImageConsoleLine(QStringLiteral("本地图像加载失败: ") + decoded.error);
        self->showFailed();
        co_return;
    }
    images->keep(src, decoded.image);
    self->showImage(decoded.image);
}

void ResizableImage::showImage(const QImage& image)
{
    image_ = image;
    setView(ResizableImageView::image);
}

void ResizableImage::showFailed()
{
    // Drops the earlier picture, which a rebuild may have left on screen while the new address
    // loaded.
    image_ = QImage();
    setView(ResizableImageView::failed);
}

// The single place where view_ changes. view_ is set first because placeParts and the layout
// callback work out the box from it.
void ResizableImage::setView(ResizableImageView view)
{
    view_ = view;
    spinner_->setVisible(view == ResizableImageView::loading);
    failed_->setVisible(view == ResizableImageView::failed);
    placeParts();
    update();
    layoutChanged();
}

// The available width wins over kMinWidth: 500 wanted in a block of 200 gives 200, and 30 wanted
// in a block of 20 gives 20. The result is at least 1, even for a widget without width. dragDelta_
// is subtracted, so a negative one widens the box.
qreal ResizableImage::boxWidth(int available) const
{
    const qreal wanted = std::max(kMinWidth, displayWidth_ - dragDelta_);
    return std::max<qreal>(1, std::min<qreal>(available, wanted));
}

QRectF ResizableImage::boxAt(int width) const
{
    const qreal w = boxWidth(width);
    qreal h = 0;
    switch (view_) {
    case ResizableImageView::loading:
        h = kLoadingHeight;
        break;
    case ResizableImageView::failed:
        h = ImageLoadFailedBox::kHeight;
        break;
    case ResizableImageView::image:
        // A stored height is used as it is, also during a drag. Otherwise the height follows the
        // picture's proportions: 800 by 400 shown 300 wide gives 150.
        if (params_.height)
            h = *params_.height;
        else
            h = image_.width() > 0 ? w * image_.height() / image_.width() : kLoadingHeight;
        break;
    }
    // Centred unless the alignment has a left or right flag.
    qreal x = (width - w) / 2;
    if (params_.alignment & Qt::AlignLeft)
        x = 0;
    else if (params_.alignment & Qt::AlignRight)
        x = width - w;
    return QRectF(x, 0, w, std::max<qreal>(0, h));
}

int ResizableImage::heightAt(int width) const
{
    // Rounded up, so that a fractional height is not cut off at the bottom.
    return qCeil(boxAt(width).height());
}

QRectF ResizableImage::imageBox() const
{
    return boxAt(width());
}

void ResizableImage::placeParts()
{
    const QRectF box = imageBox();
    // The smallest whole-pixel rectangle that covers the box.
    const QRect whole = box.toAlignedRect();
    failed_->setGeometry(whole);
    spinner_->move(whole.center() - QPoint(kResizableImageSpinnerSize / 2, kResizableImageSpinnerSize / 2));
    const bool handles = params_.editable && view_ == ResizableImageView::image;
    const int handleTop = whole.top();
    // For a box from 0 to 300 the left handle covers 5 to 10 and the right one 290 to 295, both
    // inside the picture and over its full height.
    left_->setGeometry(qRound(box.left()) + ImageResizeHandle::kEdgeInset, handleTop, ImageResizeHandle::kWidth,
                       whole.height());
    right_->setGeometry(qRound(box.right()) - ImageResizeHandle::kEdgeInset - ImageResizeHandle::kWidth, handleTop,
                        ImageResizeHandle::kWidth, whole.height());
    left_->setVisible(handles);
    right_->setVisible(handles);
    left_->setBarShown(pointerInside_);
    right_->setBarShown(pointerInside_);
    left_->raise();
    right_->raise();
}

void ResizableImage::paintEvent(QPaintEvent*)
{
    if (view_ != ResizableImageView::image || image_.isNull())
        return;
    const QRectF box = imageBox();
    QSizeF size = image_.size();
    // A stored height can give the box other proportions than the picture. An 800 by 400 picture
    // in a 300 by 300 box is drawn 300 by 150, starting 75 below the top.
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    // Scaled once per shown size: a large picture is not scaled on every
    // frame (every keystroke repaints what is visible).
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (size * ratio).toSize();
    if (pixels.isEmpty())
        return;
    // cacheKey changes with the picture's content, so another picture of the same size is scaled
    // afresh.
    if (scaled_.size() != pixels || scaledFrom_ != image_.cacheKey()) {
        scaled_ = image_.size() == pixels ? image_ : image_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // At a ratio of 2 a 300 by 150 area holds 600 by 300 pixels, and the ratio makes drawImage
        // show them at 300 by 150. If scaled_ shares its data with image_, QImage detaches first
        // and image_ keeps its own ratio.
        scaled_.setDevicePixelRatio(ratio);
        scaledFrom_ = image_.cacheKey();
    }
    QPainter painter(this);
    painter.drawImage(target.topLeft(), scaled_);
}

void ResizableImage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

void ResizableImage::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // The widget can be wider than the picture, so entering it does not yet mean being over the
    // picture.
    setPointerInside(imageBox().contains(event->position()));
}

void ResizableImage::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setPointerInside(false);
}

void ResizableImage::mouseMoveEvent(QMouseEvent* event)
{
    setPointerInside(imageBox().contains(event->position()));
    // The editor follows the pointer too (the block under it).
    event->ignore();
}

void ResizableImage::setPointerInside(bool inside)
{
    if (pointerInside_ == inside)
        return;
    pointerInside_ = inside;
    placeParts();
}

void ResizableImage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The spinner was given its colour when it was made, so it has to be told of a new one; the
    // failure box and the handles read the theme as they paint.
    if (event->type() == QEvent::PaletteChange)
        spinner_->setColor(themeColorsOf(this).primary);
}

void ResizableImage::dragStart(qreal x)
{
    // The drag starts from the width shown (a stored width wider than the
    // block is shown narrower).
    displayWidth_ = std::min(displayWidth_, boxWidth(width()));
    dragStartX_ = x;
    dragDelta_ = 0;
}

void ResizableImage::dragUpdate(bool left, qreal x)
{
    qreal delta = x - dragStartX_;
    // A centred box grows on both sides, so the width has to change twice as much for the edge to
    // keep up with the pointer. From 300, moving the right handle 20 to the right makes delta 40
    // and dragDelta_ -40, so the box becomes 340 wide.
    if (!(params_.alignment & (Qt::AlignLeft | Qt::AlignRight)))
        delta *= 2;
    // Moving outward is negative for the left handle and positive for the right one; the sign is
    // turned so that outward always widens.
    dragDelta_ = left ? delta : -delta;
    placeParts();
    update();
    layoutChanged();
}

void ResizableImage::dragEnd()
{
    // Only the lower limit applies here; boxWidth still holds the shown box to the block's width.
    displayWidth_ = std::max(kMinWidth, displayWidth_ - dragDelta_);
    dragStartX_ = 0;
    dragDelta_ = 0;
    placeParts();
    update();
    layoutChanged();
    // Called last, when the drag values are cleared and the new width is in place. params_.width
    // keeps its old value until a rebuild brings the new one. A click without a move reports a
    // width too.
    if (params_.onWidthChanged)
        params_.onWidthChanged(displayWidth_);
}

void ResizableImage::layoutChanged()
{
    if (params_.onLayoutChanged)
        params_.onLayoutChanged();
}

} // namespace mofan
