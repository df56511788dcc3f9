#include "settings/views/upgrades_settings_page.h"

#include "core/config/app_settings.h"
#include "core/state/run_detached.h"
#include "core/update/app_updater.h"
#include "kit/buttons/general_button.h"
#include "kit/i18n/localization.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "shell/window/logo_header.h"

#include <QLabel>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kLogoSize = 88;
constexpr double kNameSize = typeStep::kSubtitle;
constexpr int kNameWeight = 800;
constexpr int kNameMaxLines = 2;
constexpr int kUpgradesSettingsPageGap = spaceStep::kMd;

} // namespace

QString UpgradesSettingsPage::versionLine(const QString& version)
{
    const QString label = i18n("settings.upgrades.clientVersion");
    if (version.isEmpty())
        return label + QStringLiteral(": Error");
    return label + QLatin1Char(' ') + version + QStringLiteral("-beta");
}

UpgradesSettingsPage::UpgradesSettingsPage(CheckForUpdates checkForUpdates, QWidget* parent)
    : QWidget(parent), checkForUpdates_(checkForUpdates ? std::move(checkForUpdates) : CheckForUpdates(triggerUpdateCheck))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);

    logo_ = new QLabel(this);
    logo_->setFixedSize(kLogoSize, kLogoSize);
    logo_->setPixmap(logoPixmap(kLogoSize));
    logo_->setAlignment(Qt::AlignCenter);
    column->addWidget(logo_, 0, Qt::AlignHCenter);

    name_ = new GeneralText({.text = i18n("appName"),
                             .fontSize = kNameSize,
                             .fontWeight = kNameWeight,
                             .textAlign = Qt::AlignCenter,
                             .maxLines = kNameMaxLines},
                            this);
    column->addWidget(name_, 0, Qt::AlignHCenter);
    column->addSpacing(kUpgradesSettingsPageGap);

    version_ = new GeneralText({.text = versionLine(AppSettings::instance().appVersion()), .textAlign = Qt::AlignCenter},
                               this);
    column->addWidget(version_, 0, Qt::AlignHCenter);
    column->addSpacing(kUpgradesSettingsPageGap);

    auto check = checkForUpdates_;
    check_ = new GeneralButton({.size = ButtonSize::small,
                                .type = ButtonType::primary,
                                .onPressed = [check] { runDetached(check()); },
                                .text = i18n("settings.upgrades.checkForUpdates")},
                               this);
    column->addWidget(check_, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

} // namespace mofan
