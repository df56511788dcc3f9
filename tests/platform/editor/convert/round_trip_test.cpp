// Generated documents survive document -> markdown -> document and
// document -> HTML -> document for everything the target format can hold.
// The generators only build what each format can tell apart: markdown has no
// colours and reads a line under a list item as part of it; HTML has no
// to-dos, dividers or list numbers.
#include "platform/editor/convert/block_values.h"
#include "platform/editor/convert/code_block_parser.h"
#include "platform/editor/convert/document_html_encoder.h"
#include "platform/editor/convert/document_markdown_encoder.h"
#include "platform/editor/convert/html_document_decoder.h"
#include "platform/editor/convert/markdown_document_decoder.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/model/table_node.h"

#include <gtest/gtest.h>

#include <random>

using namespace mofan;

namespace {

constexpr int kDocuments = 300;

// Member order and number kinds (160 and 160.0) aside.
nlohmann::json comparable(const Document& document)
{
    // Going through text into the key-sorted nlohmann::json drops member order, and its numbers
    // compare by value, so 160 equals 160.0. Arrays keep their order, so the order of blocks,
    // cells and text runs still counts.
    return nlohmann::json::parse(writeEditorDocument(document).dump());
}

// Source of all random choices. Every draw advances one shared engine, so adding, removing or
// reordering a draw changes what is generated after it. The tests pass a fixed seed, which lets a
// failure be repeated.
class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    // Gives 0 to n - 1, so n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty. The result refers into it, so a caller passing a temporary list
    // has to copy the value within the same expression, as markdownListItem does.
    template <typename T>
    const T& pick(const std::vector<T>& values) { return values[static_cast<std::size_t>(below(static_cast<int>(values.size())))]; }

    // Words separated by plain blanks, some styled with one of `styles`.
    Delta text(const std::vector<std::string>& words, const std::vector<std::string>& styles)
    {
        Delta delta;
        const int count = 1 + below(4);
        for (int i = 0; i < count; ++i) {
            // The separating blank carries no style, so two neighbouring words with the same style
            // stay separate runs.
            if (i > 0)
                delta.insert(QStringLiteral(" "));
            Json attributes;
            if (chance(50))
                attributes = Json::parse(pick(styles));
            delta.insert(QString::fromStdString(pick(words)), attributes);
        }
        return delta;
    }

private:
    std::mt19937 random_;
};

std::unique_ptr<Node> textBlock(const char* type, const Delta& delta, const Json& extra = Json::object())
{
    return textBlockNode(QString::fromLatin1(type), delta, extra);
}

// Builds a table of 1 to 3 rows and 1 to 3 columns. text is called once for each cell, so every
// cell gets its own content.
std::unique_ptr<Node> table(Generator& generator, const std::function<Delta()>& text)
{
    const int rows = 1 + generator.below(3);
    const int columns = 1 + generator.below(3);
    Json attributes = Json::object();
    attributes["colsLen"] = columns;
    attributes["rowsLen"] = rows;
    // These sizes are the ones a decoded table is given; other values would not come back equal.
    attributes["colDefaultWidth"] = 160.0;
    attributes["rowDefaultHeight"] = 40.0;
    attributes["colMinimumWidth"] = 40.0;
    auto table = Node::create(QStringLiteral("table"), std::move(attributes));
    // Cells are appended row by row, the order in which the decoded table must hold them too,
    // because comparable() keeps child order.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            table->appendChild(TableNode::cell(c, r, Node::paragraph(text())));
    }
    return table;
}

// --- markdown ---

const std::vector<std::string> kMarkdownWords = {"alpha", "墨帆", "beta gamma", "写作 测试", "delta 42", "x"};
const std::vector<std::string> kMarkdownStyles = {
    R"({"bold":true})", R"({"italic":true})", R"({"bold":true,"italic":true})", R"({"strikethrough":true})",
    R"({"underline":true})", R"({"code":true})", R"({"href":"https://example.com/a?b=1"})",
    R"({"bold":true,"href":"https://example.com/p"})", R"({"italic":true,"strikethrough":true,"underline":true})",
    R"({"code":true,"bold":true})", R"({"underline":true,"href":"https://example.com/u"})",
};

// markdownDocument casts a number from 0 to 9 to this type, so the bound there must follow the
// number of kinds.
enum class MarkdownKind { paragraph, heading, bulleted, numbered, todo, quote, code, image, table, divider };

// What may follow `previous` at the top level without the two running together.
bool mayFollow(std::optional<MarkdownKind> previous, MarkdownKind next)
{
    if (!previous)
        return true;
    switch (*previous) {
    case MarkdownKind::bulleted:
    case MarkdownKind::numbered:
    case MarkdownKind::todo:
    case MarkdownKind::quote:
        // A following line of text would continue the item or the quote.
        return next != MarkdownKind::paragraph && next != MarkdownKind::image && next != MarkdownKind::table
            && !(next == MarkdownKind::quote && *previous == MarkdownKind::quote);
    case MarkdownKind::paragraph:
        // Text over "---" is a heading; a table needs a line of its own.
        return next != MarkdownKind::divider && next != MarkdownKind::table;
    // An image on its own line is a line of text to markdown as well, so the same two kinds are
    // kept from following it.
    case MarkdownKind::image:
        return next != MarkdownKind::divider && next != MarkdownKind::table;
    default:
        return true;
    }
}

// Builds one item and, at random, its sub-items, down to three levels below the top; the children
// are list items only. firstOfRun gives a numbered item the number 1, while later items of the run
// carry none, as the decoder returns them.
std::unique_ptr<Node> markdownListItem(Generator& generator, MarkdownKind kind, bool firstOfRun, int depth)
{
    const Delta text = generator.text(kMarkdownWords, kMarkdownStyles);
    std::unique_ptr<Node> item;
    if (kind == MarkdownKind::bulleted)
        item = textBlock("bulleted_list", text);
    else if (kind == MarkdownKind::todo)
        item = textBlock("todo_list", text, Json{{"checked", generator.chance(50)}});
    else
        item = textBlock("numbered_list", text, firstOfRun ? Json{{"number", 1}} : Json::object());
    if (depth < 3 && generator.chance(30)) {
        std::optional<MarkdownKind> previous;
        const int children = 1 + generator.below(3);
        for (int i = 0; i < children; ++i) {
            const auto childKind = generator.pick(std::vector{MarkdownKind::bulleted, MarkdownKind::numbered, MarkdownKind::todo});
            // An empty previous differs from every kind, so the first child always starts a run.
            // Numbered, bulleted, numbered gives two numbered runs, each starting with 1.
            item->appendChild(markdownListItem(generator, childKind, previous != childKind, depth + 1));
            previous = childKind;
        }
    }
    return item;
}

Document markdownDocument(Generator& generator)
{
    Document document;
    std::optional<MarkdownKind> previous;
    const int blocks = 1 + generator.below(8);
    // Counts blocks, not attempts, because a kind that may not follow is drawn again. The loop can
    // always go on, since a heading may follow any kind.
    while (document.root().childCount() < blocks) {
        const auto kind = static_cast<MarkdownKind>(generator.below(10));
        if (!mayFollow(previous, kind))
            continue;
        const auto text = [&] { return generator.text(kMarkdownWords, kMarkdownStyles); };
        std::unique_ptr<Node> block;
        switch (kind) {
        case MarkdownKind::paragraph:
            block = Node::paragraph(text());
            break;
        case MarkdownKind::heading:
            block = textBlock("heading", text(), Json{{"level", 1 + generator.below(6)}});
            break;
        case MarkdownKind::bulleted:
        case MarkdownKind::numbered:
        case MarkdownKind::todo:
            block = markdownListItem(generator, kind, previous != kind, 0);
            break;
        case MarkdownKind::quote:
            block = textBlock("quote", text());
            break;
        case MarkdownKind::code: {
            QString code = QStringLiteral("int a = %1;").arg(generator.below(100));
            // The longer code has a blank line, an indent, characters that HTML escapes and a
            // final newline; all of these must come back unchanged.
            if (generator.chance(50))
                code += QStringLiteral("\n\n  return a < b && c;\n");
            Json extra = Json::object();
            if (generator.chance(60))
                extra["language"] = generator.pick(std::vector<std::string>{"cpp", "python"});
            block = textBlock("code", Delta().insert(code), std::move(extra));
            break;
        }
        case MarkdownKind::image:
            block = Node::create(QStringLiteral("image"),
                                 Json{{"url", "https://example.com/i" + std::to_string(generator.below(9)) + ".png"}, {"align", "center"}});
            break;
        case MarkdownKind::table:
            block = table(generator, text);
            break;
        case MarkdownKind::divider:
            block = Node::create(QStringLiteral("divider"));
            break;
        }
        document.root().appendChild(std::move(block));
        // Set only once a block is appended, so a rejected kind does not affect mayFollow or the
        // start of a numbered run.
        previous = kind;
    }
    return document;
}

// --- HTML ---

const std::vector<std::string> kHtmlWords = {"alpha", "墨帆", " spaced ", "a < b & c > d", "\"quoted\" 'too'", "x"};
// Colours are written with alpha first. An alpha of 80 is 128 / 255, a little over one half; a CSS
// alpha of 0.5 is read back as 7f, so these values show whether alpha survives exactly.
const std::vector<std::string> kHtmlStyles = {
    R"({"bold":true})", R"({"italic":true})", R"({"underline":true})", R"({"strikethrough":true})", R"({"code":true})",
    R"({"href":"https://example.com/?a=1&b=<2>"})", R"({"font_color":"0x80123456"})", R"({"bg_color":"0x00abcdef"})",
    R"({"bold":true,"italic":true})", R"({"bold":true,"underline":true,"strikethrough":true})",
    R"({"italic":true,"font_color":"0x80ff0000","bg_color":"0x8000ff00"})", R"({"href":"u","bold":true})",
    R"({"href":"u","italic":true,"code":true,"underline":true})", R"({"strikethrough":true,"href":"v","bg_color":"0x80010203"})",
};

std::unique_ptr<Node> htmlBlock(Generator& generator, int depth)
{
    const auto text = [&] { return generator.text(kHtmlWords, kHtmlStyles); };
    // Below the top level only the first three cases can be drawn, so quotes hold paragraphs,
    // headings and further quotes, while lists, images and tables stand at the top level.
    switch (generator.below(depth > 0 ? 3 : 7)) {
    case 0:
        return Node::paragraph(text());
    case 1:
        return textBlock("heading", text(), Json{{"level", 1 + generator.below(6)}});
    case 2: {
        auto quote = textBlock("quote", text());
        if (depth < 3 && generator.chance(40)) {
            // The bound is drawn anew at each check: i = 0 always passes, i = 1 passes half of the
            // time and i = 2 never, so there are one or two children.
            for (int i = 0; i < 1 + generator.below(2); ++i)
                quote->appendChild(htmlBlock(generator, depth + 1));
        }
        return quote;
    }
    case 3:
    case 4: {
        auto item = textBlock(generator.chance(50) ? "bulleted_list" : "numbered_list", text());
        if (generator.chance(30))
            item->appendChild(Node::paragraph(text()));
        return item;
    }
    case 5:
        return Node::create(QStringLiteral("image"),
                            Json{{"url", "https://example.com/i" + std::to_string(generator.below(9)) + ".png"}, {"align", "center"}});
    default:
        return table(generator, text);
    }
}

// Needs no counterpart to mayFollow: elements mark their own ends, so any kind may stand next to
// any other.
Document htmlDocument(Generator& generator)
{
    Document document;
    const int blocks = 1 + generator.below(8);
    for (int i = 0; i < blocks; ++i)
        document.root().appendChild(htmlBlock(generator, 0));
    return document;
}

} // namespace

TEST(ConverterRoundTrip, MarkdownGivesTheSameDocument)
{
    Generator generator(29);
    // Without this parser a code block would be decoded as paragraphs, one for each line with
    // text, and the comparison would fail.
    const std::vector<MarkdownBlockParser> parsers = {codeBlockParser()};
    for (int i = 0; i < kDocuments; ++i) {
        const Document document = markdownDocument(generator);
        const QString markdown = encodeDocumentMarkdown(document);
        const Document decoded = decodeMarkdownDocument(markdown, parsers);
        // Stops at the first difference and prints the markdown. To see document i again, the ones
        // before it must be generated too, since all come from one generator.
        ASSERT_EQ(comparable(decoded), comparable(document)) << "document " << i << ", markdown:\n" << markdown.toStdString();
    }
}

TEST(ConverterRoundTrip, HtmlGivesTheSameDocument)
{
    Generator generator(29);
    for (int i = 0; i < kDocuments; ++i) {
        const Document document = htmlDocument(generator);
        // htmlBlock builds no code blocks, so code is tested here only as an inline style.
        const QString html = encodeDocumentHtml(document);
        const Document decoded = decodeHtmlDocument(html);
        ASSERT_EQ(comparable(decoded), comparable(document)) << "document " << i << ", HTML:\n" << html.toStdString();
    }
}
