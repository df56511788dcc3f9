#pragma once
// The data runner of Zhihu accounts: the current user, which proves the
// login, the articles created in the last six days with their reactions, and
// the creator statistics (upvotes, comments, collections and shares of the
// account's videos and articles, total earnings, followers), from the Zhihu
// web host. No request is signed.
#include "analytics/runners/task_runner.h"

#include <QDateTime>

#include <optional>

namespace mofan {

struct ContentMapper;

class ZhihuRunner : public TaskRunner {
public:
    using TaskRunner::TaskRunner;

    // One page of the account's creations of the tab from `offset`; data: the
    // page's "data" list (record forms), raw: the page {"paging", "data"}.
    QCoro::Task<PlatformResult<Json>> getContentListAsync(QString cookieHeader, std::int64_t offset, QString tab);
    // The realtime aggregate of the tab up to the local date of `now`; code 3
    // when it failed.
    QCoro::Task<PlatformResult<Json>> getRealtimeAggrAsync(QString cookieHeader, QString tab, QDateTime now);
    // The money card's "total"; nothing on any failure.
    QCoro::Task<std::optional<std::int64_t>> getMoneyCardTotal(QString cookieHeader);
    // The "creation_statistics" card's total_follower_count; nothing on any failure.
    QCoro::Task<std::optional<std::int64_t>> getFollowerCount(QString cookieHeader);

    // One creation's record form, every field present (absent ones null);
    // raises on a field of another kind.
    static Json readCreation(const Json& json);
    static const ContentMapper& contentMapper();

protected:
    RunnerRules rules() const override;
    // The current user proves the login.
    QCoro::Task<UserInfoResult> getUserInfo(QString cookieHeader) override;
    // Sums of the video and article aggregates, earnings and followers.
    QCoro::Task<std::optional<PlatformDataReport>> readHomeFigures(QString cookieHeader, Json userData) override;
    // By offset, ten at a time, as far as the totals say.
    QCoro::Task<std::optional<WorkPage>> contentPage(QString cookieHeader, int index, Json from, Json context) override;
};

} // namespace mofan
