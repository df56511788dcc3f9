#pragma once
// Turns a generated article (markdown, a title and image addresses) into a
// new article of the workspace, fenced code as code blocks: the view list
// creates it, the import waits up to 10 s for a view that was not listed
// before to head the list under that title (an older article of the same
// name is never taken for it), then attaches the images and sets the cover to one image (fewer
// than 3) or three. Failed image and cover requests are not reported; none
// is sent once the sign-in the import started with no longer holds.
#include "workspace/models/view_entity.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class Clock;
class ViewListBloc;

struct ArticleImportResult {
    bool success = false;
    // What the step reports: the success text or why it stopped.
    QString message;
    // The new article's view, once it arrived.
    std::optional<ViewEntity> view;
};

class ArticleImport {
public:
    static constexpr qint64 kViewWaitMs = 10000;
    static inline const QString kEmptyContent = QStringLiteral("生成的内容为空，无法创建爆文");
    static inline const QString kImporting = QStringLiteral("正在将内容导入到爆文编辑器中...");
    static inline const QString kTimedOut = QStringLiteral("爆文创建超时，请手动检查");
    static inline const QString kCreated = QStringLiteral("爆文创建成功，正在加载自媒体平台...");
    static inline const QString kFailedPrefix = QStringLiteral("创建爆文时发生错误: ");

    // `progress` hears the texts shown while the import runs.
    static QCoro::Task<ArticleImportResult> run(std::shared_ptr<ViewListBloc> viewList, QString markdown,
                                                QString title, QStringList images,
                                                std::function<void(QString)> progress, Clock& clock);
};

} // namespace mofan
