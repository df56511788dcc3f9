/*
 * A labelled search box whose drop-down offers collections loaded page by page. The first page is
 * fetched on construction, with a spinner in the box's place until it ends; gaining focus opens
 * the list, scrolling near its end fetches the next page, and typing filters what is loaded. Every
 * change goes into the members first and then through refreshDropdownOverlay, which hands the open
 * list a complete new state. The loads are coroutines that can outlive the field, so they check a
 * guarded pointer after each wait.
 */
#include "publishing/forms/publish_collection_field.h"

#include "core/state/run_detached.h"
#include "kit/dropdown/search_select_box.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/focus/focus_node.h"
#include "kit/i18n/localization.h"
#include "kit/inputs/text_controller.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "publishing/forms/publish_collection_list.h"
#include "publishing/forms/publish_field_parts.h"
#include "records/value.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace mofan {

namespace {
constexpr int kCollectionFieldLabelGap = spaceStep::kXs;
constexpr int kCollectionFieldSpinnerSize = 20;
constexpr double kCollectionFieldSpinnerStroke = 2;
constexpr int kCollectionFieldShadowRoom = 10;
const char* const kCollectionFieldLabelKey = "platform.publish.general.collection";
const char* const kCollectionFieldHintKey = "platform.publish.general.collectionSelect";

// The page a loader gives, or none when there is no loader or it failed.
QCoro::Task<std::optional<QList<DropdownItemModel>>> loadCollectionPage(PublishCollectionField::Loader loader)
{
    if (!loader)
        co_return std::nullopt;
    try {
        QList<DropdownItemModel> page = co_await loader();
        co_return page;
    } catch (...) {
        // An exception let through would skip the callers' lines that clear their loading flags,
        // and the field would refuse every later load. None also differs from an empty page: a
        // refresh keeps its items on the first and replaces them on the second.
        co_return std::nullopt;
    }
}
} // namespace

PublishCollectionField::PublishCollectionField(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), selectedItems_(params_.selected)
{
    setObjectName(QStringLiteral("publishCollectionField"));
    setFixedWidth(std::max(params_.width, params_.labelWidth));
    controller_ = new TextController(this);
    focusNode_ = new FocusNode(this);
    // The text is set before the box and its onTyped callback exist, so the label of the first
    // selection does not become a search text.
    if (!selectedItems_.isEmpty())
        controller_->setText(selectedItems_.first().label);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCollectionFieldLabelGap);
    label_ = publishFieldLabel(i18n(kCollectionFieldLabelKey), params_.labelWidth);
    column->addWidget(label_, 0, Qt::AlignLeft);

    loading_ = new QWidget;
    loading_->setObjectName(QStringLiteral("collectionFieldLoading"));
    loading_->setFixedSize(params_.width, SearchSelectBox::kHeight);
    auto* spinnerRow = new QHBoxLayout(loading_);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->addWidget(new LoadingSpinner(kCollectionFieldSpinnerSize, QColor(), kCollectionFieldSpinnerStroke), 0,
                          Qt::AlignCenter);
    column->addWidget(loading_, 0, Qt::AlignLeft);

    box_ = new SearchSelectBox(
        i18n(kCollectionFieldHintKey), controller_, focusNode_, [this](const QString& text) { onTyped(text); },
        [this] { clearSelection(); });
    box_->setFixedWidth(params_.width);
    box_->setShowsClear(!selectedItems_.isEmpty());
    column->addWidget(box_, 0, Qt::AlignLeft);
    showLoaded();

    focusNode_->setKeyHandler([this](const QKeyEvent& event) {
        // Giving up the focus is enough to close the list, since onFocusChanged removes it. With
        // no list open Escape is reported as ignored, like every other key.
        if (event.type() == QEvent::KeyPress && event.key() == Qt::Key_Escape && isListOpen()) {
            focusNode_->unfocus();
            return FocusNode::KeyResult::handled;
        }
        return FocusNode::KeyResult::ignored;
    });
    connect(focusNode_, &FocusNode::focusChanged, this, &PublishCollectionField::onFocusChanged);
    // This comes last because the coroutine runs at once up to its first real wait. Without a
    // loader it reaches showLoaded within this call, and that needs both the spinner and the box.
    runDetached(loadFirst());
}

PublishCollectionField::~PublishCollectionField()
{
    // The focus node is cut off first, so a focus change during destruction cannot call
    // onFocusChanged and open the list again. The panel is not part of the field's layout and has
    // to be removed by hand.
    disconnect(focusNode_, nullptr, this, nullptr);
    removeOverlayEntry();
}

QString PublishCollectionField::text() const
{
    return controller_->text();
}

QList<DropdownItemModel> PublishCollectionField::filtered() const
{
    if (searchText_.isEmpty())
        return allItems_;
    // Both sides are lowered, so typing "AB" keeps "Cab" as well as "abc".
    const QString needle = searchText_.toLower();
    QList<DropdownItemModel> kept;
    for (const DropdownItemModel& item : allItems_)
        if (item.label.toLower().contains(needle))
            kept.append(item);
    return kept;
}

bool PublishCollectionField::showsPagingRows() const
{
    // The count is of the shown items, not the loaded ones. With a page size of 20 and 40 items
    // loaded, a search that leaves 4 hides the paging rows while hasMore_ stays true, and they
    // return when the search is emptied.
    return hasMore_ && shownItems_.size() >= params_.pageSize;
}

void PublishCollectionField::showLoaded()
{
    // Exactly one of the two is visible. loadFirst sets isLoaded_ after a failed load too, so the
    // spinner gives way to a box with an empty list.
    loading_->setVisible(!isLoaded_);
    box_->setVisible(isLoaded_);
}

QCoro::Task<> PublishCollectionField::loadFirst()
{
    if (isLoading_)
        co_return;
    QPointer<PublishCollectionField> self(this);
    isLoading_ = true;
    dropNextPage();
    refreshDropdownOverlay();
    // A copy of the loader lives in this frame, whatever happens to the field.
    const Loader loader = params_.loadFirstPage;
    const std::optional<QList<DropdownItemModel>> page = co_await loadCollectionPage(loader);
    // The field may have been destroyed during the wait; no member may be touched then.
    if (!self)
        co_return;
    allItems_ = page.value_or(QList<DropdownItemModel>());
    shownItems_ = allItems_;
    // A full page is taken as a sign of more: with a page size of 20, 20 items set this, while 19
    // items or a failed load clear it.
    hasMore_ = page && page->size() >= params_.pageSize;
    isLoaded_ = true;
    isLoading_ = false;
    showLoaded();
    refreshDropdownOverlay();
}

QCoro::Task<> PublishCollectionField::loadDropdownOptions()
{
    if (isLoading_)
        co_return;
    QPointer<PublishCollectionField> self(this);
    // Set before the wait, so another refresh or a scroll in the meantime returns early instead of
    // starting a second load.
    isLoading_ = true;
    dropNextPage();
    refreshDropdownOverlay();
    const Loader loader = params_.refresh;
    const std::optional<QList<DropdownItemModel>> page = co_await loadCollectionPage(loader);
    if (!self)
        co_return;
    if (page) { // a failed refresh keeps the items
        allItems_ = *page;
        // The text typed so far still applies to the new items.
        shownItems_ = filtered();
        hasMore_ = page->size() >= params_.pageSize;
    }
    isLoading_ = false;
    refreshDropdownOverlay();
}

void PublishCollectionField::dropNextPage()
{
    // A loadMore still waiting finds its ticket outdated and drops its page. It returns before its
    // own reset of isLoadingMore_, so the flag is cleared here.
    nextPages_.supersede();
    isLoadingMore_ = false;
}

QCoro::Task<> PublishCollectionField::loadMore()
{
    // The page after the last one of a list about to be replaced would be
    // appended to the new one.
    if (isLoadingMore_ || isLoading_ || !hasMore_)
        co_return;
    QPointer<PublishCollectionField> self(this);
    isLoadingMore_ = true;
    refreshDropdownOverlay();
    const Loader loader = params_.loadNextPage;
    // Taken before the wait, so a reload that begins during it makes this ticket outdated.
    const RequestOrder::Ticket ticket = nextPages_.take();
    const std::optional<QList<DropdownItemModel>> page = co_await loadCollectionPage(loader);
    // An outdated call leaves isLoadingMore_ alone: dropNextPage has cleared it, and a newer
    // loadMore may have set it again.
    if (!self || !self->nextPages_.isLatest(ticket))
        co_return;
    if (page) {
        // The page's full size counts, repeats included, so a full page with some known items does
        // not end the paging.
        if (page->size() < params_.pageSize)
            hasMore_ = false;
        QList<DropdownItemModel> added;
        // Ids are compared with the items held and with those already taken from this page. If the
        // list holds 1, 2 and 3 and the page brings 3, 4 and 4, a single item 4 is added.
        for (const DropdownItemModel& item : *page) {
            const auto known = [&item](const DropdownItemModel& other) { return jsonEqual(other.id, item.id); };
            if (std::none_of(allItems_.cbegin(), allItems_.cend(), known)
                && std::none_of(added.cbegin(), added.cend(), known))
                added.append(item);
        }
        if (added.isEmpty()) {
            // A page of nothing new: the platform has no more to give.
            hasMore_ = false;
        } else {
            allItems_.append(added);
            shownItems_ = filtered();
        }
    }
    isLoadingMore_ = false;
    refreshDropdownOverlay();
}

void PublishCollectionField::onScrolled(int value)
{
    if (!list_)
        return;
    const QScrollBar* bar = list_->scrollArea()->verticalScrollBar();
    // Loading starts a little before the end of the list is reached. The flags repeat loadMore's
    // own test, which spares starting a coroutine for each scroll step near the end.
    if (value >= bar->maximum() - kNextPageDistance && !isLoadingMore_ && !isLoading_ && hasMore_)
        runDetached(loadMore());
}

void PublishCollectionField::onTyped(const QString& text)
{
    searchText_ = text;
    shownItems_ = filtered();
    refreshDropdownOverlay();
}

void PublishCollectionField::onFocusChanged(bool focused)
{
    box_->refreshFocus();
    if (focused)
        showOverlayEntry();
    else
        removeOverlayEntry();
}

void PublishCollectionField::choose(const DropdownItemModel& item)
{
    selectedItems_ = {item};
    controller_->setText(item.label);
    box_->setShowsClear(true);
    if (params_.onSelected) {
        // The callback and the selection are copied, so a handler that changes the field's own
        // ones does not alter them in the middle of the call.
        const OnSelected report = params_.onSelected;
        const QList<DropdownItemModel> selection = selectedItems_;
        report(item.data, selection);
    }
    // Losing the focus runs removeOverlayEntry once more through onFocusChanged; by then both
    // pointers are null and nothing is left to do.
    removeOverlayEntry();
    focusNode_->unfocus();
}

void PublishCollectionField::clearSelection()
{
    selectedItems_.clear();
    controller_->clear();
    box_->setShowsClear(false);
    // An open list has to lose its selected mark.
    refreshDropdownOverlay();
    if (params_.onClear) {
        const std::function<void()> report = params_.onClear;
        report();
    }
}

void PublishCollectionField::showOverlayEntry()
{
    // A list left from an earlier call is removed first, so the field never holds two.
    removeOverlayEntry();
    // The callbacks below hold a guarded pointer instead of this, so one that comes after the
    // field is gone does nothing.
    QPointer<PublishCollectionField> self(this);
    auto* list = new PublishCollectionList(
        params_.listHeight, params_.rowHeight,
        [self](const DropdownItemModel& item) {
            if (self)
                self->choose(item);
        },
        [self] {
            if (self)
                runDetached(self->loadDropdownOptions());
        });
    list_ = list;
    connect(list->scrollArea()->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PublishCollectionField::onScrolled);
    // The list is filled before it is shown. entry_ is still null at this point, so the refresh
    // skips the placing.
    refreshDropdownOverlay();
    entry_ = AnchoredPanelEntry::show({.anchor = box_,
                                       .panel = list,
                                       .offset = QPoint(0, kListOffset),
                                       .width = params_.width,
                                       // A press beside the input and its list takes the focus away.
                                       .onPressOutside =
                                           [self] {
                                               if (self)
                                                   self->focusNode_->unfocus();
                                           },
                                       .decorationMargins = QMargins(kCollectionFieldShadowRoom,
                                                                     kCollectionFieldShadowRoom,
                                                                     kCollectionFieldShadowRoom,
                                                                     kCollectionFieldShadowRoom)});
}

void PublishCollectionField::removeOverlayEntry()
{
    if (entry_)
        entry_->remove();
    // With list_ null, onScrolled and refreshDropdownOverlay return at once, so loads that end
    // after closing only update the members for the next opening.
    entry_ = nullptr;
    list_ = nullptr;
}

void PublishCollectionField::refreshDropdownOverlay()
{
    if (!list_)
        return;
    // The state is built anew from the members on each call, so a caller has to change them before
    // it calls this.
    PublishCollectionList::Shown shown;
    shown.loading = isLoading_;
    shown.items = shownItems_;
    shown.searchText = searchText_;
    if (!selectedItems_.isEmpty())
        shown.selectedId = selectedItems_.first().id;
    shown.extraRow = showsPagingRows();
    shown.loadingMore = isLoadingMore_;
    shown.refreshBar = showsPagingRows();
    list_->showState(shown);
    // The content has just changed, so the panel is placed against the box again.
    if (entry_)
        entry_->place();
}

void PublishCollectionField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        label_->setText(i18n(kCollectionFieldLabelKey));
}

} // namespace mofan
