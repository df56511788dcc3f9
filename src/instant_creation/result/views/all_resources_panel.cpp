/*
 * Builds the side panel's list and turns a tap on a row into opening a link and closing the panel.
 * The constructor makes one ResourceRow per resource, in list order, and each row's tap calls
 * choose() with its index. choose() starts the browser without waiting for it and then runs the
 * owner's close callback, after which the panel may no longer exist.
 */
#include "instant_creation/result/views/all_resources_panel.h"

#include "instant_creation/result/views/side_view_parts.h"

#include "core/state/run_detached.h"
#include "kit/links/open_link.h"
#include "kit/scroll/overlay_scrollbar_view.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kResourceRowLineGap = spaceStep::k2xs;
constexpr int kResourcesHeaderGap = spaceStep::kMd;

} // namespace

ResourceRow::ResourceRow(CreationResource resource, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), resource_(std::move(resource))
{
    setObjectName(QStringLiteral("resourceRow"));
    setToolTip(resource_.url);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kResourceRowLineGap);
    // Reads the member, since the constructor's parameter has already been moved from. Titles may
    // take two lines, subtitles one.
    title_ = sideViewText(resource_.title, kTitleSize, kTitleLines, SideViewTextTone::title);
    title_->setObjectName(QStringLiteral("resourceTitle"));
    column->addWidget(title_);
    subtitle_ = sideViewText(resource_.subtitle, kSubtitleSize, 1, SideViewTextTone::secondary);
    subtitle_->setObjectName(QStringLiteral("resourceSubtitle"));
    column->addWidget(subtitle_);
}

void ResourceRow::paintEvent(QPaintEvent*)
{
    // A row at rest paints nothing, so the panel's surface shows through; the rounded box appears
    // only while hovered or pressed.
    if (!isHovered() && !isPressed())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(themeOf(this).appColors.hoverBG3);
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

AllResourcesPanel::AllResourcesPanel(QList<CreationResource> resources, std::function<void()> onClose,
                                     QWidget* parent)
    : QWidget(parent), resources_(std::move(resources)), onClose_(std::move(onClose))
{
    setObjectName(QStringLiteral("allResourcesPanel"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kPadding, 0, 0);
    column->setSpacing(kResourcesHeaderGap);
    header_ = new GeneralText({.text = kHeaderText,
                               .fontSize = kHeaderSize,
                               .fontWeight = 600,
                               .maxLines = 1,
                               .colorOf = [](const AppTheme& theme) { return theme.colors.primary; }});
    header_->setObjectName(QStringLiteral("allResourcesHeader"));
    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(kPadding, 0, kPadding, 0);
    headerRow->addWidget(header_);
    column->addLayout(headerRow);

    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    // The rows' texts line up with the header; their hover boxes reach out.
    rows->setContentsMargins(kPadding - ResourceRow::kPadding, 0, 0, kPadding);
    rows->setSpacing(kRowGap);
    for (qsizetype i = 0; i < resources_.size(); ++i) {
        // The tap carries an index, not the resource. resources_ does not change after
        // construction, so index i names the same resource as rows_[i].
        auto* row = new ResourceRow(resources_[i], [this, i] { choose(i); });
        rows_.append(row);
        rows->addWidget(row);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    rows->addStretch(1);
    column->addWidget(new OverlayScrollbarView(plainScrollArea(list)), 1);
}

void AllResourcesPanel::choose(qsizetype index)
{
    // choose() is public, so the index is checked: with three resources only 0 to 2 do anything,
    // and an empty list ignores every index.
    if (index < 0 || index >= resources_.size())
        return;
    // Copies: closing may take the panel with it.
    const QString url = resources_[index].url;
    const std::function<void()> onClose = onClose_;
    // Detached, so the panel closes without waiting for the browser. It is started before the
    // callback, because afterwards no member may be touched.
    runDetached(openLinkInBrowser(url));
    if (onClose)
        onClose();
}

void AllResourcesPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), themeOf(this).appColors.surface);
}

} // namespace mofan
