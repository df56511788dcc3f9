#include "accounts/connectors/page_scans.h"

#include "accounts/connectors/platform_reply_error.h"

#include <QStringMatcher>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace mofan {

namespace {

// Whitespace as page scripts count it.
bool isPageBlank(QChar c)
{
    return c.isSpace() || c == QChar(0xFEFF);
}

// What "." of a script's pattern stops at.
bool isPageLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

bool isPageDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isPageAlnum(QChar c)
{
    return isPageDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

qsizetype skipPageBlanks(QStringView page, qsizetype at)
{
    while (at < page.size() && isPageBlank(page[at]))
        ++at;
    return at;
}

// The end of the quoted text that starts after the quote at `open`: the
// index of the closing quote, or -1 when a line ends first.
qsizetype pageClosingQuote(QStringView page, qsizetype open, QChar quote)
{
    for (qsizetype at = open + 1; at < page.size(); ++at) {
        if (page[at] == quote)
            return at;
        if (isPageLineEnd(page[at]))
            return -1;
    }
    return -1;
}

// Tries `follow` after each occurrence of the mark, in page order, until it
// gives a value.
template <class Follow>
auto firstPageMatchAfter(QStringView page, const QStringMatcher& mark, Follow follow)
    -> decltype(follow(qsizetype{}))
{
    const qsizetype markLength = mark.pattern().size();
    for (qsizetype at = mark.indexIn(page, 0); at >= 0; at = mark.indexIn(page, at + 1)) {
        if (auto value = follow(at + markLength))
            return value;
    }
    return {};
}

// At `at`: one blank, then a text in `quote`s; the text between them.
std::optional<QString> pageQuotedAfterOneBlank(QStringView page, qsizetype at, QChar quote)
{
    if (at + 1 >= page.size() || !isPageBlank(page[at]) || page[at + 1] != quote)
        return std::nullopt;
    const qsizetype end = pageClosingQuote(page, at + 1, quote);
    if (end < 0)
        return std::nullopt;
    return page.sliced(at + 2, end - at - 2).toString();
}

// At `at`: any blanks, then a quoted text.
std::optional<QString> pageQuotedAfterBlanks(QStringView page, qsizetype at)
{
    at = skipPageBlanks(page, at);
    if (at >= page.size() || page[at] != u'"')
        return std::nullopt;
    const qsizetype end = pageClosingQuote(page, at, u'"');
    if (end < 0)
        return std::nullopt;
    return page.sliced(at + 1, end - at - 1).toString();
}

// At `at`: any blanks, then a quoted number of at least three digits.
std::optional<QString> pageQuotedNumberAfterBlanks(QStringView page, qsizetype at)
{
    at = skipPageBlanks(page, at);
    if (at >= page.size() || page[at] != u'"')
        return std::nullopt;
    qsizetype end = at + 1;
    while (end < page.size() && isPageDigit(page[end]))
        ++end;
    if (end - at - 1 < 3 || end >= page.size() || page[end] != u'"')
        return std::nullopt;
    return page.sliced(at + 1, end - at - 1).toString();
}

// At `at`: at least three letters or digits, all of them.
std::optional<QStringView> weixinTokenAfter(QStringView page, qsizetype at)
{
    qsizetype end = at;
    while (end < page.size() && isPageAlnum(page[end]))
        ++end;
    if (end - at < 3)
        return std::nullopt;
    return page.sliced(at, end - at);
}

std::int64_t weixinTokenNumber(QStringView token)
{
    bool ok = false;
    const qlonglong number = token.toLongLong(&ok);
    for (QChar c : token) {
        if (!isPageDigit(c))
            ok = false;
    }
    if (!ok)
        throw PlatformReplyError(QStringLiteral("the login page's token is no number"));
    return number;
}

// `open` is where the "{" must stand after "<mark> = ".
qsizetype objectStartAfterAssignment(QStringView page, qsizetype at)
{
    at = skipPageBlanks(page, at);
    if (at >= page.size() || page[at] != u'=')
        return -1;
    at = skipPageBlanks(page, at + 1);
    if (at >= page.size() || page[at] != u'{')
        return -1;
    return at;
}

// Calls `visit` with the index of every ':' and '=' of the page, in order,
// until it returns false: every mark of the login page ends in one of them,
// so one pass finds them all. Eight characters a step where SSE2 is there.
template <class Visit>
void forEachMarkEnd(QStringView page, Visit visit)
{
    const char16_t* text = page.utf16();
    const qsizetype size = page.size();
    qsizetype at = 0;
#ifdef __SSE2__
    const __m128i colon = _mm_set1_epi16(u':');
    const __m128i equals = _mm_set1_epi16(u'=');
    for (; at + 8 <= size; at += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chunk, colon), _mm_cmpeq_epi16(chunk, equals))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            if (!visit(at + bit / 2))
                return;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; at < size; ++at) {
        if ((text[at] == u':' || text[at] == u'=') && !visit(at))
            return;
    }
}

// Whether the page holds `mark` ending at `end` (the mark's last character).
bool pageMarkEndsAt(QStringView page, qsizetype end, QStringView mark)
{
    const qsizetype start = end + 1 - mark.size();
    if (start < 0)
        return false;
    const char16_t* text = page.utf16() + start;
    const char16_t* wanted = mark.utf16();
    for (qsizetype i = mark.size() - 1; i >= 0; --i) {
        if (text[i] != wanted[i])
            return false;
    }
    return true;
}

qsizetype pageLineEndFrom(QStringView page, qsizetype from)
{
    qsizetype end = page.size();
    for (QChar c : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029)}) {
        const qsizetype found = page.sliced(from, end - from).indexOf(c);
        if (found >= 0)
            end = from + found;
    }
    return end;
}

} // namespace

Json WeixinLoginPageScan::baseResp() const
{
    Json json = Json::object();
    json["err_msg"] = errMsg.toStdString();
    json["ret"] = ret;
    return json;
}

WeixinLoginPageScan scanWeixinLoginPage(QStringView page)
{
    std::optional<QStringView> token;
    std::optional<QString> nickName;
    std::optional<QString> authorId;
    std::optional<QString> ticketId;
    std::optional<QString> ticket;
    std::optional<QString> headImg;
    forEachMarkEnd(page, [&](qsizetype end) {
        // Most ':' and '=' of a page end no mark: the character before tells.
        const char16_t before = end > 0 ? page.utf16()[end - 1] : u'\0';
        if (before != u'n' && before != u'e' && before != u't' && before != u'g')
            return true;
        const qsizetype after = end + 1;
        if (page[end] == u'=') {
            if (!token && pageMarkEndsAt(page, end, u"&token="))
                token = weixinTokenAfter(page, after);
        } else if (!nickName && pageMarkEndsAt(page, end, u"nick_name:")) {
            nickName = pageQuotedAfterOneBlank(page, after, u'"');
        } else if (!authorId && pageMarkEndsAt(page, end, u"uin:")) {
            authorId = pageQuotedNumberAfterBlanks(page, after);
        } else if (!ticketId && pageMarkEndsAt(page, end, u"user_name:")) {
            ticketId = pageQuotedAfterBlanks(page, after);
        } else if (!ticket && pageMarkEndsAt(page, end, u"ticket:")) {
            ticket = pageQuotedAfterBlanks(page, after);
        } else if (!headImg && pageMarkEndsAt(page, end, u"head_img:")) {
            headImg = pageQuotedAfterOneBlank(page, after, u'\'');
        }
        return !(token && nickName && authorId && ticketId && ticket && headImg);
    });

    WeixinLoginPageScan scan;
    if (token)
        scan.token = weixinTokenNumber(*token);
    scan.nickName = nickName.value_or(QString());
    scan.authorId = authorId.value_or(QString());
    scan.ticketId = ticketId.value_or(QString());
    scan.ticket = ticket.value_or(QString());
    if (scan.token != 0 && !scan.authorId.isEmpty()) {
        scan.headImg = headImg.value_or(QString()).trimmed();
    } else {
        scan.ret = 200003;
        scan.errMsg = QStringLiteral("登录失效");
    }
    return scan;
}

std::optional<QStringView> findYidianMpUser(QStringView page)
{
    static const QStringMatcher mark(u"window.mpuser");
    return firstPageMatchAfter(page, mark, [page](qsizetype at) -> std::optional<QStringView> {
        const qsizetype open = objectStartAfterAssignment(page, at);
        if (open < 0)
            return std::nullopt;
        const qsizetype lineEnd = pageLineEndFrom(page, open);
        const qsizetype close = page.sliced(open + 1, lineEnd - open - 1).lastIndexOf(u"};");
        if (close < 0)
            return std::nullopt;
        return page.sliced(open, close + 2);
    });
}

std::optional<QStringView> findWeiboPageConfig(QStringView page)
{
    static const QStringMatcher mark(u"window.$CONFIG");
    return firstPageMatchAfter(page, mark, [page](qsizetype at) -> std::optional<QStringView> {
        const qsizetype open = objectStartAfterAssignment(page, at);
        if (open < 0)
            return std::nullopt;
        for (qsizetype end = page.indexOf(u"};", open + 1); end >= 0; end = page.indexOf(u"};", end + 1)) {
            qsizetype inner = end - 1;
            while (inner > open && isPageBlank(page[inner]))
                --inner;
            if (inner > open && page[inner] == u'}')
                return page.sliced(open, end - open + 1);
        }
        return std::nullopt;
    });
}

} // namespace mofan
