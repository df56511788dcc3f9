#include "kit/text/application_font.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>

namespace mofan {

bool loadApplicationFont(const QString& file)
{
    // Each launch loads the fonts again: the newest load of a path replaces
    // the one before, so the database holds one copy and never a file that
    // has since been replaced by something that is no font.
    static QHash<QString, int> loaded;
    const QString path = QFileInfo(file).absoluteFilePath();
    const int id = QFontDatabase::addApplicationFont(path);
    if (const auto previous = loaded.constFind(path); previous != loaded.constEnd()) {
        QFontDatabase::removeApplicationFont(*previous);
        loaded.erase(previous);
    }
    if (id < 0)
        return false;
    loaded.insert(path, id);
    return true;
}

} // namespace mofan
