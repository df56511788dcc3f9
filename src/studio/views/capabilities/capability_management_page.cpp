/*
 * Puts a page for managing a virtual human's capabilities over a host widget, with search,
 * filters, creation, editing, deletion and batch actions. The page settles which cubit is used,
 * starts loading through it and hands it to the view. In the view, each input changes a criterion
 * or the selection and ends in refresh(), which pushes the whole state to the header, the filter
 * row and the grid. Work that waits on a dialog or a request runs as a detached coroutine holding
 * copies of what it needs, since the view can be destroyed meanwhile. A ticket renewed with each
 * selection change stops a running batch.
 */
#include "studio/views/capabilities/capability_management_page.h"

#include "studio/models/capability_filters.h"
#include "studio/state/capability_cubit.h"
#include "studio/views/capabilities/capability_dialogs.h"
#include "studio/views/capabilities/capability_grid_view.h"

#include "core/feedback/toast_presenter.h"
#include "core/logging/log_text.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/dropdown/general_input_dropdown.h"
#include "kit/hover/circle_icon_button.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/menu/popup_menu.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {
constexpr int kManagementGlyph = spaceStep::kLgXl;
constexpr int kManagementClearGlyph = spaceStep::kLg;
constexpr int kManagementClearButton = 28;
constexpr int kManagementBatchGlyph = spaceStep::kXl;
constexpr int kCapabilityPagePadding = spaceStep::k2xl;
constexpr int kCapabilityPageControlHeight = 40;
// Stretch factors of the filter row: the search box and the two dropdowns share the width 3:2:2.
// In batch mode the dropdowns are hidden and the search box takes their part.
constexpr int kCapabilityPageSearchShare = 3;
constexpr int kCapabilityPageChoiceShare = 2;
constexpr TextFormat kManagementTitle{studioRole::text, typeStep::kHeadlineSmall, 700};
constexpr TextFormat kManagementSubtitle{studioRole::secondaryText, typeStep::kBodySmall, 500};
constexpr TextFormat kManagementBatchCounter{studioRole::accent, typeStep::kBody, 600};

// Shared ending of both deletion questions, so the text before it must read on into "吗？"; with
// three ids selected the batch question starts "确定要删除选中的 3 个能力吗？".
const QString kDeleteQuestionTail = QStringLiteral("吗？\n此操作不可撤销，删除后将无法恢复。");

// Translates the codes of the status dropdown: no choice and -1 both mean no filter, 0 means
// active, and a higher number means inactive. A further status option would need its own case
// here.
std::optional<CapabilityStatus> statusOfChoice(std::optional<int> choice)
{
    if (!choice || *choice < 0)
        return std::nullopt;
    return *choice == 0 ? CapabilityStatus::active : CapabilityStatus::inactive;
}

// Runs `step` on each id in turn, then reloads the list; false when an item
// failed or threw, or when the selection changed meanwhile (which ends the
// batch before its next item).
QCoro::Task<bool> runCapabilityBatch(QStringList ids, std::function<bool()> stillCurrent,
                                     std::function<QCoro::Task<bool>(QString)> step,
                                     std::shared_ptr<CapabilityCubit> cubit)
{
    // Stays true only when each step returned true and the reload did not throw. An empty list
    // would also give true, but both callers return before that.
    bool complete = true;
    try {
        for (const QString& id : ids) {
            // Checked before an item starts, so a request under way is allowed to finish. With ids
            // a, b, c and a selection change during b, b completes, c is not started and the
            // result is false.
            if (!stillCurrent()) {
                complete = false;
                break;
            }
            auto one = step(id);
            if (!co_await std::move(one)) {
                complete = false;
                break;
            }
        }
        // Also reached after a break, so the list shows the items changed before the batch
        // stopped. An exception from a step skips it, going straight to the catch.
        auto reload = cubit->loadCapabilities();
        co_await std::move(reload);
    } catch (...) {
        // The exception ends here: callers learn only that the batch was incomplete, and show a
        // general message.
        complete = false;
    }
    co_return complete;
}

} // namespace

// The cubit is read from request_ rather than from the moved-from parameter, so request_ must be
// declared before cubit_. It must not be null, because the dialogs and batches use it unchecked;
// the page fills it in before making the view.
CapabilityManagementView::CapabilityManagementView(CapabilityManagementRequest request, std::function<void()> onBack,
                                                   QWidget* parent)
    : QWidget(parent), request_(std::move(request)), cubit_(request_.cubit)
{
    setObjectName(QStringLiteral("capabilityManagementView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader(onBack));
    column->addWidget(buildFilters());

    CapabilityGridView::Params grid;
    grid.cubit = cubit_;
    grid.onToggleSelection = [this](const QString& id) { toggleCapabilitySelection(id); };
    grid.onEditCapability = [this](const SoftCapability& c) { showEditCapabilityDialog(c); };
    // The deletion asks first and so has to wait; runDetached lets the grid's callback return
    // while the coroutine goes on.
    grid.onDeleteCapability = [this](const QString& id) { runDetached(confirmDeleteCapability(id)); };
    grid.onMembersUpdated = request_.onMembersUpdated;
    grid.onCapabilitiesChanged = request_.onCapabilitiesChanged;
    grid.onCreateCapability = [this] { showCreateCapabilityDialog(); };
    grid_ = new CapabilityGridView(std::move(grid));
    column->addWidget(grid_, 1);
    // Has to come last: it touches widgets made by buildHeader and buildFilters as well as the
    // grid, and gives the grid its first criteria.
    refresh();
}

CapabilityManagementView::~CapabilityManagementView() = default;

// Builds the create button and the batch bar side by side in one row; refresh() shows one and
// hides the other depending on batch mode.
QWidget* CapabilityManagementView::buildHeader(const std::function<void()>& onBack)
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("capabilityPageHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(kCapabilityPagePadding, kCapabilityPagePadding, kCapabilityPagePadding, spaceStep::kLg);
    row->setSpacing(spaceStep::kMd);
    auto* back = new TooltipIconButton({.width = 36,
                                        .height = 36,
                                        .icon = materialIcon(material::kArrowBackIosNew, kManagementGlyph),
                                        .onPressed = onBack,
                                        .tooltip = QStringLiteral("返回")});
    back->setObjectName(QStringLiteral("back"));
    row->addWidget(back);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(spaceStep::k2xs);
    titles->addWidget(new GeneralText({.text = QStringLiteral("能力管理")}, kManagementTitle));
    subtitle_ = new GeneralText({.text = request_.virtualHumanName + QStringLiteral(" • 专业能力配置与管理"),
                                 .maxLines = 1,
                                 .overflow = GeneralText::Overflow::ellipsis},
                                kManagementSubtitle);
    // With its width hint ignored, a long name is cut with an ellipsis instead of forcing the
    // header wider.
    subtitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(subtitle_);
    row->addLayout(titles, 1);

    const StudioPalette palette = StudioPalette::of(this);
    create_ = new GeneralButton({.onPressed = [this] { showCreateCapabilityDialog(); },
                                 .text = QStringLiteral("创建能力"),
                                 .icon = materialIcon(material::kAdd, kManagementGlyph, palette.onAccent),
                                 .backgroundColor = palette.accent,
                                 .textColor = palette.onAccent});
    create_->setObjectName(QStringLiteral("createCapability"));
    row->addWidget(create_);

    batchBar_ = new QWidget;
    batchBar_->setObjectName(QStringLiteral("batchBar"));
    auto* bar = new QHBoxLayout(batchBar_);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(spaceStep::kMd);
    // Left without text here; refresh() writes the count.
    batchCounter_ = new GeneralText({}, kManagementBatchCounter);
    batchCounter_->setObjectName(QStringLiteral("batchCounter"));
    bar->addWidget(batchCounter_, 0, Qt::AlignVCenter);
    clearSelection_ = new GeneralButton({.type = ButtonType::outline,
                                         .onPressed = [this] { clearCapabilitySelection(); },
                                         .text = QStringLiteral("清除选择")});
    clearSelection_->setObjectName(QStringLiteral("clearSelection"));
    bar->addWidget(clearSelection_);
    batchMenu_ = new GeneralButton({.onPressed =
                                        [this] {
                                            // The menu is put together on each press. The first
                                            // string of an entry is the value handed to
                                            // chooseBatchAction, so the two places must use the
                                            // same words.
                                            QList<PopupMenuEntry> entries;
                                            entries.append({QStringLiteral("enable"), QStringLiteral("设为启用"),
                                                            material::kCapabilityEnable});
                                            entries.append({QStringLiteral("disable"), QStringLiteral("设为禁用"),
                                                            material::kCapabilityDisable});
                                            PopupMenuEntry remove{QStringLiteral("delete"), QStringLiteral("批量删除"),
                                                                  material::kCapabilityDelete};
                                            remove.dividerBefore = true;
                                            remove.color = StudioPalette::of(this).danger;
                                            entries.append(remove);
                                            // The choice arrives after this handler has returned,
                                            // when the view may already be gone; the guarded
                                            // pointer then makes it do nothing.
                                            QPointer<CapabilityManagementView> self(this);
                                            showPopupMenu(this, batchMenu_->mapToGlobal(batchMenu_->rect().bottomLeft()),
                                                          entries, [self](const QString& value) {
                                                              if (self)
                                                                  self->chooseBatchAction(value);
                                                          });
                                        },
                                    .text = QStringLiteral("批量操作"),
                                    .backgroundColor = palette.accent,
                                    .textColor = palette.onAccent});
    batchMenu_->setObjectName(QStringLiteral("batchMenu"));
    bar->addWidget(batchMenu_);
    row->addWidget(batchBar_);
    return header;
}

// Builds the search box, the two dropdowns and the batch toggle. Only the search box stays visible
// in batch mode, so the status and category chosen earlier go on filtering while their controls
// are hidden.
QWidget* CapabilityManagementView::buildFilters()
{
    auto* filters = new QWidget;
    filters->setObjectName(QStringLiteral("capabilityFilters"));
    auto* row = new QHBoxLayout(filters);
    row->setContentsMargins(kCapabilityPagePadding, 0, kCapabilityPagePadding, spaceStep::kLg);
    row->setSpacing(spaceStep::kMd);

    auto* searchBox = new QWidget;
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->setSpacing(spaceStep::kXsSm);
    search_ = new AppTextField({.hint = QStringLiteral("搜索名称、描述、提示词、分类..."),
                                .fontSize = typeStep::kBody,
                                .onChanged = [this](const QString& text) { setSearchText(text); }});
    search_->setObjectName(QStringLiteral("searchField"));
    searchRow->addWidget(materialIcon(material::kSearch, kManagementGlyph));
    searchRow->addWidget(search_, 1);
    // Empties the field and the criterion separately, so the list is refreshed whether or not the
    // field reports its own clearing through onChanged.
    const auto clearSearch = [this] {
        search_->controller()->clear();
        setSearchText(QString());
    };
    auto* clear =
        new CircleIconButton(materialIcon(material::kClose, kManagementClearGlyph), kManagementClearButton, clearSearch);
    clear->setObjectName(QStringLiteral("searchClear"));
    searchClear_ = clear;
    searchRow->addWidget(searchClear_);
    row->addWidget(searchBox, kCapabilityPageSearchShare);

    // The numbers are private codes between these options and statusOfChoice; changing one side
    // means changing the other.
    auto* status = new GeneralInputDropdown<int>(
        {.options = {{-1, QStringLiteral("all"), QStringLiteral("全部状态")},
                     {0, QStringLiteral("active"), QStringLiteral("启用")},
                     {1, QStringLiteral("inactive"), QStringLiteral("禁用")}},
         .onChanged = [this](std::optional<int> choice) { setStatusFilter(statusOfChoice(choice)); },
         .placeholder = QStringLiteral("状态筛选")});
    status->setObjectName(QStringLiteral("statusChoice"));
    statusChoice_ = status;
    row->addWidget(statusChoice_, kCapabilityPageChoiceShare);

    std::vector<DropdownOption<QString>> categories;
    // The category string serves as value and as label alike, so setCategory receives exactly the
    // text that the user picked.
    for (const QString& category : capabilityCategoryChoices())
        categories.push_back({category, category, category});
    // A cleared choice is turned into "全部", which setCategory in turn treats as no filter.
    auto* category = new GeneralInputDropdown<QString>(
        {.options = std::move(categories),
         .onChanged = [this](std::optional<QString> choice) { setCategory(choice.value_or(QStringLiteral("全部"))); },
         .placeholder = QStringLiteral("分类筛选")});
    category->setObjectName(QStringLiteral("categoryChoice"));
    categoryChoice_ = category;
    row->addWidget(categoryChoice_, kCapabilityPageChoiceShare);

    auto* toggle = new TooltipIconButton({.width = kCapabilityPageControlHeight,
                                          .height = kCapabilityPageControlHeight,
                                          .icon = materialIcon(material::kChecklist, kManagementBatchGlyph),
                                          .onPressed = [this] { toggleSelectionMode(); },
                                          .tooltip = QStringLiteral("批量选择")});
    toggle->setObjectName(QStringLiteral("batchToggle"));
    batchToggle_ = toggle;
    row->addWidget(batchToggle_);
    return filters;
}

void CapabilityManagementView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!request_.openCreateOnStart || createOpened_)
        return;
    // Set before the call is queued, so that hiding and showing the page again cannot queue a
    // second dialog.
    createOpened_ = true;
    // After the first frame, and only while the page is still shown.
    QPointer<CapabilityManagementView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->isVisible())
                self->showCreateCapabilityDialog();
        },
        Qt::QueuedConnection);
}

// The one place where state reaches the widgets. Each setter changes its fields first and then
// calls this, so a new field that affects the display needs to be handled here too.
void CapabilityManagementView::refresh()
{
    searchClear_->setVisible(!searchText_.isEmpty());
    statusChoice_->setVisible(!selectionMode_);
    categoryChoice_->setVisible(!selectionMode_);
    batchToggle_->setVisible(!selectionMode_);
    create_->setVisible(!selectionMode_);
    batchBar_->setVisible(selectionMode_);
    batchCounter_->setText(QStringLiteral("已选择 %1 个能力").arg(selectedIds_.size()));
    // The values are matched to Criteria by position, so their order must follow the order of its
    // fields.
    grid_->setCriteria({searchText_, statusFilter_, categoryFilter_, selectionMode_, selectedIds_});
}

// Leaves the selection and its ticket alone, as the other two filter setters do: searching during
// a batch does not stop it, and selected items hidden by the search remain selected.
void CapabilityManagementView::setSearchText(const QString& text)
{
    searchText_ = text;
    refresh();
}

void CapabilityManagementView::setStatusFilter(std::optional<CapabilityStatus> status)
{
    statusFilter_ = status;
    refresh();
}

void CapabilityManagementView::setCategory(const QString& category)
{
    // "全部" is stored as no filter rather than as a category name, which the grid would otherwise
    // receive as a category to match.
    if (category == QStringLiteral("全部"))
        categoryFilter_.reset();
    else
        categoryFilter_ = category;
    refresh();
}

// All selection changes go through here, so that ids, mode and ticket change together. Batch mode
// may be on with no ids, as it is right after toggleSelectionMode; the batch actions check for
// that themselves.
void CapabilityManagementView::setSelection(QStringList ids, bool selectionMode)
{
    selectedIds_ = std::move(ids);
    selectionMode_ = selectionMode;
    // Taken even when the ids are unchanged. A batch compares the ticket it started with against
    // the latest one, so this line is what stops it before its next item.
    selection_ = selectionOrder_.take();
    refresh();
}

void CapabilityManagementView::toggleSelectionMode()
{
    // Leaving batch mode empties the selection.
    setSelection(selectionMode_ ? QStringList() : selectedIds_, !selectionMode_);
}

void CapabilityManagementView::clearCapabilitySelection()
{
    setSelection({}, false);
}

// Adds an absent id or removes a present one, so an id is held once. From a and b in batch mode,
// toggling b leaves a, and toggling a then leaves nothing and ends batch mode. Adding an id always
// turns batch mode on.
void CapabilityManagementView::toggleCapabilitySelection(const QString& id)
{
    QStringList ids = selectedIds_;
    if (ids.removeOne(id)) {
        setSelection(ids, !ids.isEmpty() && selectionMode_);
        return;
    }
    ids.append(id);
    setSelection(ids, true);
}

void CapabilityManagementView::showCreateCapabilityDialog()
{
    std::shared_ptr<CapabilityCubit> cubit = cubit_;
    // Captures the cubit and the callbacks by value instead of this, so a creation that finishes
    // after the view is gone still reloads the list and informs the opener.
    std::function<void()> onCreated = [cubit, members = request_.onMembersUpdated,
                                       changed = request_.onCapabilitiesChanged] {
        runDetached(cubit->loadCapabilities());
        if (members)
            members();
        if (changed)
            changed();
    };
    // The qualification is needed: inside the class the plain name finds this member function,
    // which hides the free function that opens the dialog.
    runDetached(mofan::showCreateCapabilityDialog(this, cubit, std::move(onCreated)));
}

void CapabilityManagementView::showEditCapabilityDialog(const SoftCapability& capability)
{
    std::shared_ptr<CapabilityCubit> cubit = cubit_;
    // An edit reports only changed capabilities; the members callback is left to creation and
    // deletion.
    std::function<void()> onUpdated = [cubit, changed = request_.onCapabilitiesChanged] {
        runDetached(cubit->loadCapabilities());
        if (changed)
            changed();
    };
    runDetached(mofan::showEditCapabilityDialog(this, cubit, capability, std::move(onUpdated)));
}

// The id is taken by value because the coroutine outlives the grid's callback, whose reference may
// no longer be valid once the dialog is answered.
QCoro::Task<> CapabilityManagementView::confirmDeleteCapability(QString id)
{
    // Everything needed later is copied before the first co_await, since the view may be destroyed
    // while the question is open.
    QPointer<CapabilityManagementView> self(this);
    std::shared_ptr<CapabilityCubit> cubit = cubit_;
    const std::function<void()> members = request_.onMembersUpdated;
    const std::function<void()> changed = request_.onCapabilitiesChanged;
    const DecisionDialog::Params question =
        DecisionDialog::Params::deletion(QStringLiteral("确认删除"), QStringLiteral("确定要删除这个能力") + kDeleteQuestionTail);
    auto ask = showDecisionDialog(question, this);
    const bool yes = co_await std::move(ask);
    // Refusing, or losing the view while the question was open, ends here with nothing deleted.
    if (!yes || !self)
        co_return;
    try {
        // From here on only local copies are used, so the view may disappear during the request. A
        // deletion that throws skips the callbacks and shows the error toast.
        auto remove = cubit->deleteCapability(id);
        co_await std::move(remove);
        if (members)
            members();
        if (changed)
            changed();
    } catch (...) {
        presentErrorToast(QStringLiteral("删除失败: ") + describeException(std::current_exception()));
    }
}

QCoro::Task<> CapabilityManagementView::batchUpdateCapabilityStatus(CapabilityStatus status)
{
    if (selectedIds_.isEmpty())
        co_return;
    QPointer<CapabilityManagementView> self(this);
    std::shared_ptr<CapabilityCubit> cubit = cubit_;
    // The ids and the ticket are taken together with no wait between them, so the ticket belongs
    // to exactly this list.
    const QStringList ids = selectedIds_;
    const RequestOrder::Ticket selection = selection_;
    // The batch goes on only while the view exists and the selection is the one it started with;
    // the cubit is held by the step itself.
    auto batch = runCapabilityBatch(
        ids, [self, selection] { return self && self->selectionOrder_.isLatest(selection); },
        [cubit, status](QString id) {
            // Only the status is set; the other fields of the request keep their defaults.
            UpdateCapabilityRequest request;
            request.status = status;
            return cubit->updateCapability(std::move(id), request);
        },
        cubit);
    const bool complete = co_await std::move(batch);
    if (!self)
        co_return;
    // Items updated before the stop stay updated, as nothing is rolled back. The selection is left
    // as it stands and batch mode is not ended.
    if (!complete) {
        presentErrorToast(QStringLiteral("批量状态更新失败"));
        co_return;
    }
    // Done only after the batch has ended, because clearing the selection renews the ticket and
    // would stop a batch still running.
    self->clearCapabilitySelection();
    runDetached(cubit->loadCapabilities());
    presentSuccessToast(QStringLiteral("批量状态更新成功"));
}

QCoro::Task<> CapabilityManagementView::batchDeleteCapabilities()
{
    if (selectedIds_.isEmpty())
        co_return;
    QPointer<CapabilityManagementView> self(this);
    std::shared_ptr<CapabilityCubit> cubit = cubit_;
    const std::function<void()> members = request_.onMembersUpdated;
    const std::function<void()> changed = request_.onCapabilitiesChanged;
    // This copy supplies both the number in the question and the items that are deleted.
    const QStringList ids = selectedIds_;
    const DecisionDialog::Params question =
        DecisionDialog::Params::deletion(QStringLiteral("确认批量删除"), QStringLiteral("确定要删除选中的 %1 个能力").arg(ids.size())
                                                                            + kDeleteQuestionTail);
    auto ask = showDecisionDialog(question, this);
    const bool yes = co_await std::move(ask);
    if (!yes || !self)
        co_return;
    const RequestOrder::Ticket selection = self->selection_;
    auto batch = runCapabilityBatch(
        ids, [self, selection] { return self && self->selectionOrder_.isLatest(selection); },
        [cubit](QString id) { return cubit->deleteCapability(std::move(id)); }, cubit);
    const bool complete = co_await std::move(batch);
    // Without the view there is neither a toast nor a callback, though the deletions already made
    // remain.
    if (!self)
        co_return;
    if (!complete) {
        presentErrorToast(QStringLiteral("批量删除失败"));
        co_return;
    }
    self->clearCapabilitySelection();
    runDetached(cubit->loadCapabilities());
    if (members)
        members();
    if (changed)
        changed();
}

// Receives the value of the menu entry built in buildHeader; an unknown value does nothing. Each
// action runs detached, so the menu's callback returns at once.
void CapabilityManagementView::chooseBatchAction(const QString& value)
{
    if (value == QStringLiteral("enable"))
        runDetached(batchUpdateCapabilityStatus(CapabilityStatus::active));
    else if (value == QStringLiteral("disable"))
        runDetached(batchUpdateCapabilityStatus(CapabilityStatus::inactive));
    else if (value == QStringLiteral("delete"))
        runDetached(batchDeleteCapabilities());
}

CapabilityManagementPage::CapabilityManagementPage(CapabilityManagementRequest request, QWidget* parent)
    : QWidget(parent), cubit_(request.cubit)
{
    setObjectName(QStringLiteral("capabilityManagementPage"));
    setAutoFillBackground(false);
    // A cubit passed in is borrowed and stays open after the page; one made here belongs to the
    // page, and ownsCubit_ makes the destructor close it. A request without a cubit therefore
    // needs a working makeCubit.
    if (!cubit_) {
        cubit_ = request.makeCubit();
        ownsCubit_ = true;
    }
    // The view takes its cubit from the request, so this must be set before the request is moved
    // into it below.
    request.cubit = cubit_;
    // Once, when the page is made: a theme change must not empty the lists
    // (in the middle of a batch, too).
    runDetached(cubit_->selectVirtualHuman(request.virtualHumanId, request.virtualHumanName));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    view_ = new CapabilityManagementView(std::move(request), [this] { close(); });
    column->addWidget(view_);
}

CapabilityManagementPage::~CapabilityManagementPage()
{
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    // The view goes first: its grid listens to the holder.
    delete view_;
    // Only after the view has been deleted, so that no widget of it is left using a closed cubit.
    if (ownsCubit_)
        cubit_->close();
}

// Hides the page at once but leaves the deletion to the event loop: this is called from the back
// button's own handler, and deleting the page there would destroy the button while it is still
// running. The name hides QWidget::close().
void CapabilityManagementPage::close()
{
    hide();
    deleteLater();
}

// Keeps the page as large as its host, which no layout does for it. The event is passed on, so the
// host still handles its own resize.
bool CapabilityManagementPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void CapabilityManagementPage::paintEvent(QPaintEvent*)
{
    // Read at each paint, so the background follows the theme current at that moment.
    const StudioPalette palette = StudioPalette::of(this);
    QPainter(this).fillRect(rect(), themeOf(this).isDark() ? palette.card : palette.fieldFill);
}

// Climbs from the context to the nearest widget whose "capabilityPageHost" property is true,
// stopping at the window. From a button inside a marked panel the page covers just that panel;
// without a marked ancestor it covers the window. A null context opens nothing and returns null.
CapabilityManagementPage* openCapabilityManagement(QWidget* context, CapabilityManagementRequest request)
{
    if (!context)
        return nullptr;
    QWidget* host = context;
    while (host && !host->property("capabilityPageHost").toBool() && !host->isWindow())
        host = host->parentWidget();
    if (!host)
        host = context->window();
    auto* page = new CapabilityManagementPage(std::move(request), host);
    page->setGeometry(host->rect());
    // Pairs with the removal in the page's destructor, which expects the host to be still the
    // page's parent.
    host->installEventFilter(page);
    page->raise();
    // A child added to a host already on screen stays hidden until shown; raise() before it puts
    // the page above its siblings.
    page->show();
    // The host owns the page, and the page deletes itself after close(), so a caller keeping this
    // pointer has to guard it.
    return page;
}

} // namespace mofan
