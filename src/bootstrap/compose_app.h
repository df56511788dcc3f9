#pragma once
// The application as its parts make it up: each part registers its services,
// state holders, pages, launch steps and what it adds to the shell in one
// function, and this lists them in order.
namespace mofan {

class AppComposition;

void composeApp(AppComposition& app);

} // namespace mofan
