#include "shell/dialogs/update_hint_dialog.h"

#include "core/launch/environment_file.h"
#include "core/logging/uncaught_error_hook.h"
#include "core/state/run_detached.h"
#include "core/update/app_updater.h"
#include "core/update/version_check.h"
#include "kit/i18n/localization.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace mofan {

UpdateHintDialog::UpdateHintDialog(const QString& version, bool compulsory, const QString& content,
                                   const QString& title, QWidget* parent)
    : QDialog(parent), compulsory_(compulsory)
{
    setObjectName(QStringLiteral("UpdateHintDialog"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);

    title_ = new QLabel(title.isEmpty() ? i18n("settings.upgrades.hintTitle") : title, this);
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title_->setFont(titleFont);
    layout->addWidget(title_);

    content_ = new QLabel(content.isEmpty() ? i18n("settings.upgrades.updateAvailable") + u':' + version : content,
                          this);
    content_->setWordWrap(true);
    layout->addWidget(content_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    website_ = new QPushButton(i18n("settings.upgrades.updateOffice"), this);
    updateNow_ = new QPushButton(i18n("settings.upgrades.updateNow"), this);
    updateNow_->setDefault(true);
    buttons->addWidget(website_);
    buttons->addWidget(updateNow_);
    layout->addLayout(buttons);

    connect(website_, &QPushButton::clicked, this, &UpdateHintDialog::openWebsite);
    connect(updateNow_, &QPushButton::clicked, this, &UpdateHintDialog::updateNow);
}

QString UpdateHintDialog::titleText() const
{
    return title_->text();
}

QString UpdateHintDialog::contentText() const
{
    return content_->text();
}

void UpdateHintDialog::reject()
{
    if (!compulsory_)
        QDialog::reject();
}

void UpdateHintDialog::closeEvent(QCloseEvent* event)
{
    if (compulsory_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void UpdateHintDialog::openWebsite()
{
    try {
        QDesktopServices::openUrl(QUrl(EnvironmentFile::instance().websiteUrl()));
    } catch (...) {
        reportUncaughtError(std::current_exception()); // WEBSITE_URL missing from the environment file
    }
}

void UpdateHintDialog::updateNow()
{
    if (!compulsory_)
        accept();
    runDetached(triggerUpdateCheck());
}

UpdateHintDialog* showUpdateHint(QWidget* parent, const QString& version, bool compulsory, const QString& content,
                                 const QString& title)
{
    auto* dialog = new UpdateHintDialog(version, compulsory, content, title, parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

QCoro::Task<> checkForceUpdate(QWidget* parent)
{
    QPointer<QWidget> guard(parent);
    const VersionCheckResult result = co_await checkClientVersion();
    if (parent && !guard)
        co_return;
    const QString title = i18n("settings.upgrades.hintTitleForceUpdate");
    const QString content = i18n("settings.upgrades.hintContentForceUpdate");
    if (result.forceUpdate)
        showUpdateHint(guard, result.latestVersion, true, content + u':' + result.latestVersion, title);
}

} // namespace mofan
