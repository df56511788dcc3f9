#pragma once
// The QR-code half of the sign-in window: the app bar with the switch to the
// password form, the logo header and the QR-code panel. A confirmed login
// holding the user relaunches the application into the signed-in window,
// once for each such state.
#include "core/launch/launch_app_fn.h"
#include "records/broadcast.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace mofan {

class QrLoginBloc;
class QrLoginPanel;
class SignInAppBar;

class QrLoginView : public QWidget {
    Q_OBJECT
public:

    QrLoginView(std::shared_ptr<QrLoginBloc> bloc, std::function<void()> switchForm, LaunchAppFn launchApp,
                QWidget* parent = nullptr);
    ~QrLoginView() override;

    QrLoginPanel* panel() const { return panel_; }
    SignInAppBar* appBar() const { return appBar_; }

private:
    std::shared_ptr<QrLoginBloc> bloc_;
    LaunchAppFn launchApp_;
    Subscription subscription_;
    SignInAppBar* appBar_ = nullptr;
    QrLoginPanel* panel_ = nullptr;
};

} // namespace mofan
