/*
 * Runs a dropdown over choices fixed at construction: an input with the chosen label, a trailing
 * arrow or clear button, and a list that opens below. A tap on the input goes to toggleList; a row
 * or the clear button goes to handleSelectItem, which updates key and text, refreshes the trailing
 * icon, closes the list and finally calls the subclass's notifyChanged. The selected key is the
 * shared state that decides the trailing icon and the row colours. A non-null entry_ is what
 * counts as an open list.
 */
#include "kit/dropdown/general_input_dropdown_base.h"

#include "kit/animation/clock_animation.h"
#include "kit/buttons/general_button.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/general_input.h"
#include "kit/inputs/text_controller.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/popover/anchored_popover.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QAbstractButton>
#include <QDebug>
#include <QEvent>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {
constexpr int kExpandIconSize = 24;
constexpr int kClearIconSize = 20;
constexpr ButtonSize kItemSize = ButtonSize::medium;
constexpr int kListPaddingTop = 5; // the 11 px beyond the items, split above and below
// The rest of the 11 px, here 6, so that rows and paddings together fill the panel height exactly.
constexpr int kListPaddingBottom = GeneralInputDropdownBase::kListExtraHeight - kListPaddingTop;
constexpr double kSelectedItemOpacity = 0.1;

const QString kExpandIcon = QStringLiteral("assets/icons/24x/expand_more");
const QString kClearIcon = QStringLiteral("assets/icons/24x/clear");

// The field's trailing element: the expand arrow while nothing is chosen
// (clicks go through to the field), else the clear button.
class DropdownTrailing : public QAbstractButton {
public:
    DropdownTrailing(SvgIcon* expand, SvgIcon* clear, std::function<void()> onClear)
    {
        setObjectName(QStringLiteral("dropdownTrailing"));
        setFixedSize(kExpandIconSize, kExpandIconSize);
        setFocusPolicy(Qt::NoFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(expand, 0, Qt::AlignCenter);
        layout->addWidget(clear, 0, Qt::AlignCenter);
        connect(this, &QAbstractButton::clicked, this, std::move(onClear));
    }
    void setClearable(bool clearable)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents, !clearable);
        setCursor(clearable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

protected:
    // Needed although empty, since QAbstractButton leaves paintEvent pure virtual.
    void paintEvent(QPaintEvent*) override {} // the icons draw themselves
};

} // namespace

GeneralInputDropdownBase::GeneralInputDropdownBase(QList<Choice> choices, std::optional<QString> value, Look look,
                                                   QWidget* parent)
    : QWidget(parent), choices_(std::move(choices)), selectedKey_(std::move(value)),
      arrow_(std::make_unique<ClockAnimation>(kArrowMs))
{
    text_ = new TextController(this);
    expandIcon_ = new SvgIcon(kExpandIcon, QSize(kExpandIconSize, kExpandIconSize));
    clearIcon_ = new SvgIcon(kClearIcon, QSize(kClearIconSize, kClearIconSize));
    clearIcon_->setObjectName(QStringLiteral("dropdownClear"));
    trailing_ = new DropdownTrailing(expandIcon_, clearIcon_, [this] { handleSelectItem(-1); });
    input_ = new GeneralInput({.controller = text_,
                               .hint = look.placeholder,
                               .hintStyle = look.placeholderStyle,
                               .trailing = trailing_,
                               .enabledBorder = look.enabledBorder,
                               .focusedBorder = look.focusedBorder,
                               .onTap = [this] { toggleList(); }});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(input_);

    // Progress 0 gives 0 turns and progress 1 gives 0.5, half a turn. Both icons get the angle, so
    // the one that refreshTrailing reveals is already turned. The callback holds raw icon
    // pointers; arrow_ is a member and is destroyed before the QWidget base deletes the child
    // widgets.
    arrow_->setOnTick([this] {
        const double turns = 0.5 * ClockAnimation::easeInOut().valueForProgress(arrow_->value());
        expandIcon_->setTurns(turns);
        clearIcon_->setTurns(turns);
    });
    // Puts the initial label into the field and drops a key that matches no choice. notify must
    // stay false: notifyChanged is pure virtual, and the subclass part does not exist yet while
    // this constructor runs.
    handleSelectItem(selectedIndex(), true, false, false);
    refreshTrailing();
}

GeneralInputDropdownBase::~GeneralInputDropdownBase()
{
    // The entry and the rows in its panel hold callbacks that capture this, so an open list has to
    // go before the dropdown does.
    if (entry_)
        entry_->remove();
}

// Compares keys only: with keys a, b, b and selected key b it gives 1, even if the third row was
// the one picked.
int GeneralInputDropdownBase::selectedIndex() const
{
    if (!selectedKey_)
        return -1;
    for (int i = 0; i < choices_.size(); ++i)
        if (choices_[i].key == *selectedKey_)
            return i;
    return -1;
}

bool GeneralInputDropdownBase::isListOpen() const
{
    return entry_ != nullptr;
}

QString GeneralInputDropdownBase::fieldText() const
{
    return text_->text();
}

bool GeneralInputDropdownBase::showsClearButton() const
{
    return clearIcon_->isVisibleTo(this);
}

double GeneralInputDropdownBase::arrowTurns() const
{
    return expandIcon_->turns();
}

QWidget* GeneralInputDropdownBase::clearButton() const
{
    return showsClearButton() ? trailing_ : nullptr;
}

// Shows exactly one of the two icons and lets the button take clicks only with a choice, so it has
// to run after selectedKey_ changes. The cast relies on the constructor having put a
// DropdownTrailing into trailing_.
void GeneralInputDropdownBase::refreshTrailing()
{
    const bool chosen = selectedIndex() >= 0;
    expandIcon_->setVisible(!chosen);
    clearIcon_->setVisible(chosen);
    static_cast<DropdownTrailing*>(trailing_)->setClearable(chosen);
}

// An index outside the choices clears the selection and becomes -1 before it is reported: with
// three choices, 3 and -7 both arrive as -1. The callback comes last, so notifyChanged sees the
// new key and text, and an exception thrown there does not undo them.
void GeneralInputDropdownBase::handleSelectItem(int index, bool keepOpen, bool notify, bool rebuild)
{
    if (index >= 0 && index < choices_.size()) {
        selectedKey_ = choices_[index].key;
        text_->setText(choices_[index].label);
    } else {
        index = -1;
        selectedKey_.reset();
        text_->clear();
    }
    if (rebuild)
        refreshTrailing();
    if (!keepOpen)
        closeList();
    if (notify)
        notifyChanged(index);
}

void GeneralInputDropdownBase::toggleList()
{
    if (isListOpen())
        closeList();
    else
        openList();
}

void GeneralInputDropdownBase::openList()
{
    if (isListOpen())
        return;
    // With three choices and 40 px rows this is 3 * 40 + 11 = 131. buildList computes the same
    // height for the card, so both formulas must change together.
    const int height = int(choices_.size()) * buttonMetrics(kItemSize).height + kListExtraHeight;
    const int shadow = AnchoredPopover::kShadowBlur;
    entry_ = AnchoredPanelEntry::show({.anchor = this,
                                       .panel = buildList(),
                                       .offset = QPoint(0, input_->height() + kListOffset),
                                       .width = width(),
                                       .height = height,
                                       .onDismiss = [this] { closeList(); },
                                       .takeFocus = true,
                                       .decorationMargins = QMargins(shadow, shadow, shadow, shadow)});
    if (entry_)
        arrow_->forward();
}

void GeneralInputDropdownBase::closeList()
{
    if (!entry_)
        return;
    entry_->remove();
    // Reset by hand because a QPointer clears itself only once its object is deleted; until then
    // isListOpen would still say true.
    entry_ = nullptr;
    items_.clear();
    arrow_->reverse();
}

QWidget* GeneralInputDropdownBase::buildList()
{
    const int listWidth = width();
    const int height = int(choices_.size()) * buttonMetrics(kItemSize).height + kListExtraHeight;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    items_.clear();
    for (int i = 0; i < choices_.size(); ++i) {
        // Each row captures its index, which stays valid because choices_ is not changed after
        // construction. Its colour is worked out here, from the selection at the time of opening.
        auto* item = new GeneralButton({.size = kItemSize,
                                        .type = ButtonType::none,
                                        .onPressed =
                                            [this, i] {
                                                // Qt does not support exceptions that leave an event
                                                // handler, so one thrown by notifyChanged is stopped
                                                // and logged here.
                                                try {
                                                    handleSelectItem(i);
                                                } catch (const std::exception& error) {
                                                    qDebug().noquote()
                                                        << "GeneralInputDropdown handleSelectItem error : "
                                                               + QString::fromUtf8(error.what());
                                                }
                                            },
                                        .text = choices_[i].label,
                                        .width = listWidth,
                                        .backgroundColor = itemColor(i),
                                        .shape = ButtonShape {.radius = 0, .sideColor = {}, .sideWidth = 0},
                                        .alignment = Qt::AlignLeft | Qt::AlignVCenter});
        item->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(item);
        items_.append(item);
    }
    layout->addStretch(1);
    const PanelConstraints size {listWidth, listWidth, height, height};
    QWidget* card = AnchoredPopover::buildCard(column, size, QMargins(0, kListPaddingTop, 0, kListPaddingBottom));
    card->setObjectName(QStringLiteral("dropdownList"));
    return card;
}

QWidget* GeneralInputDropdownBase::listPanel() const
{
    return entry_ ? entry_->panel() : nullptr;
}

QList<GeneralButton*> GeneralInputDropdownBase::listItems() const
{
    QList<GeneralButton*> out;
    for (const auto& item : items_)
        if (item)
            out.append(item);
    return out;
}

// Compares keys rather than indexes, so rows that share the selected key are all tinted. An index
// out of range gets the unselected colour.
QColor GeneralInputDropdownBase::itemColor(int index) const
{
    const int selected = selectedIndex();
    if (selected >= 0 && index >= 0 && index < choices_.size() && choices_[index].key == choices_[selected].key)
        return withOpacity(themeOf(this).colorScheme().primary, kSelectedItemOpacity);
    return themeOf(this).fixedColors.clear;
}

} // namespace mofan
