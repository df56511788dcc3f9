/*
 * Builds a menu of clickable rows from a list of entries, and opens or finds such a menu in a
 * window. showPopupMenu sizes the menu, clamps its position to the window and hands it to an
 * AnchoredPanelEntry. A click travels from the row through choose to a callback that first removes
 * that entry and then passes on the value.
 */
#include "kit/menu/popup_menu.h"

#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace mofan {

namespace {

// One entry: lit under the pointer, chooses on a click.
class PopupMenuRow : public TapArea {
public:
    PopupMenuRow(const PopupMenuEntry& entry, std::function<void()> onTap) : TapArea(std::move(onTap))
    {
        setObjectName(QStringLiteral("popupMenuRow"));
        setFixedHeight(PopupMenu::kEntryHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(PopupMenu::kSidePadding, 0, PopupMenu::kSidePadding, 0);
        row->setSpacing(PopupMenu::kIconGap);
        if (entry.materialIcon != 0)
            row->addWidget(materialIcon(entry.materialIcon, PopupMenu::kIconSize, entry.color));
        label_ = new QLabel(entry.label);
        label_->setObjectName(QStringLiteral("popupMenuLabel"));
        QFont font = label_->font();
        font.setPixelSize(PopupMenu::kLabelSize);
        label_->setFont(font);
        // An invalid colour leaves the label's palette alone, so the label keeps the inherited
        // text colour.
        if (entry.color.isValid()) {
            QPalette palette = label_->palette();
            palette.setColor(QPalette::WindowText, entry.color);
            label_->setPalette(palette);
        }
        row->addWidget(label_, 1);
    }
    QString label() const { return label_->text(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Without the pointer nothing is drawn, so the card painted by PopupMenu shows through.
        if (!isHovered())
            return;
        QPainter(this).fillRect(rect(), themeColorsOf(this).hoverBG3);
    }

private:
    QLabel* label_ = nullptr;
};

// The rule between two groups of entries.
class PopupMenuDivider : public QWidget {
public:
    PopupMenuDivider()
    {
        setObjectName(QStringLiteral("popupMenuDivider"));
        setFixedHeight(PopupMenu::kDividerHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // At height 9 the integer division puts the 1 px line at y = 4, with 4 px on either side.
        QPainter(this).fillRect(QRect(0, height() / 2, width(), 1), themeColorsOf(this).divider);
    }
};

} // namespace

PopupMenu::PopupMenu(QList<PopupMenuEntry> entries, std::function<void(const QString&)> onChoose, QWidget* parent)
    : QWidget(parent), entries_(std::move(entries)), onChoose_(std::move(onChoose))
{
    setObjectName(QStringLiteral("popupMenu"));
    auto* column = new QVBoxLayout(this);
    // With a shadow margin of 8 this leaves 8 at the sides, 4 above and 12 below. paintEvent
    // insets the card by the same amounts, so the two must change together.
    column->setContentsMargins(kShadowMargin, kShadowMargin / 2, kShadowMargin, kShadowMargin + kShadowMargin / 2);
    column->setSpacing(0);
    for (const PopupMenuEntry& entry : entries_) {
        if (entry.dividerBefore)
            column->addWidget(new PopupMenuDivider);
        auto* row = new PopupMenuRow(entry, [this, value = entry.value] { choose(value); });
        row->setProperty("popupMenuValue", entry.value);
        rows_ << row;
        column->addWidget(row);
    }
    // 112 + 2 * 8 = 128, so the card itself is at least 112 wide.
    setMinimumWidth(kMinWidth + 2 * kShadowMargin);
}

QStringList PopupMenu::labels() const
{
    QStringList out;
    // The constructor puts only PopupMenuRow objects into rows_, which this cast relies on.
    for (QWidget* row : rows_)
        out << static_cast<PopupMenuRow*>(row)->label();
    return out;
}

QWidget* PopupMenu::row(const QString& value) const
{
    // If two entries share a value, the first row is returned.
    for (QWidget* row : rows_)
        if (row->property("popupMenuValue").toString() == value)
            return row;
    return nullptr;
}

void PopupMenu::choose(const QString& value)
{
    // The callback closes the menu: it runs from a copy.
    if (auto onChoose = onChoose_)
        onChoose(value);
}

void PopupMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF card = QRectF(rect()).adjusted(kShadowMargin, kShadowMargin / 2, -kShadowMargin,
                                                -(kShadowMargin + kShadowMargin / 2));
    paintRaisedCard(p, card, kRadius, kElevation, themeOf(this));
}

PopupMenu* showPopupMenu(QWidget* context, QPoint globalPos, QList<PopupMenuEntry> entries,
                         std::function<void(const QString&)> onChoose)
{
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    // The callbacks are made before the entry exists, so they share this slot, which is filled
    // when show returns. Its QPointer turns null once the entry is deleted.
    auto entry = std::make_shared<QPointer<AnchoredPanelEntry>>();
    auto* menu = new PopupMenu(std::move(entries), [entry, onChoose = std::move(onChoose)](const QString& value) {
        if (*entry)
            (*entry)->remove();
        if (onChoose)
            onChoose(value);
    });
    menu->adjustSize();
    const QSize size = menu->sizeHint().expandedTo(menu->minimumSizeHint()).expandedTo(menu->minimumSize());
    // Shifted by the shadow margins so that the card's corner, not the widget's, lands on the
    // point: (100, 50) in the window becomes (92, 46).
    const QPoint pointer = window->mapFromGlobal(globalPos) - QPoint(PopupMenu::kShadowMargin, PopupMenu::kShadowMargin / 2);
    AnchoredPanelEntry::Params params;
    params.anchor = window;
    params.panel = menu;
    // In a window 800 wide, a menu 200 wide asked for at x = 700 moves to 600. The inner max keeps
    // the upper bound at 0 when the menu is larger than the window, since std::clamp needs a lower
    // bound no greater than the upper one.
    params.offset = QPoint(std::clamp(pointer.x(), 0, std::max(0, window->width() - size.width())),
                           std::clamp(pointer.y(), 0, std::max(0, window->height() - size.height())));
    params.width = size.width();
    params.height = size.height();
    params.onDismiss = [entry] {
        if (*entry)
            (*entry)->remove();
    };
    params.takeFocus = true;
    *entry = AnchoredPanelEntry::show(std::move(params));
    if (!*entry)
        return nullptr;
    return menu;
}

PopupMenu* openPopupMenu(const QWidget* context)
{
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    // The search is recursive, so the menu is found however deep it sits in the window; hidden
    // menus are passed over.
    for (PopupMenu* menu : window->findChildren<PopupMenu*>())
        if (menu->isVisible())
            return menu;
    return nullptr;
}

} // namespace mofan
