#pragma once
// The picture of a cloud file's kind, by its "file_type": pdf, word, excel,
// ppt, text and markdown have their own, anything else the unknown-file one.
#include <QString>

class QWidget;

namespace mofan {

class SvgIcon;

inline constexpr int kFileKindIconSize = 66;

QString fileKindIconPath(const QString& fileType);
// The kind's picture in its own colours, size x size.
SvgIcon* fileKindIcon(const QString& fileType, int size = kFileKindIconSize, QWidget* parent = nullptr);

} // namespace mofan
