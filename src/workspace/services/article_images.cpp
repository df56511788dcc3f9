/*
 * Runs two dependent requests for one view, first its media and then its cover type, and asks
 * before each whether the sign-in still holds. A refusal or a standard exception ends the
 * coroutine quietly, so the caller cannot tell how far it came.
 */
#include "workspace/services/article_images.h"

#include "core/images/cover_type.h"
#include "core/logging/log.h"
#include "workspace/services/workspace_view_api.h"

#include <exception>

namespace mofan {

// The parameters are taken by value because they are used after suspensions, when the caller's
// objects may be gone.
QCoro::Task<> attachArticleImages(ViewEntity view, QStringList images, RunSignIn signIn)
{
    try {
        const WorkspaceViewApi api;
        const bool holdsForMedia = co_await signIn.holds();
        if (!holdsForMedia)
            co_return;
        const Result<ApiResult> added = co_await api.addMedia(view.id, view.userWorkspaceID, images, 0);
        if (added.isLeft())
            co_return;
        const bool holdsForCover = co_await signIn.holds();
        if (!holdsForCover)
            co_return;
        logDebug(QStringLiteral("文章:") + view.name + QStringLiteral(" 添加图片 ") + QString::number(images.size())
                 + QStringLiteral(" 张成功"));
        // Two images give Single, three or five give Triple.
        const int cover = coverTypeNumber(images.size() < 3 ? CoverType::Single : CoverType::Triple);
        const Result<ApiResult> covered = co_await api.updateCoverType(view.id, cover);
        if (covered.isRight())
            logDebug(QStringLiteral("更新爆文封面类型成功 cover_type: ") + QString::number(cover) + QStringLiteral(" "));
    } catch (const std::exception& e) {
        logDebug(QStringLiteral("Adding the article's images failed: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace mofan
