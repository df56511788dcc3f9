// Saving a 100 MB video from a loopback server into a folder, as the video
// viewer's button does (a 2xx answer streamed into a temporary file, renamed
// into place), against reading the same body into a file with plain Qt
// network calls, interleaved in the same run: the time (target: within 1.5
// times) and the most memory the process held on top of what it held before
// (target: below 1.3 times the body). The server makes its body as it sends
// it, so it holds none of it.
#include "media/services/media_downloads.h"

#include "support/bench_timing.h"
#include "support/core_bench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <httplib.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <thread>

using namespace mofan;

namespace {

constexpr std::size_t kDownloadBenchBody = 100u * 1024 * 1024;
constexpr std::size_t kDownloadBenchPiece = 64u * 1024;

// A loopback server whose one path answers with the body, made piece by piece.
class DownloadBenchServer {
public:
    DownloadBenchServer() : piece_(kDownloadBenchPiece, '\0')
    {
        for (std::size_t i = 0; i < piece_.size(); ++i)
            piece_[i] = char(i * 131 % 251);
        server_.Get("/video/clip.mp4", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(kDownloadBenchBody, "video/mp4",
                                          [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                              const std::size_t n = std::min(length, piece_.size());
                                              sink.write(piece_.data(), n);
                                              (void)offset;
                                              return true;
                                          });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~DownloadBenchServer()
    {
        server_.stop();
        thread_.join();
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/video/clip.mp4").arg(port_); }

private:
    httplib::Server server_;
    std::string piece_;
    int port_ = 0;
    std::thread thread_;
};

// Resident memory now and at most since the last reset, in bytes.
long long downloadBenchStatus(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(std::string(key).size())) * 1024;
    }
    return 0;
}
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct DownloadBenchRun {
    double ms = 0;
    long long extraPeak = 0;
    qint64 written = 0;
};

QCoro::Task<QString> downloadBenchFolder(QString folder)
{
    co_return QString(folder);
}

DownloadBenchRun saveAsTheViewerDoes(const QString& address, const QString& folder)
{
    MediaDownloadHost host;
    host.chooseFolder = [folder] { return downloadBenchFolder(folder); };
    host.showProgress = [] {};
    host.hideProgress = [] {};
    host.showSuccess = [](const QString&) {};
    host.showError = [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); };
    const long long before = downloadBenchStatus("VmRSS:");
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    QCoro::waitFor(downloadVideoToFolder(std::move(host), address));
    DownloadBenchRun run;
    run.ms = bench::elapsedMs(timer);
    run.extraPeak = downloadBenchStatus("VmHWM:") - before;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        run.written += file.size();
        QFile::remove(file.filePath());
    }
    return run;
}

DownloadBenchRun readWithPlainQt(QNetworkAccessManager& network, const QString& address, const QString& folder)
{
    const long long before = downloadBenchStatus("VmRSS:");
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    QFile file(QDir(folder).filePath(QStringLiteral("plain.mp4")));
    file.open(QIODevice::WriteOnly);
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(address)));
    QObject::connect(reply, &QNetworkReply::readyRead, [&] { file.write(reply->readAll()); });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    file.write(reply->readAll());
    file.close();
    reply->deleteLater();
    DownloadBenchRun run;
    run.ms = bench::elapsedMs(timer);
    run.extraPeak = downloadBenchStatus("VmHWM:") - before;
    run.written = file.size();
    QFile::remove(file.fileName());
    return run;
}

void BM_SaveA100MBVideoAgainstPlainQt(benchmark::State& state)
{
    DownloadBenchServer server;
    QTemporaryDir dir;
    QNetworkAccessManager network;
    std::vector<double> ours;
    std::vector<double> plain;
    long long oursPeak = 0;
    long long plainPeak = 0;
    saveAsTheViewerDoes(server.address(), dir.path()); // warms the connection code
    for (auto _ : state) {
        const DownloadBenchRun mine = saveAsTheViewerDoes(server.address(), dir.path());
        const DownloadBenchRun anchor = readWithPlainQt(network, server.address(), dir.path());
        if (mine.written != qint64(kDownloadBenchBody) || anchor.written != qint64(kDownloadBenchBody))
            state.SkipWithError("a download came short");
        ours.push_back(mine.ms);
        plain.push_back(anchor.ms);
        oursPeak = std::max(oursPeak, mine.extraPeak);
        plainPeak = std::max(plainPeak, anchor.extraPeak);
        state.SetIterationTime(mine.ms / 1000.0);
    }
    state.counters["viewer_save_ms"] = bench::median(ours);
    state.counters["plain_qt_ms"] = bench::median(plain);
    state.counters["time_ratio"] = bench::median(ours) / std::max(1e-9, bench::median(plain)); // target: at most 1.5
    state.counters["peak_over_body"] = double(oursPeak) / double(kDownloadBenchBody); // target: below 1.3
    state.counters["plain_peak_over_body"] = double(plainPeak) / double(kDownloadBenchBody);
    state.counters["peak_MiB"] = double(oursPeak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SaveA100MBVideoAgainstPlainQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runQuietCoreBenchmarks(argc, argv);
}
