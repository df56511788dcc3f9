/*
 * Draws the box that stands in for a picture still to be chosen and leads from a click on it to an
 * insertion. The box is the child of a popover whose builder makes an ImageSourceMenu; the menu's
 * three callbacks end in closeAndRun, which closes the menu and starts the matching insertion path
 * one event loop turn later. A registry links the inserting code to widgets built afterwards:
 * insertImagePlaceholderAndOpenMenu puts a key into the document and asks the registry to open it,
 * and a request that comes too early waits there until takePendingOpen collects it.
 */
#include "editor/image/image_placeholder.h"

#include "core/state/run_detached.h"
#include "editor/image/image_source_menu.h"
#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/popover/anchored_popover.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/editor/state/editor_state.h"
#include "records/uuid.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr double kImagePlaceholderRadius = 6;
constexpr int kImagePlaceholderPadding = spaceStep::kMd;
constexpr int kImagePlaceholderGap = spaceStep::kSm;
constexpr int kImagePlaceholderMenuPadding = spaceStep::kMd;
constexpr int kImagePlaceholderMenuGap = spaceStep::kXs;

// The box itself: the icon, the text and the hover highlight.
class ImagePlaceholderBox : public QWidget {
public:
    explicit ImagePlaceholderBox(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("imagePlaceholderBox"));
        setFixedHeight(ImagePlaceholder::kHeight);
        setCursor(Qt::PointingHandCursor);
        auto* icon = new SvgIcon(QStringLiteral("assets/icons/16x/image_placeholder.svg"),
                                 QSize(ImagePlaceholder::kIconSize, ImagePlaceholder::kIconSize), QColor(), this);
        // The icon lies on top of the box, so without this a press on it would go to the icon
        // first and not to the box.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Centred vertically: with a height of 52 and an icon of 24 it starts at y = 14.
        icon->move(kImagePlaceholderPadding, (ImagePlaceholder::kHeight - ImagePlaceholder::kIconSize) / 2);
    }

    bool hovered = false;

protected:
    void enterEvent(QEnterEvent*) override
    {
        hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        hovered = false;
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeColors& colors = themeColorsOf(this);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kImagePlaceholderRadius,
                             kImagePlaceholderRadius);
        painter.fillPath(shape, colors.selector);
        // The hover shows in the frame: a filled highlight is glaring in the
        // dark theme.
        painter.setPen(QPen(hovered ? colors.primary : colors.divider, 1));
        painter.drawPath(shape);
        QFont f = font();
        f.setPixelSize(typeStep::kBody);
        painter.setFont(f);
        painter.setPen(colors.text);
        const int left = kImagePlaceholderPadding + ImagePlaceholder::kIconSize + kImagePlaceholderGap;
        // The icon paints itself as a child widget, so the text just has to start to its right.
        // The lower limit of 0 keeps the width from going negative when the box is narrower than
        // the icon and its paddings.
        const QRect textBox(left, 0, std::max(0, width() - left - kImagePlaceholderPadding), height());
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetrics(f).elidedText(i18n("document.plugins.image.addAnImage"), Qt::ElideRight,
                                                    textBox.width()));
    }
};

} // namespace

// A later placeholder under the same key replaces the earlier one. A block without a key is not
// registered, so open() cannot reach it.
void ImagePlaceholderMenus::attach(const QString& key, ImagePlaceholder* placeholder)
{
    if (!key.isEmpty())
        placeholders_.insert(key, placeholder);
}

void ImagePlaceholderMenus::detach(const QString& key, ImagePlaceholder* placeholder)
{
    // A rebuilt block may attach its new widget before the old one detaches. The entry goes only
    // when its widget is gone or is the caller, so a late detach leaves the new widget registered.
    const auto found = placeholders_.constFind(key);
    if (found != placeholders_.cend() && (found->isNull() || found->data() == placeholder))
        placeholders_.remove(key);
}

void ImagePlaceholderMenus::open(const QString& key)
{
    // Null both for an unknown key and for a widget that has been deleted; either way the request
    // is kept for the next placeholder built under the key.
    const QPointer<ImagePlaceholder> placeholder = placeholders_.value(key);
    if (placeholder)
        openPopover(placeholder->handle());
    else
        pending_.insert(key);
}

bool ImagePlaceholderMenus::takePendingOpen(const QString& key)
{
    // Testing and removing are one step, so one request is answered with true once and a rebuilt
    // block does not open its menu again.
    return pending_.remove(key);
}

void insertImagePlaceholderAndOpenMenu(EditorState& state, std::shared_ptr<ImagePlaceholderMenus> menus)
{
    const QString key = newUuid();
    // The insertion comes first in the test, so the placeholder goes in even when menus is null;
    // just the opening is skipped then.
    if (!insertImagePlaceholder(state, key) || !menus)
        return;
    // The block is built once the editor has drawn the change.
    QTimer::singleShot(0, [menus, key] { menus->open(key); });
}

ImagePlaceholder::ImagePlaceholder(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("imagePlaceholder"));
    setFixedHeight(kHeight);
    box_ = new ImagePlaceholderBox(nullptr);
    QPointer<ImagePlaceholder> self(this);
    const QMargins padding(kImagePlaceholderMenuPadding, kImagePlaceholderMenuPadding, kImagePlaceholderMenuPadding,
                           kImagePlaceholderMenuPadding);
    popover_ = new AnchoredPopover({.child = box_,
                                    .popupBuilder = [self]() -> QWidget* {
                                        return self ? self->buildMenu() : nullptr;
                                    },
                                    .direction = PopoverDirection::bottomWithCenterAligned,
                                    // A read-only document offers no pictures to add.
                                    .triggerActions = params_.state && !params_.state->editable()
                                        ? PopoverTrigger::none
                                        : PopoverTrigger::click,
                                    .constraints = {.minWidth = 0,
                                                    .maxWidth = kMenuMaxWidth,
                                                    .minHeight = kMenuMinHeight,
                                                    .maxHeight = kMenuMaxHeight},
                                    .margin = padding,
                                    .offset = QPointF(0, kImagePlaceholderMenuGap),
                                    .clickHandler = PopoverClickHandler::gestureDetector,
                                    .handle = &handle_},
                                   this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(popover_);
}

ImagePlaceholder::~ImagePlaceholder()
{
    // Must stay in the destructor body: handle_ is destroyed right after it, while popover_, a
    // child widget, is deleted later by the QWidget destructor.
    closePopover(handle_);
}

bool ImagePlaceholder::isHovered() const
{
    // Relies on the constructor having put an ImagePlaceholderBox into box_; a box of another type
    // needs a change here too.
    return static_cast<ImagePlaceholderBox*>(box_)->hovered;
}

ImageSourceMenu* ImagePlaceholder::menu() const
{
    return menu_.data();
}

QString ImagePlaceholder::text() const
{
    return i18n("document.plugins.image.addAnImage");
}

// The menu is made without a parent and handed to the caller. menu_ just watches it and turns null
// when it is deleted, which is what menu() reports.
QWidget* ImagePlaceholder::buildMenu()
{
    QPointer<ImagePlaceholder> self(this);
    ImageSourceMenu::Params menu;
    menu.files = params_.sources.files;
    menu.library = params_.sources.library;
    menu.onPickFiles = [self](QList<PickedImageFile> files) {
        if (!self)
            return;
        QStringList paths;
        // Entries without a path are dropped, since insertLocalImages works from paths alone.
        for (const PickedImageFile& file : files) {
            if (!file.path.isEmpty())
                paths << file.path;
        }
        self->closeAndRun([paths](ImageInsertTarget target, QString id) {
            runDetached(insertLocalImages(std::move(target), std::move(id), paths));
        });
    };
    menu.onSubmitUrl = [self](QString text) {
        if (self) {
            self->closeAndRun([text](ImageInsertTarget target, QString id) {
                runDetached(insertNetworkImage(std::move(target), std::move(id), text));
            });
        }
    };
    menu.onSelectCloud = [self](QStringList addresses) {
        if (self) {
            self->closeAndRun([addresses](ImageInsertTarget target, QString id) {
                runDetached(insertCloudImages(std::move(target), std::move(id), addresses));
            });
        }
    };
    menu_ = new ImageSourceMenu(std::move(menu));
    return menu_;
}

void ImagePlaceholder::closeAndRun(std::function<void(ImageInsertTarget, QString)> path)
{
    closePopover(handle_);
    ImageInsertTarget target;
    target.state = params_.state;
    target.images = params_.sources.images;
    target.owner = params_.owner;
    const QString id = params_.nodeId;
    // The lambda holds copies of the path, the target and the id, so it does not need this widget,
    // which may be deleted before the timer fires. The wait also lets the menu callback that led
    // here return before the document changes.
    QTimer::singleShot(0, [path = std::move(path), target, id] {
        // ownerless keeps its default of false, so alive() asks for a living owner: a placeholder
        // built without one inserts nothing.
        if (target.alive() && target.images)
            path(target, id);
    });
}

} // namespace mofan
