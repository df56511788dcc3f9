/*
 * Shows an image node as one of three child widgets: a resizable image, a box saying the image
 * cannot be loaded, or a placeholder while the node has no url. rebuild chooses the child from the
 * node's attributes and runs at construction and after each node change. layoutFor then computes
 * the content rectangle, and placeChildren puts the child into it. Hovering over a block with a
 * url brings up a menu in its corner. The builder hands the same image store, sources and
 * placeholder menus to each block it makes.
 */
#include "editor/image/image_block_component.h"

#include "editor/image/image_block_images.h"
#include "editor/image/image_block_menu.h"
#include "editor/image/image_source.h"
#include "editor/image/resizable_image.h"
#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/state/transaction.h"
#include "platform/editor/view/block_selection_overlay.h"
#include "platform/editor/view/editor_widget.h"
#include "records/json.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace mofan {

namespace {

constexpr qreal kUnsupportedImageRadius = 6;
constexpr int kUnsupportedImageIconSize = 24;
constexpr int kUnsupportedImageGap = spaceStep::kSm;
constexpr int kUnsupportedImagePadding = spaceStep::kMd;
constexpr qreal kImageBlockSelectionRadius = 4;

QString imageTextAttribute(const Node& node, std::string_view key)
{
    // Attributes come from the document as JSON, so the type is checked: a value that is not a
    // string reads as empty, and for "url" that means the placeholder is shown.
    const Json& value = node.attribute(key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// An empty result, unlike 0, lets rebuild tell a missing size from a stored one.
std::optional<qreal> imageNumberAttribute(const Node& node, std::string_view key)
{
    const Json& value = node.attribute(key);
    if (value.is_number())
        return value.get<double>();
    return std::nullopt;
}

Qt::Alignment imageAlignment(const QString& align)
{
    if (align == u"left")
        return Qt::AlignLeft;
    if (align == u"right")
        return Qt::AlignRight;
    // A missing, empty or unknown value centres the image.
    return Qt::AlignHCenter;
}

} // namespace

UnsupportedImageBox::UnsupportedImageBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("unsupportedImageBox"));
    auto* icon = new SvgIcon(QStringLiteral("assets/icons/16x/image_placeholder.svg"),
                             QSize(kUnsupportedImageIconSize, kUnsupportedImageIconSize), QColor(), this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->move(kUnsupportedImagePadding, (kHeight - kUnsupportedImageIconSize) / 2);
    // Neither the box nor its icon takes the mouse, so clicks and moves reach the block
    // underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString UnsupportedImageBox::text() const
{
    return i18n("document.imageBlock.unableToLoadImage");
}

void UnsupportedImageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeColors& colors = themeColorsOf(this);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kUnsupportedImageRadius,
                         kUnsupportedImageRadius);
    painter.fillPath(shape, colors.bg1);
    painter.setPen(QPen(colors.divider, 1));
    painter.drawPath(shape);
    QFont font = this->font();
    font.setPixelSize(typeStep::kBody);
    painter.setFont(font);
    painter.setPen(colors.text);
    const int left = kUnsupportedImagePadding + kUnsupportedImageIconSize + kUnsupportedImageGap;
    // In a very narrow block the text's width stops at 0 instead of going negative, and a line
    // that does not fit ends in an ellipsis.
    const QRect textBox(left, 0, std::max(0, width() - left - kUnsupportedImagePadding), height());
    const QString line = QFontMetrics(font).elidedText(text(), Qt::ElideRight, textBox.width());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
}

// The cache is copied, not moved, into the image store here, because the body may still need it as
// the default for sources_.images.
ImageBlockBuilder::ImageBlockBuilder(std::shared_ptr<ImageCacheService> cache, ImageSources sources)
    : images_(std::make_shared<ImageBlockImages>(cache)), sources_(std::move(sources)),
      menus_(std::make_shared<ImagePlaceholderMenus>())
{
    if (!sources_.images)
        sources_.images = std::move(cache);
    // A default that can be replaced: build passes on whatever menuBuilder holds at that moment,
    // so a replacement reaches the blocks built afterwards.
    menuBuilder = [](ImageBlockComponent& block, QWidget* parent) -> QWidget* {
        return new ImageBlockMenu(block, parent);
    };
}

BlockComponent* ImageBlockBuilder::build(const BlockComponentContext& context, QWidget* parent) const
{
    return new ImageBlockComponent(context, images_, menuBuilder, parent, sources_, menus_);
}

ImageBlockComponent::ImageBlockComponent(const BlockComponentContext& context, std::shared_ptr<ImageBlockImages> images,
                                         ImageBlockMenuBuilder menuBuilder, QWidget* parent, ImageSources sources,
                                         std::shared_ptr<ImagePlaceholderMenus> menus)
    : BlockComponent(context, parent), images_(std::move(images)), menuBuilder_(std::move(menuBuilder)),
      sources_(std::move(sources)), menus_(std::move(menus))
{
    setObjectName(QStringLiteral("imageBlock"));
    // The overlay must exist before rebuild, which raises it above the new child.
    selectionOverlay_ = new BlockSelectionOverlay(this, kImageBlockSelectionRadius);
    rebuild();
    // onLayoutChanged calls invalidateLayout only once this is false, so the image made during
    // construction cannot ask for a new layout of a half-built block.
    building_ = false;
}

ImageBlockComponent::~ImageBlockComponent()
{
    // The placeholder menus are shared with the builder and may outlive this block, so they are
    // told before the placeholder is destroyed with the other children.
    if (menus_ && placeholder_)
        menus_->detach(placeholderKey_, placeholder_);
    // The menu's end (an open popover closing) still reaches this block.
    delete menu_.data();
}

QMarginsF ImageBlockComponent::padding() const
{
    return configuration().padding ? configuration().padding(node()) : QMarginsF();
}

void ImageBlockComponent::rebuild()
{
    const QString url = imageTextAttribute(node(), "url");
    Content next = Content::placeholder;
    if (!url.isEmpty())
        next = isDisplayableImageSource(url) ? Content::image : Content::unsupported;
    // Children are replaced only when the kind of content changes, or when an image is due and has
    // no widget yet. A new url, width or alignment keeps the existing image widget.
    if (next != content_ || (next == Content::image && !image_)) {
        delete image_;
        image_ = nullptr;
        delete unsupported_;
        unsupported_ = nullptr;
        if (placeholder_ && menus_)
            menus_->detach(placeholderKey_, placeholder_);
        delete placeholder_;
        placeholder_ = nullptr;
        content_ = next;
    }
    // Without a stored width the image is given the window's width; a missing height stays unset
    // and is passed on that way.
    const qreal width = imageNumberAttribute(node(), "width").value_or(window()->width());
    const std::optional<qreal> height = imageNumberAttribute(node(), "height");
    const Qt::Alignment alignment = imageAlignment(imageTextAttribute(node(), "align"));
    const bool editable = editor().state().editable();
    if (content_ == Content::image) {
        // Updating in place matters while the user resizes: onWidthChanged is called from this
        // widget, so a node change that follows from it must not delete the widget.
        if (image_) {
            image_->rebuild(url, width, height, alignment, editable);
        } else {
            QPointer<ImageBlockComponent> self(this);
            ResizableImage::Params params;
            params.src = url;
            params.width = width;
            params.height = height;
            params.alignment = alignment;
            params.editable = editable;
            params.images = images_;
            // The path is read when the width changes, not when the callback is made, since edits
            // above may have moved the node. The new width goes into the document as a
            // transaction.
            params.onWidthChanged = [self](qreal newWidth) {
                if (!self)
                    return;
                EditorState& state = self->editor().state();
                Transaction transaction;
                transaction.updateAttributesAtPath(self->node().path(), Json{{"width", newWidth}});
                state.apply(std::move(transaction));
            };
            params.onLayoutChanged = [self] {
                if (self && !self->building_)
                    self->invalidateLayout();
            };
            image_ = new ResizableImage(std::move(params), this);
            // Qt keeps a child hidden when it is added to a parent that is already visible, so it
            // has to be shown explicitly.
            image_->show();
        }
    } else if (content_ == Content::unsupported && !unsupported_) {
        unsupported_ = new UnsupportedImageBox(this);
        unsupported_->show();
    } else if (content_ == Content::placeholder) {
        // An existing placeholder stays, along with what it has open, and only learns the node's
        // id again.
        if (!placeholder_)
            buildPlaceholder();
        else
            placeholder_->setNodeId(node().id());
    }
    // New children are stacked on top, so the overlay is raised after them; refreshMenu comes last
    // because the menu has to lie above the overlay.
    selectionOverlay_->raise();
    refreshMenu();
}

void ImageBlockComponent::buildPlaceholder()
{
    ImagePlaceholder::Params params;
    params.state = &editor().state();
    params.owner = &editor();
    params.nodeId = node().id();
    params.sources = sources_;
    placeholder_ = new ImagePlaceholder(std::move(params), this);
    placeholder_->show();
    // The key is kept in a member because detach must later name the one used for attach, even if
    // the node's extra info has changed by then.
    placeholderKey_ = node().extraInfo().value(QString::fromLatin1(kImagePlaceholderKey)).toString();
    if (menus_ && !placeholderKey_.isEmpty()) {
        menus_->attach(placeholderKey_, placeholder_);
        if (menus_->takePendingOpen(placeholderKey_)) {
            QPointer<ImagePlaceholder> shown(placeholder_);
            // The block may still be under construction here, without a place on screen. Opening
            // waits for the event loop, and the guarded pointer covers a placeholder deleted in
            // the meantime.
            QTimer::singleShot(0, [shown] {
                if (shown)
                    openPopover(shown->handle());
            });
        }
    }
}

void ImageBlockComponent::nodeChanged()
{
    // The menu shows the node's alignment: made again unless its popover is
    // open.
    if (menu_ && !keepMenuOpen_) {
        // The old menu goes before rebuild, whose refreshMenu makes a new one if the block is
        // still hovered. deleteLater lets a handler of the old menu that is still running finish
        // first.
        menu_->hide();
        menu_->deleteLater();
        menu_ = nullptr;
    }
    rebuild();
    BlockComponent::nodeChanged();
}

void ImageBlockComponent::styleChanged()
{
    BlockComponent::styleChanged();
    selectionOverlay_->update();
}

void ImageBlockComponent::selectionChanged()
{
    BlockComponent::selectionChanged();
    selectionOverlay_->update();
}

QRectF ImageBlockComponent::selectionBox() const
{
    // imageBox is relative to the image widget, so it is moved by the content's corner into the
    // block's coordinates. Without a valid layout contentRect_ cannot be relied on, and the whole
    // block is used, as it is for a placeholder.
    if (image_ && layoutValid())
        return image_->imageBox().translated(contentRect_.topLeft());
    if (unsupported_ && layoutValid())
        return contentRect_;
    return QRectF(QPointF(0, 0), QSizeF(size()));
}

int ImageBlockComponent::layoutFor(int width)
{
    const QMarginsF pad = padding();
    // The width is rounded down and the total height up, so the content fits its space. At a width
    // of 700 with 24.5 on both sides, inner is 651; a height of 200 with 4.5 above and 4 below
    // gives 209. The inner width never falls below 1.
    const int inner = std::max(1, qFloor(width - pad.left() - pad.right()));
    int height = ImagePlaceholder::kHeight;
    if (image_)
        height = image_->heightAt(inner);
    else if (unsupported_)
        height = UnsupportedImageBox::kHeight;
    // placeChildren and selectionBox read this rectangle, so it has to be set before the children
    // are placed.
    contentRect_ = QRectF(pad.left(), pad.top(), inner, height);
    return qCeil(pad.top() + height + pad.bottom());
}

void ImageBlockComponent::placeChildren()
{
    // At most one of the three children exists at a time, and it gets the whole rectangle. The
    // menu is placed again at the end because its position depends on the block's width.
    const QRect box = contentRect_.toRect();
    if (image_ && image_->geometry() != box)
        image_->setGeometry(box);
    if (unsupported_ && unsupported_->geometry() != box)
        unsupported_->setGeometry(box);
    if (placeholder_ && placeholder_->geometry() != box)
        placeholder_->setGeometry(box);
    selectionOverlay_->setGeometry(rect());
    refreshMenu();
}

void ImageBlockComponent::enterEvent(QEnterEvent* event)
{
    BlockComponent::enterEvent(event);
    setHovered(true);
}

void ImageBlockComponent::leaveEvent(QEvent* event)
{
    BlockComponent::leaveEvent(event);
    // With the menu's popover open the mouse may leave the block; hovered_ then stays true, so the
    // menu is not removed under it.
    if (!keepMenuOpen_)
        setHovered(false);
}

void ImageBlockComponent::setHovered(bool hovered)
{
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    refreshMenu();
}

void ImageBlockComponent::refreshMenu()
{
    // The url need only be non-empty, so a block that cannot show its image still has the menu,
    // while a placeholder has none.
    const bool shown = hovered_ && !imageTextAttribute(node(), "url").isEmpty() && menuBuilder_;
    if (!shown) {
        if (menu_) {
            menu_->hide();
            menu_->deleteLater();
            menu_ = nullptr;
        }
        return;
    }
    if (!menu_) {
        menu_ = menuBuilder_(*this, this);
        menu_->show();
    }
    // The size must be settled before the move, which counts from the right edge using the menu's
    // width: a menu 20 wider starts 20 further left.
    menu_->adjustSize();
    menu_->move(width() - ImageBlockBuilder::kMenuRight - menu_->width(), ImageBlockBuilder::kMenuTop);
    menu_->raise();
}

} // namespace mofan
