/*
 * Shows one of four faces of the studio list: loading, error, empty or grid. All of them are built
 * once in the constructor, and render() then only switches visibility and texts for each state of
 * the list holder, leaving the cards to syncCards(). The buttons for retrying and loading more
 * change nothing here directly: they call the list holder, and the result comes back as a new
 * state through render(). StudioGrid places the entry card and the studio cards and reports the
 * height they need to the scrolled column.
 */
#include "studio/views/home/studio_list_view.h"

#include "studio/views/studio_grid_columns.h"
#include "studio/views/generation/studio_generation_entry_card.h"
#include "studio/views/generation/studio_generation_result_dialog.h"
#include "studio/views/home/studio_card.h"
#include "studio/views/studio_roles.h"
#include "studio/views/studio_icon_badge.h"
#include "kit/theme/palettes/studio_palette.h"

#include "studio/state/ai_studio_cubit.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {

constexpr int kStudioListMargin = 32;
constexpr int kStudioGridGap = 20;
// Width over height: a cell 260 wide becomes 200 high.
constexpr double kStudioCellAspect = 1.3;
constexpr int kStudioLoadingSpinner = 48;
constexpr int kStudioMoreSpinner = 24;
constexpr int kStudioEmptyBadge = 120;
constexpr int kStudioErrorBadge = 80;
constexpr int kStudioErrorWidth = 400;
constexpr int kStudioEmptyCardWidth = 400;
constexpr int kStudioEmptyCardHeight = 200;
const QString kStudioDetailRoute = QStringLiteral("/ai_studio_detail");
constexpr GeneralText::Overflow kStudioListCut = GeneralText::Overflow::ellipsis;
constexpr TextFormat kStudioListBodySecondary{studioRole::secondaryText, typeStep::kBody, 400};
constexpr TextFormat kStudioListBodySmallTertiary{studioRole::tertiaryText, typeStep::kBodySmall, 400};
constexpr TextFormat kStudioListBodyTertiary{studioRole::tertiaryText, typeStep::kBody, 400};
constexpr TextFormat kStudioListHeadlineSemibold{studioRole::text, typeStep::kHeadline, 600};
constexpr TextFormat kStudioListHeadlineSmallSemibold{studioRole::text, typeStep::kHeadlineSmall, 600};
constexpr TextFormat kStudioListSubtitleSecondary{studioRole::secondaryText, typeStep::kSubtitle, 400};

// The footer's ink: the text colour, in the dark theme white at 90 %.
QColor studioListFooterInk(const AppTheme& theme)
{
    const StudioPalette colours = StudioPalette::of(theme);
    if (!theme.isDark())
        return colours.text;
    // The accent's foreground colour serves as the white here; only its alpha is changed, on a
    // copy.
    QColor ink = colours.onAccent;
    ink.setAlphaF(0.9f);
    return ink;
}

constexpr TextFormat kStudioListFooterPage{studioListFooterInk, typeStep::kBody, 600};
constexpr TextFormat kStudioListFooter{studioListFooterInk, typeStep::kBody, 400};

QBrush studioDangerFill(const QWidget* badge)
{
    return themeOf(badge).status.danger;
}

// The gradient runs from corner to corner of the badge's current rectangle, so it has to be made
// when the badge has its size, which is why the badge gets the function and not a finished brush.
QBrush studioAccentFill(const QWidget* badge)
{
    const StudioPalette colours = StudioPalette::of(badge);
    QLinearGradient g(badge->rect().topLeft(), badge->rect().bottomRight());
    g.setColorAt(0, colours.accent);
    g.setColorAt(1, colours.accentDeep);
    return g;
}

} // namespace

// The cells in rows: as many columns as the window's width gives, 20 apart,
// each 1.3 times as wide as high.
class StudioGrid : public QWidget {
public:
    using QWidget::QWidget;

    // Takes the cells as children. Giving a widget a new parent hides it, hence the show(). Cells
    // missing from the new list are neither hidden nor deleted here; the caller has to do that, as
    // syncCards() does.
    void setCells(QList<QWidget*> cells)
    {
        cells_ = std::move(cells);
        for (QWidget* cell : cells_) {
            cell->setParent(this);
            cell->show();
        }
        place();
    }
    const QList<QWidget*>& cells() const { return cells_; }
    // Counts from the window's width and not the grid's own, so the margins around the grid do not
    // matter. The result is used as a divisor below and must be at least 1.
    int columns() const { return studioGridColumns(window() ? window()->width() : width()); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        const int cols = columns();
        // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
        const int rows = int((cells_.size() + cols - 1) / cols);
        // Without this an empty grid would ask for one negative gap, a height of -20.
        if (rows == 0)
            return 0;
        // Gaps lie only between rows. At width 1000 with 3 columns a cell is 320 by 246, so 3 rows
        // need 3 * 246 + 2 * 20 = 778.
        return rows * cellHeight(w) + (rows - 1) * kStudioGridGap;
    }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    int cellWidth(int w) const
    {
        const int cols = columns();
        // The gaps are taken off first, (1000 - 40) / 3 = 320; pixels left by the division stay
        // free at the right. The lower bound keeps the width positive when the gaps alone exceed
        // the space.
        return std::max(1, (w - (cols - 1) * kStudioGridGap) / cols);
    }
    int cellHeight(int w) const { return int(std::lround(cellWidth(w) / kStudioCellAspect)); }
    void place()
    {
        const int cols = columns();
        const int cw = cellWidth(width());
        const int ch = cellHeight(width());
        for (qsizetype i = 0; i < cells_.size(); ++i) {
            // Cells fill row by row: with 3 columns, index 5 lands in row 1, column 2, which at
            // 320 by 246 is x = 680, y = 266.
            const int row = int(i / cols), col = int(i % cols);
            cells_[i]->setGeometry(col * (cw + kStudioGridGap), row * (ch + kStudioGridGap), cw, ch);
        }
        // The height also depends on the number of cells and the window's width, which the layout
        // cannot know, so it is told to ask again.
        updateGeometry();
    }

    QList<QWidget*> cells_;
};

StudioListView::StudioListView(std::shared_ptr<AIStudioCubit> cubit, StudioMakers makers, OpenPage open,
                               std::function<void()> createStudio, QWidget* parent)
    : QWidget(parent), cubit_(std::move(cubit)), makers_(std::move(makers)), open_(std::move(open)),
      createStudio_(std::move(createStudio))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    stack->addWidget(buildLoadingView());
    stack->addWidget(buildErrorView());

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, kStudioListMargin, 0, kStudioListMargin);
    column->setSpacing(0);

    // The empty view takes the spare height, while grid and footer keep their natural one.
    // render() never shows the empty view together with those two.
    column->addWidget(buildEmptyView(content), 1);
    column->addWidget(buildGrid(content));
    column->addWidget(buildFooter(content));

    scroll_ = plainScrollArea(content);
    scroll_->setParent(this);
    stack->addWidget(scroll_, 1);

    // Comes after all the building, because render() uses the widgets without null tests. The
    // direct call draws the state the list already has.
    subscription_ = cubit_->listCubit()->listen([this](const StudioListState& state) { render(state); });
    render(cubit_->listCubit()->state());
}

QWidget* StudioListView::buildLoadingView()
{
    loading_ = new QWidget(this);
    auto* loadingColumn = new QVBoxLayout(loading_);
    loadingColumn->setAlignment(Qt::AlignCenter);
    loadingColumn->setSpacing(spaceStep::k2xl);
    loadingColumn->addWidget(new LoadingSpinner(kStudioLoadingSpinner, StudioPalette::of(loading_).accent, 4, loading_),
                             0, Qt::AlignHCenter);
    loadingColumn->addWidget(new GeneralText({.text = QStringLiteral("正在加载工作室..."),
                                              .textAlign = Qt::AlignHCenter,
                                              .maxLines = 3,
                                              .overflow = kStudioListCut},
                                             kStudioListSubtitleSecondary, loading_),
                             0, Qt::AlignHCenter);
    return loading_;
}

QWidget* StudioListView::buildErrorView()
{
    error_ = new QWidget(this);
    auto* errorOuter = new QVBoxLayout(error_);
    errorOuter->setAlignment(Qt::AlignCenter);
    auto* errorBox = new QWidget(error_);
    errorBox->setMaximumWidth(kStudioErrorWidth);
    auto* errorColumn = new QVBoxLayout(errorBox);
    errorColumn->setSpacing(spaceStep::kMd);
    errorColumn->addWidget(new StudioIconBadge(kStudioErrorBadge, material::kError, studioDangerFill, errorBox), 0, Qt::AlignHCenter);
    errorColumn->addWidget(new GeneralText(
        {.text = QStringLiteral("加载失败"), .textAlign = Qt::AlignHCenter, .maxLines = 3, .overflow = kStudioListCut},
        kStudioListHeadlineSmallSemibold, errorBox));
    // Starts without text; render() fills in the message of the failed load.
    errorText_ = new GeneralText({.textAlign = Qt::AlignHCenter, .maxLines = 3, .overflow = kStudioListCut},
                                 kStudioListBodySecondary, errorBox);
    errorColumn->addWidget(errorText_);
    errorColumn->addSpacing(spaceStep::kXl);
    GeneralButton::Params retry;
    retry.text = QStringLiteral("重试");
    retry.icon = materialIcon(material::kRefresh, spaceStep::kLg, StudioPalette::of(this).onAccent, nullptr);
    retry.backgroundColor = StudioPalette::of(this).accent;
    retry.textColor = StudioPalette::of(this).onAccent;
    retry.onPressed = [this] {
        // Forgets the old message before asking again, so it cannot come back with a next state
        // that brings no error. The view itself changes only with that state.
        stickyError_.reset();
        runDetached(cubit_->listCubit()->refreshStudioList());
    };
    retry_ = new GeneralButton(std::move(retry), errorBox);
    errorColumn->addWidget(retry_, 0, Qt::AlignHCenter);
    errorOuter->addWidget(errorBox, 0, Qt::AlignCenter);
    return error_;
}

QWidget* StudioListView::buildEmptyView(QWidget* content)
{
    empty_ = new QWidget(content);
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setContentsMargins(kStudioListMargin, 0, kStudioListMargin, 0);
    emptyColumn->setSpacing(0);
    emptyColumn->addWidget(new StudioIconBadge(kStudioEmptyBadge, material::kStudioWorkspaces, studioAccentFill, empty_), 0, Qt::AlignHCenter);
    emptyColumn->addSpacing(spaceStep::kXl);
    emptyColumn->addWidget(new GeneralText({.text = QStringLiteral("还没有工作室"),
                                            .textAlign = Qt::AlignHCenter,
                                            .maxLines = 3,
                                            .overflow = kStudioListCut},
                                           kStudioListHeadlineSemibold, empty_));
    emptyColumn->addSpacing(spaceStep::kMd);
    emptyColumn->addWidget(new GeneralText({.text = QStringLiteral("开始创建您的第一个 AI 工作室"),
                                            .textAlign = Qt::AlignHCenter,
                                            .maxLines = 3,
                                            .overflow = kStudioListCut},
                                           kStudioListSubtitleSecondary, empty_));
    emptyColumn->addSpacing(spaceStep::kLg);
    emptyColumn->addWidget(new GeneralText({.text = QStringLiteral("您可以使用 AI 快速创建，或手动创建工作室"),
                                            .textAlign = Qt::AlignHCenter,
                                            .maxLines = 3,
                                            .overflow = kStudioListCut},
                                           kStudioListBodyTertiary, empty_));
    emptyColumn->addSpacing(spaceStep::k2xl);
    // A second entry card besides the one in the grid, since a widget can have only one parent;
    // both open the same dialog.
    emptyEntry_ = new StudioGenerationEntryCard([this] { openGeneration(); }, empty_);
    emptyEntry_->setFixedSize(kStudioEmptyCardWidth, kStudioEmptyCardHeight);
    emptyColumn->addWidget(emptyEntry_, 0, Qt::AlignHCenter);
    emptyColumn->addSpacing(kStudioGridGap);
    emptyColumn->addWidget(new GeneralText(
        {.text = QStringLiteral("或"), .textAlign = Qt::AlignHCenter, .maxLines = 3, .overflow = kStudioListCut},
        kStudioListBodyTertiary, empty_));
    emptyColumn->addSpacing(kStudioGridGap);
    GeneralButton::Params manual;
    manual.type = ButtonType::outline;
    manual.text = QStringLiteral("手动创建工作室");
    manual.icon = materialIcon(material::kAdd, spaceStep::kLg, QColor(), nullptr);
    manual.onPressed = [this] {
        // Calling an empty std::function would throw, so without a handler the button does
        // nothing.
        if (createStudio_)
            createStudio_();
    };
    manualCreate_ = new GeneralButton(std::move(manual), empty_);
    emptyColumn->addWidget(manualCreate_, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    return empty_;
}

QWidget* StudioListView::buildGrid(QWidget* content)
{
    // Carries the side margins, and is what render() hides and shows through
    // grid_->parentWidget().
    auto* gridBox = new QWidget(content);
    auto* gridRow = new QHBoxLayout(gridBox);
    gridRow->setContentsMargins(kStudioListMargin, 0, kStudioListMargin, 0);
    grid_ = new StudioGrid(gridBox);
    gridRow->addWidget(grid_);
    gridEntry_ = new StudioGenerationEntryCard([this] { openGeneration(); });
    // Needed for the start: while the list is empty, syncCards() finds nothing changed and returns
    // before it would set the cells. The call also gives the entry card its parent.
    grid_->setCells({gridEntry_});
    return gridBox;
}

QWidget* StudioListView::buildFooter(QWidget* content)
{
    footer_ = new QWidget(content);
    footer_->setObjectName(QStringLiteral("studioListFooter"));
    auto* footColumn = new QVBoxLayout(footer_);
    footColumn->setContentsMargins(kStudioListMargin, spaceStep::kXl, kStudioListMargin, 0);
    footColumn->setSpacing(spaceStep::kLg);
    auto* line = new QHBoxLayout;
    line->setSpacing(spaceStep::kLg);
    line->addStretch(1);
    // The three texts start empty and are written by render() on each state.
    pageText_ = new GeneralText({}, kStudioListFooterPage, footer_);
    totalText_ = new GeneralText({}, kStudioListFooter, footer_);
    countText_ = new GeneralText({}, kStudioListFooter, footer_);
    line->addWidget(pageText_);
    line->addWidget(totalText_);
    line->addWidget(countText_);
    line->addStretch(1);
    footColumn->addLayout(line);
    GeneralButton::Params more;
    more.type = ButtonType::outline;
    more.text = QStringLiteral("加载更多");
    more.onPressed = [this] { runDetached(cubit_->listCubit()->loadMoreStudios()); };
    loadMore_ = new GeneralButton(std::move(more), footer_);
    footColumn->addWidget(loadMore_, 0, Qt::AlignHCenter);
    // Shares its place with the button above and the closing text below; render() shows exactly
    // one of the three.
    moreSpinner_ = new LoadingSpinner(kStudioMoreSpinner, StudioPalette::of(footer_).accent, 2, footer_);
    footColumn->addWidget(moreSpinner_, 0, Qt::AlignHCenter);
    allLoaded_ = new GeneralText({.text = QStringLiteral("已加载全部工作室"),
                                  .textAlign = Qt::AlignHCenter,
                                  .maxLines = 3,
                                  .overflow = kStudioListCut},
                                 kStudioListBodySmallTertiary, footer_);
    footColumn->addWidget(allLoaded_);
    return footer_;
}

StudioListView::~StudioListView() = default;

void StudioListView::openGeneration()
{
    runDetached(openStudioGenerationDialog(this, cubit_, makers_));
}

void StudioListView::render(const StudioListState& state)
{
    const QList<AIStudio> studios = state.studios();
    // An error is remembered beyond the state that brought it. If a load fails and the next state
    // is empty, not loading and without a message, the error view stays instead of turning into
    // "no studios yet". A new load or any studio clears it.
    if (state.isLoading || !studios.isEmpty())
        stickyError_.reset();
    if (state.errorMessage && studios.isEmpty())
        stickyError_ = *state.errorMessage;
    // Loading and error count only while there are no studios, so a refresh or a failure with
    // cards present leaves the grid up. Loading is tested first and wins if a state carries a
    // message too.
    if (state.isLoading && studios.isEmpty())
        shown_ = Shown::loading;
    else if (stickyError_ && studios.isEmpty())
        shown_ = Shown::error;
    else
        shown_ = studios.isEmpty() ? Shown::empty : Shown::grid;

    loading_->setVisible(shown_ == Shown::loading);
    error_->setVisible(shown_ == Shown::error);
    errorText_->setText(stickyError_.value_or(QString()));
    scroll_->setVisible(shown_ == Shown::empty || shown_ == Shown::grid);
    empty_->setVisible(shown_ == Shown::empty);
    grid_->parentWidget()->setVisible(shown_ == Shown::grid);
    footer_->setVisible(shown_ == Shown::grid);
    // Runs for every face, not just the grid, so the old cards also go when the list becomes
    // empty.
    syncCards(studios);

    // With page 2, a total of 45 and 40 studios loaded, the footer reads page 2, 45 in all, 40
    // shown.
    pageText_->setText(QStringLiteral("第 ") + QString::number(state.currentPage) + QStringLiteral(" 页"));
    totalText_->setText(QStringLiteral("共 ") + QString::number(state.totalCount) + QStringLiteral(" 个工作室"));
    countText_->setText(QStringLiteral("当前显示 ") + QString::number(studios.size()) + QStringLiteral(" 个"));
    moreSpinner_->setVisible(state.isLoadingMore);
    // While a page is loading the button is gone, so it cannot be pressed twice for the same page.
    loadMore_->setVisible(!state.isLoadingMore && state.hasMore);
    allLoaded_->setVisible(!state.isLoadingMore && !state.hasMore);
}

void StudioListView::syncCards(const QList<AIStudio>& studios)
{
    // States that change only flags or counts stop here and leave the cards untouched.
    if (studios == cardStudios_)
        return;
    // A further page keeps the cards shown and adds its own.
    const bool extends = studios.size() >= cardStudios_.size()
                         && std::equal(cardStudios_.begin(), cardStudios_.end(), studios.begin());
    // Going from A, B to A, B, C keeps two cards; a changed, moved or removed studio among those
    // shown rebuilds them all. The size test has to precede std::equal, which would otherwise read
    // past the end of a shorter list.
    if (!extends) {
        for (StudioCard* card : cards_)
            card->deleteLater();
        cards_.clear();
    }
    // cards_ and cardStudios_ match index by index, so the first missing card is at cards_.size():
    // 2 in the case of A, B, C, or 0 after a rebuild.
    for (qsizetype i = cards_.size(); i < studios.size(); ++i) {
        // Copied for the closure, which outlives the list passed in.
        const QString id = studios[i].id;
        cards_.append(new StudioCard(studios[i], [this, id] {
            if (open_)
                open_(kStudioDetailRoute, QVariantMap{{QStringLiteral("studioId"), id}});
        }));
    }
    cardStudios_ = studios;
    // The entry card always comes first, so studio 0 sits in cell 1.
    QList<QWidget*> cells{gridEntry_};
    for (StudioCard* card : cards_)
        cells.append(card);
    // Gives new cards their parent. Discarded ones remain children of the grid until the event
    // loop deletes them, but are no longer placed.
    grid_->setCells(cells);
}

QString StudioListView::errorText() const
{
    return errorText_->text();
}

QList<QWidget*> StudioListView::cells() const
{
    return grid_->cells();
}

int StudioListView::columns() const
{
    return grid_->columns();
}

QStringList StudioListView::footerTexts() const
{
    return {pageText_->text(), totalText_->text(), countText_->text()};
}

bool StudioListView::showsLoadMoreSpinner() const
{
    // isHidden() asks for the widget's own setting, so the answer holds even when the page is not
    // on screen. It also ignores the footer: in an empty list with nothing more to load,
    // showsAllLoaded() is true although the footer is hidden.
    return !moreSpinner_->isHidden();
}

bool StudioListView::showsAllLoaded() const
{
    return !allLoaded_->isHidden();
}

bool StudioListView::showsFooter() const
{
    return !footer_->isHidden();
}

void StudioListView::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter p(this);
    p.fillRect(rect(), colours.listGround);
    // Here isVisible() is right, as the line belongs on screen only together with the footer and
    // all its parents.
    if (footer_->isVisible()) {
        // The footer lies inside the scrolled content, so mapTo() yields its top edge with the
        // scroll offset included. The line is inset on both sides: a footer 1000 wide gets one of
        // 936.
        const QRect line(footer_->mapTo(this, QPoint(kStudioListMargin, 0)), QSize(footer_->width() - 2 * kStudioListMargin, 1));
        p.fillRect(line, colours.border);
    }
}

} // namespace mofan
