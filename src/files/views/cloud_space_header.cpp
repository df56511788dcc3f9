/*
 * Lays out the tabs, the add button and the quota in one row and paints the divider under them. A
 * press on the button starts a detached coroutine that picks files, passes their paths to the bloc
 * and shows a refusal if one comes back. The header holds the bloc only weakly, while a running
 * upload holds it strongly. The coroutine may therefore outlive the header, and it checks for that
 * before it shows anything.
 */
#include "files/views/cloud_space_header.h"

#include "core/state/run_detached.h"
#include "files/models/cloud_upload_types.h"
#include "files/state/user_resource_bloc.h"
#include "files/views/category_tab_bar.h"
#include "files/views/quota_view.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/toast.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/files/file_picker_service.h"

#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

namespace {

constexpr int kCloudSpaceHeaderGap = spaceStep::kSm;
constexpr int kHorizontalPadding = spaceStep::kLg;
constexpr int kVerticalPadding = spaceStep::kXs;
constexpr int kCloudSpaceHeaderIconSize = 18;
constexpr int kCloudSpaceHeaderDivider = 1;

} // namespace

// Keeps a weak pointer to the bloc, so the header alone doesn't extend its life; the picker is
// shared.
CloudSpaceHeader::CloudSpaceHeader(std::shared_ptr<UserResourceBloc> bloc, std::shared_ptr<FilePickerService> picker,
                                   QWidget* parent)
    : QWidget(parent), bloc_(bloc), picker_(std::move(picker))
{
    auto* row = new QHBoxLayout(this);
    // The bottom margin is one divider thicker, so that the children don't cover the line drawn by
    // paintEvent.
    row->setContentsMargins(kHorizontalPadding, kVerticalPadding, kHorizontalPadding, kVerticalPadding + kCloudSpaceHeaderDivider);
    row->setSpacing(0);
    tabs_ = new CategoryTabBar(this);
    row->addWidget(tabs_);
    row->addSpacing(kCloudSpaceHeaderGap);

    GeneralButton::Params add;
    add.type = ButtonType::text;
    add.text = QStringLiteral("添加文件");
    add.textColor = themeColorsOf(this).primary;
    add.icon = new SvgIcon(QStringLiteral("assets/icons/24x/ai_upload.svg"), QSize(kCloudSpaceHeaderIconSize, kCloudSpaceHeaderIconSize),
                           themeColorsOf(this).primary);
    // The bloc is locked at the time of the press. If it is gone, or there is no picker, the press
    // does nothing.
    add.onPressed = [this] {
        if (auto bloc = bloc_.lock(); bloc && picker_)
            runDetached(addFiles(QPointer<CloudSpaceHeader>(this), bloc, picker_));
    };
    addFiles_ = new GeneralButton(std::move(add), this);
    row->addWidget(addFiles_);
    row->addStretch(1);
    quota_ = new QuotaView(this);
    row->addWidget(quota_);
}

// Static, with all it needs passed by value: the header may be destroyed during either await, so
// nothing here may go through `this`.
QCoro::Task<> CloudSpaceHeader::addFiles(QPointer<CloudSpaceHeader> self, std::shared_ptr<UserResourceBloc> bloc,
                                          std::shared_ptr<FilePickerService> picker)
{
    const QStringList types = cloudUploadFileTypes();
    const QStringList paths = co_await picker->pickFiles(types, true);
    // An empty list ends the work before the bloc is asked to upload.
    if (paths.isEmpty())
        co_return;
    const std::optional<QString> refusal = co_await bloc->uploadFiles(paths);
    // An empty optional means there is no refusal to show. `self` is tested after the upload,
    // because the header may have gone meanwhile.
    if (refusal && self)
        showErrorToast(self, *refusal);
}

void CloudSpaceHeader::setUserInfo(const Ref<UserInfo>& user)
{
    quota_->setUserInfo(user);
}

void CloudSpaceHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Fills the lowest pixel row: in a header 40 high, the line is at y = 39.
    p.fillRect(QRect(0, height() - kCloudSpaceHeaderDivider, width(), kCloudSpaceHeaderDivider), themeColorsOf(this).divider);
}

} // namespace mofan
