#pragma once
// The data runner of Xiaohongshu accounts: the creator's personal
// information, which proves the login and gives the fan count, and the notes
// posted in the last six days with their counts, from the Xiaohongshu
// creator site. No request is signed.
#include "analytics/runners/task_runner.h"

namespace mofan {

struct ContentMapper;

class XhsRunner : public TaskRunner {
public:
    using TaskRunner::TaskRunner;

    // data: the creator's profile {"name", "avatar", "follow_count",
    // "fans_count", "faved_count", "red_num", "personal_desc"}.
    QCoro::Task<PlatformResult<Json>> getPersonalInfoAsync(QString cookieHeader);
    // The posted notes from `page` (0 asks without a page); data: {"notes",
    // "page"}, raw: the whole answer. A "result" of -100 is an expired login.
    QCoro::Task<PlatformResult<Json>> getContentListAsync(QString cookieHeader, std::int64_t page);

    // One note's record form, every field present (absent ones null); raises
    // on a field of another kind.
    static Json readNote(const Json& json);
    static const ContentMapper& contentMapper();

protected:
    RunnerRules rules() const override;
    // The personal information proves the login.
    QCoro::Task<UserInfoResult> getUserInfo(QString cookieHeader) override;
    // Fans of a second look at the personal information.
    QCoro::Task<std::optional<PlatformDataReport>> readHomeFigures(QString cookieHeader, Json userData) override;
    // By the page number each answer hands out, from none.
    QCoro::Task<std::optional<WorkPage>> contentPage(QString cookieHeader, int index, Json handedOut,
                                                     Json context) override;
};

} // namespace mofan
