/*
 * Joins the search box, its drop-down list and the caller's asynchronous search. Focus drives the
 * list: gaining it opens the list and starts a search, losing it removes the list, so Escape and a
 * press outside just take the focus away. Edits start further searches, whose answers go into
 * results_ and reach the list through refreshList. The selection is kept apart from the results
 * and holds at most one item after a choice.
 */
#include "kit/dropdown/search_select_field.h"

#include "core/state/run_detached.h"
#include "kit/dropdown/search_select_box.h"
#include "kit/dropdown/search_select_list.h"
#include "kit/focus/focus_node.h"
#include "kit/inputs/text_controller.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kLabelFontSize = typeStep::kSubtitle;
constexpr int kLabelMaxLines = 2;
constexpr int kLabelGap = spaceStep::kXs;
constexpr int kListShadowRoom = 10;
} // namespace

// params has been moved from by the time selection_ is set, so it reads params_, which is declared
// first and therefore built first.
SearchSelectField::SearchSelectField(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), selection_(params_.initialSelection)
{
    controller_ = new TextController(this);
    focusNode_ = new FocusNode(this);
    if (!selection_.isEmpty())
        controller_->setText(selection_.first().label);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kLabelGap);
    if (params_.label) {
        label_ = new GeneralText({.text = *params_.label,
                                  .fontSize = kLabelFontSize,
                                  .maxLines = kLabelMaxLines,
                                  .overflow = GeneralText::Overflow::ellipsis});
        label_->setFixedWidth(params_.labelWidth);
        column->addWidget(label_);
    }
    box_ = new SearchSelectBox(
        params_.hint, controller_, focusNode_, [this](const QString& text) { runDetached(runSearch(text)); },
        [this] { clearSelection(); });
    box_->setFixedWidth(params_.fieldWidth);
    box_->setShowsClear(!selection_.isEmpty());
    column->addWidget(box_);

    // Escape is claimed only while the list is open; unfocus then closes it through
    // onFocusChanged. Every other key event is reported as ignored.
    focusNode_->setKeyHandler([this](const QKeyEvent& event) {
        if (event.type() == QEvent::KeyPress && event.key() == Qt::Key_Escape && isListOpen()) {
            focusNode_->unfocus();
            return FocusNode::KeyResult::handled;
        }
        return FocusNode::KeyResult::ignored;
    });
    connect(focusNode_, &FocusNode::focusChanged, this, &SearchSelectField::onFocusChanged);
}

SearchSelectField::~SearchSelectField()
{
    // Disconnected first, because removing the list or deleting the children can move the focus
    // and would call onFocusChanged on an object being destroyed.
    disconnect(focusNode_, nullptr, this, nullptr);
    removeOverlayEntry();
}

void SearchSelectField::setFieldWidth(int width)
{
    params_.fieldWidth = width;
    box_->setFixedWidth(width);
}

QString SearchSelectField::text() const
{
    return controller_->text();
}

bool SearchSelectField::isListOpen() const
{
    return entry_ != nullptr;
}

SearchSelectList* SearchSelectField::list() const
{
    return list_;
}

void SearchSelectField::onFocusChanged(bool focused)
{
    box_->refreshFocus();
    if (focused) {
        showOverlayEntry();
        runDetached(runSearch(controller_->text()));
    } else {
        removeOverlayEntry();
    }
}

// The query is taken by value because the coroutine outlives the caller's string once it suspends.
// After "a" and then "ab", the ticket of "a" is no longer the latest, so its answer is dropped
// even if it arrives last. Without an onSearch the result is simply empty.
QCoro::Task<> SearchSelectField::runSearch(QString query)
{
    QPointer<SearchSelectField> self(this);
    const RequestOrder::Ticket number = searches_.take();
    loading_ = true;
    refreshList();
    // A copy of the search lives in this frame, whatever happens to the field.
    const Search search = params_.onSearch;
    QList<DropdownItemModel> found;
    if (search) {
        try {
            found = co_await search(query);
        } catch (...) {
            found.clear(); // a failed search reads as no results
        }
    }
    // self is tested first, since searches_ is gone with the field. An outdated search also leaves
    // loading_ alone: the newest one is still to clear it.
    if (!self || !self->searches_.isLatest(number))
        co_return; // the field went, or a newer search answers
    results_ = found;
    loading_ = false;
    refreshList();
}

void SearchSelectField::showOverlayEntry()
{
    removeOverlayEntry();
    auto* list = new SearchSelectList(params_.maxListHeight, [this](const DropdownItemModel& item) { choose(item); });
    list_ = list;
    // Filled before it is shown, so the list already has its height when the entry places it.
    // entry_ is null here, so refreshList does not place anything yet.
    refreshList();
    entry_ = AnchoredPanelEntry::show(
        {.anchor = box_,
         .panel = list,
         .offset = QPoint(0, kListOffset),
         .width = params_.fieldWidth,
         // A press beside the box and its list takes the focus from the box.
         .onPressOutside = [this] { focusNode_->unfocus(); },
         .decorationMargins = QMargins(kListShadowRoom, kListShadowRoom, kListShadowRoom, kListShadowRoom)});
}

void SearchSelectField::removeOverlayEntry()
{
    if (entry_)
        entry_->remove();
    entry_ = nullptr;
    list_ = nullptr;
}

void SearchSelectField::refreshList()
{
    if (!list_)
        return;
    std::optional<Json> selectedId;
    if (!selection_.isEmpty())
        selectedId = selection_.first().id;
    list_->showState(loading_, results_, controller_->text(), selectedId);
    // showState may have changed the list's height, so the open entry is placed again.
    if (entry_)
        entry_->place();
}

void SearchSelectField::choose(const DropdownItemModel& item)
{
    selection_ = {item};
    controller_->setText(item.label);
    box_->setShowsClear(true);
    if (params_.onSelected)
        params_.onSelected(item.data, selection_);
    // Removal comes after the last use of item, which refers to a copy held by the clicked row and
    // may go with the list. The focus loss that follows then finds no entry to remove.
    removeOverlayEntry();
    focusNode_->unfocus();
}

void SearchSelectField::clearSelection()
{
    selection_.clear();
    controller_->clear();
    box_->setShowsClear(false);
    // Redraws the rows from the existing results without the selected mark; clearing does not
    // start a new search.
    refreshList();
    if (params_.onClear)
        params_.onClear();
}

} // namespace mofan
