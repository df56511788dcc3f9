#pragma once
// The standard header table of the connectors that ask a platform's user-info
// address: Accept, Accept-Encoding (not for Zhihu), Accept-Language, the
// platform's referrer and origin entries and User-Agent, in this order. The
// User-Agent of each platform's table is the browser identity's at that
// table's first use and stays so for the process, as the platform first saw
// it.
#include "core/sites/outside_request.h"

#include <QString>

namespace mofan {

// For "baijiahao", "douyin", "kuaishou", "shipinhao", "toutiao",
// "xiaohongshu" and "zhihu"; std::invalid_argument for any other key.
OutsideHeaders standardHeaderTable(const QString& platformKey);

} // namespace mofan
