#pragma once
// The data runner of WeChat Channels accounts: the assistant's auth data,
// which proves the login and names the account with its counters, the uin of
// the upload parameters, which the post list wants as a header, and the
// posts of the last six days, from the WeChat Channels assistant. No request
// is signed.
#include "analytics/runners/task_runner.h"

namespace mofan {

struct ContentMapper;

class ShipinhaoRunner : public TaskRunner {
public:
    using TaskRunner::TaskRunner;

    // The code of an account whose upload parameters name no uin.
    static constexpr std::int64_t kLoginExpiredCode = 300333;

    // The upload parameters' envelope {"errCode", "errMsg", "data": {"uin"}};
    // throws when no answer came or it does not read.
    QCoro::Task<Json> fetchChannelsUploadParams(QString cookieHeader, QString finderUsername);
    // One page of posts (from 1); code 0 with data {"list", "totalCount"}
    // when errCode is 0, else -1 with the error's text.
    QCoro::Task<PlatformResult<Json>> fetchChannelsPostPage(QString cookieHeader, QString finderUsername,
                                                            QString uinText, int page);

    // One post's record form, every field present (absent ones null), its
    // "desc" in the media group's form; raises on a field of another kind.
    static Json readPost(const Json& json);
    static const ContentMapper& contentMapper();

protected:
    RunnerRules rules() const override;
    // The auth data and the upload parameters' uin prove the login.
    QCoro::Task<UserInfoResult> getUserInfo(QString cookieHeader) override;
    // Fans and posts of the finder account.
    QCoro::Task<std::optional<PlatformDataReport>> readHomeFigures(QString cookieHeader, Json authData) override;
    // By page number from 1 as far as the total count; the context is the user data: the finder account and
    // its uin.
    QCoro::Task<std::optional<WorkPage>> contentPage(QString cookieHeader, int index, Json from,
                                                     Json authData) override;
};

} // namespace mofan
