/*
 * Builds the publish history page: a search bar, column heads, job lines or an empty picture, a
 * page bar, and a drawer laid over them. Date, type and page choices are stored and start a load
 * at once, while typing only stores the keyword for the next load. A reply that is still the
 * latest replaces the entries, and the line widgets are rebuilt from them. The lines' buttons call
 * back into the page, which opens the detail drawer or goes to the publish page and asks the view
 * list to copy the document. Callbacks and the load coroutine hold guarded pointers, as the page
 * may be gone when they run.
 */
#include "publishing/views/history/publish_history_page.h"

#include "core/config/asset_path.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dropdown/general_input_dropdown.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/input_decorator.h"
#include "kit/inputs/text_controller.h"
#include "kit/layout/vertical_gap.h"
#include "kit/pagination/page_number_bar.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "publishing/views/history/date_range_field.h"
#include "publishing/views/history/publish_history_cover.h"
#include "publishing/views/history/publish_job_detail_panel.h"
#include "shell/main_frame/main_frame.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"
#include "workspace/state/view_list_bloc.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kHistorySearchBarHeight = 60;
constexpr int kHistorySearchBarVertical = 10; // above and below the controls
constexpr int kHistoryControlHeight = 40;
constexpr double kHistoryInputRadius = 8; // the corner of the kit's outlined inputs
constexpr int kHistorySideMargin = 20;
constexpr int kHistorySearchGap = spaceStep::kSmMd;
constexpr int kHistorySearchButtonWidth = 100;
constexpr int kHistorySearchButtonMargin = 10; // on either side of "查询"
constexpr int kHistoryHeaderHeight = 48;
constexpr double kHistoryHeadFontSize = typeStep::kBody;
constexpr int kHistoryHeadFontWeight = 600;
constexpr double kHistoryCellFontSize = typeStep::kBody;
constexpr int kHistoryCellPadding = spaceStep::kXs;
constexpr int kHistoryTitleLines = 2;
constexpr int kHistoryLogoSize = 20;
constexpr int kHistoryLogoGap = spaceStep::kXs;
constexpr int kHistoryIconSize = 18;
constexpr int kHistoryEmptyGap = spaceStep::kMd;
constexpr double kHistoryEmptyFontSize = typeStep::kSubtitle;
constexpr int kHistoryBottomGap = 20;
constexpr int kHistoryBarTopGap = spaceStep::kMd;

// A shipped picture at a fixed size.
QWidget* historyLogo(const QString& asset)
{
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("publishHistoryLogo"));
    label->setProperty("asset", asset);
    label->setFixedSize(kHistoryLogoSize, kHistoryLogoSize);
    // The pixmap is scaled to device pixels, 40 x 40 at a ratio of 2, and the scaled contents then
    // fit it into the 20 x 20 label, which keeps it sharp on dense screens.
    label->setPixmap(QPixmap(assetFilePath(asset))
                         .scaled(QSize(kHistoryLogoSize, kHistoryLogoSize) * label->devicePixelRatio(),
                                 Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setScaledContents(true);
    return label;
}

// The platform logos of a job in rows centred in the width they are given,
// wrapping when one row does not fit.
class PublishHistoryLogoFlow : public QWidget {
public:
    explicit PublishHistoryLogoFlow(const QStringList& assets)
    {
        setObjectName(QStringLiteral("publishHistoryLogos"));
        for (const QString& asset : assets) {
            QWidget* logo = historyLogo(asset);
            // No layout holds the logos: they are plain children that resizeEvent places by hand.
            logo->setParent(this);
            logos_.append(logo);
        }
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Without this flag in the policy the enclosing layout wouldn't ask heightForWidth, and
        // wrapped rows would get the height of a single one.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QList<QWidget*> logos() const { return logos_; }

    // Asks for room for all logos in one row; wrapping comes only when the layout gives less.
    QSize sizeHint() const override { return QSize(rowWidth(int(logos_.size())), heightForWidth(rowWidth(int(logos_.size())))); }
    // One logo is the least width, so a narrow column may squeeze the flow until it wraps to a
    // single logo per row.
    QSize minimumSizeHint() const override { return QSize(logos_.isEmpty() ? 0 : kHistoryLogoSize, 0); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Division rounded up: 7 logos at 3 per row give (7 + 3 - 1) / 3 = 3 rows. With no logos
        // it gives 0, which the next line must catch, or the gap term would turn negative.
        const int rows = (int(logos_.size()) + perRow(width) - 1) / perRow(width);
        return rows == 0 ? 0 : rows * kHistoryLogoSize + (rows - 1) * kHistoryLogoGap;
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int columns = perRow(width());
        const int rows = (int(logos_.size()) + columns - 1) / columns;
        // The block of rows is centred as a whole when the widget is higher than the rows need.
        int y = (height() - heightForWidth(width())) / 2;
        for (int r = 0; r < rows; ++r) {
            const int first = r * columns;
            // The last row may be short and is centred by its own count: with 7 logos in 3 columns
            // it starts at index 6 and holds 1.
            const int count = qMin(columns, int(logos_.size()) - first);
            int x = (width() - rowWidth(count)) / 2;
            for (int i = 0; i < count; ++i) {
                logos_[first + i]->setGeometry(x, y, kHistoryLogoSize, kHistoryLogoSize);
                x += kHistoryLogoSize + kHistoryLogoGap;
            }
            y += kHistoryLogoSize + kHistoryLogoGap;
        }
    }

private:
    static int rowWidth(int count) { return count == 0 ? 0 : count * kHistoryLogoSize + (count - 1) * kHistoryLogoGap; }
    // A row of n logos has n - 1 gaps, so one gap is added to the width before dividing by logo
    // plus gap. The lower bound of 1 keeps the row counts from dividing by zero in a very narrow
    // widget.
    static int perRow(int width) { return qMax(1, (width + kHistoryLogoGap) / (kHistoryLogoSize + kHistoryLogoGap)); }

    QList<QWidget*> logos_;
};

// A cell of a line or of the header: one seventh of the width, its content centred.
QWidget* historyCell(QWidget* content)
{
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(kHistoryCellPadding, 0, kHistoryCellPadding, 0);
    layout->setSpacing(0);
    // The alignment keeps the content at its own size in the middle instead of stretching it over
    // the cell. The equal widths come from the stretch of 1 that callers give each cell.
    layout->addWidget(content, 0, Qt::AlignCenter);
    return cell;
}

GeneralText* historyCellText(const QString& text, int maxLines = 1)
{
    return new GeneralText({.text = text,
                            .fontSize = kHistoryCellFontSize,
                            .textAlign = Qt::AlignCenter,
                            .maxLines = maxLines,
                            .overflow = GeneralText::Overflow::ellipsis});
}

// Covers the page while the detail panel is open: a scrim that closes the
// panel when pressed, and the panel along the end side.
class PublishHistoryDrawer : public QWidget {
public:
    // Starts hidden and stands in no layout; its size comes from place(), and onScrim is what a
    // press on the dimmed area runs.
    PublishHistoryDrawer(std::function<void()> onScrim, QWidget* parent) : QWidget(parent), onScrim_(std::move(onScrim))
    {
        setObjectName(QStringLiteral("publishHistoryDrawer"));
        hide();
    }

    void setPanel(QWidget* panel)
    {
        // Deletion waits for the event loop, so a handler of the old panel that is still running
        // can finish first.
        if (panel_)
            panel_->deleteLater();
        panel_ = panel;
        if (panel_) {
            panel_->setParent(this);
            // setParent hides a widget, so the panel has to be shown again even if the drawer is
            // already visible.
            panel_->show();
        }
        place();
    }

    // Covers the parent's whole area and lays the panel along one edge at full height. It has to
    // run again whenever the parent's size or the panel changes.
    void place()
    {
        if (!parentWidget())
            return;
        setGeometry(parentWidget()->rect());
        if (!panel_)
            return;
        // QWIDGETSIZE_MAX is Qt's value for a widget without a maximum; such a panel gets the
        // default panel width.
        const int width = panel_->maximumWidth() < QWIDGETSIZE_MAX ? panel_->maximumWidth()
                                                                     : PublishJobDetailPanel::kWidth;
        // The end side is the right edge, or the left one in a right-to-left layout. The local
        // width hides the method of the same name, hence this->width().
        const int x = layoutDirection() == Qt::RightToLeft ? 0 : this->width() - width;
        panel_->setGeometry(x, 0, width, height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), themeOf(this).fixedColors.dialogBarrier);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // An accepted press stops here and isn't passed on to the page, which is the drawer's
        // parent.
        event->accept();
        if (onScrim_)
            onScrim_();
    }

private:
    std::function<void()> onScrim_;
    QPointer<QWidget> panel_;
};

} // namespace

// ---- PublishHistoryLine ----

PublishHistoryLine::PublishHistoryLine(PublishHistoryEntry entry, std::shared_ptr<ImageCacheService> images,
                                       std::function<void(const PublishHistoryEntry&)> onView,
                                       std::function<void(const PublishHistoryEntry&)> onReedit, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry))
{
    setObjectName(QStringLiteral("publishHistoryLine"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* serial = historyCellText(entry_.serial);
    // The order of appending matters: serialText, titleText, typeText and timeText read indexes 0
    // to 3. A new text cell has to be appended after these, or the indexes changed with it.
    texts_.append(serial);
    row->addWidget(historyCell(serial), 1);

    cover_ = new PublishHistoryCover(entry_.cover, std::move(images));
    row->addWidget(historyCell(cover_), 1);

    auto* title = historyCellText(entry_.title, kHistoryTitleLines);
    texts_.append(title);
    // The title is cut with an ellipsis after two lines, so the tooltip carries it in full.
    row->addWidget(historyCell(new HoverTooltip(entry_.title, title)), 1);

    for (const QString& text : {entry_.typeLabel, entry_.completedAt}) {
        auto* shown = historyCellText(text, kHistoryTitleLines);
        texts_.append(shown);
        row->addWidget(historyCell(shown), 1);
    }

    // This cell doesn't go through historyCell, whose centring would hold the flow to its size
    // hint. Here it gets the full column width and can work out its own wrapping.
    auto* logoBox = new PublishHistoryLogoFlow(entry_.platformLogos);
    logos_ = logoBox->logos();
    auto* logoCell = new QWidget;
    auto* logoLayout = new QHBoxLayout(logoCell);
    logoLayout->setContentsMargins(kHistoryCellPadding, 0, kHistoryCellPadding, 0);
    logoLayout->addWidget(logoBox, 1, Qt::AlignVCenter);
    row->addWidget(logoCell, 1);

    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(0);
    // Bound to the member, since the constructor's parameter has already been moved from. The
    // button callbacks keep this reference, so it is valid only as long as the line lives.
    const PublishHistoryEntry& shown = entry_;
    const auto action = [&shown](const QString& text, std::function<void(const PublishHistoryEntry&)> onPress,
                                 QWidget* owner) {
        GeneralButton::Params params;
        params.size = ButtonSize::small;
        params.type = ButtonType::text;
        params.text = text;
        // The guard watches the line that owns the entry, so a press handled after the line is
        // gone does nothing instead of reading a dead reference.
        QPointer<QWidget> alive(owner);
        params.onPressed = [alive, &shown, onPress = std::move(onPress)] {
            if (alive && onPress)
                onPress(shown);
        };
        return new GeneralButton(std::move(params));
    };
    view_ = action(QStringLiteral("查看"), std::move(onView), this);
    reedit_ = action(QStringLiteral("重新编辑"), std::move(onReedit), this);
    actionRow->addWidget(view_, 0, Qt::AlignCenter);
    actionRow->addWidget(reedit_, 0, Qt::AlignCenter);
    actions_ = actions;
    actionRow_ = actionRow;
    // The buttons sit in a horizontal scroll area, so they stay reachable when the column is
    // narrower than a single one of them.
    actionScroller_ = plainScrollArea(actions, Qt::Horizontal);
    actionCell_ = new QWidget;
    auto* actionLayout = new QHBoxLayout(actionCell_);
    actionLayout->setContentsMargins(kHistoryCellPadding, 0, kHistoryCellPadding, 0);
    actionLayout->addWidget(actionScroller_, 1, Qt::AlignVCenter);
    // Replaces the alignment given when the scroller was added, so that it is centred across as
    // well as down.
    actionLayout->setAlignment(actionScroller_, Qt::AlignCenter);
    row->addWidget(actionCell_, 1);
    // A first fit before any resize, which gives the scroller its height and greatest width from
    // the start.
    fitActions();
}

void PublishHistoryLine::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitActions();
}

void PublishHistoryLine::fitActions()
{
    // Side by side where the column has room for both (its layout has placed
    // it by now), else one above the other: the narrowest window's column
    // is narrower than the two.
    const int room = actionCell_->width() - 2 * kHistoryCellPadding;
    // With buttons 50 and 80 wide, a room of 130 puts them side by side and 129 stacks them.
    const int sideBySide = view_->sizeHint().width() + reedit_->sizeHint().width();
    const QBoxLayout::Direction direction = room >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The row starts out left to right, so the direction alone would make the first call return
    // early and leave the scroller unsized. The flag lets that call through; later ones do work
    // only when the direction flips.
    if (actionsFitted_ && actionRow_->direction() == direction)
        return;
    actionsFitted_ = true;
    actionRow_->setDirection(direction);
    // The layout is brought up to date first, so that the size hint read next is that of the new
    // direction.
    actionRow_->activate();
    const QSize shown = actions_->sizeHint();
    // The scroller takes exactly the height of the buttons, stacked or not, and never grows wider
    // than they are, so centring it centres them.
    actionScroller_->setFixedHeight(shown.height());
    actionScroller_->setMaximumWidth(shown.width());
}

QString PublishHistoryLine::serialText() const
{
    // The cast holds because the constructor appends only results of historyCellText, which are
    // GeneralText. The same goes for the three accessors below.
    return static_cast<GeneralText*>(texts_.at(0))->text();
}

QString PublishHistoryLine::titleText() const
{
    return static_cast<GeneralText*>(texts_.at(1))->text();
}

QString PublishHistoryLine::typeText() const
{
    return static_cast<GeneralText*>(texts_.at(2))->text();
}

QString PublishHistoryLine::timeText() const
{
    return static_cast<GeneralText*>(texts_.at(3))->text();
}

void PublishHistoryLine::paintEvent(QPaintEvent*)
{
    // A hairline under each line.
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), themeColorsOf(this).divider);
}

// ---- PublishHistoryPage ----

const QList<HistoryTypeOption>& PublishHistoryPage::typeOptions()
{
    // The label is what the dropdown shows; the value is what goes into the type filter of the
    // query.
    static const QList<HistoryTypeOption> options = {
        {QStringLiteral("图文"), QStringLiteral("article")},
        {QStringLiteral("视频"), QStringLiteral("video")},
    };
    return options;
}

const QStringList& PublishHistoryPage::columnHeads()
{
    // Number and order must match the cells PublishHistoryLine adds, because header and lines are
    // separate rows that line up only through equal stretches and equal side margins.
    static const QStringList heads = {QStringLiteral("序号"),     QStringLiteral("封面"),     QStringLiteral("标题"),
                                      QStringLiteral("类型"),     QStringLiteral("发布时间"), QStringLiteral("发布平台"),
                                      QStringLiteral("进度")};
    return heads;
}

PublishHistoryPage::PublishHistoryPage(PublishHistoryServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("publishHistoryPage"));
    // Made before the search bar, whose text field takes it as its controller.
    keywordText_ = new TextController(this);
    connect(keywordText_, &TextController::changed, this, [this] { keywordChanged(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildSearchBar());

    header_ = new QWidget;
    header_->setObjectName(QStringLiteral("publishHistoryHeader"));
    header_->setFixedHeight(kHistoryHeaderHeight);
    auto* headRow = new QHBoxLayout(header_);
    headRow->setContentsMargins(kHistorySideMargin, 0, kHistorySideMargin, 0);
    headRow->setSpacing(0);
    for (const QString& head : columnHeads())
        headRow->addWidget(historyCell(new GeneralText({.text = head,
                                                        .fontSize = kHistoryHeadFontSize,
                                                        .fontWeight = kHistoryHeadFontWeight,
                                                        .textAlign = Qt::AlignCenter,
                                                        .maxLines = 1})),
                           1);
    column->addWidget(header_);

    auto* body = new QWidget;
    body_ = new QStackedLayout(body);
    linesBox_ = new QWidget;
    linesBox_->setObjectName(QStringLiteral("publishHistoryLines"));
    linesColumn_ = new QVBoxLayout(linesBox_);
    linesColumn_->setContentsMargins(kHistorySideMargin, 0, kHistorySideMargin, 0);
    linesColumn_->setSpacing(0);
    // The stretch stays the last item and pushes the lines to the top when they don't fill the
    // height. renderLines counts on it being there.
    linesColumn_->addStretch(1);
    // The scroll area goes in first and so is widget 0 of the stack; renderLines finds it by that
    // index.
    body_->addWidget(plainScrollArea(linesBox_, Qt::Vertical));

    empty_ = new QWidget;
    empty_->setObjectName(QStringLiteral("publishHistoryEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("publishHistoryEmptyPicture"));
    picture->setFixedSize(kEmptyPictureSize, kEmptyPictureSize);
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap(assetFilePath(QString::fromLatin1(kEmptyPicture))));
    emptyColumn->addWidget(picture, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(new VerticalGap(kHistoryEmptyGap));
    emptyColumn->addWidget(new GeneralText({.text = QStringLiteral("你还没有发布过任何内容"),
                                            .fontSize = kHistoryEmptyFontSize,
                                            .textAlign = Qt::AlignCenter,
                                            .maxLines = 1}),
                           0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    body_->addWidget(empty_);
    column->addWidget(body, 1);

    pageBarBox_ = new QWidget;
    pageBarBox_->setObjectName(QStringLiteral("publishHistoryPageBarBox"));
    auto* barRow = new QHBoxLayout(pageBarBox_);
    barRow->setContentsMargins(kHistorySideMargin, kHistoryBarTopGap, kHistorySideMargin, 0);
    QPointer<PublishHistoryPage> self(this);
    PageNumberBar::Params bar;
    bar.totalPages = totalPages_;
    bar.currentPage = currentPage_;
    bar.maxVisiblePages = kMaxVisiblePages;
    // The bar's callback goes through a guarded pointer, so it does nothing once the page is gone.
    bar.onPageChanged = [self](int page) {
        if (self)
            self->choosePage(page);
    };
    pageBar_ = new PageNumberBar(std::move(bar));
    barRow->addWidget(pageBar_, 0, Qt::AlignCenter);
    column->addWidget(pageBarBox_);
    column->addWidget(new VerticalGap(kHistoryBottomGap));

    // The drawer is a child of the page outside its column, so it can lie over everything else
    // instead of taking up space.
    drawer_ = new PublishHistoryDrawer(
        [self] {
            if (self)
                self->closeDetail();
        },
        this);

    // The page is drawn from its initial state first, with no lines; the reply of the load started
    // next fills it in.
    renderLines();
    loadPublishHistory();
}

PublishHistoryPage::~PublishHistoryPage() = default;

QWidget* PublishHistoryPage::buildSearchBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("publishHistorySearchBar"));
    // 60 + 2 * 10 = 80 high, and the vertical margins of the row leave 60 for the controls.
    bar->setFixedHeight(kHistorySearchBarHeight + 2 * kHistorySearchBarVertical);
    auto* row = new QHBoxLayout(bar);
    // The right margin is 20 - 10 = 10, and the spacing of 10 added after the search button brings
    // its distance to the edge back to 20.
    row->setContentsMargins(kHistorySideMargin, kHistorySearchBarVertical, kHistorySideMargin - kHistorySearchButtonMargin,
                            kHistorySearchBarVertical);
    row->setSpacing(kHistorySearchGap);
    QPointer<PublishHistoryPage> self(this);

    dateRange_ = new DateRangeField([self](std::optional<QDate> start, std::optional<QDate> end) {
        if (!self)
            return;
        const QString format = QString::fromLatin1(kDateRangeFormat);
        // Either end of the range may be unset and then stays out of the filter as nullopt; a set
        // date is stored as text in kDateRangeFormat.
        self->filters_.start = start ? std::optional<QString>(start->toString(format)) : std::nullopt;
        self->filters_.end = end ? std::optional<QString>(end->toString(format)) : std::nullopt;
        self->loadPublishHistory();
    });
    row->addWidget(dateRange_, 1, Qt::AlignVCenter);

    InputDecoration decoration;
    const AppTheme& theme = themeOf(this);
    const ColorScheme scheme = theme.colorScheme();
    decoration.hintText = QStringLiteral("请输入搜索的关键字");
    decoration.hintColor = theme.colors.hint;
    decoration.filled = true;
    decoration.contentPadding = QMargins(spaceStep::kSm, 0, spaceStep::kSm, 0);
    decoration.minHeight = kHistoryControlHeight;
    decoration.maxHeight = kHistoryControlHeight;
    decoration.enabledBorder = InputBorder::outline(scheme.outline, kHistoryInputRadius);
    decoration.focusedBorder = InputBorder::outline(scheme.primary, kHistoryInputRadius);
    keywordInput_ = new AppTextField({.controller = keywordText_, .decoration = decoration});
    keywordInput_->setObjectName(QStringLiteral("publishHistoryKeyword"));
    keywordInput_->decorator()->setLeading(materialIcon(material::kSearch, kHistoryIconSize, theme.colors.hint));
    GeneralButton::Params clear;
    clear.size = ButtonSize::small;
    clear.type = ButtonType::none;
    clear.icon = materialIcon(material::kClose, kHistoryIconSize);
    clear.onPressed = [self] {
        if (!self)
            return;
        // The text goes first: the load reads the keyword from filters_, which keywordChanged
        // fills from this controller.
        self->keywordText_->clear();
        self->loadPublishHistory();
    };
    auto* clearButton = new GeneralButton(std::move(clear));
    clearButton->setObjectName(QStringLiteral("publishHistoryKeywordClear"));
    keywordClear_ = clearButton;
    keywordInput_->decorator()->setTrailing(clearButton);
    // The keyword starts empty, so there is nothing to clear; keywordChanged shows the button once
    // there is text.
    clearButton->hide();
    row->addWidget(keywordInput_, 1, Qt::AlignVCenter);

    std::vector<DropdownOption<QString>> options;
    for (const HistoryTypeOption& option : typeOptions())
        options.push_back({option.value, option.value, option.label});
    // An empty type in the filters stands for no choice, so the dropdown gets nullopt and shows
    // its placeholder. The change handler maps back the other way, from nullopt to an empty text.
    typeChoice_ = new GeneralInputDropdown<QString>({
        .options = std::move(options),
        .value = filters_.type.isEmpty() ? std::nullopt : std::optional<QString>(filters_.type),
        .onChanged =
            [self](std::optional<QString> value) {
                if (!self)
                    return;
                const QString type = value.value_or(QString());
                logDebug(QStringLiteral("选择的类型: ") + type);
                self->filters_.type = type;
                self->loadPublishHistory();
            },
        .placeholder = QStringLiteral("请选择类型"),
        .enabledBorder = InputBorder::outline(scheme.outline, kHistoryInputRadius),
        .focusedBorder = InputBorder::outline(scheme.primary, kHistoryInputRadius),
    });
    typeChoice_->setObjectName(QStringLiteral("publishHistoryType"));
    row->addWidget(typeChoice_, 1, Qt::AlignVCenter);

    GeneralButton::Params search;
    search.size = ButtonSize::medium;
    search.type = ButtonType::info;
    search.width = kHistorySearchButtonWidth;
    search.text = QStringLiteral("查询");
    // Typing a keyword starts no load by itself; this button sends it, as does any other load that
    // follows.
    search.onPressed = [self] {
        if (self)
            self->loadPublishHistory();
    };
    search_ = new GeneralButton(std::move(search));
    search_->setObjectName(QStringLiteral("publishHistorySearch"));
    row->addSpacing(kHistorySearchButtonMargin - kHistorySearchGap);
    row->addWidget(search_, 0, Qt::AlignVCenter);
    row->addSpacing(kHistorySearchButtonMargin);
    return bar;
}

void PublishHistoryPage::keywordChanged()
{
    // Only the filter and the clear button follow the typing, so no request goes out for each key.
    filters_.keyword = keywordText_->text();
    keywordClear_->setVisible(!filters_.keyword.isEmpty());
    logDebug(QStringLiteral("搜索关键字: ") + filters_.keyword);
}

QWidget* PublishHistoryPage::keywordClearButton() const
{
    // isVisibleTo asks whether the button would show if the input did, so the answer is right even
    // before the page itself is on screen.
    return keywordClear_->isVisibleTo(keywordInput_) ? keywordClear_ : nullptr;
}

void PublishHistoryPage::loadPublishHistory()
{
    // The query is a copy of the filters and page as they are now; later changes can't reach a
    // request under way.
    PublishHistoryQuery query = filters_;
    query.page = currentPage_;
    runDetached(runLoad(std::move(query)));
}

QCoro::Task<> PublishHistoryPage::runLoad(PublishHistoryQuery query)
{
    const QPointer<PublishHistoryPage> self(this);
    // Read before the query is moved into the fetch, because the reply has to be shown under the
    // page it was asked for.
    const int page = query.page;
    // Taken before the await, so tickets follow the order of the requests and not of the replies.
    // If page 2 and then page 3 are asked for and the reply for 2 comes last, it is dropped.
    const RequestOrder::Ticket ticket = loads_.take();
    ++loadsUnderWay_;
    const std::optional<PaginatedList> list = co_await fetchPublishJobs(std::move(query));
    if (!self)
        co_return;
    // Counted down before the check below, so that failed and outdated loads are counted off too.
    // Without a list the old lines stay on screen.
    --self->loadsUnderWay_;
    // A page or filter chosen since owns the lines.
    if (!list || !self->loads_.isLatest(ticket))
        co_return;
    self->showReply(*list, page);
}

void PublishHistoryPage::showReply(const PaginatedList& list, int page)
{
    // The page the reply is of.
    currentPage_ = page;
    totalPages_ = int(list.totalPages);
    entries_.clear();
    // The index in the reply is the position from which, with the page, the serial number is made.
    for (int i = 0; i < list.items.size(); ++i)
        entries_.append(parsePublishHistoryEntry(list.items.at(i), i, page));
    // Only an empty first page means there is nothing to page through; on an empty later page the
    // bar stays, so the user can go back.
    emptyFirstPage_ = entries_.isEmpty() && page == 1;
    renderLines();
}

void PublishHistoryPage::renderLines()
{
    for (PublishHistoryLine* line : lines_) {
        // deleteLater leaves the old lines in place until the event loop runs, so they are hidden
        // now to keep them from showing beside the new ones.
        line->hide();
        line->deleteLater();
    }
    lines_.clear();
    QPointer<PublishHistoryPage> self(this);
    const auto onView = [self](const PublishHistoryEntry& entry) {
        if (self)
            self->openDetail(entry);
    };
    const auto onReedit = [self](const PublishHistoryEntry& entry) {
        if (self)
            self->reeditPublishedDocument(entry);
    };
    for (const PublishHistoryEntry& entry : entries_) {
        auto* line = new PublishHistoryLine(entry, services_.images, onView, onReedit);
        // Goes in just before the trailing stretch. Old lines may still stand ahead in the layout:
        // with 10 of them and the stretch, the first new line lands at index 10, and the order is
        // right once they are deleted.
        linesColumn_->insertWidget(linesColumn_->count() - 1, line);
        lines_.append(line);
    }
    body_->setCurrentWidget(entries_.isEmpty() ? empty_ : body_->widget(0));
    pageBar_->setPages(totalPages_, currentPage_);
    // The whole box is hidden, top margin included, so an empty history leaves no gap for the bar.
    pageBarBox_->setVisible(!emptyFirstPage_);
}

void PublishHistoryPage::choosePage(int page)
{
    // Set before the load, which copies it into the query. The reply sets it again.
    currentPage_ = page;
    // The bar is rebuilt after the press that asked for the page has ended:
    // rebuilding takes down the pressed button.
    QPointer<PublishHistoryPage> self(this);
    // The context object and the guarded pointer both keep the queued call from reaching a page
    // that has gone by then.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->pageBar_->setPages(self->totalPages_, self->currentPage_);
        },
        Qt::QueuedConnection);
    loadPublishHistory();
}

QList<PublishHistoryLine*> PublishHistoryPage::lines() const
{
    return lines_;
}

PageNumberBar* PublishHistoryPage::pageBar() const
{
    // The bar is reported only while its box is shown, which makes nullptr the answer for an empty
    // first page. The const_cast is there because isVisibleTo takes a non-const widget; nothing is
    // changed through it.
    return pageBarBox_->isVisibleTo(const_cast<PublishHistoryPage*>(this)) ? pageBar_ : nullptr;
}

PublishJobDetailPanel* PublishHistoryPage::detailPanel() const
{
    // A closed panel still exists inside the hidden drawer, so the drawer's visibility decides
    // whether there is a panel to report.
    return drawer_->isVisibleTo(const_cast<PublishHistoryPage*>(this)) ? panel_.data() : nullptr;
}

void PublishHistoryPage::openDetail(const PublishHistoryEntry& entry)
{
    // The entry passed in belongs to a line, and a new reply deletes the lines; the page keeps its
    // own copy for as long as the job is selected.
    selectedEntry_ = entry;
    QPointer<PublishHistoryPage> self(this);
    panel_ = new PublishJobDetailPanel(
        selectedEntry_,
        [self] {
            if (self)
                self->closeDetail();
        },
        services_.images);
    auto* drawer = static_cast<PublishHistoryDrawer*>(drawer_);
    // Hands the panel to the drawer, which becomes its parent, drops the panel of the job opened
    // before and places the new one.
    drawer->setPanel(panel_);
    drawer->show();
    // Puts the drawer above its sibling widgets, so that it covers them and takes their presses.
    drawer->raise();
}

// Runs from the panel's own callback as well as from a press on the scrim, so it only hides the
// drawer and leaves the panel, which may be the caller, alive. The next openDetail replaces it.
void PublishHistoryPage::closeDetail()
{
    // The job stays selected; only the panel goes.
    drawer_->hide();
}

void PublishHistoryPage::reeditPublishedDocument(const PublishHistoryEntry& entry)
{
    // Taken first: going to the publish page takes this page down.
    const QString viewId = entry.viewId;
    // Looked up while the page still stands, since the lookup uses its services and its place in
    // the main frame. The shared pointer then keeps the list alive through the change of page.
    const std::shared_ptr<ViewListBloc> views = viewList();
    goToPage(routes::creationII);
    // Past the navigation only locals are used: entry refers to a member of a line that goes down
    // with this page, so the copied id is sent instead.
    if (views)
        views->add(ViewsEventCopyView{viewId});
}

std::shared_ptr<ViewListBloc> PublishHistoryPage::viewList() const
{
    // A supplier given with the services goes before the one found through the main frame. With
    // neither there is no list, and the caller has to check for null.
    if (services_.viewList)
        return services_.viewList();
    if (MainFrame* frame = MainFrame::of(this))
        return frame->holders().read<ViewListBloc>();
    return nullptr;
}

void PublishHistoryPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The drawer is in no layout and has to be fitted by hand. This happens while it is hidden
    // too, so it has the right size when it is next shown.
    static_cast<PublishHistoryDrawer*>(drawer_)->place();
}

} // namespace mofan
