#include "studio/views/home/studio_list_view.h"

#include "studio/views/studio_grid_columns.h"
#include "studio/views/generation/studio_generation_entry_card.h"
#include "studio/views/generation/studio_generation_result_dialog.h"
#include "studio/views/home/studio_card.h"
#include "studio/views/studio_text.h"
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
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/spacing_steps.h"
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
constexpr double kStudioCellAspect = 1.3;
constexpr int kStudioLoadingSpinner = 48;
constexpr int kStudioMoreSpinner = 24;
constexpr int kStudioEmptyBadge = 120;
constexpr int kStudioErrorBadge = 80;
constexpr int kStudioErrorWidth = 400;
constexpr int kStudioEmptyCardWidth = 400;
constexpr int kStudioEmptyCardHeight = 200;
const QString kStudioDetailRoute = QStringLiteral("/ai_studio_detail");

GeneralText* listText(const QString& text, double size, int weight, QColor StudioPalette::*role, QWidget* parent,
                      Qt::Alignment align = Qt::AlignHCenter, int maxLines = 3)
{
    return studioText(text, size, weight, role, parent, maxLines, align);
}

// studioTextColor: white at 90 % in the dark theme, the text colour else.
GeneralText* footerText(QWidget* parent, int weight)
{
    GeneralText::Params params;
    params.fontSize = typeStep::kBody;
    params.fontWeight = weight;
    params.colorOf = [](const AppTheme& theme) {
        if (!theme.isDark())
            return StudioPalette::of(theme).text;
        QColor ink = StudioPalette::of(theme).onAccent;
        ink.setAlphaF(0.9f);
        return ink;
    };
    return new GeneralText(std::move(params), parent);
}

QBrush studioDangerFill(const QWidget* badge)
{
    return themeOf(badge).status.danger;
}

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
    int columns() const { return studioGridColumns(window() ? window()->width() : width()); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        const int cols = columns();
        const int rows = int((cells_.size() + cols - 1) / cols);
        if (rows == 0)
            return 0;
        return rows * cellHeight(w) + (rows - 1) * kStudioGridGap;
    }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    int cellWidth(int w) const
    {
        const int cols = columns();
        return std::max(1, (w - (cols - 1) * kStudioGridGap) / cols);
    }
    int cellHeight(int w) const { return int(std::lround(cellWidth(w) / kStudioCellAspect)); }
    void place()
    {
        const int cols = columns();
        const int cw = cellWidth(width());
        const int ch = cellHeight(width());
        for (qsizetype i = 0; i < cells_.size(); ++i) {
            const int row = int(i / cols), col = int(i % cols);
            cells_[i]->setGeometry(col * (cw + kStudioGridGap), row * (ch + kStudioGridGap), cw, ch);
        }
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

    loading_ = new QWidget(this);
    auto* loadingColumn = new QVBoxLayout(loading_);
    loadingColumn->setAlignment(Qt::AlignCenter);
    loadingColumn->setSpacing(spaceStep::k2xl);
    loadingColumn->addWidget(new LoadingSpinner(kStudioLoadingSpinner, StudioPalette::of(loading_).accent, 4, loading_),
                             0, Qt::AlignHCenter);
    loadingColumn->addWidget(listText(QStringLiteral("正在加载工作室..."), typeStep::kSubtitle, 400,
                                      &StudioPalette::secondaryText, loading_),
                             0, Qt::AlignHCenter);
    stack->addWidget(loading_);

    error_ = new QWidget(this);
    auto* errorOuter = new QVBoxLayout(error_);
    errorOuter->setAlignment(Qt::AlignCenter);
    auto* errorBox = new QWidget(error_);
    errorBox->setMaximumWidth(kStudioErrorWidth);
    auto* errorColumn = new QVBoxLayout(errorBox);
    errorColumn->setSpacing(spaceStep::kMd);
    errorColumn->addWidget(new StudioIconBadge(kStudioErrorBadge, material::kError, studioDangerFill, errorBox), 0, Qt::AlignHCenter);
    errorColumn->addWidget(listText(QStringLiteral("加载失败"), typeStep::kHeadlineSmall, 600, &StudioPalette::text,
                                    errorBox));
    errorText_ = listText({}, typeStep::kBody, 400, &StudioPalette::secondaryText, errorBox);
    errorColumn->addWidget(errorText_);
    errorColumn->addSpacing(spaceStep::kXl);
    GeneralButton::Params retry;
    retry.text = QStringLiteral("重试");
    retry.icon = materialIcon(material::kRefresh, spaceStep::kLg, StudioPalette::of(this).onAccent, nullptr);
    retry.backgroundColor = StudioPalette::of(this).accent;
    retry.textColor = StudioPalette::of(this).onAccent;
    retry.onPressed = [this] {
        stickyError_.reset();
        runDetached(cubit_->listCubit()->refreshStudioList());
    };
    retry_ = new GeneralButton(std::move(retry), errorBox);
    errorColumn->addWidget(retry_, 0, Qt::AlignHCenter);
    errorOuter->addWidget(errorBox, 0, Qt::AlignCenter);
    stack->addWidget(error_);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, kStudioListMargin, 0, kStudioListMargin);
    column->setSpacing(0);

    empty_ = new QWidget(content);
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setContentsMargins(kStudioListMargin, 0, kStudioListMargin, 0);
    emptyColumn->setSpacing(0);
    emptyColumn->addWidget(new StudioIconBadge(kStudioEmptyBadge, material::kStudioWorkspaces, studioAccentFill, empty_), 0, Qt::AlignHCenter);
    emptyColumn->addSpacing(spaceStep::kXl);
    emptyColumn->addWidget(listText(QStringLiteral("还没有工作室"), typeStep::kHeadline, 600, &StudioPalette::text, empty_));
    emptyColumn->addSpacing(spaceStep::kMd);
    emptyColumn->addWidget(listText(QStringLiteral("开始创建您的第一个 AI 工作室"), typeStep::kSubtitle, 400,
                                    &StudioPalette::secondaryText, empty_));
    emptyColumn->addSpacing(spaceStep::kLg);
    emptyColumn->addWidget(listText(QStringLiteral("您可以使用 AI 快速创建，或手动创建工作室"), typeStep::kBody, 400,
                                    &StudioPalette::tertiaryText, empty_));
    emptyColumn->addSpacing(spaceStep::k2xl);
    emptyEntry_ = new StudioGenerationEntryCard([this] { openGeneration(); }, empty_);
    emptyEntry_->setFixedSize(kStudioEmptyCardWidth, kStudioEmptyCardHeight);
    emptyColumn->addWidget(emptyEntry_, 0, Qt::AlignHCenter);
    emptyColumn->addSpacing(kStudioGridGap);
    emptyColumn->addWidget(listText(QStringLiteral("或"), typeStep::kBody, 400, &StudioPalette::tertiaryText, empty_));
    emptyColumn->addSpacing(kStudioGridGap);
    GeneralButton::Params manual;
    manual.type = ButtonType::outline;
    manual.text = QStringLiteral("手动创建工作室");
    manual.icon = materialIcon(material::kAdd, spaceStep::kLg, QColor(), nullptr);
    manual.onPressed = [this] {
        if (createStudio_)
            createStudio_();
    };
    manualCreate_ = new GeneralButton(std::move(manual), empty_);
    emptyColumn->addWidget(manualCreate_, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    column->addWidget(empty_, 1);

    auto* gridBox = new QWidget(content);
    auto* gridRow = new QHBoxLayout(gridBox);
    gridRow->setContentsMargins(kStudioListMargin, 0, kStudioListMargin, 0);
    grid_ = new StudioGrid(gridBox);
    gridRow->addWidget(grid_);
    column->addWidget(gridBox);
    gridEntry_ = new StudioGenerationEntryCard([this] { openGeneration(); });
    grid_->setCells({gridEntry_});

    footer_ = new QWidget(content);
    footer_->setObjectName(QStringLiteral("studioListFooter"));
    auto* footColumn = new QVBoxLayout(footer_);
    footColumn->setContentsMargins(kStudioListMargin, spaceStep::kXl, kStudioListMargin, 0);
    footColumn->setSpacing(spaceStep::kLg);
    auto* line = new QHBoxLayout;
    line->setSpacing(spaceStep::kLg);
    line->addStretch(1);
    pageText_ = footerText(footer_, 600);
    totalText_ = footerText(footer_, 400);
    countText_ = footerText(footer_, 400);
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
    moreSpinner_ = new LoadingSpinner(kStudioMoreSpinner, StudioPalette::of(footer_).accent, 2, footer_);
    footColumn->addWidget(moreSpinner_, 0, Qt::AlignHCenter);
    allLoaded_ = listText(QStringLiteral("已加载全部工作室"), typeStep::kBodySmall, 400, &StudioPalette::tertiaryText,
                          footer_);
    footColumn->addWidget(allLoaded_);
    column->addWidget(footer_);

    scroll_ = plainScrollArea(content);
    scroll_->setParent(this);
    stack->addWidget(scroll_, 1);

    subscription_ = cubit_->listCubit()->listen([this](const StudioListState& state) { render(state); });
    render(cubit_->listCubit()->state());
}

StudioListView::~StudioListView() = default;

void StudioListView::openGeneration()
{
    runDetached(openStudioGenerationDialog(this, cubit_, makers_));
}

void StudioListView::render(const StudioListState& state)
{
    const QList<AIStudio> studios = state.studios();
    if (state.isLoading || !studios.isEmpty())
        stickyError_.reset();
    if (state.errorMessage && studios.isEmpty())
        stickyError_ = *state.errorMessage;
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
    syncCards(studios);

    pageText_->setText(QStringLiteral("第 ") + QString::number(state.currentPage) + QStringLiteral(" 页"));
    totalText_->setText(QStringLiteral("共 ") + QString::number(state.totalCount) + QStringLiteral(" 个工作室"));
    countText_->setText(QStringLiteral("当前显示 ") + QString::number(studios.size()) + QStringLiteral(" 个"));
    moreSpinner_->setVisible(state.isLoadingMore);
    loadMore_->setVisible(!state.isLoadingMore && state.hasMore);
    allLoaded_->setVisible(!state.isLoadingMore && !state.hasMore);
}

void StudioListView::syncCards(const QList<AIStudio>& studios)
{
    if (studios == cardStudios_)
        return;
    // A further page keeps the cards shown and adds its own.
    const bool extends = studios.size() >= cardStudios_.size()
                         && std::equal(cardStudios_.begin(), cardStudios_.end(), studios.begin());
    if (!extends) {
        for (StudioCard* card : cards_)
            card->deleteLater();
        cards_.clear();
    }
    for (qsizetype i = cards_.size(); i < studios.size(); ++i) {
        const QString id = studios[i].id;
        cards_.append(new StudioCard(studios[i], [this, id] {
            if (open_)
                open_(kStudioDetailRoute, QVariantMap{{QStringLiteral("studioId"), id}});
        }));
    }
    cardStudios_ = studios;
    QList<QWidget*> cells{gridEntry_};
    for (StudioCard* card : cards_)
        cells.append(card);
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
    if (footer_->isVisible()) {
        const QRect line(footer_->mapTo(this, QPoint(kStudioListMargin, 0)), QSize(footer_->width() - 2 * kStudioListMargin, 1));
        p.fillRect(line, colours.border);
    }
}

} // namespace mofan
