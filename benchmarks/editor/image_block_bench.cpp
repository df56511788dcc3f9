// Image blocks in the article editor, each figure next to its anchor measured
// in the same run:
// - the first screen of a document of 200 image blocks whose 4000 x 3000
//   pictures are already in the image cache, against a document of 200
//   paragraphs (target: within 2 times, and under 100 ms); the pictures are
//   decoded off the GUI thread, so the time until the visible ones are drawn
//   is given beside it;
// - a keystroke to the painted frame in that document, its pictures shown,
//   against the same keystroke in the paragraph document (target: within
//   1.2 times, and under 8 ms).
// Both documents start with one paragraph, where the keys go. Figures are
// medians; "ratio" is the median over the anchor's.
#include "core/cloud/image_cache.h"
#include "core/cloud/image_cache_service.h"
#include "editor/image/image_block_component.h"
#include "editor/image/resizable_image.h"
#include "editor/page/document_editor_page.h"
#include "kit/theme/themed_frame.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace mofan;

namespace {

constexpr int kImageBenchBlocks = 200;
constexpr QSize kImageBenchWindow(1000, 800);
constexpr QSize kImageBenchPicture(4000, 3000);

QString imageBenchUrl(int i)
{
    return QStringLiteral("https://cdn.example.com/u1/bench/%1.png").arg(i);
}

// The image cache folder with every picture of the document in it.
class ImageBenchCache {
public:
    ImageBenchCache()
    {
        QImage picture(kImageBenchPicture, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, kImageBenchPicture.height());
        sky.setColorAt(0, QColor(90, 150, 230));
        sky.setColorAt(1, QColor(200, 230, 250));
        painter.fillRect(picture.rect(), sky);
        painter.setBrush(QColor(40, 90, 60));
        painter.drawRect(0, 2200, 4000, 800);
        painter.end();
        const QString first = QDir(folder()).filePath(imageCacheFileName(imageBenchUrl(0)));
        QDir().mkpath(folder());
        picture.save(first, "PNG");
        for (int i = 1; i < kImageBenchBlocks; ++i)
            QFile::copy(first, QDir(folder()).filePath(imageCacheFileName(imageBenchUrl(i))));
    }
    QString folder() const { return dir_.filePath(QString::fromLatin1(kImageCacheFolderName)); }

private:
    QTemporaryDir dir_;
};

ImageBenchCache& imageBenchCache()
{
    static ImageBenchCache cache;
    return cache;
}

std::string imageBenchDocument(bool images)
{
    Json children = Json::array();
    children.push_back(Json{{"type", "paragraph"}, {"data", {{"delta", Json::array({Json{{"insert", "Typing here."}}})}}}});
    for (int i = 0; i < kImageBenchBlocks; ++i) {
        if (images) {
            children.push_back(Json{{"type", "image"},
                                    {"data", {{"url", imageBenchUrl(i).toStdString()}, {"align", "center"}}}});
        } else {
            const std::string text = "Paragraph " + std::to_string(i)
                + " runs on long enough to wrap onto a second line in a window of ordinary width.";
            children.push_back(Json{{"type", "paragraph"}, {"data", {{"delta", Json::array({Json{{"insert", text}}})}}}});
        }
    }
    return Json{{"document", Json{{"type", "page"}, {"children", std::move(children)}}}}.dump();
}

const std::string& imageBenchText(bool images)
{
    static const std::string pictures = imageBenchDocument(true);
    static const std::string paragraphs = imageBenchDocument(false);
    return images ? pictures : paragraphs;
}

// The page opened and its first frame painted.
struct ImageBenchPage {
    explicit ImageBenchPage(bool images) : state(readEditorDocumentText(imageBenchText(images)))
    {
        frame.resize(kImageBenchWindow);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        DocumentEditorPageOptions options;
        options.autoFocus = true;
        options.imageCache = std::make_shared<ImageCacheService>(imageBenchCache().folder());
        page = new DocumentEditorPage(state, std::move(options));
        layout->addWidget(page, 1);
        frame.show();
        QCoreApplication::processEvents();
        frame.repaint();
    }
    // Whether every built image block shows its picture.
    bool picturesShown() const
    {
        const auto blocks = page->findChildren<ImageBlockComponent*>();
        return std::ranges::all_of(blocks, [](ImageBlockComponent* block) {
            return block->isHidden() || (block->image() && block->image()->view() == ResizableImageView::image);
        });
    }
    EditorState state;
    ThemedFrame frame;
    DocumentEditorPage* page = nullptr;
};

void imageBenchSettle(benchmark::State& state, ImageBenchPage& open)
{
    QElapsedTimer waited;
    waited.start();
    while (!open.picturesShown()) {
        if (waited.elapsed() > 20000) {
            state.SkipWithError("the pictures did not arrive");
            return;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    open.frame.repaint();
}

void BM_ImageDocumentFirstScreen(benchmark::State& state)
{
    imageBenchCache();
    std::vector<double> paragraphs;
    std::vector<double> images;
    std::vector<double> pictures;
    for (auto _ : state) {
        {
            QElapsedTimer timer;
            timer.start();
            ImageBenchPage open(false);
            paragraphs.push_back(bench::elapsedMs(timer));
        }
        {
            QElapsedTimer timer;
            timer.start();
            ImageBenchPage open(true);
            images.push_back(bench::elapsedMs(timer));
            state.PauseTiming();
            imageBenchSettle(state, open);
            pictures.push_back(bench::elapsedMs(timer));
            state.ResumeTiming();
        }
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["paragraphs_first_screen_median_ms"] = bench::median(paragraphs);
    state.counters["images_first_screen_median_ms"] = bench::median(images);
    state.counters["ratio"] = bench::median(images) / std::max(1e-9, bench::median(paragraphs));
    state.counters["visible_pictures_drawn_median_ms"] = bench::median(pictures);
}
BENCHMARK(BM_ImageDocumentFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(10);

// "a" then Backspace by turns in the first paragraph, from the key event to
// the painted frame, in each document in turn.
void BM_KeystrokeAmongImages(benchmark::State& state)
{
    ImageBenchPage plain(false);
    ImageBenchPage pictured(true);
    imageBenchSettle(state, pictured);
    for (ImageBenchPage* open : {&plain, &pictured}) {
        open->state.setSelection(Selection::collapsed({{0}, 6}));
        open->page->editor()->setFocus();
        open->frame.repaint();
    }
    std::vector<double> anchor;
    std::vector<double> measured;
    int keystrokes = 0;
    for (auto _ : state) {
        for (ImageBenchPage* open : {&plain, &pictured}) {
            const double ms = bench::typeByTurnsAndPaint(open->page->editor(), open->frame, keystrokes);
            (open == &plain ? anchor : measured).push_back(ms);
        }
        ++keystrokes;
        bench::deleteLaterUntimed(state);
    }
    state.counters["paragraphs_median_ms"] = bench::median(anchor);
    state.counters["images_median_ms"] = bench::median(measured);
    state.counters["paragraphs_p99_ms"] = bench::percentile(anchor, 0.99);
    state.counters["images_p99_ms"] = bench::percentile(measured, 0.99);
    state.counters["ratio"] = bench::median(measured) / std::max(1e-9, bench::median(anchor));
}
BENCHMARK(BM_KeystrokeAmongImages)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
