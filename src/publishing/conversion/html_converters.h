#pragma once
// The article bodies of Baijiahao, Toutiao and Zhihu as HTML in the dialect of
// each platform's editor. Only images reach outside: Toutiao and Zhihu get
// every body image uploaded while the article is converted, and the address
// the platform gives back is written; Baijiahao keeps the image's address. A
// failed image becomes "" and the conversion goes on.
#include "publishing/conversion/publish_content_converter.h"
#include "publishing/services/zhihu_image_upload.h"

#include <memory>

namespace mofan {

class ImageCacheService;

// What Baijiahao and Toutiao share: paragraphs, lists and tables with the
// rich marks.
class RichHtmlConverter : public PublishContentConverter {
public:
    QString renderParagraph(const Node& block) override;
    QString renderTodoList() override;
    QString renderToggleList() override;
    QString renderDivider() override;
    // The table with the column widths of its first row.
    QString renderTable(const Node& block) override;
    QString renderNumberedList(const std::vector<const Node*>& items) override;
    QString renderBulletedList(const std::vector<const Node*>& items) override;
};

class BjhHtmlConverter final : public RichHtmlConverter {
public:
    QString renderHeading(const Node& block) override;
    // The image's address unchanged, in Baijiahao's image paragraph.
    QCoro::Task<QString> renderImage(const Node& block, OutsideHeaders headers) override;
    QString renderQuote(const Node& block) override;
    QString renderCode(const Node& block) override;
};

class ToutiaoHtmlConverter final : public RichHtmlConverter {
public:
    static constexpr const char* kImageUploadPath =
        "/spice/image?upload_source=20020002&aid=1231&device_platform=web&need_enhance=true";

    // Images are fetched through the image cache before they are uploaded.
    explicit ToutiaoHtmlConverter(std::shared_ptr<ImageCacheService> imageCache);

    QString renderHeading(const Node& block) override;
    // Fetches the image into the cache and uploads it to the Toutiao creator
    // site with the headers; a failure is logged and gives "".
    QCoro::Task<QString> renderImage(const Node& block, OutsideHeaders headers) override;
    QString renderQuote(const Node& block) override;
    QString renderCode(const Node& block) override;

private:
    std::shared_ptr<ImageCacheService> imageCache_;
};

class ZhihuHtmlConverter final : public PublishContentConverter {
public:
    explicit ZhihuHtmlConverter(ZhihuImageUpload upload = uploadZhihuImage);

    QString renderParagraph(const Node& block) override;
    // h1 at the top level, h2 inside another block.
    QString renderHeading(const Node& block) override;
    // Uploads the image with the headers; any failure gives "" quietly.
    QCoro::Task<QString> renderImage(const Node& block, OutsideHeaders headers) override;
    QString renderTodoList() override;
    QString renderQuote(const Node& block) override;
    QString renderTable(const Node& block) override;
    QString renderToggleList() override;
    QString renderDivider() override;
    QString renderCode(const Node& block) override;
    QString renderNumberedList(const std::vector<const Node*>& items) override;
    QString renderBulletedList(const std::vector<const Node*>& items) override;

private:
    ZhihuImageUpload upload_;
};

// The Baijiahao body of the stored content (its images' addresses as they
// are); the headers are handed on untouched.
QCoro::Task<QString> bjhHtmlFromDocument(Nullable<QString> content, OutsideHeaders headers = {});

} // namespace mofan
