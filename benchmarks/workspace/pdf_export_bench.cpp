// Drawing a 200-block document as PDF: the walk over its HTML on the GUI
// thread and the layout and writing that run on a worker.
#include "platform/editor/convert/document_markdown_encoder.h"
#include "platform/editor/model/editor_document.h"
#include "platform/pdf/pdf_writer.h"
#include "workspace/services/markdown_pdf_converter.h"

#include <QApplication>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

using namespace mofan;

namespace {

// Builds the blocks as editor JSON and passes them through the document reader and the Markdown
// encoder, so the converter gets Markdown as the app's own encoder writes it. The five kinds take
// turns: 200 blocks give 40 of each.
QString markdownOf(int blocks)
{
    Json children = Json::array();
    for (int i = 0; i < blocks; ++i) {
        Json block = Json::object();
        const std::string n = std::to_string(i);
        switch (i % 5) {
        case 0:
            block["type"] = "heading";
            block["data"]["level"] = 2;
            block["data"]["delta"] = Json::array({Json{{"insert", "第 " + n + " 节 Section"}}});
            break;
        case 1:
            block["type"] = "paragraph";
            block["data"]["delta"] = Json::parse(
                R"([{"insert":"正文段落，包含中文与 English mixed text, "},{"insert":"bold","attributes":{"bold":true}},{"insert":" and a longer tail that wraps over the line more than once so layout has work to do."}])");
            break;
        case 2:
            block["type"] = "bulleted_list";
            block["data"]["delta"] = Json::array({Json{{"insert", "List item " + n}}});
            break;
        case 3:
            block["type"] = "todo_list";
            block["data"]["checked"] = i % 2 == 0;
            block["data"]["delta"] = Json::array({Json{{"insert", "Task " + n}}});
            break;
        default:
            block["type"] = "code";
            block["data"]["delta"] = Json::array({Json{{"insert", "int f" + n + "() {\n    return " + n + ";\n}"}}});
            break;
        }
        children.push_back(block);
    }
    Json page = Json::object();
    page["type"] = "page";
    page["children"] = children;
    return encodeDocumentMarkdown(readEditorDocument(Json{{"document", page}}));
}

template <class T>
T await(QCoro::Task<T> task)
{
    // waitFor runs an event loop on this thread until the task ends, so work that finishes on
    // another thread can report back here. It needs the application object made in main.
    return QCoro::waitFor(std::move(task));
}

// Fonts, converter and Markdown are made once before the loop; a round covers only the conversion
// and the saving.
void BM_PdfOf200Blocks(benchmark::State& state)
{
    const QString main = loadPdfFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    const QString cjk = loadPdfFont(QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"));
    const MarkdownPdfConverter converter(main, {main, cjk});
    const QString markdown = markdownOf(200);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const PdfDocument document = await(converter.convertMarkdownToPdf(markdown));
        // Keeps the size of the last saved file, reported as a counter beside the times.
        bytes = std::size_t(await(document.save()).size());
    }
    state.counters["pdf_bytes"] = double(bytes);
}
// The CPU column counts this thread alone by default, so work done on a worker shows only in the
// wall time.
BENCHMARK(BM_PdfOf200Blocks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // fonts need a GUI application
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
