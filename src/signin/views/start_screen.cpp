/*
 * Shows a spinner while the bloc looks up the login, then leaves the page according to the state
 * that comes back. A state that is neither authenticated nor unauthenticated changes nothing, so
 * the spinner stays.
 */
#include "signin/views/start_screen.h"

#include "kit/feedback/loading_spinner.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"
#include "signin/state/start_screen_bloc.h"

#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kStartScreenSpinnerSize = 32;
constexpr double kStartScreenSpinnerStroke = 3;
} // namespace

StartScreen::StartScreen(std::shared_ptr<StartScreenBloc> bloc, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new LoadingSpinner(kStartScreenSpinnerSize, QColor(), kStartScreenSpinnerStroke, this), 0, Qt::AlignCenter);

    // The listener is in place before the event below is added, so the answer can't arrive
    // unheard.
    subscription_ = bloc_->listen([this](const SplashState& state) {
        if (state.auth.is<StartAuthStateAuthenticated>()) {
            goToPage(routes::my);
        } else if (state.auth.is<StartAuthStateUnauthenticated>()) {
            replaceTopLevelPage(this, routes::signIn);
        }
    });
    bloc_->add(SplashEventGetUser{});
}

StartScreen::~StartScreen()
{
    // The screen's bloc lives and closes with it.
    bloc_->close();
}

} // namespace mofan
