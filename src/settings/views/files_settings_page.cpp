/*
 * Stacks the location and image cache sections in one scrollable column, passing each the options
 * it needs by move, so the options are spent once the constructor has run. The page itself holds
 * no state beyond pointers to its two sections.
 */
#include "settings/views/files_settings_page.h"

#include "kit/layout/horizontal_divider.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/theme/spacing_steps.h"
#include "settings/views/settings_image_cache_section.h"

#include <QDesktopServices>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kSectionGap = spaceStep::kMd;

} // namespace

FilesSettingsPage::FilesSettingsPage(Options options, QWidget* parent) : QWidget(parent)
{
    // Settled before the sections are made, so the location section gets a callable opener even
    // when the caller gave none.
    auto openUrl = options.openUrl ? std::move(options.openUrl)
                                   : SettingsLocationSection::OpenUrl([](const QUrl& url) {
                                         return QDesktopServices::openUrl(url);
                                     });
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSectionGap);
    location_ = new SettingsLocationSection(std::move(options.paths), std::move(openUrl));
    column->addWidget(location_);
    column->addWidget(new HorizontalDivider);
    cache_ = new SettingsImageCacheSection(std::move(options.cacheFolder));
    column->addWidget(cache_);
    column->addWidget(new HorizontalDivider);
    // Takes up the spare height, which keeps the sections at the top.
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(plainScrollArea(content));
}

} // namespace mofan
