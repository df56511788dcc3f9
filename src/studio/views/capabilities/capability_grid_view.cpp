/*
 * Shows the capability list as one of four stacked pages: loading, welcome, no match, or a lazily
 * built grid with a paging footer. Cubit states, new criteria, resizes of the window and being
 * shown all lead to refresh(), which filters the records, picks the page, and either updates the
 * built cards in place or rebuilds the grid. The grid's tile indexes point into visible_, so that
 * list and the grid must change together. Card actions go back out through the params' callbacks,
 * except status changes, which are sent to the cubit from here.
 */
#include "studio/views/capabilities/capability_grid_view.h"

#include "studio/models/capability_filters.h"
#include "studio/state/capability_cubit.h"
#include "studio/views/capabilities/capability_card.h"
#include "studio/views/capabilities/capability_dialog_parts.h"
#include "studio/views/entrance_animation.h"

#include "core/feedback/toast_presenter.h"
#include "core/logging/log_text.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/lazy_tile_grid.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {
// The welcome's heads and example rows: glyph tiles and their glyphs.
constexpr int kCapabilityGridHeadTile = 36;
constexpr int kCapabilityGridHeadGlyph = spaceStep::kXl;
constexpr int kCapabilityGridExampleTile = spaceStep::k3xl;
constexpr int kCapabilityGridExampleGlyph = spaceStep::kLgXl;
constexpr int kCapabilityGridButtonGlyph = spaceStep::kLgXl;
constexpr double kCapabilityGridSpinnerStroke = 3;
constexpr int kCapabilityGridMoreSpinner = spaceStep::kXl;
constexpr double kCapabilityGridMoreStroke = 2;
constexpr int kCapabilityGridPadding = spaceStep::k2xl;
constexpr int kCapabilityGridStateTile = 72;
constexpr int kCapabilityGridStateGlyph = 32;
// An upper bound for the welcome column; buildWelcome() lets it shrink in narrower views and
// centres it in wider ones.
constexpr int kCapabilityWelcomeWidth = 760;
constexpr double kCapabilityWelcomeCardRadius = 16;
constexpr TextFormat kGridHeadlineBold{studioRole::text, typeStep::kHeadline, 700};
constexpr TextFormat kGridSubtitleSemibold{studioRole::text, typeStep::kSubtitle, 600};
constexpr TextFormat kGridBodySemibold{studioRole::text, typeStep::kBody, 600};
constexpr TextFormat kGridBodySemiboldAccent{studioRole::accent, typeStep::kBody, 600};
constexpr TextFormat kGridBodySecondary{studioRole::secondaryText, typeStep::kBody, 400};
constexpr TextFormat kGridBodyMediumSecondary{studioRole::secondaryText, typeStep::kBody, 500};
constexpr TextFormat kGridBodySmallSemibold{studioRole::text, typeStep::kBodySmall, 600};
constexpr TextFormat kGridBodySmallMediumSecondary{studioRole::secondaryText, typeStep::kBodySmall, 500};

// A rounded card of the welcome, on the card ground with a thin line.
class CapabilityWelcomeCard : public QWidget {
public:
    explicit CapabilityWelcomeCard(bool tinted) : tinted_(tinted) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette palette = StudioPalette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The tinted variant draws line and ground from the accent at 25% and 6% opacity, so it
        // stands out when laid on a plain card.
        p.setPen(QPen(tinted_ ? withOpacity(palette.accent, 0.25) : palette.border, 1));
        p.setBrush(tinted_ ? withOpacity(palette.accent, 0.06) : palette.capabilityCard);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCapabilityWelcomeCardRadius,
                          kCapabilityWelcomeCardRadius);
    }

private:
    bool tinted_;
};

// The holder's failure is toasted by the holder; a raised one here.
QCoro::Task<> sendStatusChange(std::shared_ptr<CapabilityCubit> cubit, QString id, CapabilityStatus status)
{
    try {
        // Only the status is filled in on the request. The cubit, the id and the request all live
        // in the coroutine's frame, so they last across the wait even if the view that started it
        // is gone.
        UpdateCapabilityRequest request;
        request.status = status;
        auto update = cubit->updateCapability(id, request);
        co_await std::move(update);
    } catch (...) {
        // The task is run detached, with no caller waiting for it, so an exception has to be dealt
        // with here to reach the user.
        presentErrorToast(QStringLiteral("状态更新失败: ") + describeException(std::current_exception()));
    }
}

} // namespace

CapabilityGridView::CapabilityGridView(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("capabilityGridView"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    // All four pages are built up front, because refresh() switches between them and writes to the
    // footer's labels and buttons.
    loadingPage_ = buildLoading();
    welcomePage_ = buildWelcome();
    noMatchPage_ = buildNoMatch();
    gridPage_ = buildGridPage();
    for (QWidget* page : {loadingPage_, welcomePage_, noMatchPage_, gridPage_})
        stack_->addWidget(page);
    // The state handed to the listener is ignored: refresh() reads the cubit's current state
    // itself, so every trigger takes the same path.
    if (params_.cubit)
        subscription_ = params_.cubit->listen([this](const CapabilityListState&) { refresh(); });
    // Sets the first content without waiting for a state change. Without a cubit it returns at
    // once, and the stack stays on the first page added, the loading one.
    refresh();
}

CapabilityGridView::~CapabilityGridView()
{
    // Takes the filter off before the view's own part is torn down, so a late window event does
    // not reach it.
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
}

void CapabilityGridView::setCriteria(Criteria criteria)
{
    // Equal criteria end here, which spares the filtering and the walk over the cards when a
    // caller passes the same values again.
    if (criteria == criteria_)
        return;
    criteria_ = std::move(criteria);
    refresh();
}

CapabilityCard* CapabilityGridView::cardOf(const QString& id) const
{
    if (!grid_)
        return nullptr;
    // Looks through the built tiles only. A record that is in the list but whose tile the grid has
    // not built yet gives null, just like an unknown id.
    for (const auto& [index, tile] : grid_->builtTiles()) {
        // The cast holds because buildCard() is the grid's one source of tiles and it returns a
        // CapabilityCard.
        auto* card = static_cast<CapabilityCard*>(tile);
        if (card->capability().id == id)
            return card;
    }
    return nullptr;
}

bool CapabilityGridView::showsFooter() const
{
    // isVisibleTo() asks whether the footer would show if this view were shown, so the answer does
    // not depend on the view's own window being open.
    return content_ == Content::grid && footer_->isVisibleTo(this);
}

QStringList CapabilityGridView::footerTexts() const
{
    if (!showsFooter())
        return {};
    return {pageText_->text(), totalText_->text(), heldText_->text()};
}

void CapabilityGridView::changeStatus(const SoftCapability& capability, CapabilityStatus status)
{
    // The shared pointer and the id are copied into the task. Nothing on the card changes here; a
    // new record reaches it through refresh() once the cubit reports a state.
    if (params_.cubit)
        runDetached(sendStatusChange(params_.cubit, capability.id, status));
}

bool CapabilityGridView::eventFilter(QObject* watched, QEvent* event)
{
    // The column count depends on the window's width, not on the view's, so the window's resizes
    // are what matter. By the time the event arrives, width() gives the new value. The event is
    // passed on, not swallowed.
    if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        refresh();
    return QWidget::eventFilter(watched, event);
}

void CapabilityGridView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window may differ from the one at construction, since a view made without a parent is
    // its own window until it is placed in one. Hence the filter is moved first and the columns
    // are worked out again after it.
    watchWindow();
    refresh();
}

void CapabilityGridView::watchWindow()
{
    QWidget* current = window();
    // Nothing to do if the window is already watched, or if the view is itself the top-level
    // widget.
    if (current == watchedWindow_ || current == this)
        return;
    // The old window is released first, so after a move to another window the resizes of the
    // former one no longer trigger a refresh.
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = current;
    watchedWindow_->installEventFilter(this);
}

void CapabilityGridView::refresh()
{
    if (!params_.cubit)
        return;
    const CapabilityListState& state = params_.cubit->state();
    Content next;
    // The loading page needs both: loading and nothing held. A reload while records are held keeps
    // the cards on screen.
    if (state.isLoading && state.filteredCapabilities.isEmpty()) {
        next = Content::loading;
        visible_.clear();
    } else {
        visible_ = filterVisibleCapabilities(state.filteredCapabilities, criteria_.categoryFilter,
                                            criteria_.searchText, criteria_.statusFilter);
        // Selection mode and selected ids do not count, as they hide no card.
        const bool anyCriterion = !criteria_.searchText.isEmpty() || criteria_.statusFilter.has_value()
                                  || criteria_.categoryFilter.has_value();
        // An empty result has two meanings. With 12 records held and a search that matches none,
        // the no-match page appears; with no records and no criterion set, the welcome does. An
        // empty list under a status filter also counts as no match.
        if (visible_.isEmpty())
            next = anyCriterion ? Content::noMatch : Content::welcome;
        else
            next = Content::grid;
    }
    content_ = next;
    switch (content_) {
    case Content::loading: stack_->setCurrentWidget(loadingPage_); break;
    case Content::welcome: stack_->setCurrentWidget(welcomePage_); break;
    case Content::noMatch: stack_->setCurrentWidget(noMatchPage_); break;
    case Content::grid: stack_->setCurrentWidget(gridPage_); break;
    }
    if (content_ != Content::grid) {
        // Forgetting the ids along with the grid makes the next grid state start with a rebuild.
        shownIds_.clear();
        if (grid_) {
            // Deleted later, not at once: card actions run the caller's callbacks, which may set
            // new criteria, so a card's own handler can still be on the stack here.
            grid_->deleteLater();
            grid_ = nullptr;
        }
        return;
    }

    QStringList ids;
    ids.reserve(visible_.size());
    for (const SoftCapability& c : visible_)
        ids.append(c.id);
    const int columns = capabilityGridColumns(window()->width());
    // A rebuild is needed when the set or order of ids changes, or the column count does. Going
    // from a, b, c to a, c, b rebuilds; a renamed b does not. Dragging the window's edge calls
    // refresh() again and again but rebuilds only where the column count steps.
    if (!grid_ || ids != shownIds_ || columns != columns_) {
        columns_ = columns;
        shownIds_ = ids;
        rebuildGrid();
    } else {
        // The same cards: each built one takes its new record and selection.
        for (const auto& [index, tile] : grid_->builtTiles()) {
            auto* card = static_cast<CapabilityCard*>(tile);
            // Indexing by tile is valid because the ids were just found equal, in order. Tiles not
            // built yet need no update, as buildCard() reads visible_ when their turn comes.
            const SoftCapability& c = visible_[index];
            card->setCapability(c);
            card->setSelection(criteria_.selectedIds.contains(c.id), criteria_.isSelectionMode);
        }
    }

    // Loading counts too, so the footer with its spinner stays up while the next page is on its
    // way.
    const bool footer = state.hasMore || state.isLoadingMore;
    footer_->setVisible(footer);
    // The state counts pages from zero: currentPage 0 reads as page 1. The third label gives the
    // number of records held, before this view's own criteria are applied.
    pageText_->setText(QStringLiteral("第 %1 页").arg(state.currentPage + 1));
    totalText_->setText(QStringLiteral("共 %1 个能力").arg(state.totalCount));
    heldText_->setText(QStringLiteral("当前显示 %1 个").arg(state.filteredCapabilities.size()));
    // The button and the spinner take turns: hiding the button during a load also keeps it from
    // starting a second one.
    loadMore_->setVisible(!state.isLoadingMore);
    spinner_->setVisible(state.isLoadingMore);
}

void CapabilityGridView::rebuildGrid()
{
    if (grid_) {
        // The old grid stays in the layout until the event loop deletes it; hidden, it takes no
        // space beside the new one.
        grid_->hide();
        grid_->deleteLater();
    }
    // The tile count is fixed here, so visible_ must already hold the new list. The grid wants
    // height per width while the constant is width per height, hence the inversion: a ratio of 2
    // would make a 300 wide tile 150 high.
    grid_ = new LazyTileGrid({.tileCount = int(visible_.size()),
                              .columns = columns_,
                              .heightPerWidth = 1.0 / kCellWidthPerHeight,
                              .spacing = kSpacing,
                              .buildTile = [this](int index) { return buildCard(index); }});
    grid_->setObjectName(QStringLiteral("capabilityGrid"));
    // Relies on the vertical layout that buildGridPage() gives the holder. The stretch of 1 hands
    // the grid all the height there.
    static_cast<QVBoxLayout*>(gridHolder_->layout())->insertWidget(0, grid_, 1);
    grid_->show();
}

QWidget* CapabilityGridView::buildCard(int index)
{
    const SoftCapability& c = visible_[index];
    // Each action reads the card's record when it runs: the card outlives changes of it.
    auto self = std::make_shared<QPointer<CapabilityCard>>();
    CapabilityCard::Params params;
    params.capability = c;
    // The selection is set at build time for this tile; later changes come through setSelection()
    // in refresh().
    params.isSelected = criteria_.selectedIds.contains(c.id);
    params.isSelectionMode = criteria_.isSelectionMode;
    params.cubit = params_.cubit;
    params.onMembersUpdated = params_.onMembersUpdated;
    params.onCapabilitiesChanged = params_.onCapabilitiesChanged;
    // The callbacks must be in the params before the card exists, so they share a holder that is
    // filled after construction. It is a QPointer: it turns null when the card is deleted and does
    // not keep it alive.
    params.onTap = [this, self] {
        if (!*self)
            return;
        // A tap has two meanings: in selection mode it toggles the card and never opens the
        // editor, even without a toggle callback; otherwise it edits.
        if (criteria_.isSelectionMode) {
            if (params_.onToggleSelection)
                params_.onToggleSelection((*self)->capability().id);
        } else if (params_.onEditCapability) {
            params_.onEditCapability((*self)->capability());
        }
    };
    params.onEdit = [this, self] {
        if (*self && params_.onEditCapability)
            params_.onEditCapability((*self)->capability());
    };
    params.onDelete = [this, self] {
        if (*self && params_.onDeleteCapability)
            params_.onDeleteCapability((*self)->capability().id);
    };
    // Handled by the view itself through the cubit, unlike edit and delete, which are handed to
    // the callbacks in the params.
    params.onStatusChanged = [this, self](CapabilityStatus status) {
        if (*self)
            changeStatus((*self)->capability(), status);
    };
    auto* card = new CapabilityCard(std::move(params));
    *self = card;
    // Attached whenever a tile is built, so a rebuilt grid gets new entrance animations, while
    // cards updated in place by refresh() do not.
    new EntranceAnimation(card, EntranceAnimation::kDurationMs, EntranceAnimation::defaultCurve(), true);
    return card;
}

QWidget* CapabilityGridView::buildLoading()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(spaceStep::kMd);
    // Equal stretches here and at the end keep the block in the vertical middle of the page.
    column->addStretch(1);
    auto* tile = new QWidget;
    tile->setFixedSize(kCapabilityGridStateTile, kCapabilityGridStateTile);
    auto* tileRow = new QHBoxLayout(tile);
    tileRow->addWidget(
        new LoadingSpinner(kCapabilityGridStateGlyph, StudioPalette::of(this).accent, kCapabilityGridSpinnerStroke), 0,
        Qt::AlignCenter);
    column->addWidget(tile, 0, Qt::AlignHCenter);
    column->addWidget(new GeneralText({.text = QStringLiteral("正在加载能力..."), .textAlign = Qt::AlignHCenter},
                                      kGridSubtitleSemibold));
    column->addWidget(
        new GeneralText({.text = QStringLiteral("请稍候，我们正在为您准备能力列表"), .textAlign = Qt::AlignHCenter},
                        kGridBodySecondary));
    column->addStretch(1);
    return page;
}

QWidget* CapabilityGridView::buildNoMatch()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("noMatchState"));
    auto* column = new QVBoxLayout(page);
    column->setSpacing(spaceStep::kMd);
    column->addStretch(1);
    column->addWidget(new CapabilityIconTile(material::kSearch, kCapabilityGridStateTile, kCapabilityGridStateGlyph), 0,
                      Qt::AlignHCenter);
    column->addWidget(new GeneralText({.text = QStringLiteral("未找到匹配的能力"), .textAlign = Qt::AlignHCenter},
                                      kGridSubtitleSemibold));
    column->addWidget(new GeneralText(
        {.text = QStringLiteral("尝试调整筛选条件或搜索关键词"), .textAlign = Qt::AlignHCenter}, kGridBodySecondary));
    column->addStretch(1);
    return page;
}

namespace {

// What a capability is, with three examples.
QWidget* welcomeIntro()
{
    auto* intro = new CapabilityWelcomeCard(false);
    auto* introColumn = new QVBoxLayout(intro);
    introColumn->setContentsMargins(spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl);
    introColumn->setSpacing(spaceStep::kMd);
    auto* introHead = new QHBoxLayout;
    introHead->setSpacing(spaceStep::kMd);
    introHead->addWidget(
        new CapabilityIconTile(material::kLightbulbOutline, kCapabilityGridHeadTile, kCapabilityGridHeadGlyph));
    introHead->addWidget(new GeneralText({.text = QStringLiteral("什么是能力？")}, kGridSubtitleSemibold), 1);
    introColumn->addLayout(introHead);
    const QString what = QStringLiteral("能力是可以赋给虚拟人进行创作指导的内容。它可以是一句话、一段详细的写作风格指导、一个身份"
                                        "设定，甚至是一套完整的创作规则。这些能力将直接影响虚拟人的创作风格和内容质量。");
    introColumn->addWidget(new GeneralText({.text = what, .lineHeight = 1.5}, kGridBodyMediumSecondary));
    auto* examples = new CapabilityWelcomeCard(true);
    auto* exampleColumn = new QVBoxLayout(examples);
    exampleColumn->setContentsMargins(spaceStep::kLg, spaceStep::kLg, spaceStep::kLg, spaceStep::kLg);
    exampleColumn->setSpacing(spaceStep::kMd);
    exampleColumn->addWidget(new GeneralText({.text = QStringLiteral("能力示例：")}, kGridBodySemiboldAccent));
    const struct {
        int icon;
        const char* title;
        const char* text;
    } rows[] = {
        {material::kEditNote, "写作风格", "用温暖、亲切的语气，像一位老朋友般娓娓道来，避免过于正式的语言。"},
        {material::kPerson, "身份设定", "你是一位资深的心理咨询师，善于倾听并给予温暖的建议。"},
        {material::kChecklist, "创作规则", "所有内容都要以鼓励和正面为主，避免负面或消极的表达。"},
    };
    // One line per entry of the table above, so a further example needs just another row there.
    for (const auto& row : rows) {
        auto* line = new QHBoxLayout;
        line->setSpacing(spaceStep::kMd);
        line->addWidget(new CapabilityIconTile(row.icon, kCapabilityGridExampleTile, kCapabilityGridExampleGlyph), 0,
                        Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(spaceStep::k2xs);
        // The table holds plain char strings, which are decoded as UTF-8; the Chinese text would
        // be garbled under another encoding.
        texts->addWidget(new GeneralText({.text = QString::fromUtf8(row.title)}, kGridBodySemibold));
        texts->addWidget(new GeneralText({.text = QString::fromUtf8(row.text)}, kGridBodySmallMediumSecondary));
        line->addLayout(texts, 1);
        exampleColumn->addLayout(line);
    }
    introColumn->addWidget(examples);
    return intro;
}

} // namespace

QWidget* CapabilityGridView::buildWelcome()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("welcomeState"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kCapabilityGridPadding, kCapabilityGridPadding, kCapabilityGridPadding,
                               kCapabilityGridPadding);
    column->setSpacing(spaceStep::kXl);
    auto* title = new GeneralText({.text = QStringLiteral("欢迎探索能力世界！"), .textAlign = Qt::AlignHCenter},
                                  kGridHeadlineBold);
    title->setObjectName(QStringLiteral("welcomeTitle"));
    column->addWidget(title);

    column->addWidget(welcomeIntro());

    column->addWidget(buildWelcomeAction());
    // Takes up spare height below the cards, so they stay at the top of a tall view instead of
    // spreading out.
    column->addStretch(1);

    auto* centred = new QWidget;
    auto* row = new QHBoxLayout(centred);
    row->setContentsMargins(0, 0, 0, 0);
    // Stretches of 1, 100 and 1 around a capped column centre it. In a view 600 wide the content
    // gets about 588; at 1200 it stops at 760 and the remaining 440 is split into 220 on each
    // side.
    row->addStretch(1);
    content->setMaximumWidth(kCapabilityWelcomeWidth);
    row->addWidget(content, 100);
    row->addStretch(1);
    return plainScrollArea(centred, Qt::Vertical);
}

// The call to create the first capability, with its button.
QWidget* CapabilityGridView::buildWelcomeAction()
{
    auto* action = new CapabilityWelcomeCard(false);
    auto* actionColumn = new QVBoxLayout(action);
    actionColumn->setContentsMargins(spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl);
    actionColumn->setSpacing(spaceStep::kLg);
    auto* actionHead = new QHBoxLayout;
    actionHead->addStretch(1);
    actionHead->addWidget(
        new CapabilityIconTile(material::kAutoAwesome, kCapabilityGridHeadTile, kCapabilityGridHeadGlyph));
    actionHead->addWidget(new GeneralText({.text = QStringLiteral("开始创建专属能力吧！")}, kGridSubtitleSemibold));
    actionHead->addStretch(1);
    actionColumn->addLayout(actionHead);
    const StudioPalette palette = StudioPalette::of(this);
    // The callback is looked up at the press, and without one the button does nothing.
    create_ = new GeneralButton({.onPressed =
                                     [this] {
                                         if (params_.onCreateCapability)
                                             params_.onCreateCapability();
                                     },
                                 .text = QStringLiteral("立即创建能力"),
                                 .icon = materialIcon(material::kAdd, kCapabilityGridButtonGlyph, palette.onAccent),
                                 .height = 44,
                                 .backgroundColor = palette.accent,
                                 .textColor = palette.onAccent});
    create_->setObjectName(QStringLiteral("createCapability"));
    actionColumn->addWidget(create_, 0, Qt::AlignHCenter);
    return action;
}

QWidget* CapabilityGridView::buildGridPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kCapabilityGridPadding, 0, kCapabilityGridPadding, 0);
    column->setSpacing(0);
    // An empty place for the grid: rebuildGrid() inserts into this layout and refresh() may remove
    // the grid again, while the page around it stays.
    gridHolder_ = new QWidget;
    auto* holder = new QVBoxLayout(gridHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    column->addWidget(gridHolder_, 1);

    // The footer is a sibling of the holder, not part of it, so its labels and buttons outlive
    // each rebuild of the grid.
    footer_ = new QWidget;
    footer_->setObjectName(QStringLiteral("pagingFooter"));
    auto* footerColumn = new QVBoxLayout(footer_);
    footerColumn->setContentsMargins(0, spaceStep::kMd, 0, spaceStep::kMd);
    footerColumn->setSpacing(spaceStep::kSm);
    auto* texts = new QHBoxLayout;
    texts->setSpacing(spaceStep::kLg);
    texts->addStretch(1);
    // The three labels start empty; refresh() fills them whenever the grid page is the one shown.
    pageText_ = new GeneralText({}, kGridBodySmallSemibold);
    totalText_ = new GeneralText({}, kGridBodySmallMediumSecondary);
    heldText_ = new GeneralText({}, kGridBodySmallMediumSecondary);
    for (GeneralText* text : {pageText_, totalText_, heldText_})
        texts->addWidget(text);
    texts->addStretch(1);
    footerColumn->addLayout(texts);
    const StudioPalette palette = StudioPalette::of(this);
    // Starts the load and returns at once. The result comes back as a cubit state, which leads to
    // refresh().
    loadMore_ = new GeneralButton({.size = ButtonSize::small,
                                   .onPressed =
                                       [this] {
                                           if (params_.cubit)
                                               runDetached(params_.cubit->loadMoreCapabilities());
                                       },
                                   .text = QStringLiteral("加载更多"),
                                   .backgroundColor = palette.accent,
                                   .textColor = palette.onAccent});
    loadMore_->setObjectName(QStringLiteral("loadMore"));
    footerColumn->addWidget(loadMore_, 0, Qt::AlignHCenter);
    // Shares the place under the texts with the button; refresh() decides which of the two is
    // visible.
    spinner_ = new LoadingSpinner(kCapabilityGridMoreSpinner, palette.accent, kCapabilityGridMoreStroke);
    footerColumn->addWidget(spinner_, 0, Qt::AlignHCenter);
    column->addWidget(footer_);
    return page;
}

} // namespace mofan
