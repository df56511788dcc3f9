/*
 * Joins the tabs, grid, detail panel and dialogs of the files page to one bloc. User actions
 * become events for the bloc, and each state it emits comes back through render, which updates the
 * widgets. The content is built only once a cache manager is at hand, and until then a spinner
 * stands in its place. States can arrive before that, so render and followGrowth must work without
 * content. Deletes and downloads run as detached coroutines on a copy of the selection.
 */
#include "files/views/my_files_page.h"

#include "core/cloud/app_cache_manager.h"
#include "core/state/run_detached.h"
#include "files/models/resource_category.h"
#include "files/state/user_resource_bloc.h"
#include "files/views/category_tab_bar.h"
#include "files/views/cloud_image_preview_dialog.h"
#include "files/views/cloud_space_header.h"
#include "files/views/delete_resources_dialog.h"
#include "files/views/document_preview_dialog.h"
#include "files/views/download_resources.h"
#include "files/views/resource_detail_panel.h"
#include "files/views/resource_grid.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/inputs/key_state.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kMyFilesPageSpinnerSize = 32;
constexpr int kGridStretch = 3; // the grid takes three quarters, the panel one
constexpr int kPanelStretch = 1;
constexpr int kGridPadding = spaceStep::kLg;
constexpr int kMyFilesPageDivider = 1;

// Copies the selected items into a plain list, so that later changes of the selection don't affect
// a dialog or download already under way.
UserResourceList selectionOf(const UserResourceState& state)
{
    const auto& items = state.selectedResources.items();
    return UserResourceList(items.begin(), items.end());
}

} // namespace

MyFilesPage::MyFilesPage(std::shared_ptr<UserResourceBloc> bloc, std::shared_ptr<FilePickerService> picker,
                         std::shared_ptr<AppCacheManager> cacheManager, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), picker_(std::move(picker))
{
    setFocusPolicy(Qt::StrongFocus);
    stack_ = new QStackedLayout(this);
    auto* waiting = new QWidget(this);
    auto* centre = new QVBoxLayout(waiting);
    centre->addWidget(new LoadingSpinner(kMyFilesPageSpinnerSize, themeColorsOf(this).primary, 3, waiting), 0, Qt::AlignCenter);
    stack_->addWidget(waiting);

    // Listening starts before the initial event is added, so that the states it leads to reach
    // render.
    subscription_ = bloc_->listen([this](const UserResourceState& state) { render(state); });
    bloc_->add(UserResourceEventInitial{});
    // A manager passed in builds the content at once; otherwise it is awaited and the spinner page
    // stays in front.
    if (cacheManager)
        useCacheManager(std::move(cacheManager));
    else
        runDetached(obtainCacheManager());
    // Queued so that the focus is requested from the event loop, after the constructor has
    // finished. Ctrl+A needs the page to have the focus.
    QMetaObject::invokeMethod(
        this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

// The subscription is dropped before the bloc is closed, so that a state emitted while closing
// can't call render on a page being destroyed.
MyFilesPage::~MyFilesPage()
{
    subscription_ = {};
    runDetached(bloc_->close());
}

QCoro::Task<> MyFilesPage::obtainCacheManager()
{
    // The guard is made before the await, since the page may be destroyed while the manager is
    // being obtained. After it only `self` is used.
    QPointer<MyFilesPage> self(this);
    std::shared_ptr<AppCacheManager> manager = co_await getAppCacheManager();
    if (self)
        self->useCacheManager(std::move(manager));
}

// The order matters: buildContent passes cacheManager_ to the panel, and render needs the finished
// widgets. The explicit render shows the present state, because earlier ones found no content to
// fill.
void MyFilesPage::useCacheManager(std::shared_ptr<AppCacheManager> manager)
{
    cacheManager_ = std::move(manager);
    buildContent();
    render(bloc_->state());
}

// Creates the widgets, brings them to the front of the stack and then connects their signals. It
// has to run before render can show anything.
void MyFilesPage::buildContent()
{
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new CloudSpaceHeader(bloc_, picker_, content_);
    column->addWidget(header_);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    auto* gridBox = new QWidget(content_);
    auto* gridPadding = new QVBoxLayout(gridBox);
    gridPadding->setContentsMargins(kGridPadding, kGridPadding, kGridPadding, kGridPadding);
    // The spinner stands over the grid; it takes the clicks meant for a
    // list that is being replaced.
    auto* gridStack = new QStackedLayout;
    // StackAll keeps both widgets visible at once, and the current one is raised to the top. That
    // is why the spinner is made current below and then hidden until render needs it.
    gridStack->setStackingMode(QStackedLayout::StackAll);
    grid_ = new ResourceGrid(gridBox);
    gridStack->addWidget(grid_);
    listLoading_ = new QWidget(gridBox);
    listLoading_->setObjectName(QStringLiteral("myFilesListLoading"));
    auto* loadingCentre = new QVBoxLayout(listLoading_);
    loadingCentre->addWidget(new LoadingSpinner(kMyFilesPageSpinnerSize, themeColorsOf(this).primary, 3, listLoading_), 0,
                             Qt::AlignCenter);
    gridStack->addWidget(listLoading_);
    gridStack->setCurrentWidget(listLoading_);
    listLoading_->hide();
    gridPadding->addLayout(gridStack);
    row->addWidget(gridBox, kGridStretch);
    // Leaves a gap one divider wide between grid and panel, which paintEvent fills.
    row->addSpacing(kMyFilesPageDivider);
    panel_ = new ResourceDetailPanel(cacheManager_, content_);
    row->addWidget(panel_, kPanelStretch);
    column->addLayout(row, 1);
    stack_->addWidget(content_);
    stack_->setCurrentWidget(content_);

    connect(header_->tabBar(), &CategoryTabBar::tabChosen, this, [this](int index) {
        bloc_->add(UserResourceEventSwitchCategory{resource_category::forTab(index)});
    });
    connect(grid_, &ResourceGrid::tileTapped, this, [this](const UserResource& resource, Qt::KeyboardModifiers mods) {
        // A tap adds to the selection if either the event's modifiers or the tracked key state
        // reports Control or Meta.
        const bool multi = mods.testAnyFlags(Qt::ControlModifier | Qt::MetaModifier) || isControlPressed() ||
                           isMetaPressed();
        bloc_->add(UserResourceEventSelectResource{resource, multi});
        // Takes the focus back after a click, so that keyPressEvent goes on receiving Ctrl+A.
        setFocus(Qt::MouseFocusReason);
    });
    connect(grid_, &ResourceGrid::tileDoubleTapped, this, [this](const UserResource& resource) {
        if (isImageResource(resource))
            runDetached(showCloudImagePreview(resource, this));
        else
            runDetached(showDocumentPreview(resource, cacheManager_, this));
    });
    connect(grid_, &ResourceGrid::loadMoreRequested, this, [this] { bloc_->add(UserResourceEventLoadMore{}); });
    // The panel only asks; the page takes the selection from the bloc's state, not from the panel.
    connect(panel_, &ResourceDetailPanel::deleteRequested, this, [this] { deleteSelection(); });
    connect(panel_, &ResourceDetailPanel::downloadRequested, this, [this] { downloadSelection(); });
}

// Runs for each state. The growth is followed even without content, so that the count is right
// once the grid exists. The failure marks are left alone until then, so a failure that came early
// is still told when the content appears.
void MyFilesPage::render(const UserResourceState& state)
{
    followGrowth(state);
    if (!content_)
        return;
    // Each failed list (a tab that could not be loaded) and next page is told once.
    if (!state.listFailure.isEmpty() && state.listFailure != renderedFailure_)
        showErrorToast(this, state.listFailure);
    // Stored even when empty: once a failure has cleared, the same message can be shown again.
    renderedFailure_ = state.listFailure;
    if (!state.pageFailure.isEmpty() && state.pageFailure != renderedPageFailure_)
        showErrorToast(this, state.pageFailure);
    renderedPageFailure_ = state.pageFailure;
    header_->setUserInfo(state.userInfo);
    // The tab chosen shows as chosen while its list comes, and never with
    // another tab's files.
    const bool otherTab = state.listPending() && state.pendingCategory != state.currentCategory;
    header_->tabBar()->setCurrentIndex(
        resource_category::tabOf(state.listPending() ? state.pendingCategory : state.currentCategory));
    grid_->setResources(state.resources, state.selectedResources, state.currentHasMore());
    // With tab A loaded and B pending, B is marked, the grid is hidden, the panel is empty and the
    // spinner shows. When A itself is reloaded, its files stay visible under the spinner.
    grid_->setVisible(!otherTab);
    listLoading_->setVisible(state.listPending());
    panel_->setSelection(otherTab ? UserResourceList() : selectionOf(state));
}

// Decides whether to scroll by comparing the state with renderedLists_ and highestCount_. For
// example, a new list of 20 sets the mark to 20, and a page that brings it to 40 scrolls to the
// end. A deletion down to 39 does nothing and leaves the mark at 40, so a return to 40 doesn't
// scroll either.
void MyFilesPage::followGrowth(const UserResourceState& state)
{
    const qsizetype count = state.resources.size();
    if (state.shownLists != renderedLists_) {
        // A new list starts at the top and sets the mark a page added passes.
        renderedLists_ = state.shownLists;
        highestCount_ = count;
        if (grid_)
            grid_->scrollToTop();
        return;
    }
    if (count <= highestCount_)
        return;
    highestCount_ = count;
    // The list number is copied so that the queued call can tell whether it still belongs to the
    // list on display.
    const int shownLists = renderedLists_;
    // The scroll must wait: render calls this method before it gives the grid the new resources,
    // so the end reached now would be the old one.
    QMetaObject::invokeMethod(
        this,
        [this, shownLists] {
            // Unless a new list came meanwhile.
            if (grid_ && renderedLists_ == shownLists)
                grid_->scrollToEnd();
        },
        Qt::QueuedConnection);
}

void MyFilesPage::deleteSelection()
{
    // The selection is fixed here, so what the user confirms is what gets deleted, even if the
    // selection changes while the dialog is open.
    const UserResourceList selection = selectionOf(bloc_->state());
    if (selection.isEmpty())
        return;
    // The lambda captures nothing and takes its values as parameters. These are copied into the
    // coroutine, whereas captures would die with the lambda object when this method returns.
    auto confirmAndDelete = [](QPointer<MyFilesPage> page, std::shared_ptr<UserResourceBloc> bloc,
                               UserResourceList resources) -> QCoro::Task<> {
        // Made before the await: GCC 12 can lose braced values built after one.
        const UserResourceEvent remove = UserResourceEventDelete{resources};
        const bool confirmed = co_await confirmDeleteResources(resources, page);
        if (confirmed)
            bloc->add(remove);
    };
    runDetached(confirmAndDelete(QPointer(this), bloc_, selection));
}

// Does nothing for an empty selection, so the folder picker doesn't open in vain.
void MyFilesPage::downloadSelection()
{
    const UserResourceList selection = selectionOf(bloc_->state());
    if (!selection.isEmpty())
        runDetached(downloadResources(this, picker_, cacheManager_, selection));
}

// Ctrl+A selects through the bloc and is accepted here; other keys go to the base class, so that
// parent widgets can still handle them.
void MyFilesPage::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier) || isControlPressed();
    if (event->key() == Qt::Key_A && control) {
        bloc_->add(UserResourceEventSelectAllResource{});
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MyFilesPage::paintEvent(QPaintEvent*)
{
    // Before the content is built there is no panel and so no divider to place.
    if (!panel_)
        return;
    QPainter p(this);
    // The panel lies inside content_, so its corner is mapped to page coordinates. With the panel
    // at x = 751, the line is drawn at x = 750, in the gap left by buildContent.
    const QPoint top = panel_->mapTo(this, QPoint(0, 0));
    p.fillRect(QRect(top.x() - kMyFilesPageDivider, top.y(), kMyFilesPageDivider, panel_->height()), themeColorsOf(this).divider);
}

} // namespace mofan
