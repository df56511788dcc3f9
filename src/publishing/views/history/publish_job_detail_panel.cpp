/*
 * Builds the side panel of one job once, in its constructor, from its own copy of the entry. A
 * fixed head holds cover, title and close button, and the scrolling list of account results takes
 * the height left under it. Closing is left to the owner: the button only calls the callback
 * given. Without an entry nothing is built, so the child pointers stay null and painting is
 * skipped.
 */
#include "publishing/views/history/publish_job_detail_panel.h"

#include "kit/buttons/general_button.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "publishing/views/history/publish_account_result_tile.h"
#include "publishing/views/history/publish_history_cover.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kDetailPanelSidePadding = spaceStep::kLg;
constexpr int kDetailPanelHeadBottom = 20;  // the head's row sits this far above its lower edge
// With a head 120 high and a bottom margin of 20, the cover and the title end at 100 and the close
// button at 80.
constexpr int kDetailPanelCloseLift = 20;   // the close button is moved up by this much
constexpr int kDetailPanelCoverGap = 10;
constexpr double kDetailPanelTitleSize = typeStep::kSubtitle;
constexpr int kDetailPanelTitleLines = 2;
constexpr int kDetailPanelCloseIcon = 20;
} // namespace

PublishJobDetailPanel::PublishJobDetailPanel(std::optional<PublishHistoryEntry> entry, std::function<void()> onClose,
                                             std::shared_ptr<ImageCacheService> images, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), onClose_(std::move(onClose))
{
    setObjectName(QStringLiteral("publishJobDetailPanel"));
    // Returns before any layout or child exists, so the accessors give nullptr and tiles() an
    // empty list.
    if (!entry_) {
        setFixedSize(0, 0);
        return;
    }
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    head_ = new QWidget;
    head_->setObjectName(QStringLiteral("publishJobDetailHead"));
    head_->setFixedHeight(kHeadHeight);
    auto* headRow = new QHBoxLayout(head_);
    headRow->setContentsMargins(kDetailPanelSidePadding, 0, kDetailPanelSidePadding, kDetailPanelHeadBottom);
    headRow->setSpacing(kDetailPanelCoverGap);
    // The parameters were moved into the members above, so from here on the entry is read through
    // entry_; the image cache goes on to the cover.
    cover_ = new PublishHistoryCover(entry_->cover, std::move(images));
    headRow->addWidget(cover_, 0, Qt::AlignBottom);
    title_ = new GeneralText({.text = entry_->title,
                              .fontSize = kDetailPanelTitleSize,
                              .maxLines = kDetailPanelTitleLines,
                              .overflow = GeneralText::Overflow::ellipsis});
    titleTooltip_ = new HoverTooltip(entry_->title, title_);
    // The tooltip goes into the row in the title's place, and its stretch of 1 takes the width
    // left by cover and button.
    headRow->addWidget(titleTooltip_, 1, Qt::AlignBottom);

    GeneralButton::Params close;
    close.size = ButtonSize::small;
    close.type = ButtonType::none;
    close.icon = materialIcon(material::kHistoryPanelClose, kDetailPanelCloseIcon);
    QPointer<PublishJobDetailPanel> self(this);
    // The guard turns a press into nothing once the panel is gone; an empty callback is passed
    // over as well.
    close.onPressed = [self] {
        if (self && self->onClose_)
            self->onClose_();
    };
    auto* closeButton = new GeneralButton(std::move(close));
    closeButton->setObjectName(QStringLiteral("publishJobDetailClose"));
    close_ = closeButton;
    // Lifted by the same distance the row keeps above the head's edge.
    auto* closeBox = new QVBoxLayout;
    closeBox->setContentsMargins(0, 0, 0, kDetailPanelCloseLift);
    closeBox->addWidget(closeButton, 0, Qt::AlignBottom);
    headRow->addLayout(closeBox);
    column->addWidget(head_);

    auto* tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("publishJobDetailTiles"));
    auto* tileColumn = new QVBoxLayout(tiles);
    tileColumn->setContentsMargins(0, 0, 0, 0);
    tileColumn->setSpacing(0);
    for (const PublishHistoryRow& row : entry_->accountRows)
        tileColumn->addWidget(new PublishAccountResultTile(row));
    // The stretch after the last tile keeps a short list at the top.
    tileColumn->addStretch(1);
    list_ = plainScrollArea(tiles, Qt::Vertical);
    column->addWidget(list_, 1);
}

QList<PublishAccountResultTile*> PublishJobDetailPanel::tiles() const
{
    // The search goes through all descendants, since the tiles sit inside the scroll area and are
    // not direct children.
    return findChildren<PublishAccountResultTile*>();
}

void PublishJobDetailPanel::paintEvent(QPaintEvent*)
{
    if (!entry_)
        return;
    QPainter p(this);
    // The colour is read at each paint, so a repaint after a theme change picks up the new one.
    p.fillRect(rect(), themeColorsOf(this).surface);
}

} // namespace mofan
