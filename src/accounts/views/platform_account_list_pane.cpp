/*
 * Shows one page of bound accounts and turns what the user does there into PlatformBloc events.
 * The bloc's states come back through render, which picks one of four stacked views (loading,
 * failed, empty, table) and rebuilds the rows. The search text, the status filter and currentPage_
 * live in the pane and go out with the requests. currentPage_ counts from 1 while the events count
 * from 0, so 1 is taken off wherever a page is sent. Opening an account runs as a detached
 * coroutine that may outlast the pane.
 */
#include "accounts/views/platform_account_list_pane.h"

#include "accounts/platform_names.h"
#include "accounts/services/cookies_by_domain.h"
#include "accounts/state/platform_bloc.h"
#include "accounts/views/platform_login_dialog.h"
#include "core/config/asset_path.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/focus/focus_node.h"
#include "kit/hover/hover_clear_badge.h"
#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/images/general_image.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/input_decorator.h"
#include "kit/inputs/text_controller.h"
#include "kit/layout/centred_box.h"
#include "kit/layout/horizontal_divider.h"
#include "kit/pagination/page_number_bar.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kAccountListPadding = spaceStep::kXl;
constexpr int kAccountListToolbarGap = spaceStep::kMd;
constexpr int kAccountListStatusWidth = 180;
constexpr int kAccountListHeadHeight = 44;
constexpr int kAccountListRowHeight = 72;
constexpr int kAccountListCellGap = spaceStep::kMd;
constexpr int kAccountListNameGap = spaceStep::kXs;
constexpr int kAccountListBadgeSize = 18;
constexpr int kAccountListDotSize = 8;
constexpr int kAccountListPagerGap = spaceStep::kLg;
constexpr int kAccountListSpinnerSize = 36;
constexpr double kAccountListSpinnerStroke = 4;
constexpr int kAccountListEmptyPictureSize = 240;
constexpr int kAccountListEmptyGap = spaceStep::kSm;
constexpr double kAccountListHeadSize = typeStep::kBody;
constexpr double kAccountListCellSize = typeStep::kBody;
constexpr double kAccountListTagSize = typeStep::kCaption;
constexpr double kAccountListEmptyTitleSize = typeStep::kSubtitle;
constexpr double kAccountListEmptyTextSize = typeStep::kBody;
const char* const kAccountListEmptyPicture = "assets/images/empty_states/empty-states-1.png";

// The platform's logo, round, as a badge over the avatar's lower right.
class PlatformLogoBadge : public QWidget {
public:
    PlatformLogoBadge(const QString& platform, QWidget* parent) : QWidget(parent)
    {
        // The fixed size makes the ellipse in paintEvent a circle, since its rectangle is the
        // badge's own square.
        setFixedSize(kAccountListBadgeSize, kAccountListBadgeSize);
        // The key comes from the server: only a logo we ship is drawn.
        const std::optional<QString> file =
            bundledAssetFilePath(QStringLiteral("assets/images/platform_logos/") + platform + QStringLiteral(".png"));
        // Without a file logo_ stays null, and paintEvent then draws nothing, leaving the avatar
        // uncovered.
        if (file)
            logo_ = QImage(*file);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (logo_.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        // The clip cuts the square logo to the circle, so it has to be set before the image is
        // drawn.
        painter.setClipPath(circle);
        painter.drawImage(QRectF(rect()), logo_);
    }

private:
    QImage logo_;
};

// The round avatar with the platform's badge at its lower right.
QWidget* accountAvatar(const PlatformAccountRow& row)
{
    // The box has no layout: both children are placed by hand, and the badge is created second so
    // that it lies above the avatar.
    auto* box = new QWidget;
    box->setFixedSize(GeneralImage::kSize, GeneralImage::kSize);
    new GeneralImage(row.avatar, box);
    auto* badge = new PlatformLogoBadge(row.platform, box);
    // The badge's lower right corner meets the box's. If kSize were 40, the badge of 18 would
    // start at 22 in both directions.
    badge->move(GeneralImage::kSize - kAccountListBadgeSize, GeneralImage::kSize - kAccountListBadgeSize);
    return box;
}

// A coloured dot before the status text.
class StatusDot : public QWidget {
public:
    StatusDot(bool valid, QWidget* parent = nullptr) : QWidget(parent), valid_(valid)
    {
        setFixedSize(kAccountListDotSize, kAccountListDotSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colours are looked up at each paint, so a repaint after a theme change needs no
        // stored colour to be updated.
        const AppThemeColors& colours = themeColorsOf(this);
        painter.setBrush(valid_ ? colours.green : colours.red);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    bool valid_;
};

// Three equal columns: account, status, actions.
QHBoxLayout* accountColumns(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kAccountListPadding, 0, kAccountListPadding, 0);
    layout->setSpacing(kAccountListCellGap);
    return layout;
}

// Wraps a layout in a widget so that it can take a column's stretch as one item. The cell becomes
// the owner of the layout and the parent of the widgets in it. Margins are cleared because
// accountColumns already sets the row's own.
QWidget* accountCell(QLayout* content)
{
    auto* cell = new QWidget;
    content->setContentsMargins(0, 0, 0, 0);
    cell->setLayout(content);
    return cell;
}

GeneralText* accountText(const QString& text, double size, int weight = 400)
{
    return new GeneralText(
        {.text = text, .fontSize = size, .fontWeight = weight, .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis});
}

} // namespace

// Builds all four views up front and subscribes only at the end, because render uses widgets from
// each part, among them check_, error_, rowsLayout_ and pager_.
PlatformAccountListPane::PlatformAccountListPane(std::shared_ptr<PlatformBloc> bloc, PlatformLoginSupport support,
                                                 QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), support_(std::move(support))
{
    setObjectName(QStringLiteral("platformAccountListPane"));
    // The first widget added to a stacked layout becomes the current one, so the loading view is
    // in front until render chooses.
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    loading_ = centredBox(new LoadingSpinner(kAccountListSpinnerSize, QColor(), kAccountListSpinnerStroke));
    loading_->setObjectName(QStringLiteral("accountListLoading"));
    stack_->addWidget(loading_);

    failed_ = new QWidget;
    failed_->setObjectName(QStringLiteral("accountListFailed"));
    auto* failedColumn = new QVBoxLayout(failed_);
    failedColumn->addStretch(1);
    error_ = new GeneralText({.text = QString(), .fontSize = kAccountListEmptyTextSize, .textAlign = Qt::AlignCenter});
    failedColumn->addWidget(error_, 0, Qt::AlignHCenter);
    failedColumn->addSpacing(kAccountListEmptyGap);
    GeneralButton::Params retry;
    retry.type = ButtonType::outline;
    retry.text = QStringLiteral("重试");
    // The event carries no page, which loads page 0. That fits this view, since it is shown only
    // while no page has been loaded.
    retry.onPressed = [this] { bloc_->add(PlatformEventInitial{}); };
    retry_ = new GeneralButton(std::move(retry));
    failedColumn->addWidget(retry_, 0, Qt::AlignHCenter);
    failedColumn->addStretch(1);
    stack_->addWidget(failed_);

    empty_ = new QWidget;
    empty_->setObjectName(QStringLiteral("accountListEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("emptyPicture"));
    picture->setFixedSize(kAccountListEmptyPictureSize, kAccountListEmptyPictureSize);
    // The picture is fitted into the square without distortion: one of 480 by 240 becomes 240 by
    // 120 and is centred by the label's alignment.
    picture->setPixmap(QPixmap(assetFilePath(QString::fromLatin1(kAccountListEmptyPicture)))
                           .scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(picture, 0, Qt::AlignHCenter);
    emptyColumn->addSpacing(kAccountListEmptyGap);
    emptyColumn->addWidget(new GeneralText({.text = i18n("emptyStates.bindAccountHintTitle"),
                                            .fontSize = kAccountListEmptyTitleSize, .fontWeight = 600,
                                            .textAlign = Qt::AlignCenter}),
                           0, Qt::AlignHCenter);
    emptyColumn->addSpacing(kAccountListEmptyGap);
    emptyHint_ = new GeneralText({.text = i18n("emptyStates.bindAccountHintText"),
                                  .fontSize = kAccountListEmptyTextSize, .textAlign = Qt::AlignCenter});
    // This colour is a fixed value on the label, so changeEvent sets it again when the palette
    // changes.
    emptyHint_->setColor(themeColorsOf(this).hint);
    emptyColumn->addWidget(emptyHint_, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    stack_->addWidget(empty_);

    table_ = new QWidget;
    table_->setObjectName(QStringLiteral("accountListTable"));
    auto* tableColumn = new QVBoxLayout(table_);
    tableColumn->setContentsMargins(0, 0, 0, kAccountListPagerGap);
    tableColumn->setSpacing(0);
    // buildToolbar also sets search_, clearSearch_, statusDropdown_, reset_ and check_, so it must
    // run before the first render.
    toolbar_ = buildToolbar();
    tableColumn->addWidget(toolbar_);
    tableColumn->addWidget(buildTableHeader());
    auto* rowsBox = new QWidget;
    rowsLayout_ = new QVBoxLayout(rowsBox);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    // This stretch stays the last item of the layout and pushes the rows to the top; renderRows
    // relies on it when inserting.
    rowsLayout_->addStretch(1);
    tableColumn->addWidget(plainScrollArea(rowsBox, Qt::Vertical), 1);
    PageNumberBar::Params pages;
    // Placeholder numbers for the pager; render puts in the real ones before it shows the table.
    pages.totalPages = 1;
    pages.currentPage = 1;
    pages.maxVisiblePages = kVisiblePageNumbers;
    pages.onPageChanged = [this](int page) { choosePage(page); };
    pager_ = new PageNumberBar(std::move(pages));
    pager_->setObjectName(QStringLiteral("accountListPager"));
    tableColumn->addSpacing(kAccountListPagerGap);
    tableColumn->addWidget(pager_, 0, Qt::AlignHCenter);
    stack_->addWidget(table_);

    // The listener holds a guarded pointer, so a state that arrives after the pane is gone is
    // ignored.
    const QPointer<PlatformAccountListPane> self(this);
    subscription_ = bloc_->listen([self](const PlatformState& state) {
        if (self)
            self->render(state);
    });
    // Draws the state the bloc already has, so a bloc with a loaded page shows it without waiting
    // for the next change.
    render(bloc_->state());
}

PlatformAccountListPane::~PlatformAccountListPane()
{
    // Cancelled in the destructor's body, while the members that render uses still exist.
    subscription_.cancel();
}

void PlatformAccountListPane::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        emptyHint_->setColor(themeColorsOf(this).hint);
}

QWidget* PlatformAccountListPane::buildToolbar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("accountListToolbar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(kAccountListPadding, kAccountListPadding, kAccountListPadding, kAccountListPadding);
    row->setSpacing(kAccountListToolbarGap);

    AppTextField::Params search;
    search.hint = i18n("platform.right.searchUsername");
    // Typing only updates the clear badge; the search itself waits until the field loses focus.
    search.onChanged = [this](const QString&) { refreshClearButton(); };
    // Enter ends the editing; losing the focus then searches once.
    search.onSubmitted = [this](const QString&) { search_->focusNode()->unfocus(); };
    search_ = new AppTextField(std::move(search));
    search_->setObjectName(QStringLiteral("accountSearchField"));
    search_->decorator()->setLeading(new SvgIcon(QStringLiteral("assets/icons/16x/search.svg"), QSize(16, 16)));
    // Clearing empties the field without sending a request. The badge is refreshed here directly,
    // so hiding it does not depend on onChanged being called for a change made in code.
    clearSearch_ = new HoverClearBadge([this] {
        search_->controller()->clear();
        refreshClearButton();
    });
    clearSearch_->setObjectName(QStringLiteral("accountSearchClear"));
    search_->decorator()->setTrailing(clearSearch_);
    // The one place where the text field starts a search. Enter arrives here too, by way of
    // unfocus, so searching in onSubmitted as well would send the request twice.
    connect(search_->focusNode(), &FocusNode::focusChanged, this, [this](bool focused) {
        if (!focused)
            searchPlatformAccounts();
    });
    row->addWidget(search_, 1);

    GeneralInputDropdown<QString>::Params status;
    // The option keys "1" and "0" go out unchanged as the status filter of the pagination event.
    status.options = {{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("已失效")},
                      {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("登录成功")}};
    status.placeholder = i18n("platform.right.searchAccountStatus");
    status.onChanged = [this](std::optional<QString> chosen) {
        // No choice becomes a null filter, which means both valid and invalid accounts.
        status_ = chosen ? Nullable<QString>(*chosen) : Nullable<QString>();
        searchPlatformAccounts();
    };
    statusDropdown_ = new GeneralInputDropdown<QString>(std::move(status));
    statusDropdown_->setObjectName(QStringLiteral("accountStatusDropdown"));
    statusDropdown_->setFixedWidth(kAccountListStatusWidth);
    row->addWidget(statusDropdown_);

    GeneralButton::Params reset;
    reset.type = ButtonType::outline;
    reset.text = i18n("platform.right.resetSearch");
    reset.onPressed = [this] { resetSearch(); };
    reset_ = new GeneralButton(std::move(reset));
    row->addWidget(reset_);

    GeneralButton::Params check;
    check.type = ButtonType::outline;
    check.text = i18n("platform.left.oneKeyCheck");
    check.icon = new SvgIcon(QStringLiteral("assets/icons/16x/reload.svg"), QSize(16, 16));
    check.onPressed = [this] {
        // The bloc handles events side by side, so without this test a second press would start
        // another check beside the running one.
        if (bloc_->state().checkLoginStatus)
            return;
        bloc_->add(PlatformEventValidateLoginStatus{currentPage_ - 1});
    };
    check_ = new GeneralButton(std::move(check));
    row->addWidget(check_);
    // Hides the badge for the empty field; it must come after search_ and clearSearch_ are both
    // set.
    refreshClearButton();
    return bar;
}

QWidget* PlatformAccountListPane::buildTableHeader()
{
    auto* head = new QWidget;
    head->setObjectName(QStringLiteral("accountListHead"));
    head->setFixedHeight(kAccountListHeadHeight);
    QHBoxLayout* columns = accountColumns(head);
    for (const char* caption : {"账号", "状态", "操作"})
        columns->addWidget(accountText(QString::fromUtf8(caption), kAccountListHeadSize, 600), 1);
    return head;
}

void PlatformAccountListPane::refreshClearButton()
{
    clearSearch_->setVisible(!search_->text().isEmpty());
}

// Gives the text as it stands in the field now. Requests send it, and render uses it to decide
// whether a filter is on.
QString PlatformAccountListPane::searchText() const
{
    return search_->text();
}

PlatformAccountListPane::Shown PlatformAccountListPane::shown() const
{
    QWidget* current = stack_->currentWidget();
    if (current == failed_)
        return Shown::failed;
    if (current == empty_)
        return Shown::empty;
    if (current == table_)
        return Shown::table;
    // Loading is the answer left over when none of the other three views is in front.
    return Shown::loading;
}

// Rows count from 0 in page order, and an index out of range gives null. The button belongs to its
// row, so the pointer must not be kept past the next render.
GeneralButton* PlatformAccountListPane::openButton(int row) const
{
    return row >= 0 && row < openButtons_.size() ? openButtons_[row] : nullptr;
}

GeneralButton* PlatformAccountListPane::deleteButton(int row) const
{
    return row >= 0 && row < deleteButtons_.size() ? deleteButtons_[row] : nullptr;
}

void PlatformAccountListPane::render(const PlatformState& state)
{
    // Set before the early return below, so the button follows the check whichever view is shown.
    check_->setLoading(state.checkLoginStatus);
    // The error text counts only while there is no page. Once one has loaded, the list stays in
    // view even though the state still carries an older error message.
    if (!state.paginationResult) {
        const QString error = state.errorMessage.valueOr(QString());
        error_->setText(error);
        stack_->setCurrentWidget(error.isEmpty() ? loading_ : failed_);
        return;
    }
    const PaginatedList& list = *state.paginationResult;
    rows_ = platformAccountRows(list.items);
    // Rounds up to whole pages: with a page size of 10, a total of 21 gives (21 + 9) / 10 = 3, and
    // 20 gives 2. A total of 0 gives 0, which the next line raises to 1.
    const std::int64_t pages = (list.total + kPageSize - 1) / kPageSize;
    totalPages_ = int(std::max<std::int64_t>(1, pages));
    renderRows();
    // With a filter on, an empty result keeps the table view, because the toolbar for changing the
    // filter is part of it. The hint to bind an account appears only when the unfiltered list is
    // empty.
    const bool filtered = !searchText().isEmpty() || !status_.valueOr(QString()).isEmpty();
    if (rows_.isEmpty() && !filtered) {
        stack_->setCurrentWidget(empty_);
        return;
    }
    pager_->setPages(totalPages_, currentPage_);
    // With no rows under a filter there is nothing to page through, so only the pager is hidden.
    pager_->setVisible(!rows_.isEmpty());
    stack_->setCurrentWidget(table_);
}

void PlatformAccountListPane::renderRows()
{
    // deleteLater keeps the old rows alive until control returns to the event loop, so a rebuild
    // that starts from a row's own button does not destroy that button during its press.
    for (QWidget* row : rowViews_)
        row->deleteLater();
    rowViews_.clear();
    // Both lists hold plain pointers to children of the old rows, so they are emptied together
    // with them and refilled by rowView.
    openButtons_.clear();
    deleteButtons_.clear();
    for (const PlatformAccountRow& row : rows_) {
        QWidget* view = rowView(row);
        // Inserts before the closing stretch: with only the stretch present, count is 1 and the
        // row goes to index 0, the next one to index 1. Old rows still awaiting deletion lie ahead
        // of the new ones and do not disturb their order.
        rowsLayout_->insertWidget(rowsLayout_->count() - 1, view);
        rowViews_.append(view);
    }
}

// Builds one row and appends its two buttons to the lists, so rowView must be called once per
// account and in page order for the indexes to match.
QWidget* PlatformAccountListPane::rowView(const PlatformAccountRow& row)
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("accountRow"));
    view->setFixedHeight(kAccountListRowHeight);
    QHBoxLayout* columns = accountColumns(view);

    auto* account = new QHBoxLayout;
    account->setSpacing(kAccountListCellGap);
    account->addWidget(accountAvatar(row), 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(kAccountListNameGap);
    // This stretch and the one after the tag keep the name and the ID together in the middle of
    // the fixed row height.
    names->addStretch(1);
    names->addWidget(accountText(row.userName, kAccountListCellSize, 500));
    auto* tag = new TintedChip({.padding = QMargins(spaceStep::kXsSm, spaceStep::k2xs, spaceStep::kXsSm, spaceStep::k2xs),
                                .radius = 4},
                               QStringLiteral("ID: ") + row.platformUuid);
    // Starts from the chip's own font so that only the pixel size changes.
    QFont tagFont = tag->font();
    tagFont.setPixelSize(int(kAccountListTagSize));
    tag->setFont(tagFont);
    names->addWidget(tag, 0, Qt::AlignLeft);
    names->addStretch(1);
    account->addLayout(names, 1);
    columns->addWidget(accountCell(account), 1);

    auto* status = new QHBoxLayout;
    status->setSpacing(spaceStep::kXsSm);
    status->addWidget(new StatusDot(!row.isInvalid), 0, Qt::AlignVCenter);
    status->addWidget(accountText(i18n(row.isInvalid ? "platform.right.loginInvalid" : "platform.right.loginSuccess"),
                                  kAccountListCellSize),
                      1, Qt::AlignVCenter);
    columns->addWidget(accountCell(status), 1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(spaceStep::kSm);
    GeneralButton::Params open;
    open.size = ButtonSize::small;
    // An invalid account gets the outlined button for logging in again, a valid one the primary
    // button for opening the platform. Both run the same coroutine.
    open.type = row.isInvalid ? ButtonType::outline : ButtonType::primary;
    open.text = i18n(row.isInvalid ? "platform.right.reLogin" : "platform.left.top_access");
    // Captures a copy of the row, because rows_ is replaced at the next render.
    open.onPressed = [this, row] { runDetached(openAccountPlatform(row)); };
    auto* openButton = new GeneralButton(std::move(open));
    actions->addWidget(openButton, 0, Qt::AlignVCenter);
    GeneralButton::Params remove;
    remove.size = ButtonSize::small;
    remove.type = ButtonType::text;
    remove.text = i18n("platform.right.delete");
    remove.textColor = themeColorsOf(this).red;
    remove.icon = new SvgIcon(QStringLiteral("assets/icons/16x/delete.svg"), QSize(14, 14), themeColorsOf(this).red);
    const QString id = row.id;
    // The id is fixed when the row is built, but currentPage_ is read at the press, so the reload
    // after the deletion is for the page chosen at that moment.
    remove.onPressed = [this, id] { bloc_->add(PlatformEventDeletePlatform{id, currentPage_ - 1}); };
    auto* deleteButton = new GeneralButton(std::move(remove));
    actions->addWidget(deleteButton, 0, Qt::AlignVCenter);
    actions->addStretch(1);
    columns->addWidget(accountCell(actions), 1);

    openButtons_.append(openButton);
    deleteButtons_.append(deleteButton);
    return view;
}

void PlatformAccountListPane::searchPlatformAccounts()
{
    // Returns to the first page, since a page number from the old filter may lie beyond the end of
    // the new result.
    currentPage_ = 1;
    bloc_->add(PlatformEventPagination{0, kPageSize, QString(), searchText(), status_});
}

void PlatformAccountListPane::choosePage(int page)
{
    // The pager marks the chosen page at once, before the answer arrives. Choosing page 3 asks the
    // server for page 2 under the present search text and status.
    currentPage_ = page;
    pager_->setPages(totalPages_, currentPage_);
    bloc_->add(PlatformEventPagination{page - 1, kPageSize, QString(), searchText(), status_});
}

void PlatformAccountListPane::resetSearch()
{
    // Both filters are emptied before the search goes out, as the event reads them when it is
    // built. status_ is cleared here directly and so does not depend on the dropdown reporting its
    // change.
    search_->controller()->clear();
    refreshClearButton();
    status_ = Nullable<QString>();
    statusDropdown_->handleSelectItem(-1, false, false);
    searchPlatformAccounts();
}

// The row is taken by value because the coroutine can outlast both the button and the pane. For
// the same reason the login support and the bloc are copied into locals before the first
// suspension.
QCoro::Task<> PlatformAccountListPane::openAccountPlatform(PlatformAccountRow row)
{
    const QPointer<PlatformAccountListPane> self(this);
    const PlatformLoginSupport support = support_;
    const std::shared_ptr<PlatformBloc> bloc = bloc_;
    const QString platform = row.platform;
    const QString storedCookies = row.cookie.value();
    const CookiesByDomain cookies = co_await cookiesByDomain(storedCookies, support.cookies);
    // The pane may have been destroyed while the cookies were being prepared; from here on its
    // members may be used only after this test.
    if (!self)
        co_return;
    const PlatformLoginEntry entry = createPlatformLoginEntry(self, platform, support);
    // Runs whenever the login flow reports back, possibly long after this coroutine has ended, so
    // it holds the bloc strongly and the pane only by guarded pointer.
    std::function<void(bool)> onAuthorized = [self, bloc](bool authorised) {
        logInfo(QStringLiteral("更新账号成功, 执行回调函数: ") + (authorised ? QStringLiteral("true") : QStringLiteral("false")));
        // The page may be gone by now; its list then needs no reload.
        if (!self)
            return;
        // Reloads for either result, as authorised is only logged. The page is the one current at
        // the time of the callback, not at the time of the press.
        bloc->add(PlatformEventInitial{std::int64_t(self->currentPage_ - 1)});
    };
    // An entry without an action leaves the press without effect.
    if (entry.action)
        entry.action(cookies, std::move(onAuthorized));
}

} // namespace mofan
