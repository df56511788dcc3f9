#pragma once
// The user-name field of the settings: filled with the signed-in user's name.
// Leaving it with a changed name sends the new name and waits for the server:
// once it is stored the field confirms it and a second later starts the app
// anew so every view shows the new name; a refused or failed rename shows the
// error and puts the old name back. A blank name is not sent (the old one
// comes back), nor is one while the previous rename is still on its way.
#include "core/launch/launch_app_fn.h"
#include "settings/views/profile_change.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;

namespace mofan {

class SettingsUserBloc;

class SettingsUserNameField : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kRelaunchDelayMs = kRelaunchAfterChangeMs;
    // The new name goes to `bloc` as updateUserName.
    SettingsUserNameField(const QString& userName, std::shared_ptr<SettingsUserBloc> bloc, LaunchAppFn launchApp,
                          QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    QLabel* label() const { return label_; }
    const QString& lastSavedName() const { return lastSavedName_; }
    bool isSaving() const { return saving_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusLost();
    static QCoro::Task<> rename(QPointer<SettingsUserNameField> self, std::shared_ptr<SettingsUserBloc> bloc,
                                LaunchAppFn launchApp, QString name);

    std::shared_ptr<SettingsUserBloc> bloc_;
    LaunchAppFn launchApp_;
    QString lastSavedName_;
    bool saving_ = false;
    QLabel* label_ = nullptr;
    QLineEdit* field_ = nullptr;
};

} // namespace mofan
