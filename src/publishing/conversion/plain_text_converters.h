#pragma once
// The plain bodies: the description of a video post (Douyin, Kuaishou,
// WeChat Channels) and the text of a Xiaohongshu note. Texts as they are,
// without marks or links; every text block ends with "\n"; images give "".
#include "publishing/conversion/publish_content_converter.h"

namespace mofan {

// The renderings both plain converters share.
class PlainTextConverter : public PublishContentConverter {
public:
    // The text and "\n" ("\n" alone without text).
    QString renderParagraph(const Node& block) override;
    // Headings, quotes and code blocks keep their text, as paragraphs do.
    QString renderHeading(const Node& block) override;
    QCoro::Task<QString> renderImage(const Node& block, OutsideHeaders headers) override;
    // To-do and toggle items get no block to render: "".
    QString renderTodoList() override;
    QString renderQuote(const Node& block) override;
    // Row by row: each cell's text and " " (" " for an empty cell), "\n" after
    // every row.
    QString renderTable(const Node& block) override;
    QString renderToggleList() override;
    QString renderDivider() override;
    QString renderCode(const Node& block) override;
    // Every item's text and "\n", without numbers or bullets.
    QString renderBulletedList(const std::vector<const Node*>& items) override;
};

class VideoDescriptionConverter final : public PlainTextConverter {
public:
    QString renderNumberedList(const std::vector<const Node*>& items) override;
};

// Numbered items are written as bulleted ones: the note has no numbers.
class XhsTextConverter final : public PlainTextConverter {
public:
    QString renderNumberedList(const std::vector<const Node*>& items) override;
};

// The "video_desc" of a video post. The headers are handed on untouched.
QCoro::Task<QString> videoDescriptionFromDocument(Nullable<QString> content, OutsideHeaders headers);
// The "publish_content" of a Xiaohongshu note.
QCoro::Task<QString> xhsContentFromDocument(Nullable<QString> content, OutsideHeaders headers);

} // namespace mofan
