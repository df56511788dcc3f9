#pragma once
// "添加文件" offers these file extensions, in this order.
#include <QStringList>

namespace mofan {

QStringList cloudUploadFileTypes();

} // namespace mofan
