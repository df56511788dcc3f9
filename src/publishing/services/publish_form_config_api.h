#pragma once
// The server's settings of the Toutiao and Zhihu publish forms.
#include "publishing/models/publish_form_configs.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace mofan {

inline constexpr const char* kToutiaoConfigPath = "/api/v1/get-toutiao-config";
inline constexpr const char* kZhihuConfigPath = "/api/v1/get-zhihu-config";

// The configuration of a success reply; nothing for a refusal, a reply whose
// data does not read, or when no reply came.
QCoro::Task<std::optional<ToutiaoConfig>> loadToutiaoConfig();
QCoro::Task<std::optional<ZhihuConfig>> loadZhihuConfig();

} // namespace mofan
