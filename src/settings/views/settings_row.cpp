/*
 * Lays out one setting from left to right: the texts, the caller's controls in list order, then
 * the restore button if there is one. Everything is built once from Params; afterwards the row
 * only reacts to a theme change, by recolouring the description.
 */
#include "settings/views/settings_row.h"

#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr double kSettingsRowTitleSize = typeStep::kBody;
constexpr int kSettingsRowTitleWeight = 500;
constexpr double kSettingsRowDescriptionSize = typeStep::kMicro;
constexpr int kSettingsRowDescriptionWeight = 400;
constexpr int kSettingsRowDescriptionBottom = spaceStep::kXs;
constexpr int kMaxLines = 2;
constexpr int kResetButtonSize = 24;
constexpr int kResetIconSize = 16;
constexpr int kSettingsRowTrailingGap = spaceStep::kSm;

} // namespace

SettingsRow::SettingsRow(Params params, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSettingsRowTrailingGap);

    auto* texts = new QVBoxLayout;
    // This margin lies below the description; title and description themselves touch, as the
    // spacing is 0.
    texts->setContentsMargins(0, 0, 0, kSettingsRowDescriptionBottom);
    texts->setSpacing(0);
    title_ = new GeneralText({.text = params.title,
                              .fontSize = kSettingsRowTitleSize,
                              .fontWeight = kSettingsRowTitleWeight,
                              .maxLines = kMaxLines,
                              .overflow = GeneralText::Overflow::ellipsis},
                             this);
    // The hint colour is read once here, so changeEvent() has to set it again for a new theme.
    description_ = new GeneralText({.text = params.description,
                                    .fontSize = kSettingsRowDescriptionSize,
                                    .fontWeight = kSettingsRowDescriptionWeight,
                                    .color = themeColorsOf(this).hint,
                                    .maxLines = kMaxLines,
                                    .overflow = GeneralText::Overflow::ellipsis},
                                   this);
    texts->addWidget(title_);
    texts->addWidget(description_);
    // The texts take the spare width, which pushes the controls and the restore button to the
    // right edge.
    row->addLayout(texts, 1);

    // Adding a control to the layout makes it a child of this row, so the row deletes it and the
    // caller must not.
    for (QWidget* trailing : params.trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);

    // An empty callback leaves reset_ null. The test has to come before the move below, after
    // which params.onReset can no longer be relied on.
    if (params.onReset) {
        reset_ = new TooltipIconButton(
            {.width = kResetButtonSize,
             .icon = new SvgIcon(QStringLiteral("assets/icons/16x/restore.svg"), QSize(kResetIconSize, kResetIconSize)),
             .onPressed = std::move(params.onReset),
             .tooltip = i18n("settings.appearance.resetSetting")},
            this);
        row->addWidget(reset_, 0, Qt::AlignVCenter);
    }
}

void SettingsRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        description_->setColor(themeColorsOf(this).hint);
}

} // namespace mofan
