#pragma once
// The two modes of a theme.
namespace mofan {

enum class Brightness { light, dark };

} // namespace mofan
