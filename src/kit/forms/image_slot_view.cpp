/*
 * Shows one image slot and offers the actions that fit its state. setSlot stores the new state,
 * loadPicture decodes the local file if the path changed, and refresh brings the child widgets and
 * the cursor in line with slot, hover and parameters. paintEvent then draws the frame, picture,
 * veil and progress from that same state, so the child widgets and the painting have to agree on
 * when the slot is empty, hovered or uploading. Presses go out through the callbacks in params_,
 * each of which may be unset.
 */
#include "kit/forms/image_slot_view.h"

#include "kit/buttons/general_button.h"
#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/painters/dashed_rect_painter.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {
constexpr double kImageSlotViewCornerRadius = 6;
constexpr int kAddIconSize = 32;
constexpr int kProgressSize = 36;
constexpr double kProgressStroke = 3;
constexpr double kProgressFontSize = typeStep::kCaptionSmall;
constexpr int kActionGap = spaceStep::k2xs;
constexpr int kDeleteSize = 24;
constexpr int kDeleteIconSize = 16;
constexpr int kDeleteInset = spaceStep::kXs;
const QString kAddIcon = QStringLiteral("assets/icons/24x/image_add");
const QString kDeleteIcon = QStringLiteral("assets/icons/16x/delete");
} // namespace

ImageSlotView::ImageSlotView(Params params, QWidget* parent) : TapArea({}, parent), params_(std::move(params))
{
    // Set first, because the icon below is centred from width() and height().
    setFixedSize(params_.size);
    setAttribute(Qt::WA_Hover);

    addIcon_ = new SvgIcon(kAddIcon, QSize(kAddIconSize, kAddIconSize), QColor(), this);
    addIcon_->move((width() - kAddIconSize) / 2, (height() - kAddIconSize) / 2);

    actions_ = new QWidget(this);
    auto* row = new QHBoxLayout(actions_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kActionGap);
    const QColor onVeil = themeOf(this).fixedColors.onImageVeil;
    // Made with their texts: a button made without one has no label to change.
    auto actionButton = [&](const char* key, std::function<void()> onPressed) {
        GeneralButton::Params p;
        p.text = i18n(key);
        p.size = ButtonSize::small;
        p.type = ButtonType::text;
        p.textColor = onVeil;
        p.onPressed = std::move(onPressed);
        return new GeneralButton(std::move(p), actions_);
    };
    // The callback is looked up in params_ at the press, and an unset one makes the button do
    // nothing.
    zoom_ = actionButton("imagePicker.zoom", [this] {
        if (params_.onZoom)
            params_.onZoom();
    });
    zoom_->setObjectName(QStringLiteral("slotZoom"));
    row->addWidget(zoom_);
    replace_ = actionButton("imagePicker.replace", [this] {
        if (params_.onReplace)
            params_.onReplace();
    });
    replace_->setObjectName(QStringLiteral("slotReplace"));
    row->addWidget(replace_);

    TooltipIconButton::Params remove;
    remove.width = kDeleteSize;
    remove.icon = new SvgIcon(kDeleteIcon, QSize(kDeleteIconSize, kDeleteIconSize));
    remove.iconColor = onVeil;
    remove.onPressed = [this] {
        if (params_.onDelete)
            params_.onDelete();
    };
    delete_ = new TooltipIconButton(std::move(remove), this);
    delete_->setObjectName(QStringLiteral("slotDelete"));

    // These three use the child widgets, so they come after all of them are created.
    retranslate();
    applyTheme();
    refresh();
}

QString ImageSlotView::progressText() const
{
    if (!slot_.uploading)
        return {};
    // Clamped before rounding, so the text stays within 0% and 100%: 0.374 gives 37% and 1.2 gives
    // 100%.
    return QString::number(static_cast<int>(std::lround(std::clamp(slot_.progress, 0.0, 1.0) * 100)))
        + QLatin1Char('%');
}

void ImageSlotView::setSlot(const ImageSlot& slot)
{
    // An equal slot costs neither a decode nor a repaint.
    if (slot == slot_)
        return;
    slot_ = slot;
    loadPicture();
    refresh();
}

void ImageSlotView::loadPicture()
{
    const QString file = slot_.localFile.valueOr(QString());
    // A slot that changed but kept its file, for example while its upload advances, keeps the
    // decoded picture.
    if (file == pictureFile_)
        return;
    pictureFile_ = file;
    // Cleared before reading, so an empty path or a failed read never leaves the previous picture
    // on show.
    picture_ = QImage();
    if (file.isEmpty())
        return;
    // Decoded at the size it is drawn at, not at the photo's own.
    QImageReader reader(file);
    // Applies the orientation stored in the file, so a photo taken sideways is drawn upright.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    const double ratio = devicePixelRatioF();
    if (full.isValid() && !full.isEmpty()) {
        // The larger ratio makes the picture cover both sides, in device pixels. A 4000 x 3000
        // photo in a 120 x 120 slot at ratio 1 gives max(0.03, 0.04) = 0.04 and is decoded at 160
        // x 120.
        const double scale = std::max(width() * ratio / full.width(), height() * ratio / full.height());
        // Smaller pictures are decoded as they are and enlarged while painting. The floor of 1
        // keeps a very long, thin photo from getting a side of zero.
        if (scale < 1)
            reader.setScaledSize(QSize(std::max(1, static_cast<int>(std::ceil(full.width() * scale))),
                                       std::max(1, static_cast<int>(std::ceil(full.height() * scale)))));
    }
    picture_ = reader.read();
}

void ImageSlotView::refresh()
{
    // True once a local file is named, even if it could not be decoded, so such a slot can still
    // be replaced or deleted.
    const bool picture = slot_.localFile.hasValue();
    addIcon_->setVisible(isEmpty() && !params_.readOnly);
    const bool actions = picture && isHovered() && !slot_.uploading;
    actions_->setVisible(actions);
    replace_->setVisible(!params_.hideReplace && !params_.readOnly);
    delete_->setVisible(actions && !params_.readOnly);
    // The row's width depends on whether the replace button is shown, so it is measured after that
    // choice and before the centring.
    actions_->adjustSize();
    actions_->move((width() - actions_->width()) / 2, (height() - actions_->height()) / 2);
    delete_->move(width() - kDeleteSize - kDeleteInset, kDeleteInset);
    setCursor(isEmpty() && !params_.readOnly ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void ImageSlotView::applyTheme()
{
    addIcon_->setColor(themeOf(this).appColors.hint);
}

void ImageSlotView::retranslate()
{
    zoom_->setButtonText(i18n("imagePicker.zoom"));
    replace_->setButtonText(i18n("imagePicker.replace"));
}

void ImageSlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const AppTheme& theme = themeOf(this);
    const QRectF box(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, kImageSlotViewCornerRadius, kImageSlotViewCornerRadius);

    // Empty means neither a local file nor an image; the add icon on top is a child widget, not
    // painted here.
    if (isEmpty()) {
        painter.fillPath(shape, theme.appColors.input);
        DashedRectPainter().paint(painter, box.size());
        return;
    }
    // The picture is a plain rectangle, so the clip is what rounds its corners.
    painter.setClipPath(shape);
    if (picture_.isNull()) {
        // A local file without a picture failed to decode; without a local file there is only the
        // image that has no copy here yet.
        painter.fillPath(shape, slot_.localFile ? theme.fixedColors.imageFallback : theme.fixedColors.imageLoading);
    } else {
        // Scaled to cover and centred, so the overflow is cut evenly: 160 x 120 in a 120 x 120
        // slot starts at x = -20.
        const QSizeF drawn = QSizeF(picture_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2,
                            drawn.width(), drawn.height());
        painter.drawImage(target, picture_);
    }
    const bool veil = slot_.uploading || (isHovered() && slot_.localFile);
    if (veil)
        painter.fillPath(shape, theme.fixedColors.imageVeil);
    if (!slot_.uploading)
        return;

    // The share uploaded as an arc round its number.
    const QColor onVeil = theme.fixedColors.onImageVeil;
    const QRectF ring(box.center().x() - kProgressSize / 2.0, box.center().y() - kProgressSize / 2.0, kProgressSize,
                      kProgressSize);
    QColor track = onVeil;
    track.setAlphaF(0.3);
    painter.setPen(QPen(track, kProgressStroke));
    painter.drawEllipse(ring);
    painter.setPen(QPen(onVeil, kProgressStroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. Starting at 90 *
    // 16 and going negative runs clockwise from the top: progress 0.25 spans -1440, a quarter
    // turn.
    const int span = static_cast<int>(std::lround(-360.0 * 16 * std::clamp(slot_.progress, 0.0, 1.0)));
    painter.drawArc(ring, 90 * 16, span);
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(kProgressFontSize));
    painter.setFont(font);
    painter.drawText(ring, Qt::AlignCenter, progressText());
}

void ImageSlotView::hoverChanged(bool)
{
    refresh();
}

void ImageSlotView::tap()
{
    if (isEmpty() && !params_.readOnly && params_.onAdd)
        params_.onAdd();
}

void ImageSlotView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only the icon stores a theme colour; paintEvent looks up its own each time.
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
    else if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void ImageSlotView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refresh();
}

} // namespace mofan
