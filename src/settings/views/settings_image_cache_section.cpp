/*
 * Shows the state of an image cache cubit that it creates itself, and lets the user clear the
 * cache. The constructor builds the labels, the spinner and the button, draws the current state
 * and then listens, so later states lead back to render. render shows either the size or the
 * spinner, depending on whether the state carries a size. The button starts the cubit's clear as a
 * detached task, and its outcome is seen here through the states the cubit sends.
 */
#include "settings/views/settings_image_cache_section.h"

#include "core/state/run_detached.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/i18n/localization.h"
#include "kit/layout/horizontal_gap.h"
#include "kit/menu/text_action_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "settings/models/format_cache_size.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kImageCacheSectionTitleWeight = 500;
constexpr int kGap = spaceStep::kXsSm;
constexpr double kSizeFontSize = typeStep::kHeadlineSmall;
constexpr int kSizeHeight = 26;
constexpr int kImageCacheSectionSpinnerSize = 26;
constexpr double kImageCacheSectionSpinnerStroke = 2;
constexpr double kImageCacheSectionDescriptionSize = typeStep::kMicro;
constexpr int kImageCacheSectionDescriptionWeight = 400;
constexpr int kImageCacheSectionDescriptionBottom = spaceStep::kXs;
constexpr int kClearWidth = 60;
constexpr QMargins kClearPadding(spaceStep::kSm, spaceStep::kXsSm, spaceStep::kSm, spaceStep::kXsSm);
constexpr int kImageCacheSectionTrailingGap = spaceStep::kLgXl;

} // namespace

SettingsImageCacheSection::SettingsImageCacheSection(SettingsImageCacheCubit::FolderFn folder, QWidget* parent)
    : QWidget(parent), cubit_(SettingsImageCacheCubit::create(std::move(folder)))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, kImageCacheSectionDescriptionBottom);
    left->setSpacing(kGap);
    title_ = new GeneralText({.text = i18n("settings.files.cache"), .fontWeight = kImageCacheSectionTitleWeight, .maxLines = 1}, this);
    left->addWidget(title_);
    size_ = new GeneralText({.text = QString(), .fontSize = kSizeFontSize, .maxLines = 1}, this);
    size_->setObjectName(QStringLiteral("cacheSize"));
    // The text is as high as the spinner, 26 pixels, so swapping one for the other does not move
    // the description below.
    size_->setFixedHeight(kSizeHeight);
    left->addWidget(size_);
    spinner_ = new LoadingSpinner(kImageCacheSectionSpinnerSize, themeOf(this).colorScheme().primary, kImageCacheSectionSpinnerStroke, this);
    spinner_->setFixedSize(kImageCacheSectionSpinnerSize, kImageCacheSectionSpinnerSize);
    left->addWidget(spinner_);
    description_ = new GeneralText({.text = i18n("settings.files.cacheDesc"),
                                    .fontSize = kImageCacheSectionDescriptionSize,
                                    .fontWeight = kImageCacheSectionDescriptionWeight,
                                    .color = themeColorsOf(this).hint},
                                   this);
    left->addWidget(description_);
    row->addLayout(left, 1);

    // The button's callback holds the cubit weakly, so it does not extend the cubit's life; if the
    // cubit is gone, a press does nothing.
    std::weak_ptr<SettingsImageCacheCubit> weak = cubit_;
    clear_ = new TextActionButton({.text = i18n("settings.files.cacheClear"),
                                   .onPressed =
                                       [weak] {
                                           if (auto cubit = weak.lock())
                                               runDetached(cubit->clear());
                                       },
                                   .padding = kClearPadding},
                                  this);
    clear_->setMinimumWidth(kClearWidth); // wider when the label needs it
    row->addWidget(clear_, 0, Qt::AlignVCenter);
    row->addWidget(new HorizontalGap(kImageCacheSectionTrailingGap, this));

    // Needs description_, spinner_ and clear_, so it comes after all three are built. The button
    // gets its colours here for the first time.
    applyTheme();
    // Draws the state the cubit already has, so the section is right before the first change
    // arrives; without this the empty size text and the spinner would both be visible.
    render();
    // The listener checks this guarded pointer, which turns null with the widget, before it calls
    // render.
    QPointer<SettingsImageCacheSection> self(this);
    subscription_ = cubit_->listen([self](const SettingsImageCacheState&) {
        if (self)
            self->render();
    });
}

SettingsImageCacheSection::~SettingsImageCacheSection()
{
    // cubit() hands out shared ownership, so the cubit may outlive this widget; closing it here
    // does not wait for the last owner to let go.
    cubit_->close();
}

void SettingsImageCacheSection::render()
{
    // as gives null for a state of another kind, and each such state shows the spinner, also when
    // a size was shown before. The old text then stays in the hidden label until a new size
    // replaces it.
    const auto* received = cubit_->state().as<SettingsImageCacheStateDidReceivedSize>();
    size_->setVisible(received != nullptr);
    spinner_->setVisible(received == nullptr);
    if (received)
        size_->setText(formatCacheSize(received->size));
}

void SettingsImageCacheSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The colours were handed to the child widgets as values, so a palette change has to hand them
    // over again.
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

// Covers the parts that were given explicit colours. The description and the spinner get the same
// roles as in the constructor, so a change of role has to be made in both places.
void SettingsImageCacheSection::applyTheme()
{
    const ColorScheme scheme = themeOf(this).colorScheme();
    description_->setColor(themeColorsOf(this).hint);
    spinner_->setColor(scheme.primary);
    clear_->setColors(scheme.primary, scheme.primaryContainer, scheme.onPrimary);
}

} // namespace mofan
