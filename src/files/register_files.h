#pragma once
// The files' part of every run: the page "/files".
namespace mofan {

class AppComposition;

void registerFiles(AppComposition& app);

} // namespace mofan
