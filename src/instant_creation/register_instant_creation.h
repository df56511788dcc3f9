#pragma once
// Instant creation's part of every run: the service that copies a captured
// chart image to the clipboard, the instant-creation page at "/ai_agent", and
// the scheduled-task runner's automatic creation (`TaskCreationViewMaker`).
namespace mofan {

class AppComposition;

void registerInstantCreation(AppComposition& app);

} // namespace mofan
