#pragma once
// The accounts last confirmed in the account dialog, kept in the key-value
// store per document type: an article's under "lastArticleSelectAccounts",
// every other type's under "lastVideoSelectAccounts". The value is the JSON
// text of the map of platform key to account ids, members in the map's order.
#include "records/ordered_map.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class KeyValueStore;

// Platform key to the ids of the accounts chosen on it.
using SelectedAccounts = OrderedMap<QString, QList<QString>>;

inline constexpr const char* kLastArticleSelectAccountsKey = "lastArticleSelectAccounts";
inline constexpr const char* kLastVideoSelectAccountsKey = "lastVideoSelectAccounts";

QString lastSelectedAccountsKey(const QString& viewType);

// {"zhihu": ["1", "2"], "toutiao": []}
QString selectedAccountsText(const SelectedAccounts& accounts);
// The map of such a text; none for any text that is not a JSON object whose
// every member is a list of texts (this app never writes one, so a damaged
// value is read as nothing stored rather than half used).
std::optional<SelectedAccounts> selectedAccountsFromText(const QString& text);

// The stored choice of the type; none when nothing (or nothing readable) is
// stored.
QCoro::Task<std::optional<SelectedAccounts>> loadLastSelectedAccounts(std::shared_ptr<KeyValueStore> store,
                                                                       QString viewType);
QCoro::Task<> saveLastSelectedAccounts(std::shared_ptr<KeyValueStore> store, QString viewType,
                                       SelectedAccounts accounts);

} // namespace mofan
