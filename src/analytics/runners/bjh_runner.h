#pragma once
// The data runner of Baijiahao accounts: the home figures with the income,
// and the articles of the last six days, from the Baijiahao creator site.
// The platform's answers are kept in their JSON forms, checked field by field
// as they are read (a field of another kind raises).
#include "analytics/runners/task_runner.h"

namespace mofan {

struct ContentMapper;

class BjhRunner : public TaskRunner {
public:
    using TaskRunner::TaskRunner;

    // The answer of "/pcui/home/index" read as its record; raises
    // PlatformHttpException when errno is not 0.
    QCoro::Task<Json> fetchBjhHomeIndex(QString cookieHeader);
    // data: {"total_income", "yesterday_income"}.
    QCoro::Task<PlatformResult<Json>> getBaijiahaoUserIncome(QString cookieHeader);
    // data: {"list", "message_num", "ability", "page"}.
    QCoro::Task<PlatformResult<Json>> getContentListAsync(QString cookieHeader, int page);

    // The article's record form (keys in the platform's order, absent ones
    // left out); raises on a field of another kind.
    static Json readArticle(const Json& json);
    // The content entries' rules of Baijiahao.
    static const ContentMapper& contentMapper();

protected:
    RunnerRules rules() const override;
    // The home index proves the login.
    QCoro::Task<UserInfoResult> getUserInfo(QString cookieHeader) override;
    // Fans of the home index and the total income.
    QCoro::Task<std::optional<PlatformDataReport>> readHomeFigures(QString cookieHeader, Json homeData) override;
    // By page number from 1, while the page is before the last.
    QCoro::Task<std::optional<WorkPage>> contentPage(QString cookieHeader, int index, Json previousPage,
                                                     Json context) override;
};

} // namespace mofan
