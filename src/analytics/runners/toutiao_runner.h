#pragma once
// The data runner of Toutiao accounts: the home figures (subscribers and
// income), which also prove the login, and the works of the last six days
// (articles, micro-articles, videos, mini-videos) from the Toutiao creator
// backend. Its requests carry no user agent of ours.
#include "analytics/runners/task_runner.h"

namespace mofan {

struct ContentMapper;

class ToutiaoRunner : public TaskRunner {
public:
    using TaskRunner::TaskRunner;

    // data: the page's contents (record forms); raw: the whole page
    // {"code", "contents", "count", "end_cursor", "has_more", "message", "total_count"}.
    QCoro::Task<PlatformResult<Json>> getContentListAsync(QString cookieHeader, int page);

    // The query of the content list's page (from 1), exactly as sent.
    static QString contentListQuery(int page);
    // One content entry's record form: {"article_attr", "article_stat"},
    // every field present (absent ones null); raises on a field of another kind.
    static Json readContentItem(const Json& json);
    static const ContentMapper& contentMapper();

protected:
    RunnerRules rules() const override;
    // The home figures prove the login.
    QCoro::Task<UserInfoResult> getUserInfo(QString cookieHeader) override;
    // Subscribers and the whole income of the home figures.
    QCoro::Task<std::optional<PlatformDataReport>> readHomeFigures(QString cookieHeader, Json home) override;
    // By page number from 1, while has_more and the total count say so.
    QCoro::Task<std::optional<WorkPage>> contentPage(QString cookieHeader, int index, Json from, Json context) override;
};

} // namespace mofan
