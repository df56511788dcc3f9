#pragma once
// The files the app ships ("assets/...") live beside its executable.
#include <QString>

#include <optional>

namespace mofan {

// The full path of a shipped file, e.g. assetFilePath("assets/yinsi.html").
QString assetFilePath(const QString& relative);

// The full path of the shipped file that a text from outside names, such as
// an animation path the server stores: only a relative path under "assets/"
// with no "." or ".." step, no empty step and no backslash, and only when the
// file is there. Nothing otherwise, so such a text never reaches a file
// outside the assets.
std::optional<QString> bundledAssetFilePath(const QString& assetText);

} // namespace mofan
