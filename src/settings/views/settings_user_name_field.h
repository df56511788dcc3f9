#pragma once
// The user-name field of the settings: filled with the signed-in user's name.
// Leaving it with a changed name sends the new name, confirms at once without
// waiting for the server, and a second later starts the app anew so every
// view shows the new name.
#include "core/launch/launch_app_fn.h"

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
    static constexpr int kRelaunchDelayMs = 1000;
    // The new name goes to `bloc` as updateUserName.
    SettingsUserNameField(const QString& userName, std::shared_ptr<SettingsUserBloc> bloc, LaunchAppFn launchApp,
                          QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    QLabel* label() const { return label_; }
    const QString& lastSavedName() const { return lastSavedName_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusLost();

    std::shared_ptr<SettingsUserBloc> bloc_;
    LaunchAppFn launchApp_;
    QString lastSavedName_;
    QLabel* label_ = nullptr;
    QLineEdit* field_ = nullptr;
};

} // namespace mofan
