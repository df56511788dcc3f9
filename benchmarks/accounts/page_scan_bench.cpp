// The three platform page scans over a 2 MB page whose marks stand at its
// end, each next to its anchor measured in the same run: decoding that page's
// bytes into text (target: within 3 times, and under 20 ms).
// Per-scan figures are medians; "ratio" is the median over the anchor's.
// Measured in December 2026 (Release, a busy 8-processor machine): decoding
// about 1.1 ms; WeChat 0.9 ms (ratio 0.8), Yidian 0.5 ms (0.5), Weibo 0.5 ms
// (0.45).
#include "accounts/connectors/page_scans.h"
#include "core/api/http_reply.h"
#include "support/bench_timing.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace mofan;

namespace {

constexpr qsizetype kScanPageBytes = 2 * 1024 * 1024;

// A page of markup, styles and script of the kind platforms serve (many
// colons, quotes, braces and Chinese text), then `tail`.
QByteArray scanBenchPage(const QByteArray& tail)
{
    QByteArray page;
    page.reserve(kScanPageBytes + tail.size() + 1024);
    page += "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>平台</title>\n";
    for (int i = 0; page.size() < kScanPageBytes; ++i) {
        page += "<style>.c" + QByteArray::number(i) + "{margin:0 auto;color:#333;font: 14px/1.5 sans-serif}</style>\n";
        page += "<script>var cfg" + QByteArray::number(i)
            + " = {\"user\": \"unknown\", \"uid\": null, \"url\": \"https://example.com/a?x=1&y=2\", "
              "\"name\": \"墨帆的文章列表\", \"list\": [1, 2, 3], \"fn\": function(a){ return a ? {k: a} : {}; }};"
              "</script>\n";
        page += "<div class=\"item\" data-id=\"" + QByteArray::number(i)
            + "\"><a href=\"/article?id=123&amp;from=list\">一篇关于自媒体运营的文章标题</a><span>阅读 1024</span></div>\n";
    }
    page += tail;
    page += "\n</body></html>";
    return page;
}

void runPageScan(benchmark::State& state, const QByteArray& tail, const std::function<qsizetype(QStringView)>& scan)
{
    HttpReply reply;
    reply.status = 200;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = scanBenchPage(tail);
    std::vector<double> anchor;
    std::vector<double> scans;
    qsizetype found = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QString text = reply.bodyText();
        anchor.push_back(bench::elapsedMs(timer));
        timer.restart();
        found = scan(text);
        scans.push_back(bench::elapsedMs(timer));
        benchmark::DoNotOptimize(found);
    }
    state.counters["decode_median_ms"] = bench::median(anchor);
    state.counters["scan_median_ms"] = bench::median(scans);
    state.counters["ratio"] = bench::median(scans) / std::max(1e-9, bench::median(anchor));
    state.counters["found"] = double(found);
}

void BM_WeixinLoginPageScan(benchmark::State& state)
{
    runPageScan(state,
                "<script>window.wx = {nick_name: \"公众号作者\", user_name: \"gh_1\", ticket: \"tk\", "
                "uin: \"3091234567\", head_img: 'http://wx.qlogo.cn/h/0'};\n"
                "location.href = '/cgi-bin/home?t=home/index&lang=zh_CN&token=123456789';</script>",
                [](QStringView page) { return qsizetype(scanWeixinLoginPage(page).token); });
}
BENCHMARK(BM_WeixinLoginPageScan)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_YidianMpUserScan(benchmark::State& state)
{
    runPageScan(state,
                "<script>window.mpuser = {\"id\":321,\"uid\":\"u321\",\"media_name\":\"一点作者\"};</script>",
                [](QStringView page) {
                    const auto found = findYidianMpUser(page);
                    return found ? found->size() : qsizetype(0);
                });
}
BENCHMARK(BM_YidianMpUserScan)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_WeiboPageConfigScan(benchmark::State& state)
{
    runPageScan(state,
                "<script>window.$CONFIG = {\"code\":0,\"user\":{\"id\":7788,\"screen_name\":\"微博作者\"}};</script>",
                [](QStringView page) {
                    const auto found = findWeiboPageConfig(page);
                    return found ? found->size() : qsizetype(0);
                });
}
BENCHMARK(BM_WeiboPageConfigScan)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

BENCHMARK_MAIN();
