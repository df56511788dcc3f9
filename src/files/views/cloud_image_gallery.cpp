/*
 * Shows the cloud space's pictures in a grid under a search field and hands out the address of a
 * tapped one, or keeps a list of ticked ones. User actions go to the bloc as events, and its
 * states come back through render, which picks the spinner, the empty text, the grid or the
 * failure text. Nothing but a waiting spinner shows until both the storage domain and the image
 * cache have been looked up; states arriving earlier are skipped, and becomeReadyIfKnown renders
 * the current one instead.
 */
#include "files/views/cloud_image_gallery.h"

#include "core/cloud/app_cache_manager.h"
#include "core/cloud/storage_image_url.h"
#include "core/state/run_detached.h"
#include "files/models/resource_category.h"
#include "files/state/user_resource_bloc.h"
#include "files/views/cloud_image_grid.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/svg_icon.h"
#include "kit/images/cached_network_image.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kCloudGallerySpinnerSize = 32;
constexpr int kCloudSearchIconSize = 20;
constexpr int kCloudSearchClearSize = 16;
constexpr int kCloudSearchPadding = spaceStep::kMd;
constexpr int kCloudSearchGap = spaceStep::kSm;
constexpr double kCloudSearchRadius = 8;

// The clear button at the end of the search field.
class CloudSearchClearButton : public TapArea {
public:
    CloudSearchClearButton(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("cloudImageSearchClear"));
        setFixedSize(kCloudSearchClearSize, kCloudSearchClearSize);
        icon_ = new SvgIcon(QStringLiteral("assets/icons/24x/clear.svg"), QSize(kCloudSearchClearSize, kCloudSearchClearSize),
                            QColor(), this);
        // Lets the click fall through the icon to the tap area beneath it.
        icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

private:
    SvgIcon* icon_ = nullptr;
};

} // namespace

CloudImageSearchField::CloudImageSearchField(std::function<void(QString)> onChanged, std::function<void()> onSubmitted,
                                             QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cloudImageSearchField"));
    setFixedHeight(CloudImageGallery::kSearchHeight);
    icon_ = new SvgIcon(QStringLiteral("assets/icons/24x/search.svg"), QSize(kCloudSearchIconSize, kCloudSearchIconSize),
                        QColor(), this);
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    editor_ = new QLineEdit(this);
    editor_->setObjectName(QStringLiteral("cloudImageSearchEditor"));
    editor_->setFrame(false);
    editor_->setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont f = editor_->font();
    f.setPixelSize(typeStep::kBody);
    editor_->setFont(f);
    editor_->setStyleSheet(QStringLiteral("background: transparent;"));
    // The border is painted by this widget but depends on the editor's focus, so the filter
    // watches for focus changes to repaint it.
    editor_->installEventFilter(this);
    QPointer<CloudImageSearchField> self(this);
    // Clearing the editor fires textChanged, which hides this button and reports the empty text;
    // it does not submit a search.
    clear_ = new CloudSearchClearButton(
        [self] {
            if (self)
                self->editor_->clear();
        },
        this);
    // textChanged does not fire for a field that starts out empty, so the button has to be hidden
    // here.
    clear_->hide();
    connect(editor_, &QLineEdit::textChanged, this, [this, onChanged = std::move(onChanged)](const QString& text) {
        clear_->setVisible(!text.isEmpty());
        if (onChanged)
            onChanged(text);
    });
    connect(editor_, &QLineEdit::returnPressed, this, [onSubmitted = std::move(onSubmitted)] {
        if (onSubmitted)
            onSubmitted();
    });
}

// Places the children by hand: icon on the left, clear button on the right, editor between. The
// button's room is kept while it is hidden, so the editor does not change width as typing starts;
// the width stops at 0 in a very narrow field.
void CloudImageSearchField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    icon_->setGeometry(kCloudSearchPadding, (height() - kCloudSearchIconSize) / 2, kCloudSearchIconSize,
                       kCloudSearchIconSize);
    const int left = kCloudSearchPadding + kCloudSearchIconSize + kCloudSearchGap;
    const int right = kCloudSearchPadding + kCloudSearchClearSize + kCloudSearchGap;
    editor_->setGeometry(left, 0, std::max(0, width() - left - right), height());
    clear_->move(width() - kCloudSearchPadding - kCloudSearchClearSize, (height() - kCloudSearchClearSize) / 2);
}

bool CloudImageSearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // Focus events are only observed: the base result is passed on, so the editor still handles
    // them.
    return QWidget::eventFilter(watched, event);
}

void CloudImageSearchField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeColors& colors = themeColorsOf(this);
    QPainterPath shape;
    // A 1 pixel pen is centred on its path. Inset by half a pixel, a field 100 wide has its edges
    // at 0.5 and 99.5, and the strokes fill the outermost pixel columns exactly instead of being
    // cut off.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCloudSearchRadius, kCloudSearchRadius);
    painter.fillPath(shape, colors.input);
    painter.setPen(QPen(editor_->hasFocus() ? colors.primary : colors.divider, 1));
    painter.drawPath(shape);
}

// Builds all widgets before listening to the bloc, since render uses them. In the outer stack page
// 0 is the waiting spinner and page 1 the content.
CloudImageGallery::CloudImageGallery(std::shared_ptr<UserResourceBloc> bloc, Params params, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), params_(std::move(params))
{
    setObjectName(QStringLiteral("cloudImageGallery"));
    const QColor primary = themeColorsOf(this).primary;
    stack_ = new QStackedLayout(this);

    auto* waitingPage = new QWidget(this);
    auto* waitingColumn = new QVBoxLayout(waitingPage);
    waiting_ = new LoadingSpinner(kCloudGallerySpinnerSize, primary, 3, waitingPage);
    waitingColumn->addWidget(waiting_, 0, Qt::AlignCenter);
    stack_->addWidget(waitingPage);

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kResultGap);
    QPointer<CloudImageGallery> self(this);
    // Typing only stores the text; the search event is sent when Return is pressed.
    search_ = new CloudImageSearchField(
        [self](const QString& text) {
            if (self)
                self->query_ = text;
        },
        [self] {
            if (self)
                self->bloc_->add(UserResourceEventSearch{self->query_});
        },
        content);
    column->addWidget(search_);

    auto* results = new QWidget(content);
    // The order of adding sets the page numbers that render and the query methods use: 0 spinner,
    // 1 empty text, 2 grid, 3 failure. A page put in between shifts them.
    results_ = new QStackedLayout(results);
    auto* firstPage = new QWidget(results);
    auto* firstPageColumn = new QVBoxLayout(firstPage);
    firstPage_ = new LoadingSpinner(kCloudGallerySpinnerSize, primary, 3, firstPage);
    firstPageColumn->addWidget(firstPage_, 0, Qt::AlignCenter);
    results_->addWidget(firstPage);
    auto* emptyLabel = new QLabel(kEmptyText, results);
    emptyLabel->setObjectName(QStringLiteral("cloudImageGalleryEmpty"));
    emptyLabel->setAlignment(Qt::AlignCenter);
    empty_ = emptyLabel;
    results_->addWidget(empty_);
    // The manager is looked up at each call, because it may arrive after the grid was built. The
    // lambda hands on a task without being a coroutine itself, so its capture is read before it
    // returns and not after a suspension.
    CloudImageGrid::PictureLoader loader = [self](QString key) -> QCoro::Task<QImage> {
        return self && self->cacheManager_ ? loadImageThroughCache(self->cacheManager_, std::move(key))
                                           : loadCachedNetworkImage(std::move(key));
    };
    grid_ = new CloudImageGrid(std::move(loader), results);
    results_->addWidget(grid_);
    failure_ = new QLabel(results);
    failure_->setObjectName(QStringLiteral("cloudImageGalleryFailure"));
    failure_->setAlignment(Qt::AlignCenter);
    failure_->setWordWrap(true);
    results_->addWidget(failure_);
    connect(grid_, &CloudImageGrid::tileTapped, this, &CloudImageGallery::tapResource);
    connect(grid_, &CloudImageGrid::nearEnd, this, &CloudImageGallery::maybeLoadMore);
    // Asks the bloc directly, as maybeLoadMore refuses while pageFailure is set.
    connect(grid_, &CloudImageGrid::retryRequested, this, [this] { bloc_->add(UserResourceEventLoadMore{}); });
    column->addWidget(results, 1);
    stack_->addWidget(content);
    stack_->setCurrentIndex(0);

    subscription_ = bloc_->listen([self](const UserResourceState& state) {
        if (self)
            self->render(state);
    });
    // Sent before the look-ups start, so the list can load while they run.
    bloc_->add(UserResourceEventSwitchCategory{resource_category::image});
    // Either look-up may end at once; the last to end shows the gallery.
    if (params_.cacheManager) {
        cacheManager_ = params_.cacheManager;
        // Set before loadDomain starts, so the domain is then the only thing waited for. The flag
        // is kept apart from the pointer because a finished look-up may give no manager.
        cacheReady_ = true;
    } else {
        runDetached(loadCacheManager());
    }
    runDetached(loadDomain());
}

CloudImageGallery::~CloudImageGallery()
{
    // The subscription goes first: self is not yet null while this body runs, so a state sent
    // during closing could otherwise still reach render. The gallery closes the bloc it was given,
    // so that bloc cannot serve another view afterwards.
    subscription_ = {};
    runDetached(bloc_->close());
}

QCoro::Task<> CloudImageGallery::loadDomain()
{
    // The gallery may be destroyed during the wait, so members are touched only through this
    // pointer, and only after checking it.
    QPointer<CloudImageGallery> self(this);
    const std::optional<QString> domain = co_await currentStorageDomain();
    if (!self)
        co_return;
    // No domain (no user, no storage settings, an unreadable user) reads as
    // the empty one: the gallery shows, and a tap does nothing.
    self->storageDomain_ = domain.value_or(QString());
    self->domainLoaded_ = true;
    self->becomeReadyIfKnown();
}

QCoro::Task<> CloudImageGallery::loadCacheManager()
{
    QPointer<CloudImageGallery> self(this);
    // Without a manager the tiles fetch through the plain loader.
    std::shared_ptr<AppCacheManager> manager = co_await awaitImageCacheReady();
    if (!self)
        co_return;
    self->cacheManager_ = std::move(manager);
    self->cacheReady_ = true;
    self->becomeReadyIfKnown();
}

void CloudImageGallery::becomeReadyIfKnown()
{
    if (isReady()) {
        stack_->setCurrentIndex(1);
        render(bloc_->state());
    }
}

void CloudImageGallery::render(const UserResourceState& state)
{
    if (!isReady())
        return;
    // A failure text stays in the state until the next request clears it, while render runs for
    // other changes too. Comparing with the text rendered last gives one toast per failure; the
    // same text after a clearing counts as new again.
    const bool newFailure = !state.listFailure.isEmpty() && state.listFailure != renderedFailure_;
    renderedFailure_ = state.listFailure;
    const bool newPageFailure = !state.pageFailure.isEmpty() && state.pageFailure != renderedPageFailure_;
    renderedPageFailure_ = state.pageFailure;
    if (state.shownLists != renderedLists_) {
        renderedLists_ = state.shownLists;
        grid_->showList(state.resources);
    } else {
        grid_->setResources(state.resources);
    }
    // isLoading covers lists and next pages alike; without a pending list it can only mean a next
    // page, which the grid shows itself.
    grid_->setPageState(state.isLoading && !state.listPending(), !state.pageFailure.isEmpty());
    // While a list (the first page, a search) is on its way, the one shown
    // no longer answers what was asked.
    if (state.listPending()) {
        results_->setCurrentIndex(0);
    } else if (state.resources.isEmpty() && !state.listFailure.isEmpty()) {
        // The failure fills the page only when there are no pictures to keep; otherwise the grid
        // stays and a toast tells the reason.
        failure_->setText(state.listFailure);
        results_->setCurrentIndex(3);
    } else if (state.resources.isEmpty()) {
        results_->setCurrentIndex(1);
    } else {
        results_->setCurrentIndex(2);
        if (newFailure)
            showErrorToast(this, state.listFailure);
        if (newPageFailure)
            showErrorToast(this, state.pageFailure);
    }
}

QWidget* CloudImageGallery::visibleSpinner() const
{
    if (!isReady())
        return waiting_;
    if (results_->currentIndex() == 0)
        return firstPage_;
    // isVisibleTo asks whether the spinner would show if the grid did, so the answer holds also
    // while the window itself is hidden.
    if (results_->currentIndex() == 2 && grid_->spinner()->isVisibleTo(grid_))
        return grid_->spinner();
    return nullptr;
}

bool CloudImageGallery::showsEmptyText() const
{
    return isReady() && results_->currentIndex() == 1;
}

QString CloudImageGallery::failureText() const
{
    return isReady() && results_->currentIndex() == 3 ? failure_->text() : QString();
}

// Drops the grid's nearEnd while a list or a page is loading and when the server has no more for
// the current category.
void CloudImageGallery::maybeLoadMore()
{
    // After a failed page only the retry row asks again, so a scroll at the
    // end does not send it over and over.
    const UserResourceState& state = bloc_->state();
    if (!state.isLoading && state.currentHasMore() && state.pageFailure.isEmpty())
        bloc_->add(UserResourceEventLoadMore{});
}

// Joins domain and key with one slash, so key a/b.png follows the domain as /a/b.png. The domain
// is expected without a slash at its end.
QString CloudImageGallery::addressOf(const QString& key) const
{
    return storageDomain_.value_or(QString()) + QLatin1Char('/') + key;
}

// Gives the addresses in the order the pictures were ticked.
QStringList CloudImageGallery::checkedAddresses() const
{
    QStringList out;
    for (const QString& key : checkedKeys_)
        out << addressOf(key);
    return out;
}

// Ignores an index outside the current list, and every tap while the domain is unknown or empty,
// since no address could be built.
void CloudImageGallery::tapResource(int index)
{
    const UserResourceList& resources = bloc_->state().resources;
    if (index < 0 || index >= resources.size() || !storageDomain_ || storageDomain_->isEmpty())
        return;
    const QString key = resources[index]->ossKey;
    if (params_.checking) {
        // removeOne gives false when the key was not ticked, which makes this a toggle: tapping a,
        // b, a leaves only b. Keys rather than indexes are kept, so ticks outlast a search or a
        // new list.
        if (!checkedKeys_.removeOne(key))
            checkedKeys_.append(key);
        grid_->setChecked(QSet<QString>(checkedKeys_.begin(), checkedKeys_.end()));
        Q_EMIT checkedChanged();
        return;
    }
    const QString address = addressOf(key);
    // When both callbacks are set both run, this one first.
    if (params_.onSelected) {
        const auto onSelected = params_.onSelected;
        onSelected({address});
    }
    if (params_.onSelectedWithKeys) {
        const auto onSelectedWithKeys = params_.onSelectedWithKeys;
        onSelectedWithKeys({key}, {address});
    }
}

} // namespace mofan
