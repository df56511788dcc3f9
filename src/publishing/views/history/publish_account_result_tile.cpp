/*
 * Shows how publishing went for one account: avatar with platform logo, user name, and a success
 * or failure line. Everything is built once in the constructor from the stored row, and
 * succeeded() decides which status line is made. A failure also gets a mark, and a tooltip
 * carrying the row's response.
 */
#include "publishing/views/history/publish_account_result_tile.h"

#include "kit/hover/hover_tooltip.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/images/general_image.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "publishing/views/rounded_asset_picture.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kResultTilePadding = spaceStep::kMd;
constexpr int kResultTileGap = spaceStep::kMd;
constexpr double kResultTileNameSize = typeStep::kBody;
constexpr double kResultTileStatusSize = typeStep::kCaption;
constexpr int kResultTileErrorIconSize = 14;
constexpr int kResultTileErrorGap = 5; // between the failure text and its mark
constexpr int kResultTileRowEnd = spaceStep::kSmMd;

} // namespace

PublishAccountResultTile::PublishAccountResultTile(PublishHistoryRow row, QWidget* parent)
    : QWidget(parent), row_(std::move(row))
{
    // row has been moved from by now, so everything below reads row_.
    setObjectName(QStringLiteral("publishAccountResultTile"));
    const FixedColors& fixed = themeOf(this).fixedColors;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kResultTilePadding, kResultTilePadding, kResultTilePadding, kResultTilePadding);
    layout->setSpacing(kResultTileGap);

    // The avatar, and the logo on its lower end corner.
    auto* avatar = new GeneralImage(row_.platformAvatar, this);
    avatar_ = avatar;
    // Without a logo path no logo widget is made and the avatar stands alone.
    if (!row_.platformLogo.isEmpty()) {
        logo_ = new RoundedAssetPicture(row_.platformLogo, kLogoSize, kLogoRadius, avatar);
        logo_->setObjectName(QStringLiteral("publishResultLogo"));
        // The logo is placed by hand as a child of the avatar, outside any layout, so Qt does not
        // mirror it: right to left it sits at x 0, otherwise flush with the right edge.
        const int x = layoutDirection() == Qt::RightToLeft ? 0 : GeneralImage::kSize - kLogoSize;
        logo_->move(x, GeneralImage::kSize - kLogoSize);
        logo_->raise();
    }
    layout->addWidget(avatar, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(spaceStep::kXs);
    name_ = new GeneralText({.text = row_.platformUsername, .fontSize = kResultTileNameSize, .maxLines = 1});
    texts->addWidget(name_);

    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(0);
    const bool success = succeeded();
    // The signal colours (green 500, red 500) the buttons of those kinds use.
    status_ = new GeneralText({.text = success ? QStringLiteral("发布成功") : QStringLiteral("发布失败"),
                               .fontSize = kResultTileStatusSize,
                               .color = success ? fixed.successButton : fixed.dangerButton,
                               .maxLines = 1});
    if (success) {
        statusRow->addWidget(status_);
    } else {
        // Text and mark share one widget so that the tooltip can wrap both, and hovering either
        // shows the response. The layout gets the tooltip, which holds the group.
        auto* group = new QWidget;
        auto* groupRow = new QHBoxLayout(group);
        groupRow->setContentsMargins(0, 0, 0, 0);
        groupRow->setSpacing(kResultTileErrorGap);
        groupRow->addWidget(status_);
        errorIcon_ = materialIcon(material::kHistoryResultError, kResultTileErrorIconSize, fixed.dangerButton);
        groupRow->addWidget(errorIcon_);
        failureTooltip_ = new HoverTooltip(row_.response, group);
        statusRow->addWidget(failureTooltip_);
    }
    statusRow->addSpacing(kResultTileRowEnd);
    // Takes up the spare width, so the status keeps its own size and a failure's hover area ends
    // near its mark.
    statusRow->addStretch(1);
    texts->addLayout(statusRow);
    layout->addLayout(texts, 1);
}

bool PublishAccountResultTile::succeeded() const
{
    // Only the exact text "success" counts; an empty status or any other value is shown as 发布失败.
    return row_.status == QLatin1String("success");
}

} // namespace mofan
