#include "settings/views/settings_user_name_field.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/feedback/toast.h"
#include "kit/i18n/localization.h"
#include "settings/state/settings_user_bloc.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kLabelGap = 6; // between the label and the field

// Runs on even when the settings are closed within the second.
QCoro::Task<> relaunchLater(LaunchAppFn launchApp)
{
    co_await Clock::instance().delay(SettingsUserNameField::kRelaunchDelayMs);
    if (launchApp)
        co_await launchApp();
}

} // namespace

SettingsUserNameField::SettingsUserNameField(const QString& userName, std::shared_ptr<SettingsUserBloc> bloc,
                                             LaunchAppFn launchApp, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), launchApp_(std::move(launchApp)),
      lastSavedName_(userName)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kLabelGap);
    label_ = new QLabel(i18n("settings.user.name"), this);
    QFont labelFont = label_->font();
    labelFont.setWeight(QFont::Medium);
    label_->setFont(labelFont);
    column->addWidget(label_);
    field_ = new QLineEdit(userName, this);
    field_->setObjectName(QStringLiteral("userNameField"));
    label_->setBuddy(field_);
    field_->installEventFilter(this);
    column->addWidget(field_);
}

bool SettingsUserNameField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::FocusOut)
        onFocusLost();
    return QWidget::eventFilter(watched, event);
}

void SettingsUserNameField::onFocusLost()
{
    const QString name = field_->text();
    if (name == lastSavedName_)
        return;
    lastSavedName_ = name;
    if (bloc_)
        bloc_->add(SettingsUserEventUpdateUserName{name});
    showSuccessToast(this, i18n("settings.user.updateSuccess"));
    runDetached(relaunchLater(launchApp_));
}

} // namespace mofan
