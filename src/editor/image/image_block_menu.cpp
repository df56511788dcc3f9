/*
 * Builds the menu bar laid over an image block and carries out its actions. Copying runs as a
 * detached coroutine that signs the object key and fills the clipboard, while aligning and
 * deleting each apply one transaction to the editor state. While its popover is open,
 * ImageAlignButton holds two things outside itself: the block's keep-open flag and a gesture
 * interceptor. The open_ flag pairs taking them with giving them back, so several closing paths
 * can meet without releasing twice. The button callbacks hold QPointers and do nothing once their
 * block or button is gone.
 */
#include "editor/image/image_block_menu.h"

#include "core/cloud/image_cache_service.h"
#include "core/feedback/toast_presenter.h"
#include "core/state/run_detached.h"
#include "editor/image/image_block_component.h"
#include "editor/image/image_block_images.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/popover/anchored_popover.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/clipboard/editor_clipboard.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/state/transaction.h"
#include "records/json.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QUrl>

namespace mofan {

namespace {

constexpr int kImageMenuButtonSize = 28;
constexpr int kImageMenuIconSize = 16;
constexpr int kImageMenuPadding = 2;
constexpr int kImageMenuDividerHeight = 16;
constexpr qreal kImageMenuRadius = 6;
constexpr int kImageMenuShadowAlpha = 40;

// A url that is not a string reads as empty, because get<std::string>() would throw on another
// JSON type.
QString imageBlockUrl(const Node& node)
{
    const Json& url = node.attribute("url");
    return url.is_string() ? QString::fromStdString(url.get<std::string>()) : QString();
}

// An align that is not a string counts as "center". Any string passes unchanged, so an unknown
// word reaches imageAlignIcon and gets the left icon.
QString imageBlockAlign(const Node& node)
{
    const Json& align = node.attribute("align");
    return align.is_string() ? QString::fromStdString(align.get<std::string>()) : QStringLiteral("center");
}

TooltipIconButton* imageMenuButton(const QString& icon, std::function<void()> onPressed, QWidget* parent)
{
    return new TooltipIconButton({.width = kImageMenuButtonSize,
                                  .icon = new SvgIcon(icon, QSize(kImageMenuIconSize, kImageMenuIconSize)),
                                  .onPressed = std::move(onPressed)},
                                 parent);
}

// The thin upright line between groups of the menu.
class ImageMenuDivider : public QWidget {
public:
    explicit ImageMenuDivider(QWidget* parent = nullptr) : QWidget(parent)
    {
        // The widget is 1 + 2 * 2 = 5 wide; the painted line is the single column at x = 2, with 2
        // empty pixels on either side.
        setFixedSize(1 + 2 * kImageMenuPadding, kImageMenuDividerHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(kImageMenuPadding, 0, 1, height()), themeColorsOf(this).divider);
    }
};

// A 32-high row of icon buttons; framed, on the surface with a light shadow
// (the popover's card has its own).
class ImageMenuBar : public QWidget {
public:
    explicit ImageMenuBar(QWidget* parent = nullptr, bool framed = true) : QWidget(parent), framed_(framed)
    {
        setFixedHeight(ImageBlockMenu::kHeight);
        auto* row = new QHBoxLayout(this);
        // With a height of 32 and a padding of 2 above and below, exactly 28 remain, the size of a
        // button. Changing one of these three numbers means changing another.
        row->setContentsMargins(kImageMenuPadding, kImageMenuPadding, kImageMenuPadding, kImageMenuPadding);
        row->setSpacing(0);
    }
    // The static cast holds because the constructor installs a QHBoxLayout; replacing the layout
    // would break it.
    QHBoxLayout* row() const { return static_cast<QHBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!framed_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeColors& colors = themeColorsOf(this);
        // A light shadow one pixel below, inside the bar's own box so that
        // nothing around clips it.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
        // The shadow goes down first so that the surface covers all but its lowest edge. In a bar
        // 32 high the box spans 0.5 to 30.5 and the shadow, moved by one, ends at 31.5, still
        // inside the widget.
        QPainterPath shadow;
        shadow.addRoundedRect(box.translated(0, 1), kImageMenuRadius, kImageMenuRadius);
        QColor shade = themeOf(this).fixedColors.shade;
        shade.setAlpha(kImageMenuShadowAlpha);
        painter.fillPath(shadow, shade);
        QPainterPath shape;
        shape.addRoundedRect(box, kImageMenuRadius, kImageMenuRadius);
        painter.fillPath(shape, colors.surface);
        // The half-pixel inset of the box centres this 1-wide pen on whole pixels, which keeps the
        // straight edges sharp under antialiasing.
        painter.setPen(QPen(colors.divider, 1));
        painter.drawPath(shape);
    }

private:
    bool framed_;
};

} // namespace

// path() leaves out the query and decodes percent escapes, and every leading slash is removed: a
// path of "//a/b%20c.png" followed by a query gives the key "a/b c.png". Text without an http(s)
// prefix is taken as a key already and is not decoded.
QString imageLinkObjectKey(const QString& url)
{
    if (!url.startsWith(u"http://") && !url.startsWith(u"https://"))
        return url;
    static const QRegularExpression leadingSlashes(QStringLiteral("^/+"));
    return QUrl(url).path(QUrl::FullyDecoded).remove(leadingSlashes);
}

// Both parameters are taken by value, since the coroutine frame must own them while the signing is
// awaited and the menu that started it may be gone.
QCoro::Task<> copyImageLink(QString url, std::shared_ptr<ImageCacheService> cache)
{
    const QString key = imageLinkObjectKey(url);
    QString signedUrl;
    try {
        signedUrl = co_await cache->signObjectUrl(key, kImageLinkValiditySeconds);
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("图片链接签名失败: ") + QString::fromUtf8(e.what());
        signedUrl.clear();
    }
    // A thrown error and an empty result meet here: the error toast appears and the clipboard
    // keeps what it had.
    if (signedUrl.isEmpty()) {
        presentErrorToast(QString::fromUtf8(kImageLinkFailedMessage));
        co_return;
    }
    EditorClipboardData data;
    data.plainText = signedUrl;
    writeEditorClipboard(data);
    presentSuccessToast(QString::fromUtf8(kImageLinkCopiedMessage));
}

void setImageAlign(EditorState& state, const Node& node, const QString& align)
{
    Transaction transaction;
    transaction.updateAttributesAtPath(node.path(), Json{{"align", align.toStdString()}});
    state.apply(std::move(transaction));
}

void deleteImageBlock(EditorState& state, const Node& node)
{
    Transaction transaction;
    transaction.deleteNode(node);
    transaction.setAfterSelection(std::nullopt);
    state.apply(std::move(transaction));
}

QString imageAlignIcon(const QString& align)
{
    if (align == u"right")
        return QStringLiteral("assets/icons/16x/align_right.svg");
    if (align == u"center")
        return QStringLiteral("assets/icons/16x/align_center.svg");
    return QStringLiteral("assets/icons/16x/align_left.svg");
}

// The icon is chosen once, from the alignment at construction, and this class does not update it
// later. state_ is stored beside block_ so that the interceptor can still be unregistered after
// the block has been deleted.
ImageAlignButton::ImageAlignButton(ImageBlockComponent& block, QWidget* parent)
    : QWidget(parent), block_(&block), state_(&block.editor().state())
{
    setObjectName(QStringLiteral("imageAlignButton"));
    iconPath_ = imageAlignIcon(imageBlockAlign(block.node()));
    QPointer<ImageAlignButton> self(this);
    button_ = imageMenuButton(iconPath_, [self] {
        if (self)
            openPopover(self->handle_);
    }, nullptr);
    // The popover has no trigger of its own; only the button's press opens it, through handle_.
    popover_ = new AnchoredPopover({.child = button_,
                                    .popupBuilder = [self]() -> QWidget* {
                                        return self ? self->buildPopup() : nullptr;
                                    },
                                    .direction = PopoverDirection::bottomWithCenterAligned,
                                    .triggerActions = PopoverTrigger::none,
                                    .constraints = {.minWidth = 0, .maxWidth = 240, .minHeight = 0, .maxHeight = 600},
                                    .offset = QPointF(0, kPopoverGap),
                                    .onClose = [self] {
                                        if (self)
                                            self->popoverClosed();
                                    },
                                    .clickHandler = PopoverClickHandler::listener,
                                    .handle = &handle_});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(popover_);
}

// If closing has not already led to popoverClosed() through onClose, open_ is still set and the
// release happens here. Otherwise the interceptor would stay registered after the button is gone.
ImageAlignButton::~ImageAlignButton()
{
    closePopover(handle_);
    if (open_)
        popoverClosed();
}

QWidget* ImageAlignButton::buildPopup()
{
    // The open_ check keeps a repeated build from registering the interceptor again, so one
    // popoverClosed() undoes it all.
    if (block_ && !open_) {
        open_ = true;
        block_->setKeepMenuOpen(true);
        state_->registerGestureInterceptor(
            QString::fromLatin1(kImageAlignInterceptorKey), SelectionGestureInterceptor{[](const QPointF&) { return false; }});
    }
    auto* bar = new ImageMenuBar(nullptr, false);
    bar->setObjectName(QStringLiteral("imageAlignPopover"));
    QPointer<ImageAlignButton> self(this);
    const char* const aligns[] = {"left", "center", "right"};
    // A divider precedes each choice but the first, giving three buttons and two lines.
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            bar->row()->addWidget(new ImageMenuDivider);
        const QString align = QString::fromLatin1(aligns[i]);
        auto* choice = imageMenuButton(imageAlignIcon(align), [self, align] {
            if (self)
                self->choose(align);
        }, nullptr);
        choice->setObjectName(QStringLiteral("imageAlign_") + align);
        bar->row()->addWidget(choice);
    }
    return bar;
}

void ImageAlignButton::choose(const QString& align)
{
    // The popover is closed before the document changes. popoverClosed() below covers the case
    // where onClose has not run by then; a later onClose finds open_ false and returns.
    closePopover(handle_);
    if (block_)
        setImageAlign(*state_, block_->node(), align);
    if (open_)
        popoverClosed();
}

// Reached from onClose, choose() and the destructor; the first call does the work. open_ is
// cleared before the calls to the state and the block, and the block is skipped when it no longer
// exists.
void ImageAlignButton::popoverClosed()
{
    if (!open_)
        return;
    open_ = false;
    state_->unregisterGestureInterceptor(QString::fromLatin1(kImageAlignInterceptorKey));
    if (block_)
        block_->setKeepMenuOpen(false);
}

ImageBlockMenu::ImageBlockMenu(ImageBlockComponent& block, QWidget* parent) : QWidget(parent), block_(&block)
{
    setObjectName(QStringLiteral("imageBlockMenu"));
    auto* bar = new ImageMenuBar(this);
    QPointer<ImageBlockComponent> target(&block);
    copy_ = imageMenuButton(QStringLiteral("assets/icons/16x/copy.svg"), [target] {
        // The url is read at the click, not when the menu is built, so it is the node's current
        // one. The shared cache pointer keeps the cache alive for the detached task.
        if (target)
            runDetached(copyImageLink(imageBlockUrl(target->node()), target->images()->sharedCache()));
    }, bar);
    copy_->setObjectName(QStringLiteral("imageCopyLink"));
    align_ = new ImageAlignButton(block, bar);
    delete_ = imageMenuButton(QStringLiteral("assets/icons/16x/delete.svg"), [target] {
        if (target)
            deleteImageBlock(target->editor().state(), target->node());
    }, bar);
    delete_->setObjectName(QStringLiteral("imageDelete"));
    bar->row()->addWidget(copy_);
    bar->row()->addWidget(align_);
    bar->row()->addWidget(new ImageMenuDivider(bar));
    bar->row()->addWidget(delete_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    setFixedHeight(kHeight);
}

// Nothing is drawn here because the bar inside fills the menu without margins and paints its own
// frame.
void ImageBlockMenu::paintEvent(QPaintEvent*) {}

} // namespace mofan
