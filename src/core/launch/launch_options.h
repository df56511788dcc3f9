#pragma once
// The options of one launcher run: an empty object made for every run and
// registered in the service registry for that run.
namespace mofan {

struct LaunchOptions {};

} // namespace mofan
