/*
 * Wraps the optional lookup functions so that a form field can await them without checking for an
 * unset function or catching an exception. Each wrapper follows the same path: an unset function
 * gives an empty result at once, otherwise the function is awaited inside a try block. A standard
 * exception is logged and ends in the same empty result. The caller therefore can't tell "nothing
 * found" from "failed"; only the log shows the difference.
 */
#include "publishers/publish_form_lookups.h"

#include "core/logging/log.h"

#include <exception>

namespace mofan {

namespace {

void logLookupFailure(const std::exception& error)
{
    logWarning(QStringLiteral("[PublishForm] lookup failed: ") + QString::fromUtf8(error.what()));
}

} // namespace

// The parameters are taken by value because a coroutine keeps its own copies of them across
// suspension. This also keeps the function object, with whatever it captured, alive until its task
// has finished.
QCoro::Task<QList<DropdownItemModel>> lookUpItems(PublishFormLookups::ItemSearch search, PublishRecord record,
                                                  QString text)
{
    if (!search)
        co_return QList<DropdownItemModel>();
    try {
        // Awaiting inside the try block matters: an exception thrown in the task surfaces at the
        // co_await, so returning the task unawaited would let it escape the handler.
        QList<DropdownItemModel> found = co_await search(std::move(record), std::move(text));
        co_return found;
    } catch (const std::exception& error) {
        logLookupFailure(error);
    }
    co_return QList<DropdownItemModel>();
}

QCoro::Task<QList<DropdownItemModel>> lookUpCollections(PublishFormLookups::CollectionPage page, PublishRecord record,
                                                        int cursor)
{
    if (!page)
        co_return QList<DropdownItemModel>();
    try {
        QList<DropdownItemModel> found = co_await page(std::move(record), cursor);
        co_return found;
    } catch (const std::exception& error) {
        logLookupFailure(error);
    }
    co_return QList<DropdownItemModel>();
}

QCoro::Task<OrderedMap<QString, QString>> lookUpTopics(PublishFormLookups::TopicSearch search, QString text)
{
    if (!search)
        co_return OrderedMap<QString, QString>();
    try {
        OrderedMap<QString, QString> found = co_await search(std::move(text));
        co_return found;
    } catch (const std::exception& error) {
        logLookupFailure(error);
    }
    co_return OrderedMap<QString, QString>();
}

// An empty optional comes only from the tree function itself and is passed on unchanged. Unset and
// failing lookups give an optional that holds an empty list, so a caller testing has_value() gets
// true for both.
QCoro::Task<std::optional<QList<SelectOption>>> lookUpOptions(PublishFormLookups::OptionTree tree,
                                                              PublishRecord record)
{
    if (!tree)
        co_return QList<SelectOption>();
    try {
        std::optional<QList<SelectOption>> found = co_await tree(std::move(record));
        co_return found;
    } catch (const std::exception& error) {
        logLookupFailure(error);
    }
    co_return QList<SelectOption>();
}

} // namespace mofan
