#pragma once
// The data runner of Kuaishou accounts: the current account, which proves the
// login, the home figures (fans, income, likes) and the works uploaded in the
// last six days, from the Kuaishou creator site. Every body carries the
// creator token; the home and works requests are signed by the outside
// signing service over their exact body text.
#include "analytics/runners/task_runner.h"

namespace mofan {

struct ContentMapper;

class KuaishouRunner : public TaskRunner {
public:
    using TaskRunner::TaskRunner;

    // {"result": 1, "message": "成功", "data": {"likeCnt", "userName",
    // "fansCnt", "userId", "followCnt", "desc", "incomes", "ksCoin",
    // "diamond"}}, each value as received (null when absent). Raises
    // "请求用户信息失败" or "请求收入信息失败" when the home info or the income
    // answer's status is not 200.
    QCoro::Task<Json> fetchKuaishouHomeData(QString cookieHeader);
    // One page of works from the cursor ("0" for the first); code 0 with data
    // {"list", "nextCursor", "total"} (absent when the answer has none); 1
    // for a status other than 200, no answer or no JSON; 3 for a required
    // field missing or a field of another kind.
    QCoro::Task<PlatformResult<Json>> fetchKuaishouWorksPage(QString cookieHeader, qint64 startTime, QString cursor);

    // Local midnight six days before the clock's today, in milliseconds since
    // the epoch.
    static qint64 kuaishouWorksStartTime(const Clock& clock);
    // The works request's body text, keys in the platform's order.
    static QByteArray worksBody(const QString& cursor, qint64 startTime, const QString& apiPh);
    // One work's record form, every field present (absent ones null); raises
    // on a field of another kind.
    static Json readWork(const Json& json);
    static const ContentMapper& contentMapper();

protected:
    RunnerRules rules() const override;
    // The current account proves the login.
    QCoro::Task<UserInfoResult> getUserInfo(QString cookieHeader) override;
    // Fans, income and likes of the two home answers.
    QCoro::Task<std::optional<PlatformDataReport>> readHomeFigures(QString cookieHeader, Json userData) override;
    // The works' start time in milliseconds.
    Json contentContext(const Json& userData) const override;
    // By nextCursor from the first cursor, until "no_more".
    QCoro::Task<std::optional<WorkPage>> contentPage(QString cookieHeader, int index, Json nextCursor,
                                                     Json startTimeMs) override;
};

} // namespace mofan
