#pragma once
// The files' part of every run: the page "/files" and its library.
namespace mofan {

class AppComposition;

void registerFiles(AppComposition& app);

} // namespace mofan
