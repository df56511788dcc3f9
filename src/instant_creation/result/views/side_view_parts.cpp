/*
 * Builds the small header and text widgets that side views place in their own layouts, leaving the
 * choice of sizes and line counts for text to the caller.
 */
#include "instant_creation/result/views/side_view_parts.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/secondary_text.h"

#include <QHBoxLayout>
#include <QWidget>

namespace mofan {

namespace {
constexpr int kSideViewTitleWeight = 500;
} // namespace

QWidget* resultSectionHeader(int materialCodePoint, const QString& title, QWidget* parent)
{
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kResultSectionIconGap);
    row->addWidget(materialIcon(materialCodePoint, kResultSectionIconSize), 0, Qt::AlignVCenter);
    auto* text = new GeneralText(
        {.text = title, .fontSize = kResultSectionTitleSize, .fontWeight = 600, .maxLines = 1});
    text->setObjectName(title);
    row->addWidget(text, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, so icon and title stay together at the left.
    row->addStretch(1);
    return header;
}

GeneralText* sideViewText(const QString& text, int size, int maxLines, SideViewTextTone tone)
{
    GeneralText::Params params{.text = text,
                               .fontSize = size,
                               .maxLines = maxLines,
                               .overflow = GeneralText::Overflow::ellipsis};
    // A title changes only the weight and keeps the default colour, while other lines keep the
    // default weight and compute their colour from the theme they are handed.
    if (tone == SideViewTextTone::title)
        params.fontWeight = kSideViewTitleWeight;
    else
        params.colorOf = [](const AppTheme& theme) { return secondaryTextColor(theme); };
    auto* line = new GeneralText(std::move(params));
    // Otherwise the text would swallow the tap meant for its card.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

} // namespace mofan
