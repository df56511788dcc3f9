#pragma once
// The data runner of Douyin accounts: the media user (fans, likes received,
// number of works), which also proves the login, and the works published in
// the last six days, from the Douyin creator site. The works are kept in
// their record forms, checked field by field as they are read.
#include "analytics/runners/task_runner.h"
#include "publishing/models/platform_search_records.h"

namespace mofan {

struct ContentMapper;

// The outcome of the user request: the answer's status_code and status_msg
// with its user, or -1 and the error's text.
struct DouyinUserResult {
    std::int64_t code = 0;
    QString msg;
    Nullable<DouyinUser> user;
};
MOFAN_RECORD(DouyinUserResult, code, msg, user)

class DouyinRunner : public TaskRunner {
public:
    using TaskRunner::TaskRunner;

    // One page of works from the cursor; code status_code, msg status_msg,
    // data {"maxCursor", "hasMore", "minCursor", "awemeList"}, raw the page's
    // record form; -1 and the error's text when anything raised.
    QCoro::Task<PlatformResult<Json>> fetchDouyinAwemePage(QString cookieHeader, std::int64_t cursor);

    // The query of the works request, encoded, in the platform's order.
    static QString awemePageQuery(std::int64_t cursor);
    // One work's record form, every field present (absent ones null); raises
    // on a field of another kind.
    static Json readAweme(const Json& json);
    static const ContentMapper& contentMapper();

protected:
    RunnerRules rules() const override;
    // The media user proves the login; data is its JSON form.
    QCoro::Task<UserInfoResult> getUserInfo(QString cookieHeader) override;
    // Fans, likes received (as written) and works of the media user.
    QCoro::Task<std::optional<PlatformDataReport>> readHomeFigures(QString cookieHeader, Json mediaUser) override;
    // By each answer's max_cursor from 0, while has_more.
    QCoro::Task<std::optional<WorkPage>> contentPage(QString cookieHeader, int index, Json maxCursor,
                                                     Json context) override;
};

} // namespace mofan
