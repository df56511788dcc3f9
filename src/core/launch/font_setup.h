#pragma once
// The two fonts the PDF export needs, downloaded once into the folder "fonts"
// of the application-support folder.
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

inline constexpr const char kRegularFontFile[] = "AlibabaPuHuiTi-3-55-Regular.ttf";
inline constexpr const char kEmojiFontFile[] = "NotoColorEmoji.ttf";

// The folder "fonts" in the application-support folder, created when missing.
QString fontsDirectory();

// Ensures both fonts (the second is not tried when the first fails), then
// logs "【应用初始化 fonts 初始化成功】".
QCoro::Task<> prepareFonts();

// The font file of that name, downloaded from the address first when missing.
QCoro::Task<QString> ensureFontFile(QString fileName, QString address);

// One GET; another status than 200 throws "【字体下载失败】HTTP 状态码: <status>".
QCoro::Task<QString> downloadFontFile(QString address, QString fileName);

} // namespace mofan
