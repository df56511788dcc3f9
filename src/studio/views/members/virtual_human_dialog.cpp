/*
 * Shows a modal dialog in which virtual humans are added to a studio or removed from it. What it
 * displays is derived from the member cubit's state and the search text: a state change calls
 * refresh, which discards the body and builds a loading, error, empty or list body in its place.
 * Buttons and the delayed search start detached cubit calls instead of editing rows, and the
 * results come back through the subscription. The add and remove coroutines can outlive the
 * dialog, so they copy what they need before waiting and check that it is still open before
 * showing a toast.
 */
#include "studio/views/members/virtual_human_dialog.h"

#include "studio/models/studio_requests.h"
#include "studio/state/ai_studio_cubit.h"
#include "studio/state/studio_cubits.h"
#include "studio/state/virtual_member_cubit.h"
#include "studio/views/capabilities/capability_dialog_parts.h"
#include "studio/views/show_studio_errors.h"
#include "studio/views/studio_roles.h"

#include "core/clock/clock.h"
#include "core/config/asset_path.h"
#include "core/feedback/toast_presenter.h"
#include "core/logging/log_text.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "virtual_humans/models/virtual_human.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {
constexpr int kVirtualHumanDialogPadding = spaceStep::kXl;
constexpr int kHumanRowGlyph = 28;
constexpr int kHumanRowRadius = 12;
constexpr int kHumanDialogRadius = 16;
constexpr int kHumanDialogButton = 32;
constexpr int kHumanDialogToolIcon = 18;
constexpr int kHumanDialogSpinner = 28;
constexpr double kHumanDialogSpinnerStroke = 2.5;
constexpr int kHumanDialogMoreSpinner = 20;
constexpr double kHumanDialogMoreSpinnerStroke = 2;
constexpr int kHumanDialogStateIcon = 40;
constexpr GeneralText::Overflow kHumanDialogCut = GeneralText::Overflow::ellipsis;
constexpr TextFormat kHumanDialogTitle{studioRole::text, typeStep::kTitle, 700};
constexpr TextFormat kHumanRowName{studioRole::text, typeStep::kBodyLarge, 600};
constexpr TextFormat kHumanRowAdded{studioRole::success, typeStep::kCaption, 600};
constexpr TextFormat kHumanDialogBodyMediumSecondary{studioRole::secondaryText, typeStep::kBody, 500};
constexpr TextFormat kHumanDialogBodySecondary{studioRole::secondaryText, typeStep::kBody, 400};
constexpr TextFormat kHumanDialogCaptionSecondary{studioRole::secondaryText, typeStep::kCaption, 400};
constexpr TextFormat kHumanDialogSubtitleSemibold{studioRole::text, typeStep::kSubtitle, 600};

void print(const QString& line)
{
    qDebug().noquote() << QStringLiteral("[VirtualHumanDialog] ") + line;
}

} // namespace

// A row is built for one fixed added state and wires only the callback that fits it; a change of
// state reaches the screen as a new row from VirtualHumanDialog::refresh.
VirtualHumanRow::VirtualHumanRow(const VirtualHuman& human, bool added, std::function<void()> onAdd,
                                 std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent), added_(added)
{
    setObjectName(QStringLiteral("virtualHumanRow"));
    // Pictures only from the assets: an outside text never reaches a file elsewhere.
    if (const std::optional<QString> path = bundledAssetFilePath(human.animation)) {
        QImageReader reader(*path);
        // One read gives one frame, so an animated file appears as a still. A file that cannot be
        // decoded leaves the image null and falls back to the person icon, just as a path that did
        // not resolve does.
        picture_ = reader.read();
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spaceStep::kMd, spaceStep::kMd, spaceStep::kMd, spaceStep::kMd);
    row->setSpacing(spaceStep::kMd);
    avatar_ = new QWidget;
    avatar_->setFixedSize(kAvatarSize, kAvatarSize);
    // With a picture the avatar widget stays empty and only reserves the space; paintEvent draws
    // the picture, or the coloured disc behind this icon, at its geometry.
    if (picture_.isNull()) {
        auto* avatarRow = new QHBoxLayout(avatar_);
        avatarRow->setContentsMargins(0, 0, 0, 0);
        avatarRow->addWidget(materialIcon(material::kPerson, kHumanRowGlyph, StudioPalette::of(this).onAccent), 0, Qt::AlignCenter);
    }
    row->addWidget(avatar_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(spaceStep::k2xs);
    QList<GeneralText*> lines{
        new GeneralText({.text = human.name, .maxLines = 1, .overflow = kHumanDialogCut, .yieldsWidth = true},
                        kHumanRowName),
        new GeneralText({.text = human.title.isEmpty() ? QStringLiteral("专业助手") : human.title,
                         .maxLines = 1,
                         .overflow = kHumanDialogCut,
                         .yieldsWidth = true},
                        kHumanDialogCaptionSecondary)};
    // An empty personality gets no line at all, while an empty title is replaced by a default text
    // above.
    if (!human.personality.isEmpty())
        lines.append(new GeneralText(
            {.text = human.personality, .maxLines = 2, .overflow = kHumanDialogCut, .yieldsWidth = true},
            kHumanDialogCaptionSecondary));
    // The lines keep together in the middle of the row, two as well as three.
    texts->addStretch(1);
    for (GeneralText* line : lines) {
        line->setObjectName(QStringLiteral("humanLine"));
        texts->addWidget(line);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    const StudioPalette palette = StudioPalette::of(this);
    if (added_) {
        auto* badge = new GeneralText({.text = QStringLiteral("已添加"), .maxLines = 1, .overflow = kHumanDialogCut},
                                      kHumanRowAdded);
        badge->setObjectName(QStringLiteral("addedBadge"));
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(badge, 0, Qt::AlignVCenter);
        remove_ = new GeneralButton({.size = ButtonSize::small,
                                     .onPressed = std::move(onRemove),
                                     .text = QStringLiteral("移除"),
                                     .backgroundColor = palette.danger,
                                     .textColor = palette.onAccent});
        remove_->setObjectName(QStringLiteral("removeVirtualHuman"));
        row->addWidget(remove_, 0, Qt::AlignVCenter);
    } else {
        add_ = new GeneralButton({.size = ButtonSize::small,
                                  .onPressed = std::move(onAdd),
                                  .text = QStringLiteral("添加"),
                                  .backgroundColor = palette.success,
                                  .textColor = palette.onAccent});
        add_->setObjectName(QStringLiteral("addVirtualHuman"));
        row->addWidget(add_, 0, Qt::AlignVCenter);
    }
}

// Collects the lines by their object name, which keeps the "已添加" badge out of the result.
QStringList VirtualHumanRow::texts() const
{
    QStringList out;
    for (GeneralText* t : findChildren<GeneralText*>(QStringLiteral("humanLine")))
        out << t->text();
    return out;
}

void VirtualHumanRow::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(added_ ? withOpacity(palette.success, 0.5) : palette.border, 1));
    p.setBrush(palette.capabilityCard);
    // A 1 px pen is centred on the outline, so the rectangle is pulled in by half a pixel on each
    // side; otherwise the outer half of the stroke would fall outside the widget and be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kHumanRowRadius, kHumanRowRadius);
    // The avatar is a direct child of the row, so its geometry is already in the coordinates
    // painted here.
    const QRectF circle(avatar_->geometry());
    if (!picture_.isNull()) {
        QPainterPath clip;
        clip.addEllipse(circle);
        p.setClipPath(clip);
        // The picture is scaled in device pixels until it covers the circle, and the overflow is
        // cut evenly from both sides. For a 50 px circle at pixel ratio 2, a 200×100 picture must
        // cover 100×100 and stays 200×100; the source rectangle then starts at x = (200 - 100) / 2
        // = 50, y = 0, and its 100×100 pixels are drawn into the 50 px circle.
        const QImage fitted =
            picture_.scaled(circle.size().toSize() * devicePixelRatioF(), Qt::KeepAspectRatioByExpanding,
                            Qt::SmoothTransformation);
        p.drawImage(circle, fitted, QRectF(QPointF((fitted.width() - circle.width() * devicePixelRatioF()) / 2,
                                                   (fitted.height() - circle.height() * devicePixelRatioF()) / 2),
                                           circle.size() * devicePixelRatioF()));
        p.setClipping(false);
        return;
    }
    p.setPen(Qt::NoPen);
    // Reached only without a picture. The icon is a child widget, so it is drawn on top of this
    // disc.
    p.setBrush(added_ ? palette.success : palette.accent);
    p.drawEllipse(circle);
}

// Builds the fixed parts first, because refresh writes to the header line and the body column. The
// dialog then shows what the cubit already holds, and the load that may replace it is queued
// behind that.
VirtualHumanDialog::VirtualHumanDialog(AIStudio studio, std::shared_ptr<AIStudioCubit> cubit, QWidget* parent)
    : DialogSurface(kHumanDialogRadius, parent), studio_(std::move(studio)), cubit_(std::move(cubit))
{
    setObjectName(QStringLiteral("virtualHumanDialog"));
    setMaximumSize(kPanel);
    print(QStringLiteral("对话框初始化开始..."));
    print(QStringLiteral("工作室ID: ") + studio_.id);
    print(QStringLiteral("工作室名称: ") + studio_.name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kVirtualHumanDialogPadding, kVirtualHumanDialogPadding, kVirtualHumanDialogPadding,
                               kVirtualHumanDialogPadding);
    column->setSpacing(spaceStep::kLg);

    auto* header = new QHBoxLayout;
    header->setSpacing(spaceStep::kMd);
    header->addWidget(new CapabilityIconTile(material::kPersonAdd, 40, 22));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(spaceStep::k2xs);
    titles->addWidget(new GeneralText(
        {.text = QStringLiteral("添加虚拟人"), .maxLines = 1, .overflow = kHumanDialogCut, .yieldsWidth = true},
        kHumanDialogTitle));
    headerLine_ = new GeneralText({.maxLines = 1, .overflow = kHumanDialogCut, .yieldsWidth = true},
                                  kHumanDialogCaptionSecondary);
    headerLine_->setObjectName(QStringLiteral("studioLine"));
    titles->addWidget(headerLine_);
    header->addLayout(titles, 1);
    auto* close = new TooltipIconButton({.width = kHumanDialogButton,
                                         .height = kHumanDialogButton,
                                         .icon = materialIcon(material::kClose, kHumanDialogToolIcon),
                                         .onPressed = [this] { closeModalDialog(this); },
                                         .tooltip = QStringLiteral("关闭")});
    close->setObjectName(QStringLiteral("closeDialog"));
    close_ = close;
    header->addWidget(close_, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(spaceStep::kSm);
    searchRow->addWidget(materialIcon(material::kSearch, kHumanDialogToolIcon));
    search_ = new AppTextField({.hint = QStringLiteral("搜索虚拟人名称、技能或描述..."),
                                .fontSize = typeStep::kBody,
                                .onChanged = [this](const QString& text) { onVirtualHumanSearchChanged(text); }});
    search_->setObjectName(QStringLiteral("virtualHumanSearch"));
    searchRow->addWidget(search_, 1);
    auto* reload = new TooltipIconButton({.width = kHumanDialogButton,
                                           .height = kHumanDialogButton,
                                           .icon = materialIcon(material::kRefresh, kHumanDialogToolIcon),
                                           .onPressed = [this] { loadAvailableVirtualHumans(false); },
                                           .tooltip = QStringLiteral("刷新")});
    reload->setObjectName(QStringLiteral("refreshVirtualHumans"));
    searchRow->addWidget(reload);
    column->addLayout(searchRow);

    // The holder stays while refresh swaps the body inside it. The search field lies outside, so
    // it keeps its text and focus when results arrive.
    auto* bodyHolder = new QWidget;
    bodyColumn_ = new QVBoxLayout(bodyHolder);
    bodyColumn_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bodyHolder, 1);

    if (cubit_)
        subscription_ = cubit_->memberCubit()->listen([this](const VirtualMemberState&) { refresh(); });
    // Needed once by hand, since the listener only reports changes and the dialog would otherwise
    // open without a body.
    refresh();
    // After the first frame.
    QPointer<VirtualHumanDialog> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->loadAvailableVirtualHumans(false);
        },
        Qt::QueuedConnection);
}

VirtualHumanDialog::~VirtualHumanDialog() = default;

QString VirtualHumanDialog::headerLine() const
{
    return headerLine_->text();
}

// Gives nothing while the list is shown, and nothing when there is no body. Without a cubit that
// is the lasting state, because refresh returns before it builds one.
QStringList VirtualHumanDialog::stateTexts() const
{
    QStringList texts;
    if (body_ && content_ != Content::list)
        for (GeneralText* t : body_->findChildren<GeneralText*>())
            texts << t->text();
    return texts;
}

QList<GeneralButton*> VirtualHumanDialog::stateButtons() const
{
    // The search is recursive, so buttons nested deeper in the body are found too; the rows'
    // buttons are left out by the list check.
    return body_ && content_ != Content::list ? body_->findChildren<GeneralButton*>() : QList<GeneralButton*>();
}

// Reload, retry, "加载更多" and the delayed search all go through here, so a further page is asked for
// with the same search text as the list it extends. Nothing is returned: the result appears when
// the cubit's state changes and refresh runs.
void VirtualHumanDialog::loadAvailableVirtualHumans(bool loadMore)
{
    if (!cubit_)
        return;
    print(QStringLiteral("开始加载可用虚拟人... (loadMore: %1)").arg(loadMore ? QStringLiteral("true") : QStringLiteral("false")));
    print(QStringLiteral("搜索条件: ") + searchText_);
    runDetached(cubit_->memberCubit()->loadAvailable(loadMore, searchText_));
}

void VirtualHumanDialog::onVirtualHumanSearchChanged(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Set at once, although the load waits, because the timer below compares against it and
    // showEmpty words its message by it.
    searchText_ = trimmed;
    // Redraws at once for the new search text. The rows themselves are not filtered here; they
    // change when the load brings a new list.
    refresh();
    QPointer<VirtualHumanDialog> self(this);
    // Once, 500 ms after the last keystroke, when nothing else was typed since.
    searchDelay_ = Clock::instance().singleShot(kSearchDelayMs, [self, trimmed] {
        if (self && self->searchText_ == trimmed)
            self->loadAvailableVirtualHumans(false);
    });
}

// The human is taken by value because the coroutine may still run after the row that started it is
// gone. For the same reason the cubit and the studio id are copied up front, and after the wait
// the dialog is reached only through the guarded pointer.
QCoro::Task<> VirtualHumanDialog::addVirtualHumanFromDialog(VirtualHuman human)
{
    QPointer<VirtualHumanDialog> self(this);
    std::shared_ptr<AIStudioCubit> cubit = cubit_;
    const QString studioId = studio_.id;
    if (!cubit)
        co_return;
    print(QStringLiteral("开始添加虚拟人（乐观模式）..."));
    print(QStringLiteral("虚拟人ID: ") + human.id);
    print(QStringLiteral("虚拟人名称: ") + human.name);
    AddStudioMemberRequest request;
    // The member starts with the human's name as nickname and its title as role. An empty title is
    // sent empty; the default title in the row is for display only.
    request.virtualHumanId = human.id;
    request.nickname = human.name;
    request.customRole = human.title;
    print(QStringLiteral("请求数据: ") + QString::fromStdString(request.toJson().dump()));
    std::exception_ptr failure;
    try {
        auto add = cubit->memberCubit()->addMember(studioId, request);
        co_await std::move(add);
    } catch (...) {
        // The exception is kept so that logging, the toast and the early return happen after the
        // try block, on a path separate from success.
        failure = std::current_exception();
    }
    if (failure) {
        print(QStringLiteral("添加虚拟人失败（已自动回滚）: ") + describeException(failure));
        // Two checks, because a closed dialog may still exist as an object: self tells whether it
        // is alive, closed_ whether the user has left it. Either one suppresses the toast.
        if (self && !self->closed_)
            presentErrorToast(QStringLiteral("添加失败：") + studioFailureText(failure));
        co_return;
    }
    // Runs before the check for an open dialog, so the studio's detail is loaded again even if the
    // user closed the dialog during the request. A failed request does not get here.
    runDetached(cubit->detailCubit()->loadStudioDetail(studioId));
    if (self && !self->closed_) {
        presentSuccessToast(QStringLiteral("虚拟人 %1 添加成功").arg(human.name));
        print(QStringLiteral("虚拟人添加成功（乐观更新）"));
    }
}

// Mirrors the add coroutine, with one more step: removal needs the member's id, while the row
// knows only the virtual human's.
QCoro::Task<> VirtualHumanDialog::removeVirtualHumanFromDialog(VirtualHuman human)
{
    QPointer<VirtualHumanDialog> self(this);
    std::shared_ptr<AIStudioCubit> cubit = cubit_;
    const QString studioId = studio_.id;
    if (!cubit)
        co_return;
    print(QStringLiteral("开始移除虚拟人（乐观模式）..."));
    print(QStringLiteral("虚拟人ID: ") + human.id);
    print(QStringLiteral("虚拟人名称: ") + human.name);
    print(QStringLiteral("工作室ID: ") + studioId);
    std::exception_ptr failure;
    try {
        QString memberId;
        // Looked up in the cubit's state at the time of the click, not when the row was built. If
        // several members share the virtual human, the first one is removed.
        for (const AIStudioMember& m : cubit->memberCubit()->state().members)
            if (m.virtualHumanId == human.id) {
                memberId = m.id;
                break;
            }
        if (memberId.isEmpty())
            throw std::runtime_error("Exception: 未找到该虚拟人对应的成员");
        print(QStringLiteral("找到要移除的成员ID: ") + memberId);
        auto remove = cubit->memberCubit()->removeMember(studioId, memberId);
        co_await std::move(remove);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        print(QStringLiteral("移除虚拟人失败（已自动回滚）: ") + describeException(failure));
        if (self && !self->closed_)
            presentErrorToast(QStringLiteral("移除失败：") + studioFailureText(failure));
        co_return;
    }
    runDetached(cubit->detailCubit()->loadStudioDetail(studioId));
    if (self && !self->closed_) {
        presentSuccessToast(QStringLiteral("虚拟人 %1 移除成功").arg(human.name));
        print(QStringLiteral("虚拟人移除成功（乐观更新）"));
    }
}

// Rebuilds the whole body from the current state. It is cheap to reason about because no row is
// ever updated in place, but pointers into the old body must not be kept across a call.
void VirtualHumanDialog::refresh()
{
    if (!cubit_)
        return;
    const VirtualMemberState& state = cubit_->memberCubit()->state();
    headerLine_->setText(QStringLiteral("当前工作室：%1（%2 人）").arg(studio_.name).arg(state.members.size()));
    // The rows and the "加载更多" button belong to the body about to be deleted, so the references to
    // them are dropped first.
    rows_.clear();
    loadMore_ = nullptr;
    footerSpins_ = false;
    if (body_) {
        body_->hide();
        // Deletion waits for the event loop because a click on a button in this very body can lead
        // here, and that button must live until its handler returns. Hiding takes the old body off
        // the screen and out of the layout meanwhile.
        body_->deleteLater();
        body_ = nullptr;
    }
    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spaceStep::kMd);
    const QList<VirtualHuman> available = state.availableVirtualHumans;
    // The order decides mixed states. Loading with nothing to show wins over an error, so a retry
    // from an empty list shows the spinner. Loading with rows present keeps the rows in view, and
    // an error replaces even a filled list.
    if (state.isLoadingAvailable && available.isEmpty())
        showLoading(column);
    else if (state.availableError)
        showError(column, *state.availableError);
    else if (available.isEmpty())
        showEmpty(column);
    else
        showList(column, state);
    bodyColumn_->addWidget(body_);
}

// The equal stretches above and below keep the content in the vertical middle; the error and empty
// bodies do the same.
void VirtualHumanDialog::showLoading(QVBoxLayout* column)
{
    const StudioPalette palette = StudioPalette::of(this);
    content_ = Content::loading;
    column->addStretch(1);
    column->addWidget(new LoadingSpinner(kHumanDialogSpinner, palette.accent, kHumanDialogSpinnerStroke), 0,
                      Qt::AlignHCenter);
    column->addWidget(new GeneralText({.text = QStringLiteral("正在加载可用虚拟人..."), .textAlign = Qt::AlignHCenter},
                                      kHumanDialogBodyMediumSecondary));
    column->addStretch(1);
}

void VirtualHumanDialog::showError(QVBoxLayout* column, const QString& message)
{
    QPointer<VirtualHumanDialog> self(this);
    const StudioPalette palette = StudioPalette::of(this);
    content_ = Content::error;
    column->addStretch(1);
    column->addWidget(materialIcon(material::kError, kHumanDialogStateIcon, palette.danger), 0, Qt::AlignHCenter);
    column->addWidget(new GeneralText({.text = message, .textAlign = Qt::AlignHCenter}, kHumanDialogBodySecondary));
    auto* retry = new GeneralButton({.onPressed =
                                         [self] {
                                             // The retry uses the search text at the time of the
                                             // click, since loadAvailableVirtualHumans reads it
                                             // then.
                                             if (self)
                                                 self->loadAvailableVirtualHumans(false);
                                         },
                                     .text = QStringLiteral("重新加载"),
                                     .backgroundColor = palette.accent,
                                     .textColor = palette.onAccent});
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void VirtualHumanDialog::showEmpty(QVBoxLayout* column)
{
    QPointer<VirtualHumanDialog> self(this);
    const StudioPalette palette = StudioPalette::of(this);
    content_ = Content::empty;
    // Fixed when the body is built and captured by the button, so its action matches its label. A
    // change of the search text calls refresh, which builds a new body with the new value.
    const bool searching = !searchText_.isEmpty();
    column->addStretch(1);
    column->addWidget(
        materialIcon(searching ? material::kSearch : material::kPerson, kHumanDialogStateIcon, palette.secondaryText),
        0, Qt::AlignHCenter);
    column->addWidget(new GeneralText(
        {.text = searching ? QStringLiteral("没有找到匹配的虚拟人") : QStringLiteral("暂无可用的虚拟人"),
         .textAlign = Qt::AlignHCenter},
        kHumanDialogSubtitleSemibold));
    column->addWidget(new GeneralText(
        {.text = searching ? QStringLiteral("尝试调整搜索条件") : QStringLiteral("请稍后重试或联系管理员"),
         .textAlign = Qt::AlignHCenter},
        kHumanDialogCaptionSecondary));
    auto* button = new GeneralButton({.onPressed =
                                          [self, searching] {
                                              if (!self)
                                                  return;
                                              if (searching) {
                                                  self->search_->controller()->clear();
                                                  // Called directly so the search resets even if
                                                  // clearing the field reports nothing. It replaces
                                                  // this body at once, and the full list is requested
                                                  // after the usual search delay.
                                                  self->onVirtualHumanSearchChanged(QString());
                                              } else {
                                                  self->loadAvailableVirtualHumans(false);
                                              }
                                          },
                                      .text = searching ? QStringLiteral("清除搜索") : QStringLiteral("重新加载"),
                                      .backgroundColor = palette.accent,
                                      .textColor = palette.onAccent});
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void VirtualHumanDialog::showList(QVBoxLayout* column, const VirtualMemberState& state)
{
    QPointer<VirtualHumanDialog> self(this);
    const StudioPalette palette = StudioPalette::of(this);
    const QList<VirtualHuman> available = state.availableVirtualHumans;
    content_ = Content::list;
    // Gathered once so each human is checked against a set instead of scanning all members again
    // for every row.
    QSet<QString> added;
    for (const AIStudioMember& m : state.members)
        added.insert(m.virtualHumanId);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(spaceStep::kSm);
    for (const VirtualHuman& human : available) {
        // The callbacks hold their own copy of the human, as they outlive both the loop variable
        // and the local list.
        auto* row = new VirtualHumanRow(
            human, added.contains(human.id),
            [self, human] {
                if (self)
                    runDetached(self->addVirtualHumanFromDialog(human));
            },
            [self, human] {
                if (self)
                    runDetached(self->removeVirtualHumanFromDialog(human));
            });
        rows_.append(row);
        rows->addWidget(row);
    }
    // While a load runs the spinner takes the button's place, so a second page cannot be requested
    // from here until the first is done. Without more pages neither is shown, even during a
    // reload.
    if (state.hasMore) {
        if (state.isLoadingAvailable) {
            footerSpins_ = true;
            rows->addWidget(new LoadingSpinner(kHumanDialogMoreSpinner, palette.accent, kHumanDialogMoreSpinnerStroke),
                            0, Qt::AlignHCenter);
        } else {
            loadMore_ = new GeneralButton({.size = ButtonSize::small,
                                           .type = ButtonType::outline,
                                           .onPressed =
                                               [self] {
                                                   if (self)
                                                       self->loadAvailableVirtualHumans(true);
                                               },
                                           .text = QStringLiteral("加载更多")});
            loadMore_->setObjectName(QStringLiteral("loadMoreVirtualHumans"));
            rows->addWidget(loadMore_, 0, Qt::AlignHCenter);
        }
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading its rows.
    rows->addStretch(1);
    column->addWidget(plainScrollArea(list, Qt::Vertical), 1);
}

// Finishes when the task from showModalDialog does. The studio and the cubit come by value and
// move into the dialog, so the caller need not keep them alive.
QCoro::Task<> showVirtualHumanDialog(QWidget* context, AIStudio studio, std::shared_ptr<AIStudioCubit> cubit)
{
    auto* dialog = new VirtualHumanDialog(std::move(studio), std::move(cubit));
    QPointer<VirtualHumanDialog> guard(dialog);
    // Marks the dialog as closed so that requests still running end without a toast. The guard
    // covers a dialog that is already deleted when this is called.
    std::function<void()> onClosed = [guard] {
        if (guard)
            guard->markClosed();
    };
    auto shown = showModalDialog(dialog, context, onClosed);
    co_await std::move(shown);
}

} // namespace mofan
