/*
 * Keeps at most one list panel attached to an area widget that draws nothing of its own. Opening,
 * whether from the first show, from new items or from a click, goes through openAnchoredOverlay(),
 * which drops the old panel and builds a fresh one from params_.items. entry_ doubles as the open
 * flag, and rows_ follows the rows of the current panel. Choosing a row, a dismissal and
 * destruction end in removeDropdownOverlay().
 */
#include "kit/dropdown/suggestion_list_overlay.h"

#include "core/clock/clock.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/popover/anchored_popover.h"
#include "kit/scroll/plain_scroll_area.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

SuggestionListOverlay::SuggestionListOverlay(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("suggestionListArea"));
}

SuggestionListOverlay::~SuggestionListOverlay()
{
    removeDropdownOverlay();
}

bool SuggestionListOverlay::isOpen() const
{
    return entry_ != nullptr;
}

QWidget* SuggestionListOverlay::listPanel() const
{
    return entry_ ? entry_->panel() : nullptr;
}

QList<SuggestionListRow*> SuggestionListOverlay::rows() const
{
    QList<SuggestionListRow*> out;
    // The rows are held by QPointer, so one that has been destroyed reads as null and is left out.
    for (const auto& row : rows_)
        if (row)
            out << row;
    return out;
}

void SuggestionListOverlay::setItems(const QList<Json>& items)
{
    // A list the user closed stays closed: opening it set emptyClosed_ to false, so the new items
    // just wait for the next click.
    params_.items = items;
    // A list closed for want of items opens again once it has some.
    if (isOpen() || (emptyClosed_ && !items.isEmpty() && isVisible()))
        openAnchoredOverlay();
}

void SuggestionListOverlay::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    // A show event comes again whenever the area is hidden and shown; the flag keeps that from
    // reopening a dismissed list.
    shownOnce_ = true;
    // After the first frame, when the area has its place.
    firstOpen_ = Clock::instance().singleShot(0, [this] { openAnchoredOverlay(); });
}

QWidget* SuggestionListOverlay::buildList()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const SuggestionListRow::Keys keys {params_.titleKey, params_.valueKey, params_.valueSuffix, params_.avatarKey};
    rows_.clear();
    for (const Json& item : params_.items) {
        auto* row = new SuggestionListRow(item, keys, [this, item] {
            // The caller may replace the items from here: the list goes first.
            removeDropdownOverlay();
            if (params_.onSelected)
                params_.onSelected(item);
        });
        layout->addWidget(row);
        rows_.append(row);
    }
    // Takes the spare height so that a few rows stay at the top: three rows of 48 px fill 144 of
    // the 200.
    layout->addStretch(1);
    QScrollArea* scroll = plainScrollArea(column);
    // A press on the list must not take the focus from the input it serves.
    scroll->setFocusPolicy(Qt::NoFocus);
    const PanelConstraints size {width(), width(), kListHeight, kListHeight};
    QWidget* card = AnchoredPopover::buildCard(scroll, size, QMargins());
    card->setObjectName(QStringLiteral("suggestionList"));
    return card;
}

void SuggestionListOverlay::openAnchoredOverlay()
{
    removeDropdownOverlay();
    // An empty list is not shown at all.
    emptyClosed_ = params_.items.isEmpty();
    if (emptyClosed_)
        return;
    const int shadow = AnchoredPopover::kShadowBlur;
    entry_ = AnchoredPanelEntry::show({.anchor = this,
                                       .panel = buildList(),
                                       .offset = QPoint(0, height()),
                                       .height = kListHeight,
                                       .onDismiss = [this] { removeDropdownOverlay(); },
                                       .decorationMargins = QMargins(shadow, shadow, shadow, shadow)});
}

void SuggestionListOverlay::removeDropdownOverlay()
{
    if (entry_)
        entry_->remove();
    entry_ = nullptr;
    rows_.clear();
}

void SuggestionListOverlay::mousePressEvent(QMouseEvent* event)
{
    // QWidget ignores a press by default; unless it is accepted here, the press goes to the parent
    // and the release below never arrives.
    event->accept();
}

void SuggestionListOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && !isOpen())
        openAnchoredOverlay();
}

} // namespace mofan
