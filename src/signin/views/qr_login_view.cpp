/*
 * Joins the common sign-in page layout, the QR-code panel and one bloc, and passes a confirmed
 * login on to the application launcher. The panel and this view listen to the same bloc
 * separately: the panel draws the states, while this view acts only on a login state that holds an
 * outcome.
 */
#include "signin/views/qr_login_view.h"

#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "signin/state/qr_login_bloc.h"
#include "signin/views/qr_login_panel.h"
#include "signin/views/sign_in_page_layout.h"

#include <QVBoxLayout>

namespace mofan {

QrLoginView::QrLoginView(std::shared_ptr<QrLoginBloc> bloc, std::function<void()> switchForm, LaunchAppFn launchApp,
                         QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), launchApp_(std::move(launchApp))
{
    const SignInPageLayout layout = layOutSignInPage(this, std::move(switchForm));
    appBar_ = layout.appBar;
    panel_ = new QrLoginPanel(bloc_, layout.column);
    layout.items->addWidget(panel_, 0, Qt::AlignHCenter);

    subscription_ = bloc_->listen([this](const QRCodeState& state) {
        const auto* login = state.as<QRCodeStateLogin>();
        if (!login || !login->successOrFail)
            return;
        logInfo(QStringLiteral("QR-code login confirmed, relaunching"));
        // An empty launcher is accepted and leaves just the log line.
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
