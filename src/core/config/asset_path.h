#pragma once
// The files the app ships ("assets/...") live beside its executable.
#include <QString>

namespace mofan {

// The full path of a shipped file, e.g. assetFilePath("assets/yinsi.html").
QString assetFilePath(const QString& relative);

} // namespace mofan
