// The scans of platform pages and the typed replies of the user lookups on
// any input: a scan finds a slice of the page that starts with "{" and ends
// with "}", or nothing (the login page's scan may refuse a token that is no
// number); a typed reply reads or throws JsonReadError; Sohu's lenient reading
// never throws, and what it writes reads back to the same reply.
#include "accounts/connectors/other_platform_replies.h"
#include "accounts/connectors/page_scans.h"
#include "accounts/connectors/platform_reply_error.h"
#include "records/json_parse.h"
#include "records/json_read.h"
#include "support/fuzz_check.h"

using namespace mofan;

namespace {

void checkPageSlice(const QString& page, const std::optional<QStringView>& found)
{
    if (!found)
        return;
    FUZZ_CHECK(found->data() >= page.constData());
    FUZZ_CHECK(found->data() + found->size() <= page.constData() + page.size());
    FUZZ_CHECK(found->startsWith(u'{') && found->endsWith(u'}'));
}

template <class Reply>
void readTyped(const Json& value)
{
    try {
        (void)Reply::fromJson(value);
    } catch (const JsonReadError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietQtMessages();
    const std::string_view text = fuzz::text(data, size);
    const QString page = QString::fromUtf8(text.data(), qsizetype(text.size()));
    try {
        const WeixinLoginPageScan scan = scanWeixinLoginPage(page);
        FUZZ_CHECK((scan.ret == 0) == (scan.token != 0 && !scan.authorId.isEmpty()));
    } catch (const PlatformReplyError&) {
    }
    checkPageSlice(page, findYidianMpUser(page));
    checkPageSlice(page, findWeiboPageConfig(page));

    const auto parsed = parseJson(text);
    if (!parsed)
        return 0;
    const Json& value = *parsed;
    readTyped<BilibiliNavReply>(value);
    readTyped<AcfunInfoReply>(value);
    readTyped<MiaopaiInfoReply>(value);
    readTyped<YidianMpUser>(value);
    readTyped<WeiboPageConfig>(value);
    readTyped<NeteaseNavReply>(value);
    readTyped<PinduoduoAnchorReply>(value);
    const SohuAccountListReply sohu = SohuAccountListReply::fromJson(value);
    const Json written = sohu.toJson();
    FUZZ_CHECK(SohuAccountListReply::fromJson(written) == sohu);
    return 0;
}
