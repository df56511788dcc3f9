#pragma once
// Instant creation's part of every run: the service that copies a captured
// chart image to the clipboard.
namespace mofan {

class LaunchComposition;

void registerInstantCreation(LaunchComposition& launch);

} // namespace mofan
