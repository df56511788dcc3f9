/*
 * Draws a virtual human's capabilities with their mounted state in one studio, and lets the user
 * mount, unmount, inspect or create them. The mount cubit holds the data: its notifications lead
 * to refresh, which picks one of four stacked pages and, for the list page, builds a fresh lazy
 * list whose rows are made on demand. A tap on a row's button goes straight to
 * toggleCapabilityMount; a tap elsewhere opens the detail dialog, whose toggle closes it and then
 * takes the same route. Scrolling near the end asks the cubit for the next page, and the resulting
 * state change comes back through refresh. The scroll position is carried across these rebuilds in
 * lastScroll_ and restoreScroll_.
 */
#include "studio/views/capabilities/capability_mount_panel.h"

#include "studio/models/capability_filters.h"
#include "studio/state/capability_cubit.h"
#include "studio/state/capability_mount_cubit.h"
#include "studio/views/capabilities/capability_dialog_parts.h"
#include "studio/views/capabilities/capability_management_page.h"

#include "core/feedback/toast_presenter.h"
#include "core/logging/log_text.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/scroll/lazy_row_list.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {
// Only the lazy list's guess for rows it has not built yet; the real height follows from the row's
// texts, whose description may take two lines or be left out.
constexpr int kMountRowHeight = 68; // estimated: a name and a one-line description
constexpr int kMountRowGap = spaceStep::kSm;
constexpr int kMountTile = 40;
constexpr int kMountTileGlyph = spaceStep::kXl;
constexpr int kMountDetailRadius = spaceStep::kLg;
constexpr int kMountSpinner = 28;
constexpr double kMountSpinnerStroke = 2.5;
constexpr int kMountMoreSpinner = spaceStep::kXl;
constexpr double kMountMoreStroke = 2;
constexpr int kMountButtonGlyph = spaceStep::kLg;
// The empty and no-match states' glyph tiles.
constexpr int kMountEmptyTile = spaceStep::k6xl;
constexpr int kMountEmptyGlyph = 30;
constexpr int kMountNoMatchTile = 56;
constexpr int kMountNoMatchGlyph = 26;
constexpr double kMountTileRadius = 10;
constexpr double kMountRowRadius = 12;
// Mounted in green, else grey: the row's and the detail's state and the
// detail's category line.
constexpr TextFormat kMountStateMounted{studioRole::success, typeStep::kCaptionSmall, 600};
constexpr TextFormat kMountStateFree{studioRole::secondaryText, typeStep::kCaptionSmall, 600};
constexpr TextFormat kMountDetailLineMounted{studioRole::success, typeStep::kCaption, 500};
constexpr TextFormat kMountDetailLineFree{studioRole::secondaryText, typeStep::kCaption, 500};
constexpr TextFormat kMountSubtitleSemibold{studioRole::text, typeStep::kSubtitle, 600};
constexpr TextFormat kMountBodySemibold{studioRole::text, typeStep::kBody, 600};
constexpr TextFormat kMountBodyMediumSecondary{studioRole::secondaryText, typeStep::kBody, 500};
constexpr TextFormat kMountBodySmallSecondary{studioRole::secondaryText, typeStep::kBodySmall, 400};
constexpr TextFormat kMountCaptionSecondary{studioRole::secondaryText, typeStep::kCaption, 400};

// The category's glyph on a tile in the accent (mounted) or grey.
class MountCategoryTile : public QWidget {
public:
    MountCategoryTile(int icon, bool mounted) : icon_(icon), mounted_(mounted)
    {
        setFixedSize(kMountTile, kMountTile);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The palette is read at each paint, so the tile takes up changed colours with its next
        // repaint, unlike button colours that are fixed when a row is built.
        const StudioPalette palette = StudioPalette::of(this);
        const QColor c = mounted_ ? palette.accent : palette.secondaryText;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintTintedChip(p, QRectF(rect()), c, kMountTileRadius);
        // Half the difference between tile and glyph on each side centres the glyph. The device
        // pixel ratio is passed so that the image can be rendered sharply on scaled screens.
        p.drawImage(QPointF((kMountTile - kMountTileGlyph) / 2.0, (kMountTile - kMountTileGlyph) / 2.0),
                    materialIconImage(icon_, kMountTileGlyph, c, devicePixelRatioF()));
    }

private:
    int icon_;
    bool mounted_;
};

} // namespace

// Compares the whole name, without trimming or partial matches: "写作" gets the note icon, while
// "写作助手" or an empty category falls through to the default at the end.
int capabilityCategoryIcon(const QString& category)
{
    const QString key = category.toLower();
    if (key == QStringLiteral("写作"))
        return material::kEditNote;
    if (key == QStringLiteral("编程"))
        return material::kCode;
    if (key == QStringLiteral("分析"))
        return material::kBarChart;
    if (key == QStringLiteral("创意"))
        return material::kLightbulbOutline;
    if (key == QStringLiteral("客服"))
        return material::kRecordVoiceOver;
    if (key == QStringLiteral("翻译"))
        return material::kTranslate;
    if (key == QStringLiteral("教育"))
        return material::kMenuBook;
    if (key == QStringLiteral("娱乐"))
        return material::kTheaterComedy;
    return material::kAutoAwesome;
}

// A row is a snapshot: mounted and busy are fixed when it is built and nothing here updates them.
// A change of state shows only because the panel rebuilds its list, so new state-dependent parts
// belong in this constructor, not in a setter that nobody calls.
CapabilityMountRow::CapabilityMountRow(SoftCapability capability, bool mounted, bool busy,
                                       std::function<void()> onOpen, std::function<void()> onToggle, QWidget* parent)
    : TapArea(std::move(onOpen), parent), capability_(std::move(capability)), mounted_(mounted)
{
    setObjectName(QStringLiteral("capabilityMountRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spaceStep::kMd, spaceStep::kSmMd, spaceStep::kMd, spaceStep::kSmMd);
    row->setSpacing(spaceStep::kMd);
    row->addWidget(new MountCategoryTile(capabilityCategoryIcon(capability_.category), mounted_), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(spaceStep::k2xs);
    texts->addWidget(new GeneralText(
        {.text = capability_.name, .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis, .yieldsWidth = true},
        kMountBodySemibold));
    // Without a description no label is added at all, so the name stands alone in the vertical
    // middle instead of above a blank line.
    if (!capability_.description.isEmpty())
        texts->addWidget(new GeneralText({.text = capability_.description,
                                          .maxLines = 2,
                                          .overflow = GeneralText::Overflow::ellipsis,
                                          .yieldsWidth = true},
                                         kMountCaptionSecondary));
    // The texts have the only stretch in the row, so they take the width that the tile, the chip
    // and the button leave over.
    row->addLayout(texts, 1);
    auto* chip = new GeneralText({.text = chipText()}, mounted ? kMountStateMounted : kMountStateFree);
    chip->setObjectName(QStringLiteral("mountState"));
    row->addWidget(chip, 0, Qt::AlignVCenter);
    const StudioPalette palette = StudioPalette::of(this);
    button_ = new GeneralButton({.size = ButtonSize::small,
                                 .onPressed = std::move(onToggle),
                                 .text = mounted_ ? QStringLiteral("卸载") : QStringLiteral("挂载"),
                                 .backgroundColor = mounted_ ? palette.disableFill : palette.success,
                                 .textColor = palette.onAccent});
    button_->setObjectName(QStringLiteral("mountButton"));
    // Busy comes from the cubit's isLoading, which is one flag for the whole holder, so rows built
    // during an operation all have their buttons disabled, not just the row concerned.
    button_->setEnabled(!busy);
    row->addWidget(button_, 0, Qt::AlignVCenter);
}

QString CapabilityMountRow::chipText() const
{
    return mounted_ ? QStringLiteral("已挂载") : QStringLiteral("未挂载");
}

// The button's geometry is in the row's coordinates, as is the position. A press on the button
// must not also count as a tap on the row, or mounting would open the detail dialog as well.
bool CapabilityMountRow::startsTap(const QPoint& pos) const
{
    return !button_->geometry().contains(pos);
}

void CapabilityMountRow::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(mounted_ ? withOpacity(palette.accent, 0.3) : palette.border, 1));
    p.setBrush(isHovered() ? palette.fieldFill : palette.capabilityCard);
    // A pen of 1 px is centred on its path, so the outline is pulled in by half a pixel on each
    // side. In a row 300 px wide the path runs from 0.5 to 299.5 and the stroke covers exactly 0
    // to 300; without the inset its outer half would be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kMountRowRadius, kMountRowRadius);
}

// The dialog also shows a snapshot of the mounted state and does not listen to the cubit. The
// toggle button only runs onToggle: closing the dialog is left to that callback, whereas the close
// button closes it itself.
CapabilityMountDetailDialog::CapabilityMountDetailDialog(SoftCapability capability, bool mounted,
                                                         std::function<void()> onToggle, QWidget* parent)
    : DialogSurface(kMountDetailRadius, parent)
{
    setObjectName(QStringLiteral("capabilityMountDetail"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl);
    column->setSpacing(spaceStep::kMd);
    auto* head = new QHBoxLayout;
    head->setSpacing(spaceStep::kMd);
    head->addWidget(new MountCategoryTile(capabilityCategoryIcon(capability.category), mounted));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(spaceStep::k2xs);
    titles->addWidget(new GeneralText(
        {.text = capability.name, .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis, .yieldsWidth = true},
        kMountSubtitleSemibold));
    state_ = new GeneralText(
        {.text = capability.category + (mounted ? QStringLiteral(" • 已挂载") : QStringLiteral(" • 未挂载"))},
        mounted ? kMountDetailLineMounted : kMountDetailLineFree);
    state_->setObjectName(QStringLiteral("mountDetailState"));
    titles->addWidget(state_);
    head->addLayout(titles, 1);
    head->addWidget(new GeneralText({.text = mounted ? QStringLiteral("已挂载") : QStringLiteral("未挂载")},
                                    mounted ? kMountStateMounted : kMountStateFree),
                    0, Qt::AlignTop);
    column->addLayout(head);
    column->addWidget(new GeneralText({.text = QStringLiteral("描述")}, kMountBodySemibold));
    column->addWidget(new GeneralText({.text = capability.description}, kMountBodySmallSecondary));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(spaceStep::kSm);
    const StudioPalette palette = StudioPalette::of(this);
    close_ = new GeneralButton({.type = ButtonType::outline,
                                .onPressed = [this] { closeModalDialog(this); },
                                .text = QStringLiteral("关闭"),
                                .mainAxisSizeMin = false});
    close_->setObjectName(QStringLiteral("closeDetail"));
    toggle_ = new GeneralButton({.onPressed = std::move(onToggle),
                                 .text = mounted ? QStringLiteral("卸载") : QStringLiteral("挂载"),
                                 .backgroundColor = mounted ? palette.disableFill : palette.accent,
                                 .textColor = palette.onAccent,
                                 .mainAxisSizeMin = false});
    toggle_->setObjectName(QStringLiteral("toggleMount"));
    for (GeneralButton* b : {close_, toggle_}) {
        // Ignoring the labels' size hints and giving both buttons the same stretch makes them
        // equally wide, whatever the length of their texts.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        buttons->addWidget(b, 1);
    }
    column->addLayout(buttons);
}

// Builds all four pages once and then switches between them. No load is started here: the panel
// shows whatever state the given cubit already has, and setParams calls initialize only when the
// virtual human changes.
CapabilityMountPanel::CapabilityMountPanel(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("capabilityMountPanel"));
    stack_ = new QStackedLayout(this);

    loadingPage_ = new QWidget;
    auto* loading = new QVBoxLayout(loadingPage_);
    loading->addStretch(1);
    loading->addWidget(new LoadingSpinner(kMountSpinner, StudioPalette::of(this).accent, kMountSpinnerStroke), 0,
                       Qt::AlignHCenter);
    loading->addWidget(new GeneralText({.text = QStringLiteral("正在加载能力列表..."), .textAlign = Qt::AlignHCenter},
                                       kMountBodyMediumSecondary));
    loading->addStretch(1);

    emptyPage_ = new QWidget;
    emptyPage_->setObjectName(QStringLiteral("mountEmpty"));
    auto* empty = new QVBoxLayout(emptyPage_);
    empty->setSpacing(spaceStep::kMd);
    empty->addStretch(1);
    empty->addWidget(new CapabilityIconTile(material::kAutoAwesome, kMountEmptyTile, kMountEmptyGlyph), 0,
                     Qt::AlignHCenter);
    empty->addWidget(new GeneralText({.text = QStringLiteral("暂无可挂载的能力"), .textAlign = Qt::AlignHCenter},
                                     kMountSubtitleSemibold));
    explanation_ = new GeneralText({.text = QString(), .textAlign = Qt::AlignHCenter}, kMountBodySmallSecondary);
    explanation_->setObjectName(QStringLiteral("mountExplanation"));
    empty->addWidget(explanation_);
    const StudioPalette palette = StudioPalette::of(this);
    emptyCreate_ = new GeneralButton({.onPressed = [this] { openManagement(); },
                                      .text = QStringLiteral("请先为虚拟人创建专属能力"),
                                      .icon = materialIcon(material::kAdd, kMountButtonGlyph, palette.onAccent),
                                      .backgroundColor = palette.accent,
                                      .textColor = palette.onAccent});
    emptyCreate_->setObjectName(QStringLiteral("createForMount"));
    empty->addWidget(emptyCreate_, 0, Qt::AlignHCenter);
    empty->addStretch(1);

    noMatchPage_ = new QWidget;
    auto* noMatch = new QVBoxLayout(noMatchPage_);
    noMatch->addStretch(1);
    noMatch->addWidget(new CapabilityIconTile(material::kSearch, kMountNoMatchTile, kMountNoMatchGlyph), 0,
                       Qt::AlignHCenter);
    noMatch->addWidget(new GeneralText({.text = QStringLiteral("未找到匹配的能力"), .textAlign = Qt::AlignHCenter},
                                       kMountSubtitleSemibold));
    noMatch->addWidget(
        new GeneralText({.text = QStringLiteral("尝试调整搜索关键词或筛选条件"), .textAlign = Qt::AlignHCenter},
                        kMountBodySmallSecondary));
    noMatch->addStretch(1);

    // The list page starts with an empty layout; rebuildList puts a list into it when there is
    // something to show.
    listPage_ = new QWidget;
    auto* listColumn = new QVBoxLayout(listPage_);
    listColumn->setContentsMargins(0, 0, 0, 0);

    // The order matters for the first page: a stacked layout makes the first widget added its
    // current one. This matches the initial value of content_, so a panel without a mount cubit,
    // for which refresh returns at once, stays on the loading page.
    for (QWidget* page : {loadingPage_, emptyPage_, noMatchPage_, listPage_})
        stack_->addWidget(page);
    // The listener captures the bare panel pointer, so the subscription is kept as a member and
    // must not outlive the panel.
    if (params_.mountCubit)
        subscription_ = params_.mountCubit->listen([this](const CapabilityMountState&) { refresh(); });
    refresh();
}

CapabilityMountPanel::~CapabilityMountPanel() = default;

// Both comparisons have to come before the copying, which would otherwise make old and new look
// alike. The cubit is exchanged and listened to before initialize runs, so the load goes to the
// new holder and its state changes reach this panel. makeCapabilityCubit is not taken over and
// stays as given to the constructor.
void CapabilityMountPanel::setParams(Params params)
{
    const bool otherVirtualHuman = params.virtualHumanId != params_.virtualHumanId;
    const bool otherHolder = params.mountCubit != params_.mountCubit;
    params_.searchText = params.searchText;
    params_.onlyMounted = params.onlyMounted;
    params_.studioName = params.studioName;
    params_.virtualHumanName = params.virtualHumanName;
    params_.onMembersUpdated = params.onMembersUpdated;
    params_.capabilityCubit = params.capabilityCubit;
    if (otherHolder) {
        params_.mountCubit = params.mountCubit;
        // A null cubit is allowed and leaves an empty subscription in place of the old one.
        subscription_ = params_.mountCubit ? params_.mountCubit->listen([this](const CapabilityMountState&) { refresh(); })
                                           : Subscription();
    }
    if (otherVirtualHuman) {
        params_.virtualHumanId = params.virtualHumanId;
        params_.studioId = params.studioId;
        if (params_.mountCubit)
            runDetached(params_.mountCubit->initialize(params_.studioId, params_.virtualHumanId));
    }
    // Needed even when neither holder nor virtual human changed: the search text, the only-mounted
    // filter and the studio name do not come from the cubit, so no notification would apply them.
    refresh();
}

// Finds only rows that have a widget at the moment. The cast gives null for the footer and for a
// null widget, so both are skipped; null is also the answer for a capability that is filtered out
// or not yet built.
CapabilityMountRow* CapabilityMountPanel::rowOf(const QString& capabilityId) const
{
    if (!list_)
        return nullptr;
    for (int i = 0; i < list_->rowCount(); ++i)
        if (auto* row = qobject_cast<CapabilityMountRow*>(list_->rowWidget(i)))
            if (row->capability().id == capabilityId)
                return row;
    return nullptr;
}

// Derived from the live state by the same conditions as the footer in buildRow, not read from the
// widget, which may not have been built. Keep the two in step when changing either.
QString CapabilityMountPanel::footerText() const
{
    if (content_ != Content::list || !params_.mountCubit)
        return {};
    const CapabilityMountState& s = params_.mountCubit->state();
    return !s.isLoadingMore && !s.hasMore ? QStringLiteral("没有更多了") : QString();
}

bool CapabilityMountPanel::footerSpins() const
{
    return content_ == Content::list && params_.mountCubit && params_.mountCubit->state().isLoadingMore;
}

QString CapabilityMountPanel::emptyExplanation() const
{
    return explanation_->text();
}

// The one place that decides which page shows. The checks run from the broadest to the narrowest:
// loading, then no capabilities at all, then none left after filtering, then the list. In the
// loading and empty cases shown_ keeps its earlier content, so read content_ before relying on it.
void CapabilityMountPanel::refresh()
{
    if (!params_.mountCubit || refreshing_)
        return;
    const CapabilityMountState& state = params_.mountCubit->state();
    if (state.errorMessage) {
        // Shown once: the holder forgets it at once.
        const QString error = *state.errorMessage;
        presentErrorToast(error);
        // Clearing the error changes the cubit's state and can call the listener back into refresh
        // while this run is still under way. The flag turns such a nested call away; this run goes
        // on with the cleared state itself.
        refreshing_ = true;
        params_.mountCubit->clearError();
        refreshing_ = false;
    }
    explanation_->setText(QStringLiteral("虚拟人的能力属于虚拟人自身，挂载是指将虚拟人的\n部分能力在\"%1\"工作室下启用，挂载后的能力才会参与创作")
                              .arg(params_.studioName));
    // Fetched again because clearError may have changed the state since the first look.
    const CapabilityMountState& now = params_.mountCubit->state();
    // The position is saved while content_ still describes the previous page, and is kept through
    // a loading phase in between. While a restore is pending the bar has not yet reached its
    // target, and saving its value would overwrite the position still to be restored.
    if (list_ && content_ == Content::list && !restoreScroll_)
        lastScroll_ = list_->verticalScrollBar()->value();
    // Both lists are needed, since the mounted state of a capability comes from the enables.
    // Loading a further page is not part of this test, so the list stays visible and only its
    // footer spins.
    if (now.isLoadingCapabilities || now.isLoadingEnables) {
        content_ = Content::loading;
        stack_->setCurrentWidget(loadingPage_);
        return;
    }
    // Tests the unfiltered list. With three capabilities that the filter all hides, this is passed
    // and the no-match page appears below, so the offer to create one shows only when there really
    // are none.
    if (now.capabilities.isEmpty()) {
        content_ = Content::empty;
        stack_->setCurrentWidget(emptyPage_);
        return;
    }
    shown_ = filterMountableCapabilities(now.capabilities, now.enables, params_.searchText, params_.onlyMounted);
    if (shown_.isEmpty()) {
        content_ = Content::noMatch;
        stack_->setCurrentWidget(noMatchPage_);
        return;
    }
    content_ = Content::list;
    stack_->setCurrentWidget(listPage_);
    rebuildList();
}

// Replaces the whole list instead of updating rows. The old one is hidden at once but deleted
// later, because a rebuild can be set off from within its own scroll or button handling, and
// deleting it there would pull the widget from under the running call.
void CapabilityMountPanel::rebuildList()
{
    if (list_) {
        list_->hide();
        list_->deleteLater();
    }
    // One row more than there are capabilities, for the footer: five capabilities give six rows,
    // with indexes 0 to 4 for them and 5 for the footer.
    list_ = new LazyRowList({.rowCount = int(shown_.size()) + 1,
                             .buildRow = [this](int index) { return buildRow(index); },
                             .estimatedRowHeight = kMountRowHeight,
                             .rowSpacing = kMountRowGap});
    list_->setObjectName(QStringLiteral("mountList"));
    listPage_->layout()->addWidget(list_);
    list_->show();
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkScrollEnd(); });
    // The new list comes back to where the old one stood, once its range allows.
    restoreScroll_ = lastScroll_ > 0;
    // The range grows as the list is laid out, and setValue clamps to it. With a saved position of
    // 900 and a maximum of 600 the bar stops at 600 and the restore stays pending; once the
    // maximum reaches 1200 the bar takes 900 and the restore ends, after which later range changes
    // leave the user's scrolling alone.
    connect(list_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (!list_ || !restoreScroll_)
            return;
        QScrollBar* bar = list_->verticalScrollBar();
        bar->setValue(lastScroll_);
        if (bar->value() == lastScroll_)
            restoreScroll_ = false;
    });
}

// Called by the list when it needs a row, possibly long after the rebuild. The capability comes
// from shown_ as filtered by the last refresh, its mounted and busy state from the cubit as it is
// now.
QWidget* CapabilityMountPanel::buildRow(int index)
{
    const CapabilityMountState& state = params_.mountCubit->state();
    if (index >= shown_.size()) {
        auto* footer = new QWidget;
        footer->setObjectName(QStringLiteral("mountFooter"));
        auto* row = new QHBoxLayout(footer);
        row->setContentsMargins(0, spaceStep::kMd, 0, spaceStep::kMd);
        // While more pages exist but none is loading, neither branch applies and the footer is
        // just an empty strip with its margins.
        if (state.isLoadingMore)
            row->addWidget(new LoadingSpinner(kMountMoreSpinner, StudioPalette::of(this).accent, kMountMoreStroke), 0,
                           Qt::AlignHCenter);
        else if (!state.hasMore)
            row->addWidget(new GeneralText({.text = QStringLiteral("没有更多了"), .textAlign = Qt::AlignHCenter},
                                           kMountCaptionSecondary),
                           1);
        return footer;
    }
    const SoftCapability c = shown_[index];
    const bool mounted = isCapabilityMounted(c, state.enables);
    // The callbacks copy the capability and hold the panel weakly, so they depend neither on
    // shown_, which a refresh replaces, nor on the panel still being there.
    QPointer<CapabilityMountPanel> self(this);
    auto* row = new CapabilityMountRow(
        c, mounted, state.isLoading,
        [self, c] {
            if (self)
                self->showDetail(c);
        },
        [self, c, mounted] {
            if (self)
                runDetached(self->toggleCapabilityMount(c, !mounted));
        });
    return row;
}

void CapabilityMountPanel::checkScrollEnd()
{
    if (!list_ || !params_.mountCubit)
        return;
    QScrollBar* bar = list_->verticalScrollBar();
    // A maximum of 0 means there is nothing to scroll, and without the first test it would always
    // count as the end, as 0 is not less than -200. With a maximum of 1000 the request starts at a
    // value of 800.
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - kLoadMoreDistance)
        runDetached(params_.mountCubit->loadMoreMountableCapabilities());
}

// The capability is taken by value because the coroutine can outlive the caller's copy. Cubit and
// members callback are copied before the first wait: the cubit stays alive through it, and a later
// setParams cannot switch either. After a wait the panel may be gone, so only locals and the
// guarded pointer are used.
QCoro::Task<> CapabilityMountPanel::toggleCapabilityMount(SoftCapability capability, bool mount)
{
    QPointer<CapabilityMountPanel> self(this);
    std::shared_ptr<CapabilityMountCubit> cubit = params_.mountCubit;
    const std::function<void()> members = params_.onMembersUpdated;
    if (!cubit)
        co_return;
    try {
        bool done = false;
        QString toast;
        if (mount) {
            auto run = cubit->mountCapability(capability.id);
            done = co_await std::move(run);
            toast = QStringLiteral("能力已挂载");
        } else {
            // Unmounting needs the id of the enable record, not that of the capability. If no such
            // record is found there is nothing to undo, and the call ends without a toast.
            const std::optional<StudioSoftCapability> enable = cubit->findCapabilityEnable(capability.id);
            if (!enable)
                co_return;
            auto run = cubit->unmountCapability(enable->id);
            done = co_await std::move(run);
            toast = QStringLiteral("能力已卸载");
        }
        // A result of false ends quietly here. Success is announced, and the members callback run,
        // only while the panel still exists and is visible.
        if (!done || !self || !self->isVisible())
            co_return;
        presentSuccessToast(toast);
        if (members)
            members();
    } catch (...) {
        // Catches what either cubit call throws, so a failure does not leave the detached task; it
        // is shown only if the panel is still there to be seen.
        if (self && self->isVisible())
            presentErrorToast(QStringLiteral("操作失败: ") + describeException(std::current_exception()));
    }
}

void CapabilityMountPanel::showDetail(const SoftCapability& capability)
{
    if (!params_.mountCubit)
        return;
    const bool mounted = isCapabilityMounted(capability, params_.mountCubit->state().enables);
    QPointer<CapabilityMountPanel> self(this);
    // The toggle callback has to be made before the dialog it closes exists, so it shares a box
    // that is filled just after construction. The box holds a weak pointer: the dialog owns the
    // callback without the callback keeping the dialog, and a dialog already gone is simply not
    // closed again.
    auto dialog = std::make_shared<QPointer<CapabilityMountDetailDialog>>();
    auto* detail = new CapabilityMountDetailDialog(capability, mounted, [self, dialog, capability, mounted] {
        if (*dialog)
            closeModalDialog(*dialog);
        // After the tap has been handled.
        QMetaObject::invokeMethod(
            qApp,
            [self, capability, mounted] {
                // The direction is the opposite of the state shown when the dialog was opened, so
                // the action matches the label the user tapped even if the cubit's state has
                // changed since.
                if (self)
                    runDetached(self->toggleCapabilityMount(capability, !mounted));
            },
            Qt::QueuedConnection);
    });
    *dialog = detail;
    runDetached(showModalDialog(detail, this));
}

// Leaves the request's cubit empty and passes the maker instead, so the management page works on a
// holder of its own.
void CapabilityMountPanel::openManagement()
{
    CapabilityManagementRequest request;
    request.virtualHumanId = params_.virtualHumanId;
    request.virtualHumanName = params_.virtualHumanName;
    request.onMembersUpdated = params_.onMembersUpdated;
    request.openCreateOnStart = true;
    request.makeCubit = params_.makeCapabilityCubit;
    std::shared_ptr<CapabilityMountCubit> mount = params_.mountCubit;
    std::shared_ptr<CapabilityCubit> list = params_.capabilityCubit;
    // Captures shared pointers and a copy of the callback, not the panel, so changes made on the
    // management page still reach both holders if this panel has gone. The mount data and the
    // capability list are separate holders and each has to be reloaded; any of the three may be
    // null and is then skipped.
    request.onCapabilitiesChanged = [mount, members = params_.onMembersUpdated, list] {
        if (mount)
            runDetached(mount->refreshMountData());
        if (members)
            members();
        if (list)
            runDetached(list->loadCapabilities());
    };
    openCapabilityManagement(this, std::move(request));
}

} // namespace mofan
