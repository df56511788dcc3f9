/*
 * Turns the account choice of each platform into JSON text and back, and moves that text through
 * the key-value store. Loading and saving derive the key from the document type in the same way,
 * so a choice saved for one type that is not an article is what every other such type loads.
 * Reading is all or nothing: one member of the wrong shape discards the whole map.
 */
#include "publishing/services/last_selected_accounts.h"

#include "core/storage/key_value_store.h"
#include "records/json.h"
#include "records/json_parse.h"
#include "records/json_read.h"

namespace mofan {

QString lastSelectedAccountsKey(const QString& viewType)
{
    // The comparison is exact, so "Article" or an empty type falls to the video key.
    return QString::fromLatin1(viewType == QLatin1String("article") ? kLastArticleSelectAccountsKey
                                                                     : kLastVideoSelectAccountsKey);
}

QString selectedAccountsText(const SelectedAccounts& accounts)
{
    Json map = Json::object();
    for (const auto& [platform, ids] : accounts)
        map[platform.toStdString()] = jsonTextList(QStringList(ids));
    return jsonToText(map);
}

std::optional<SelectedAccounts> selectedAccountsFromText(const QString& text)
{
    const std::optional<Json> value = parseJson(text.toUtf8());
    if (!value || !value->is_object())
        return std::nullopt;
    SelectedAccounts accounts;
    for (const auto& [platform, ids] : value->items()) {
        if (!ids.is_array())
            return std::nullopt;
        QList<QString> list;
        for (const Json& id : ids) {
            if (!id.is_string())
                return std::nullopt;
            list.append(QString::fromStdString(id.get<std::string>()));
        }
        // A platform with no ids keeps its entry: {"toutiao": []} comes back as the key with an
        // empty list.
        accounts.insert(QString::fromStdString(platform), std::move(list));
    }
    return accounts;
}

QCoro::Task<std::optional<SelectedAccounts>> loadLastSelectedAccounts(std::shared_ptr<KeyValueStore> store,
                                                                       QString viewType)
{
    if (!store)
        co_return std::nullopt;
    const Result<QString> stored = co_await store->read(lastSelectedAccountsKey(viewType));
    // A failed read ends as none without a log entry or an exception, just like a damaged text.
    if (stored.isLeft())
        co_return std::nullopt;
    co_return selectedAccountsFromText(stored.value());
}

QCoro::Task<> saveLastSelectedAccounts(std::shared_ptr<KeyValueStore> store, QString viewType,
                                       SelectedAccounts accounts)
{
    if (!store)
        co_return;
    const QString key = lastSelectedAccountsKey(viewType);
    const QString text = selectedAccountsText(accounts);
    co_await store->write(key, text);
}

} // namespace mofan
