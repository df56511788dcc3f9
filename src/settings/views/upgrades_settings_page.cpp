/*
 * Lays out a centred column and runs the update check behind its button. A click passes a guarded
 * page pointer and a copy of the check function to the static coroutine runCheck(), which may
 * therefore outlive the page. When the check ends, its outcome goes through one common filter and
 * then to the result line, and a newer version is also offered in a dialog. The request counter in
 * checks_ decides whether an outcome still counts.
 */
#include "settings/views/upgrades_settings_page.h"

#include "core/config/app_settings.h"
#include "core/logging/log_text.h"
#include "core/state/run_detached.h"
#include "core/update/app_updater.h"
#include "kit/buttons/general_button.h"
#include "kit/i18n/localization.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "shell/dialogs/update_hint_dialog.h"
#include "shell/window/logo_header.h"

#include <QLabel>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace mofan {

namespace {

constexpr int kLogoSize = 88;
constexpr double kNameSize = typeStep::kSubtitle;
constexpr int kNameWeight = 800;
constexpr int kNameMaxLines = 2;
constexpr int kUpgradesSettingsPageGap = spaceStep::kMd;
constexpr double kUpgradesCheckLineSize = typeStep::kCaption;
constexpr int kUpgradesCheckLineMaxLines = 3; // a failure's reason may be long

} // namespace

// Only the label is translated; "Error" and "-beta" read the same in every language.
QString UpgradesSettingsPage::versionLine(const QString& version)
{
    const QString label = i18n("settings.upgrades.clientVersion");
    if (version.isEmpty())
        return label + QStringLiteral(": Error");
    return label + QLatin1Char(' ') + version + QStringLiteral("-beta");
}

// The version is used only when a newer one is reported. It follows the colon without a space, so
// latestVersion "1.2.0" ends the line with ":1.2.0".
QString UpgradesSettingsPage::checkLine(const UpdateCheck& check)
{
    if (check.newerAvailable)
        return i18n("settings.upgrades.updateAvailable") + u':' + check.latestVersion;
    return i18n("settings.upgrades.upToDate");
}

UpgradesSettingsPage::UpgradesSettingsPage(CheckForUpdates checkForUpdates, QWidget* parent)
    : QWidget(parent), checkForUpdates_(std::move(checkForUpdates))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // This stretch and the one at the end share the spare height, which keeps the content in the
    // middle.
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

    QPointer<UpgradesSettingsPage> self(this);
    check_ = new GeneralButton({.size = ButtonSize::small,
                                .type = ButtonType::primary,
                                .onPressed =
                                    [self] {
                                        // The function is copied into the coroutine, so a check
                                        // under way does not depend on the page's member.
                                        if (self && self->checkForUpdates_)
                                            runDetached(runCheck(self, self->checkForUpdates_));
                                    },
                                .text = i18n("settings.upgrades.checkForUpdates")},
                               this);
    column->addWidget(check_, 0, Qt::AlignHCenter);
    column->addSpacing(kUpgradesSettingsPageGap);

    // Created without text, so the line stays blank until a check has ended.
    checkResult_ = new GeneralText({.fontSize = kUpgradesCheckLineSize,
                                    .textAlign = Qt::AlignCenter,
                                    .maxLines = kUpgradesCheckLineMaxLines,
                                    .overflow = GeneralText::Overflow::ellipsis},
                                   this);
    column->addWidget(checkResult_);
    column->addStretch(1);
}

// The page may be gone when the feed answers (another page chosen, the
// dialog closed).
QCoro::Task<> UpgradesSettingsPage::runCheck(QPointer<UpgradesSettingsPage> page, CheckForUpdates check)
{
    // The ticket is taken before the first suspension, so tickets follow the order of the clicks.
    // The page needs no test here: the handler has just made one, and a QCoro task runs at once up
    // to its first co_await.
    const RequestOrder::Ticket ticket = page->checks_.take();
    UpdateCheck found;
    std::optional<QString> failure;
    try {
        found = co_await check();
    } catch (...) {
        // The failure is only stored here, so that the test below drops outdated failures as well
        // as outdated results. With two checks running, the first one's outcome is ignored even if
        // it arrives first.
        failure = describeException(std::current_exception());
    }
    // A check asked for later tells the newer outcome.
    if (!page || !page->checks_.isLatest(ticket))
        co_return;
    if (failure)
        page->showCheckFailure(*failure);
    else
        page->showCheck(found);
}

// The line is written before the dialog is offered, so the result stays readable on the page
// whatever the user does with the offer.
void UpgradesSettingsPage::showCheck(const UpdateCheck& check)
{
    checkResult_->setText(checkLine(check));
    if (check.newerAvailable)
        offerUpdate(this, check);
}

// The prefix is not translated, and a long reason is cut with an ellipsis after the line limit.
void UpgradesSettingsPage::showCheckFailure(const QString& error)
{
    checkResult_->setText(QStringLiteral("Trigger update failed: ") + error);
}

} // namespace mofan
