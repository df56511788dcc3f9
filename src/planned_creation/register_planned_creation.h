#pragma once
// The planned-creation page at "/planned_creation".
namespace mofan {

class AppComposition;

void registerPlannedCreation(AppComposition& app);

} // namespace mofan
