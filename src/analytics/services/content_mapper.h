#pragma once
// How one platform's works become content entries: the scopes in order, each
// with the function that takes its text from a work, and the id rule.
#include "analytics/models/content_report.h"
#include "records/json.h"

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace mofan {

struct ContentMapper {
    using Extract = std::function<QString(const Json& item)>;
    QList<std::pair<QString, Extract>> scopes;
    // The work's doc_id; nothing leaves the work out.
    std::function<std::optional<QString>(const Json& item)> docId;

    QStringList scopeNames() const;
    // {"doc_id", "values"} of every work with an id, in list order.
    Json entries(const Json& items) const;
    // The report of the works: every entry through toContentEntry (which
    // raises on a value that is not a text), all scopes even without works.
    ContentReport report(const Json& items) const;
};

// The text at the key; "" when absent or not a text.
QString contentText(const Json& item, const char* key);
// The text at the dotted path, for an id rule; nothing when absent or not a text.
std::optional<QString> contentIdAt(const Json& item, const QString& path);
// A count at the key as decimal text; "null" when absent.
QString contentCount(const Json& item, const char* key);
// A word table: the platform's code (as text) and its word.
using ContentWords = QList<std::pair<QString, QString>>;
ContentWords contentWords(std::initializer_list<std::pair<const char*, const char*>> words);

// The platform's code through the word table; the code itself (a number as
// its decimal text) when the table has no word; "" when the work has none.
QString contentWord(const Json& item, const char* key, const ContentWords& words);

} // namespace mofan
