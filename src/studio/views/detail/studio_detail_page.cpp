/*
 * Shows one studio as a side panel with tabs beside a header and the current tab's view, or a
 * spinner or an error with a retry button in their place. State flows one way: the constructor
 * subscribes to the detail cubit and starts the selection, each reported state goes through
 * render(), and user actions call the cubits or change the tab. render() builds the studio view
 * the first time a studio is there and afterwards refreshes it only when the studio differs from
 * shown_, the copy that was last drawn. The members are loaded separately, by a timer started once
 * the selection has finished.
 */
#include "studio/views/detail/studio_detail_page.h"

#include "studio/views/detail/detail_parts.h"
#include "studio/views/detail/studio_overview_tab.h"
#include "studio/views/detail/studio_settings_tab.h"
#include "studio/views/home/create_studio_dialog.h"
#include "studio/views/letter_avatar.h"
#include "studio/views/members/members_panel.h"
#include "studio/views/show_studio_errors.h"
#include "kit/theme/palettes/studio_palette.h"

#include "studio/state/ai_studio_cubit.h"

#include "core/clock/clock.h"
#include "core/clock/timer_handle.h"
#include "core/logging/log_text.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kDetailHeaderHeight = 88;
constexpr int kDetailSpinner = 40;

struct DetailTabInfo {
    QString title;
    QString subtitle;
    QColor accent;
    int icon;
};

DetailTabInfo detailTabInfo(StudioDetailTab tab, const QWidget* widget)
{
    const StudioPalette fixed = StudioPalette::of(widget);
    switch (tab) {
    case StudioDetailTab::overview:
        return {QStringLiteral("工作室概览"), QStringLiteral("查看工作室的整体状况和活动概览"), fixed.overviewAccent,
                material::kDashboard};
    case StudioDetailTab::members:
        return {QStringLiteral("成员管理"), QStringLiteral("管理虚拟团队成员和能力配置"), fixed.membersAccent,
                material::kGroups};
    case StudioDetailTab::settings:
        // Settings leaves the switch for the return below it, so every path through the function
        // returns a value, even one for a value outside the enum.
        break;
    }
    return {QStringLiteral("工作室设置"), QStringLiteral("配置工作室的各项设置和权限"), fixed.settingsAccent,
            material::kSettings};
}

// A side panel's tab entry: accent on a 15 % tint with a 30 % border when current.
class DetailTabEntry : public TapArea {
public:
    DetailTabEntry(DetailTabInfo info, bool current, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), info_(std::move(info)), current_(current)
    {
        setFixedHeight(40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor muted = detailMutedColour(themeOf(this));
        const QColor ink = current_ ? info_.accent : muted;
        if (current_) {
            QColor fill = info_.accent;
            fill.setAlphaF(0.15f);
            QColor border = info_.accent;
            border.setAlphaF(0.3f);
            painter.setPen(QPen(border, 1));
            painter.setBrush(fill);
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
            painter.setPen(Qt::NoPen);
            painter.setBrush(info_.accent);
            // The dot spans width - 17 to width - 11, just right of the title's rectangle, which
            // starts at 40 and ends at width - 20. Moving one means checking the other.
            painter.drawEllipse(QPointF(width() - 14, height() / 2.0), 3, 3);
        }
        painter.drawImage(QRect(12, (height() - 18) / 2, 18, 18),
                          materialIconImage(info_.icon, 18, ink, devicePixelRatioF()));
        QFont font = this->font();
        font.setPixelSize(14);
        font.setWeight(current_ ? QFont::Bold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRect(40, 0, width() - 60, height()), Qt::AlignVCenter | Qt::TextDontClip, info_.title);
    }

private:
    DetailTabInfo info_;
    bool current_;
};

class DetailLine : public QWidget {
public:
    explicit DetailLine(QWidget* parent, bool vertical = false) : QWidget(parent)
    {
        if (vertical)
            setFixedWidth(1);
        else
            setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), StudioPalette::of(this).border); }
};

// Puts an icon, a label and a value on one line; the label's stretch pushes the value to the right
// edge. The value may come without a parent, since the row adopts it. The icon's colour is
// captured as it is now, so it changes only when the row is built again.
QWidget* detailStatRow(int icon, QColor colour, const QString& label, GeneralText* value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new DetailIconSquare(icon, 26, 14, [colour](const AppTheme&) { return colour; }, row));
    line->addWidget(detailText(label, {.size = 12, .colour = detailMutedColour}, row), 1);
    value->setParent(row);
    line->addWidget(value);
    return row;
}

// A free coroutine whose parameters live in its own frame: the shared pointer keeps the cubit
// alive across the wait, and the QPointer tells whether the page still exists afterwards.
// Exceptions from either cubit call end here in the log, so the detached task does not fail with
// one.
QCoro::Task<> detailStart(QPointer<StudioDetailPage> page, std::shared_ptr<AIStudioCubit> cubit, QString studioId)
{
    try {
        cubit->initialize();
        auto select = cubit->selectStudio(studioId);
        co_await std::move(select);
        // The page may have been destroyed while the selection was awaited. The members timer
        // starts after a selection that did not throw, without looking at the resulting state.
        if (page)
            page->startMembersSoon();
    } catch (...) {
        qDebug().noquote() << QStringLiteral("[StudioDetailPage] 初始化过程中发生错误: ") +
                                  describeException(std::current_exception());
    }
}

} // namespace

std::optional<QString> StudioDetailPage::studioIdOf(const QVariant& extra)
{
    // A variant that is not a map converts to an empty one, so a missing id and a wrong kind of
    // argument end the same way.
    const QVariant id = extra.toMap().value(QStringLiteral("studioId"));
    // The type is checked before converting, because a number would also turn into a string: "s1"
    // is accepted, while 42 and an empty string give nullopt.
    if (id.typeId() != QMetaType::QString || id.toString().isEmpty())
        return std::nullopt;
    return id.toString();
}

// cubit_ is read from services_, not from the parameter, which has been moved from by then. This
// needs services_ to be declared before cubit_ in the class, as members are initialised in
// declaration order.
StudioDetailPage::StudioDetailPage(QString studioId, Services services, QWidget* parent)
    : QWidget(parent), studioId_(std::move(studioId)), services_(std::move(services)),
      cubit_(services_.studio), membersTimer_(std::make_unique<TimerHandle>())
{
    // A caller's own way of leaving is kept; the router call is only the default, so backToList()
    // can call leave without a check.
    if (!services_.leave)
        services_.leave = [](const QString& path, const QVariant& extra) { goToPageOutsideHistory(path, extra); };
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    spinner_ = new QWidget(this);
    auto* spinColumn = new QVBoxLayout(spinner_);
    spinColumn->setAlignment(Qt::AlignCenter);
    spinColumn->addWidget(new LoadingSpinner(kDetailSpinner, themeOf(this).colorScheme().primary, 3, spinner_), 0,
                          Qt::AlignCenter);
    stack->addWidget(spinner_, 1);

    errorView_ = new QWidget(this);
    auto* errorColumn = new QVBoxLayout(errorView_);
    errorColumn->setAlignment(Qt::AlignCenter);
    errorColumn->setSpacing(12);
    errorColumn->addWidget(materialIcon(material::kError, 64, themeOf(this).colorScheme().error, errorView_), 0,
                           Qt::AlignHCenter);
    errorColumn->addWidget(detailText(QStringLiteral("加载工作室失败"), {.size = 18, .weight = 600}, errorView_), 0,
                           Qt::AlignHCenter);
    errorLabel_ = detailText(QString(), {.size = 14, .maxLines = 4, .colour = detailMutedColour}, errorView_);
    errorColumn->addWidget(errorLabel_, 0, Qt::AlignHCenter);
    GeneralButton::Params again;
    again.text = QStringLiteral("重试");
    again.onPressed = [this] { retry(); };
    retry_ = new GeneralButton(std::move(again), errorView_);
    errorColumn->addWidget(retry_, 0, Qt::AlignHCenter);
    stack->addWidget(errorView_, 1);

    errorSubscription_ = listenForStudioErrors(this, cubit_);
    // The error is held in viewError_ until the next loading state. A later state with neither
    // loading nor an error message therefore leaves the error on screen, and a retry clears it as
    // soon as loading is reported.
    detailSubscription_ = cubit_->detailCubit()->listen([this](const StudioDetailState& state) {
        if (state.isLoading)
            viewError_.reset();
        else if (state.errorMessage)
            viewError_ = state.errorMessage;
        render();
    });
    // Sets which of the two views is hidden from the state as it stands, without waiting for the
    // first change to be reported.
    render();
    // Started last, so that the subscriptions are in place and the views exist when the selection
    // begins to change the state.
    runDetached(detailStart(QPointer<StudioDetailPage>(this), cubit_, studioId_));
}

StudioDetailPage::~StudioDetailPage()
{
    // The timer and both subscriptions go before the cubit is closed, so that no state reported
    // during closing reaches a page that is being destroyed. Closing here also means the cubit
    // handed in ends its work with this page.
    membersTimer_.reset();
    detailSubscription_ = {};
    errorSubscription_ = {};
    runDetached(cubit_->close());
}

void StudioDetailPage::startMembersSoon()
{
    // Called by detailStart() after the selection. Assigning to the handle replaces an earlier
    // timer, and the callback checks the page again because it runs later, from the event loop.
    const QPointer<StudioDetailPage> self(this);
    *membersTimer_ = Clock::instance().singleShot(kMembersDelayMs, [self] {
        if (self)
            runDetached(self->cubit_->memberCubit()->loadMembers(self->studioId_));
    });
}

bool StudioDetailPage::showsSpinner() const
{
    // Asks for the view's own hidden flag and not isVisible(), which would be false whenever the
    // page itself is not on screen.
    return !spinner_->isHidden();
}

bool StudioDetailPage::showsError() const
{
    return !errorView_->isHidden();
}

QString StudioDetailPage::errorText() const
{
    return errorLabel_->text();
}

void StudioDetailPage::render()
{
    const StudioDetailState& state = cubit_->detailCubit()->state();
    const bool hasStudio = state.studio.hasValue();
    // Without a studio the spinner shows while loading and also before anything has been reported.
    // With a studio in hand a reload does not bring it back: isLoading true and hasStudio true
    // give false, so the content stays up during a refresh.
    const bool spinning = (state.isLoading && !hasStudio) || (!viewError_ && !hasStudio);
    // An error wins over a studio already held: if a reload fails with a message, the error view
    // replaces the content until the next load starts.
    const bool error = !spinning && viewError_.hasValue();
    spinner_->setVisible(spinning);
    errorView_->setVisible(error);
    if (error)
        errorLabel_->setText(*viewError_);
    const bool studio = !spinning && !error;
    if (!studio) {
        if (studioView_)
            studioView_->hide();
        return;
    }
    // A studio is certain here: without one, either viewError_ is empty and the page is spinning,
    // or it is set and the page is spinning or in error.
    const AIStudio& current = *state.studio;
    if (!studioView_) {
        // The copy must exist before the view is built, since both the side panel and the tab read
        // the studio from shown_.
        shown_ = std::make_unique<AIStudio>(current);
        buildStudioView();
    } else if (!(*shown_ == current)) {
        *shown_ = current;
        // The side panel is drawn anew, but the settings and members tabs take the changed studio
        // in place and so keep their widgets; the overview is simply rebuilt. The casts rely on
        // tabView_ matching tab_, which buildTab() sees to.
        fillSidePanel();
        if (tab_ == StudioDetailTab::settings)
            static_cast<StudioSettingsTab*>(tabView_)->setStudio(current);
        else if (tab_ == StudioDetailTab::members)
            static_cast<MembersPanel*>(tabView_)->setStudio(current);
        else if (tab_ == StudioDetailTab::overview)
            buildTab();
    }
    studioView_->show();
}

// Runs once, from render(). The frame with its empty side column, header labels and content area
// is made first, because the two calls at the end fill exactly those.
void StudioDetailPage::buildStudioView()
{
    studioView_ = new QWidget(this);
    auto* row = new QHBoxLayout(studioView_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    side_ = new QWidget(studioView_);
    side_->setFixedWidth(kSidePanelWidth);
    new QVBoxLayout(side_);
    row->addWidget(side_);
    row->addWidget(new DetailLine(studioView_, true));

    auto* main = new QWidget(studioView_);
    auto* mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(0);
    auto* header = new QWidget(main);
    header->setFixedHeight(kDetailHeaderHeight);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(24, 0, 24, 0);
    headerRow->setSpacing(4);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->setAlignment(Qt::AlignVCenter);
    title_ = detailText(QString(), {.size = 20, .weight = 700}, header);
    subtitle_ = detailText(QString(), {.size = 14, .colour = detailMutedColour}, header);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    headerRow->addLayout(titles, 1);
    TooltipIconButton::Params edit;
    edit.width = 36;
    edit.icon = materialIcon(material::kEdit, 18);
    edit.tooltip = QStringLiteral("编辑工作室");
    edit.onPressed = [this] { editStudio(); };
    headerRow->addWidget(new TooltipIconButton(std::move(edit), header));
    TooltipIconButton::Params settings;
    settings.width = 36;
    settings.icon = materialIcon(material::kSettings, 18);
    settings.tooltip = QStringLiteral("工作室设置");
    settings.onPressed = [this] { setTab(StudioDetailTab::settings); };
    headerRow->addWidget(new TooltipIconButton(std::move(settings), header));
    mainColumn->addWidget(header);
    mainColumn->addWidget(new DetailLine(main));
    content_ = new QWidget(main);
    // The capability management page covers only this area.
    content_->setProperty("capabilityPageHost", true);
    new QVBoxLayout(content_);
    content_->layout()->setContentsMargins(0, 0, 0, 0);
    mainColumn->addWidget(content_, 1);
    row->addWidget(main, 1);
    static_cast<QVBoxLayout*>(layout())->addWidget(studioView_, 1);
    fillSidePanel();
    buildTab();
}

void StudioDetailPage::fillSidePanel()
{
    auto* column = static_cast<QVBoxLayout*>(side_->layout());
    // takeAt() hands over the layout item, which is deleted at once, but the widget is only hidden
    // and deleted later: a tap on a tab entry leads here through setTab(), and that entry must
    // outlive its own handler.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    tabEntries_.clear();
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    const AIStudio& studio = *shown_;
    const StudioPalette fixed = StudioPalette::of(this);
    auto* top = new QHBoxLayout;
    TooltipIconButton::Params back;
    back.width = 32;
    back.icon = materialIcon(material::kArrowBack, 18);
    back.tooltip = QStringLiteral("返回工作室列表");
    back.onPressed = [this] { backToList(); };
    auto* backButton = new TooltipIconButton(std::move(back), side_);
    backButton->setObjectName(QStringLiteral("StudioDetailBack"));
    top->addWidget(backButton);
    top->addStretch(1);
    top->addWidget(new LetterAvatar(studio.name, 40, 12, side_));
    // The row is wrapped in a widget because the clearing loop above removes widgets only. Added
    // as a bare layout, its button and avatar would remain in the panel after a refill.
    auto* topHolder = new QWidget(side_);
    topHolder->setLayout(top);
    top->setContentsMargins(0, 0, 0, 0);
    column->addWidget(topHolder);
    column->addWidget(detailText(studio.name, {.size = 18, .weight = 700, .maxLines = 2}, side_));
    column->addWidget(detailText(studio.description, {.size = 14, .maxLines = 3, .lineHeight = 1.4,
                                                      .colour = detailMutedColour},
                                 side_));
    column->addWidget(new DetailBadge(
                          QStringLiteral("智能协作"),
                          [](const AppTheme& theme) { return StudioPalette::of(theme).collaboration; },
                          material::kAutoAwesome, side_),
                      0, Qt::AlignLeft);
    column->addSpacing(8);
    column->addWidget(detailText(QStringLiteral("工作空间"), {.size = 12, .weight = 600, .colour = detailMutedColour},
                                 side_));
    column->addWidget(new DetailLine(side_));
    // This order must follow the enum's values, since tabEntry() uses the value as an index into
    // tabEntries_.
    for (StudioDetailTab tab : {StudioDetailTab::overview, StudioDetailTab::members, StudioDetailTab::settings}) {
        auto* entry = new DetailTabEntry(
            detailTabInfo(tab, side_), tab == tab_, [this, tab] { setTab(tab); }, side_);
        tabEntries_.push_back(entry);
        column->addWidget(entry);
    }
    column->addSpacing(8);
    column->addWidget(new DetailLine(side_));
    column->addWidget(detailText(QStringLiteral("快速统计"), {.size = 12, .weight = 600}, side_));
    const int online = countOnlineMembers(studio);
    // Two online members out of five read "2/5" in the primary colour; none online gives "0/5" in
    // the muted one. The explicit std::function gives both branches of the choice a common type.
    memberStat_ = detailText(QStringLiteral("%1/%2").arg(online).arg(studio.members.size()),
                             {.size = 12, .weight = 600,
                              .colour = online == 0 ? std::function<QColor(const AppTheme&)>(detailMutedColour)
                                                    : [](const AppTheme& t) { return t.colorScheme().primary; }},
                             nullptr);
    column->addWidget(detailStatRow(material::kGroups, fixed.accent, QStringLiteral("团队成员"), memberStat_, side_));
    column->addWidget(detailStatRow(
        material::kPsychology, fixed.collaboration, QStringLiteral("协作模式"),
        detailText(QStringLiteral("智能协作"),
                   {.size = 12,
                    .weight = 600,
                    .colour = [](const AppTheme& theme) { return StudioPalette::of(theme).collaboration; }},
                   nullptr),
        side_));
    ageStat_ = detailText(formatStudioAge(studio.createdAt), {.size = 12, .weight = 600}, nullptr);
    column->addWidget(detailStatRow(material::kToday, fixed.settingsAccent, QStringLiteral("创建时间"), ageStat_, side_));
    column->addStretch(1);
}

void StudioDetailPage::setTab(StudioDetailTab tab)
{
    if (tab == tab_)
        return;
    tab_ = tab;
    // Before the studio has arrived only the choice is stored; buildStudioView() then opens on
    // that tab.
    if (!studioView_)
        return;
    // An entry's current flag is fixed when it is made, so moving the highlight means filling the
    // panel again.
    fillSidePanel();
    buildTab();
}

void StudioDetailPage::buildTab()
{
    const DetailTabInfo info = detailTabInfo(tab_, this);
    title_->setText(info.title);
    subtitle_->setText(info.subtitle);
    if (tabView_) {
        // Hidden at once so the old and new tabs never show together, but deleted later, as the
        // overview's callback can switch tabs from within the very view being replaced.
        tabView_->hide();
        tabView_->deleteLater();
        tabView_ = nullptr;
    }
    const AIStudio& studio = *shown_;
    // The tabs' callbacks hold this guarded pointer, so one that fires after the page is gone does
    // nothing.
    const QPointer<StudioDetailPage> self(this);
    switch (tab_) {
    case StudioDetailTab::overview:
        tabView_ = new StudioOverviewTab(studio, [self] {
            if (self)
                self->setTab(StudioDetailTab::members);
        }, content_);
        break;
    case StudioDetailTab::members:
        tabView_ = new MembersPanel(studio, cubit_, services_.makers, content_);
        break;
    case StudioDetailTab::settings:
        tabView_ = new StudioSettingsTab(
            studio, cubit_, services_.makers.capabilityApi, [self](const AIStudio& updated) {
                if (self)
                    self->reloadStudioAndMembers(updated);
            },
            [self] {
                if (self)
                    self->backToList();
            },
            content_);
        break;
    }
    content_->layout()->addWidget(tabView_);
    tabView_->show();
}

QWidget* StudioDetailPage::tabEntry(StudioDetailTab tab) const
{
    const auto index = std::size_t(tab);
    // Before the side panel is first filled the list is empty, and the answer is null.
    return index < tabEntries_.size() ? tabEntries_.at(index) : nullptr;
}

void StudioDetailPage::backToList()
{
    services_.leave(routes::aiStudio, QVariantMap{{QStringLiteral("activeSegment"), QStringLiteral("studios")}});
}

void StudioDetailPage::retry()
{
    // The page does not change here: the spinner returns when the detail cubit reports loading and
    // the listener drops the held error.
    runDetached(cubit_->selectStudio(studioId_));
}

void StudioDetailPage::reloadStudioAndMembers(const AIStudio& updated)
{
    // A studio the tab has just read back is the detail's already.
    const Nullable<AIStudio>& held = cubit_->detailCubit()->state().studio;
    // The comparison saves a second request for the same studio. The members are loaded in either
    // case, as equality of the detail's studio says nothing of the member cubit's list.
    if (!held || !(*held == updated))
        runDetached(cubit_->detailCubit()->loadStudioDetail(studioId_));
    runDetached(cubit_->memberCubit()->loadMembers(studioId_));
}

void StudioDetailPage::editStudio()
{
    if (!shown_)
        return;
    // The callback captures the cubit and takes the id from the studio it is given, so it does not
    // depend on the page still existing when the dialog reports an update. The reloaded studio
    // reaches the page through the detail listener and render().
    const std::shared_ptr<AIStudioCubit> cubit = cubit_;
    std::function<void(const AIStudio&)> onUpdated = [cubit](const AIStudio& studio) {
        runDetached(cubit->detailCubit()->loadStudioDetail(studio.id));
        runDetached(cubit->memberCubit()->loadMembers(studio.id));
    };
    runDetached(showCreateStudioDialog(this, cubit_->managementCubit(), *shown_, onUpdated));
}

} // namespace mofan
