/*
 * Watches the line edit for loss of focus and saves a changed name through a detached coroutine.
 * saving_ and lastSavedName_ link the two halves: onFocusLost() reads them to decide whether to
 * send, and rename() updates them once the answer is in.
 */
#include "settings/views/settings_user_name_field.h"

#include "core/state/run_detached.h"
#include "kit/i18n/localization.h"
#include "kit/theme/spacing_steps.h"
#include "settings/state/settings_user_bloc.h"
#include "settings/views/profile_change.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kLabelGap = spaceStep::kXsSm; // between the label and the field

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
    // The event is only observed and then passed on, so the line edit still does its own focus
    // handling.
    if (watched == field_ && event->type() == QEvent::FocusOut)
        onFocusLost();
    return QWidget::eventFilter(watched, event);
}

void SettingsUserNameField::onFocusLost()
{
    const QString name = field_->text();
    // The comparison is exact, while the blank test below trims: with "Ann" saved, "Ann " counts
    // as a change and is sent as typed, but "  " is replaced by "Ann".
    if (saving_ || name == lastSavedName_)
        return;
    if (name.trimmed().isEmpty() || !bloc_) {
        field_->setText(lastSavedName_);
        return;
    }
    // Set before the coroutine starts, because it may run at once and clear the flag again.
    saving_ = true;
    runDetached(rename(QPointer<SettingsUserNameField>(this), bloc_, launchApp_, name));
}

// Static, with its arguments held by value, so the coroutine can finish after the field is
// destroyed; self is then null and the widget is left alone.
QCoro::Task<> SettingsUserNameField::rename(QPointer<SettingsUserNameField> self,
                                            std::shared_ptr<SettingsUserBloc> bloc, LaunchAppFn launchApp,
                                            QString name)
{
    const std::optional<QString> failure = co_await profileChangeFailure(bloc->updateUserName(name));
    if (self) {
        self->saving_ = false;
        if (failure)
            self->field_->setText(self->lastSavedName_);
        else
            self->lastSavedName_ = name;
        reportProfileChange(self, failure);
    }
    if (failure)
        co_return;
    // Also when the settings closed meanwhile: the new name is stored.
    co_await relaunchAfterChange(std::move(launchApp));
}

} // namespace mofan
