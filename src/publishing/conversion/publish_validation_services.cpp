/*
 * Connects the publish checks to the app's login check, image cache and HTML conversion.
 * contentImageSources renders the document as Baijiahao HTML, parses that and collects the image
 * addresses from the tree, so the checks see the images as the body will carry them.
 * publishValidationServices wraps the three answers in callbacks.
 */
#include "publishing/conversion/publish_validation_services.h"

#include "accounts/state/account_login_check.h"
#include "core/cloud/image_cache_service.h"
#include "platform/html/parsed_html.h"
#include "publishing/conversion/html_converters.h"

#include <gumbo.h>

#include <vector>

namespace mofan {

namespace {

// Depth-first over the parse tree without recursion, so deep HTML cannot
// exhaust the stack.
void collectImageSources(const GumboNode* root, QStringList& sources)
{
    std::vector<const GumboNode*> pending{root};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        // v is a union, and v.element may be read for element nodes only; text nodes use another
        // member.
        if (node->type != GUMBO_NODE_ELEMENT)
            continue;
        if (node->v.element.tag == GUMBO_TAG_IMG) {
            const GumboAttribute* src = htmlAttribute(node->v.element.attributes, "src");
            sources << (src ? QString::fromUtf8(src->value) : QString());
        }
        const GumboVector& children = node->v.element.children;
        // Children are pushed last first, so the first child is popped next and the sources come
        // in document order. Counting down to 1 and reading i - 1 keeps the unsigned index from
        // wrapping below 0.
        for (unsigned int i = children.length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
    }
}

} // namespace

QCoro::Task<QStringList> contentImageSources(Nullable<QString> content)
{
    const QString html = co_await bjhHtmlFromDocument(std::move(content));
    const ParsedHtml parsed(html.toUtf8());
    QStringList sources;
    collectImageSources(parsed.root(), sources);
    co_return sources;
}

PublishValidationServices publishValidationServices(std::shared_ptr<CookieStore> cookies,
                                                    std::shared_ptr<ImageCacheService> images)
{
    PublishValidationServices services;
    // The callbacks share ownership of what they capture, so the services can outlast the caller's
    // own pointers.
    services.checkLogin = [cookies](PlatformEntity account) -> QCoro::Task<bool> {
        return checkAccountLogin(std::move(account), cookies);
    };
    services.downloadImage = [images](QString address) -> QCoro::Task<QString> {
        return images->downloadImageToCache(std::move(address));
    };
    services.contentImageSources = [](Nullable<QString> content) -> QCoro::Task<QStringList> {
        return contentImageSources(std::move(content));
    };
    return services;
}

} // namespace mofan
