#pragma once
// The market search: which cards of the current view match a query by title
// or by the title's pinyin, in the order the market lists them.
#include "agents_market/models/ai_category.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace mofan {

// The title the search falls back to when nothing matches.
inline constexpr char16_t kCustomWritingCardTitle[] = u"自定义撰写";

// The title in toneless pinyin without separators (银行 -> "yinhang"); other
// characters stay, and a Han character without a reading stands for the
// whole title.
QString titlePinyin(const QString& title);

// Whether the query's characters appear in the text in the same order (not
// necessarily together); the empty query always does.
bool lettersInOrder(QStringView query, QStringView text);

// The bits of the characters present in the text (each by its code modulo 64).
std::uint64_t charactersPresent(QStringView text);

// The lower-cased title and the lower-cased pinyin of each card searched,
// kept so that a search reads each title once and then walks the cards with
// their keys at hand.
class CardSearchIndex {
public:
    struct Keys {
        QString title;
        QString pinyin;
        // One bit per character present (by its code modulo 64): a query
        // with a character whose bit is missing cannot match that key.
        std::uint64_t titleCharacters = 0;
        std::uint64_t pinyinCharacters = 0;
    };
    const Keys& keysOf(const QString& title);
    // The keys of every card of `categories` in walk order. Worked out again
    // only when another list is given; the list is held, so a list that
    // changes is another list.
    const std::vector<Keys>& cardKeys(const QList<AICategory>& categories);

private:
    QHash<QString, Keys> keys_;
    QList<AICategory> keyedCategories_;
    std::vector<Keys> cardKeys_;
    bool keyed_ = false;
};

// The matches among the cards of `categories` (a card in two categories
// counts twice): exact matches of the lower-cased, trimmed query first (the
// last met first), then titles or pinyin containing it, then those holding
// its letters in order; when none matches, the cards titled "自定义撰写".
QList<AICard> searchCards(const QList<AICategory>& categories, const QString& query, CardSearchIndex& index);

} // namespace mofan
