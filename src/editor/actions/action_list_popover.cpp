/*
 * Shows a list of entries as a popover menu and reports the chosen row to its owner. The view made
 * by childBuilder receives the list's handle and can open the menu through it, upon which
 * buildPopup turns the entries kept in params_ into fresh rows. A labelled row hands its entry and
 * that handle to onSelected, which has to close the menu itself. A submenu row carries a second
 * popover with a handle of its own. The callbacks hold QPointers and do nothing once their widget
 * is gone.
 */
#include "editor/actions/action_list_popover.h"

#include "kit/hover/hover_box.h"
#include "kit/icons/svg_icon.h"
#include "kit/popover/anchored_popover.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kActionMenuIconGap = spaceStep::kSmMd;
constexpr int kActionMenuLabelWeight = 400;
constexpr QMargins kActionMenuRowPadding(spaceStep::kXsSm, spaceStep::kXs, spaceStep::kXsSm, spaceStep::kXs);
constexpr QMargins kActionMenuPanelPadding(spaceStep::kXsSm, spaceStep::kXsSm, spaceStep::kXsSm, spaceStep::kXsSm);
constexpr int kActionMenuDividerGap = spaceStep::kXs;
constexpr int kActionMenuHoverAlpha = 127; // the hover colour at half strength
constexpr int kActionMenuIconBox = 16;

// A line 1 px thick with 4 px above and below.
class ActionMenuDivider : public QWidget {
public:
    ActionMenuDivider()
    {
        setObjectName(QStringLiteral("actionMenuDivider"));
        // With a gap of 4 this is 4 * 2 + 1 = 9 px, which leaves the line at y = 4, in the middle.
        setFixedHeight(kActionMenuDividerGap * 2 + 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, kActionMenuDividerGap, width(), 1), themeColorsOf(this).divider);
    }
};

} // namespace

// The virtual destructor makes the entries polymorphic, which the dynamic casts in buildPopup
// need.
ActionMenuEntry::~ActionMenuEntry() = default;

MenuItemRow::MenuItemRow(const QString& icon, const QString& label, std::function<void()> onTap, QWidget* parent,
                         int iconSize)
    : TapArea(std::move(onTap), parent), label_(label)
{
    setObjectName(QStringLiteral("menuItemRow"));
    unsetCursor();
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(kActionMenuRowPadding);
    layout->setSpacing(0);
    auto* iconBox = new QWidget;
    iconBox->setFixedSize(kActionMenuIconBox, kActionMenuIconBox);
    auto* iconLayout = new QHBoxLayout(iconBox);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    icon_ = new SvgIcon(icon, QSize(iconSize, iconSize));
    iconLayout->addWidget(icon_, 0, Qt::AlignCenter);
    layout->addWidget(iconBox, 0, Qt::AlignVCenter);
    layout->addSpacing(kActionMenuIconGap);
    auto* text = new GeneralText({.text = label, .fontWeight = kActionMenuLabelWeight, .maxLines = 1});
    text->setFixedHeight(kRowHeight);
    layout->addWidget(text, 1, Qt::AlignVCenter);
    // findChildren searches all levels, so the icon, its box and the text let the mouse through to
    // `content`, which is not in the list itself. Without this a child under the pointer would be
    // the first to get the events.
    for (QWidget* child : content->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    hover_ = new HoverBox(
        {.style = HoverStyle{}, .child = content, .cursor = Qt::ArrowCursor, .resetHoverOnUpdate = true});
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(hover_);
    applyTheme();
}

// Builds a new style from the current theme: its secondary colour at alpha 127 of 255, so about
// half of what lies behind shows through. It needs hover_, so the constructor calls it last.
void MenuItemRow::applyTheme()
{
    HoverStyle style;
    QColor hover = themeOf(this).colorScheme().secondary;
    hover.setAlpha(kActionMenuHoverAlpha);
    style.hoverColor = hover;
    style.borderRadius = spaceStep::kXs;
    hover_->setStyle(style);
}

// A palette change has to work out the hover colour again, since the HoverBox was given a fixed
// colour and not a link to the theme.
void MenuItemRow::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

// `list` is kept as a reference, so the outer list's handle must outlive the cell. The shared
// pointer keeps the entry alive for as long as the cell can build its submenu.
SubmenuEntryCell::SubmenuEntryCell(std::shared_ptr<const SubmenuMenuEntry> entry, PopoverHandle& list, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), list_(list)
{
    setObjectName(QStringLiteral("submenuEntryCell"));
    QPointer<SubmenuEntryCell> self(this);
    // The submenu's icons are drawn 12 x 12 in the 16 x 16 box.
    row_ = new MenuItemRow(entry_->icon(), entry_->label(), [self] {
        if (self)
            openPopover(self->handle_);
    }, nullptr, 12);
    popover_ = new AnchoredPopover({.child = row_,
                                    .popupBuilder = [self]() -> QWidget* {
                                        if (!self)
                                            return nullptr;
                                        return self->entry_->buildSubmenu(self->list_, self->handle_, self);
                                    },
                                    .direction = PopoverDirection::rightWithTopAligned,
                                    .triggerActions = PopoverTrigger::none,
                                    .margin = kActionMenuPanelPadding,
                                    .clickHandler = PopoverClickHandler::listener,
                                    .handle = &handle_});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(popover_);
}

// The destructor's body runs before the members are destroyed, so handle_ can still be used here
// to close an open submenu.
SubmenuEntryCell::~SubmenuEntryCell()
{
    closePopover(handle_);
}

ActionListPopover::ActionListPopover(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("actionListPopover"));
    // The child is built in the constructor's body, when handle_ already exists, so the builder
    // may keep its address. Without a childBuilder the popover gets a null child.
    child_ = params_.childBuilder ? params_.childBuilder(handle_) : nullptr;
    QPointer<ActionListPopover> self(this);
    popover_ = new AnchoredPopover({.child = child_,
                                    .popupBuilder = [self]() -> QWidget* {
                                        return self ? self->buildPopup() : nullptr;
                                    },
                                    .direction = params_.direction,
                                    .triggerActions = PopoverTrigger::none,
                                    .constraints = params_.constraints,
                                    .margin = kActionMenuPanelPadding,
                                    .offset = params_.offset,
                                    .onClose = params_.onClosed,
                                    .clickHandler = PopoverClickHandler::listener,
                                    .handle = &handle_});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(popover_);
}

ActionListPopover::~ActionListPopover()
{
    closePopover(handle_);
}

void ActionListPopover::setDirection(PopoverDirection direction)
{
    // Keeps the stored parameters in step with the live popover.
    params_.direction = direction;
    popover_->setDirection(direction);
}

QList<QWidget*> ActionListPopover::rows() const
{
    QList<QWidget*> list;
    if (!rowsBox_)
        return list;
    // The box's layout is a QObject child too, and the cast filters it out. rowsBox_ is a QPointer
    // that turns null once the panel is deleted, which gives the empty list above.
    for (QObject* child : rowsBox_->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            list << widget;
    }
    return list;
}

QWidget* ActionListPopover::buildPopup()
{
    if (params_.onPopupBuilder)
        params_.onPopupBuilder();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("actionListRows"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<ActionListPopover> self(this);
    for (const auto& entry : params_.entries) {
        // The row's callback shares ownership of its entry, so the reference given to onSelected
        // stays valid during the call. An entry that is none of the three kinds tested here adds
        // no row.
        if (auto labeled = std::dynamic_pointer_cast<const LabeledMenuEntry>(entry)) {
            column->addWidget(new MenuItemRow(labeled->icon(), labeled->label(), [self, labeled] {
                if (self && self->params_.onSelected)
                    self->params_.onSelected(*labeled, self->handle_);
            }));
        } else if (auto submenu = std::dynamic_pointer_cast<const SubmenuMenuEntry>(entry)) {
            column->addWidget(new SubmenuEntryCell(submenu, handle_));
        } else if (std::dynamic_pointer_cast<const MenuDividerEntry>(entry)) {
            column->addWidget(new ActionMenuDivider);
        }
    }
    rowsBox_ = box;
    return box;
}

} // namespace mofan
