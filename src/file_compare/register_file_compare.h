#pragma once
// The file compare page at "/diff_comparison".
namespace mofan {

class AppComposition;

void registerFileCompare(AppComposition& app);

} // namespace mofan
