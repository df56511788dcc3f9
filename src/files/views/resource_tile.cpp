/*
 * Paints a picture field with rounded corners and sets two text lines under it. The constructor
 * decides once whether the field gets an icon or starts a detached image load. A load ends in
 * setPicture(), which records the state, shows or hides the spinner, lays out the children and
 * asks for a repaint. placeChildren() is the shared layout step for resizes, state changes and
 * theme changes, so it must cope with a missing icon or spinner. paintEvent() draws only the
 * field, the loaded image and the frame; labels, icon and spinner are child widgets.
 */
#include "files/views/resource_tile.h"

#include "core/format/format_chinese_date.h"
#include "core/state/run_detached.h"
#include "files/views/file_kind_icon.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/svg_icon.h"
#include "kit/images/network_image.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace mofan {

namespace {

constexpr int kResourceTileCornerRadius = 8;
constexpr int kSelectedBorder = 3;
constexpr int kTextHeight = 40;
constexpr int kTextGap = spaceStep::kXs;
constexpr int kNameFontSize = typeStep::kBodySmall;
constexpr int kDateFontSize = typeStep::kCaptionSmall;
constexpr int kSpinnerSize = 24;
constexpr int kResourceTileBrokenIconSize = 32;

} // namespace

// The labels are made first because setPicture() and applyTheme() both reach placeChildren(),
// which uses them unchecked.
ResourceTile::ResourceTile(UserResource resource, QWidget* parent) : QWidget(parent), resource_(std::move(resource))
{
    setCursor(Qt::PointingHandCursor);
    name_ = new QLabel(this);
    date_ = new QLabel(formatChineseDate(resource_->createdAt), this);
    // Presses on the text go to the tile itself, so the whole tile acts as one target.
    for (QLabel* label : {name_, date_})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (isImageResource(resource_)) {
        spinner_ = new LoadingSpinner(kSpinnerSize, QColor(), 2, this);
        // A QCoro task starts running at the call, so the loading state is set first; set
        // afterwards, it could overwrite a result that came at once.
        setPicture(Picture::loading);
        runDetached(loadPicture());
    } else {
        // picture_ keeps its initial value Picture::icon here, which is how applyTheme() tells
        // this icon from the broken-image one.
        icon_ = fileKindIcon(resource_->fileType, kFileKindIconSize, this);
    }
    applyTheme();
}

QString ResourceTile::nameText() const
{
    return resource_->fileName;
}

QString ResourceTile::dateText() const
{
    return date_->text();
}

void ResourceTile::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

QCoro::Task<> ResourceTile::loadPicture()
{
    // The tile may be deleted while the image loads, so no member is touched after the await until
    // this pointer is checked.
    QPointer<ResourceTile> self(this);
    const QImage image = co_await loadNetworkImage(resource_->ossKey);
    if (!self)
        co_return;
    image_ = image;
    // A null image is how a failed load shows itself here.
    if (image.isNull()) {
        icon_ = new SvgIcon(QStringLiteral("assets/icons/24x/broken_image.svg"), QSize(kResourceTileBrokenIconSize, kResourceTileBrokenIconSize),
                            themeColorsOf(this).hint, this);
        // A child made after its parent is on screen stays hidden until it is shown. setPicture()
        // then centres it, so icon_ must be set before that call.
        icon_->show();
        setPicture(Picture::failed);
    } else {
        setPicture(Picture::loaded);
    }
}

void ResourceTile::setPicture(Picture picture)
{
    picture_ = picture;
    if (spinner_)
        spinner_->setVisible(picture == Picture::loading);
    placeChildren();
    update();
}

QRect ResourceTile::pictureRect() const
{
    // The field takes the height left over by the text and its gap; a tile lower than that gets a
    // field of height 0, not a negative one.
    return QRect(0, 0, width(), std::max(0, height() - kTextHeight - kTextGap));
}

void ResourceTile::placeChildren()
{
    const QRect field = pictureRect();
    if (icon_)
        icon_->move(field.center() - QPoint(icon_->width() / 2, icon_->height() / 2));
    if (spinner_)
        spinner_->move(field.center() - QPoint(kSpinnerSize / 2, kSpinnerSize / 2));
    // QRect::bottom() is the last row inside the rectangle: a field 100 high has bottom 99, so 1
    // is added to reach row 100 before the gap.
    const int top = field.bottom() + 1 + kTextGap;
    name_->setGeometry(0, top, width(), kTextHeight / 2);
    date_->setGeometry(0, top + kTextHeight / 2, width(), kTextHeight / 2);
    // Elides from the full file name, not from the label's text, so a tile that grows wider gets
    // back the letters it had lost.
    name_->setText(name_->fontMetrics().elidedText(resource_->fileName, Qt::ElideRight, width()));
}

void ResourceTile::resizeEvent(QResizeEvent*)
{
    placeChildren();
}

// Sets the fonts before placeChildren(), which measures the name with its label's font. The
// palettes are set on the labels, not on the tile, so this does not trigger the tile's own
// PaletteChange again.
void ResourceTile::applyTheme()
{
    const auto& colors = themeColorsOf(this);
    QFont nameFont = font();
    nameFont.setPixelSize(kNameFontSize);
    name_->setFont(nameFont);
    QFont dateFont = font();
    dateFont.setPixelSize(kDateFontSize);
    date_->setFont(dateFont);
    QPalette namePalette = name_->palette();
    namePalette.setColor(QPalette::WindowText, colors.text);
    name_->setPalette(namePalette);
    QPalette datePalette = date_->palette();
    datePalette.setColor(QPalette::WindowText, colors.hint);
    date_->setPalette(datePalette);
    if (spinner_)
        spinner_->setColor(colors.primary);
    // A file kind's icon keeps the colours it was made with; only the broken-image icon follows
    // the theme.
    if (icon_ && picture_ == Picture::failed)
        icon_->setColor(colors.hint);
    placeChildren();
}

void ResourceTile::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

void ResourceTile::paintEvent(QPaintEvent*)
{
    const auto& colors = themeColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF field = pictureRect();
    QPainterPath clip;
    clip.addRoundedRect(field, kResourceTileCornerRadius, kResourceTileCornerRadius);
    // This ground stays visible behind an icon, the spinner and the transparent parts of an image.
    p.fillPath(clip, colors.hoverBG3);
    if (picture_ == Picture::loaded) {
        p.save();
        p.setClipPath(clip);
        // Scales until both sides cover the field, then centres: a 400 by 200 image in a 100 by
        // 100 field becomes 200 by 100 and starts at x = -50, so the clip cuts 50 from each side.
        const QSize scaled = image_.size().scaled(field.size().toSize(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(field.center() - QPointF(scaled.width() / 2.0, scaled.height() / 2.0), QSizeF(scaled));
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, image_);
        p.restore();
    }
    if (selected_) {
        QPen pen(colors.main2, kSelectedBorder);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so half its width is taken off: in a field 100 wide the
        // path runs from 1.5 to 98.5 and the 3-pixel frame stays inside the field.
        const qreal inset = kSelectedBorder / 2.0;
        p.drawRoundedRect(field.adjusted(inset, inset, -inset, -inset), kResourceTileCornerRadius, kResourceTileCornerRadius);
    }
}

void ResourceTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT tapped(event->modifiers());
}

// Qt sends this in place of the second press, and the default handler would call
// mousePressEvent(). Overriding it means a double click emits tapped once, then doubleTapped.
void ResourceTile::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleTapped();
}

} // namespace mofan
