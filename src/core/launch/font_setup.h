#pragma once
// The two fonts the PDF export needs, downloaded once into the folder "fonts"
// of the application-support folder.
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace mofan {

inline constexpr const char kRegularFontFile[] = "AlibabaPuHuiTi-3-55-Regular.ttf";
inline constexpr const char kEmojiFontFile[] = "NotoColorEmoji.ttf";

// Loads a font file into the font database; false when the database cannot
// use it. The font database lives above this layer, so callers hand it in.
using FontLoader = std::function<bool(const QString& file)>;

// The folder "fonts" in the application-support folder, created when missing.
QString fontsDirectory();

// Ensures both fonts (the second is not tried when the first fails), then
// logs "【应用初始化 fonts 初始化成功】".
QCoro::Task<> prepareFonts(FontLoader load);

// prepareFonts as the start-up runs it in the background: a font that cannot
// be fetched or loaded is logged as an error and simply missing until the next
// start, not an uncaught error.
QCoro::Task<> prepareFontsAtStart(FontLoader load);

// The font file of that name, downloaded from the address first when missing,
// and loaded. A file the font database cannot load (an error page served with
// status 200, a truncated file) is deleted, so a later start fetches it again,
// and throws "【字体加载失败】<file>".
QCoro::Task<QString> ensureFontFile(QString fileName, QString address, FontLoader load);

// One GET; another status than 200 throws "【字体下载失败】HTTP 状态码: <status>".
QCoro::Task<QString> downloadFontFile(QString address, QString fileName);

} // namespace mofan
