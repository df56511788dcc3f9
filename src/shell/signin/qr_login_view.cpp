/*
 * Builds the QR-code login page and relaunches the application once the login succeeds. The view
 * and its panel share one bloc: the panel is handed it, while the view listens only for a login
 * state that reports success. Closing the view closes the bloc, so it should not be shared with
 * anything that outlives this page.
 */
#include "shell/signin/qr_login_view.h"

#include "core/logging/log.h"
#include "core/logging/uncaught_error_hook.h"
#include "core/signin/qr_login_bloc.h"
#include "shell/i18n/localization.h"
#include "shell/signin/qr_login_panel.h"
#include "shell/signin/sign_in_app_bar.h"
#include "shell/window/logo_header.h"

#include <QVBoxLayout>

namespace mofan {

QrLoginView::QrLoginView(std::shared_ptr<QrLoginBloc> bloc, std::function<void()> switchForm, LaunchAppFn launchApp,
                         QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), launchApp_(std::move(launchApp))
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    appBar_ = new SignInAppBar(std::move(switchForm), this);
    page->addWidget(appBar_);

    auto* column = new QWidget(this);
    column->setFixedWidth(kColumnWidth);
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);
    items->addWidget(new LogoHeader(96, i18n("welcomeText"), column));
    panel_ = new QrLoginPanel(bloc_, column);
    items->addWidget(panel_, 0, Qt::AlignHCenter);

    // Equal stretches above and below centre the column in the space under the app bar.
    page->addStretch(1);
    page->addWidget(column, 0, Qt::AlignHCenter);
    page->addStretch(1);

    subscription_ = bloc_->listen([this](const QRCodeState& state) {
        const auto* login = state.as<QRCodeStateLogin>();
        // Other states, and a login state that reports failure, pass by here without effect.
        if (!login || !login->successOrFail)
            return;
        logInfo(QStringLiteral("QR-code login confirmed, relaunching"));
        // The callback cannot await, so the launch task runs detached; an empty launchApp_ leaves
        // the page as it is.
        if (launchApp_)
            runDetached(launchApp_());
    });
}

QrLoginView::~QrLoginView()
{
    // The screen's bloc lives and closes with it.
    bloc_->close();
}

} // namespace mofan
