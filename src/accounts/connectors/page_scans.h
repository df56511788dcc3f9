#pragma once
// The three platform pages a user lookup reads instead of a JSON reply:
// WeChat Official Accounts' login page, Yidian's media platform page and
// Weibo's home page. Each scan looks for a few fixed marks in the page text
// (literal searches, no regular expression engine), so a page of megabytes
// is scanned in about the time it takes to decode it.
#include "records/json.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace mofan {

// What the WeChat Official Accounts login page tells: its "base_resp" (ret 0
// and "ok" unless the page shows no login) and its "data".
struct WeixinLoginPageScan {
    std::int64_t ret = 0;
    QString errMsg = QStringLiteral("ok");
    std::int64_t token = 0;
    QString authorId;
    QString nickName;
    QString headImg;
    QString ticket;
    QString ticketId;

    // {"err_msg": …, "ret": …}
    Json baseResp() const;
    friend bool operator==(const WeixinLoginPageScan&, const WeixinLoginPageScan&) = default;
};

// Each mark's first match, a missing one leaving its field as it starts:
// the token after "&token=" (at least three letters or digits, read as a
// number: a token with letters throws PlatformReplyError), the text quoted
// after "nick_name:" and one blank, the quoted number of at least three digits
// after "uin:", the texts quoted after "user_name:" and "ticket:"; with a
// token other than 0 and an author id, the single-quoted text after
// "head_img:" and one blank (trimmed); otherwise ret 200003 and "登录失效".
WeixinLoginPageScan scanWeixinLoginPage(QStringView page);

// The object of "window.mpuser = {…};" on one line (up to the last "};" of
// that line), or nothing.
std::optional<QStringView> findYidianMpUser(QStringView page);

// The object of "window.$CONFIG = {…};": from its "{" to the first "}" that
// follows another "}" (blanks between) and is followed by ";". Nothing when
// there is none.
std::optional<QStringView> findWeiboPageConfig(QStringView page);

} // namespace mofan
