#pragma once
// Signing in, in every run: the state holders of the start screen, the
// password and QR-code logins and the sign-up (each made anew per lookup with
// the run's user repository), and their pages ("/", "/SignInScreen",
// "/SignUpScreen", "/WorkspaceErrorScreen").
namespace mofan {

class AppComposition;

void registerSignin(AppComposition& app);

} // namespace mofan
