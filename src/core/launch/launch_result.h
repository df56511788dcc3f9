#pragma once
// What a launcher run gives back once its tasks have run; callers ignore it.
namespace mofan {

struct LaunchResult {};

} // namespace mofan
