/*
 * Fills the route table with factories that run later, when a page is opened, so nothing is built
 * while the table is set up. Pages with a state holder fetch it from the registry inside the
 * factory, and those that can end in a launch also receive relaunch.
 */
#include "signin/views/sign_in_pages.h"

#include "core/launch/launch_app.h"
#include "core/registry/service_registry.h"
#include "shell/window/sign_in_window_frame.h"
#include "signin/state/qr_login_bloc.h"
#include "signin/state/sign_in_bloc.h"
#include "signin/state/sign_up_bloc.h"
#include "signin/state/start_screen_bloc.h"
#include "signin/views/password_sign_in_form.h"
#include "signin/views/qr_login_view.h"
#include "signin/views/sign_up_screen.h"
#include "signin/views/start_screen.h"
#include "signin/views/workspace_error_screen.h"

namespace mofan {

namespace {

// Fits launchApp to the callable without arguments that the pages store and start themselves.
QCoro::Task<> relaunch()
{
    return launchApp();
}

} // namespace

void addSignInPages(RootPageTable& pages, ServiceRegistry& registry)
{
    // The factories keep this pointer, so the registry must outlive the table.
    ServiceRegistry* r = &registry;
    pages[routes::start] = [r](const PageContext&) -> QWidget* { return new StartScreen(r->get<StartScreenBloc>()); };
    pages[routes::signIn] = [r](const PageContext&) -> QWidget* {
        // Both state holders are taken now; the password form itself is built
        // on the first switch to it.
        return new SignInWindowFrame(
            [qrLogin = r->get<QrLoginBloc>()](std::function<void()> switchForm) -> QWidget* {
                return new QrLoginView(qrLogin, std::move(switchForm), relaunch);
            },
            [signIn = r->get<SignInBloc>()](std::function<void()> switchForm) -> QWidget* {
                return new PasswordSignInForm(signIn, std::move(switchForm), relaunch);
            });
    };
    pages[routes::signUp] = [r](const PageContext&) -> QWidget* {
        return new SignUpScreen(r->get<SignUpBloc>(), relaunch);
    };
    // Needs no registry, as the screen makes its own bloc. The result is nullptr when the extras
    // carry no ApiFailure.
    pages[routes::workspaceError] = [](const PageContext& page) -> QWidget* {
        return WorkspaceErrorScreen::fromExtra(page.extra, relaunch);
    };
}

} // namespace mofan
