#include "publishing/services/publish_validation.h"

#include "accounts/state/account_login_check.h"
#include "core/cloud/image_cache_service.h"
#include "publishing/conversion/html_converters.h"

#include <QRegularExpression>

#include <gumbo.h>

#include <vector>

namespace mofan {

namespace {

double titleCodePointWeight(char32_t codePoint)
{
    if (codePoint >= 0x20 && codePoint <= 0x7E)
        return 0.5;
    if (codePoint >= 0x4E00 && codePoint <= 0x9FFF)
        return 1.0;
    return 2.0;
}

// Depth-first over the parse tree without recursion, so deep HTML cannot
// exhaust the stack.
void collectImageSources(const GumboNode* root, QStringList& sources)
{
    std::vector<const GumboNode*> pending{root};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT)
            continue;
        if (node->v.element.tag == GUMBO_TAG_IMG) {
            const GumboAttribute* src = gumbo_get_attribute(&node->v.element.attributes, "src");
            sources << (src ? QString::fromUtf8(src->value) : QString());
        }
        const GumboVector& children = node->v.element.children;
        for (unsigned int i = children.length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
    }
}

} // namespace

double weightedTitleLength(const QString& text)
{
    double weight = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t codePoint = text.at(i).unicode();
        if (QChar::isHighSurrogate(codePoint) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        weight += titleCodePointWeight(codePoint);
    }
    return weight;
}

TitleCheckResult checkTitle(const QString& title)
{
    static const QRegularExpression allowed(
        QStringLiteral("^[A-Za-z0-9\\x{4e00}-\\x{9fa5}？！，：《》“”——｜ ]+$"));
    if (!allowed.match(title).hasMatch())
        return TitleCheckResult::invalidCharacter;
    const double weight = weightedTitleLength(title);
    if (weight < 2)
        return TitleCheckResult::tooShort;
    if (weight > 30)
        return TitleCheckResult::tooLong;
    return TitleCheckResult::valid;
}

QCoro::Task<QStringList> contentImageSources(Nullable<QString> content)
{
    const QString html = co_await bjhHtmlFromDocument(std::move(content));
    const QByteArray utf8 = html.toUtf8();
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), utf8.size());
    QStringList sources;
    collectImageSources(output->root, sources);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    co_return sources;
}

PublishValidationServices publishValidationServices(std::shared_ptr<CookieStore> cookies,
                                                    std::shared_ptr<ImageCacheService> images)
{
    PublishValidationServices services;
    services.checkLogin = [cookies](PlatformEntity account) -> QCoro::Task<bool> {
        return checkAccountLogin(std::move(account), cookies);
    };
    services.downloadImage = [images](QString address) -> QCoro::Task<QString> {
        return images->downloadImageToCache(std::move(address));
    };
    return services;
}

} // namespace mofan
