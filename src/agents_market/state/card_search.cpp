#include "agents_market/state/card_search.h"

#include "platform/pinyin/pinyin.h"

#include <algorithm>

namespace mofan {

QString titlePinyin(const QString& title)
{
    return toPinyin(title, title);
}

bool lettersInOrder(QStringView query, QStringView text)
{
    qsizetype matched = 0;
    for (qsizetype i = 0; i < text.size() && matched < query.size(); ++i)
        if (text[i] == query[matched])
            ++matched;
    return matched == query.size();
}

const CardSearchIndex::Keys& CardSearchIndex::keysOf(const QString& title)
{
    auto found = keys_.constFind(title);
    if (found == keys_.constEnd())
        found = keys_.insert(title, Keys{title.toLower(), titlePinyin(title).toLower()});
    return found.value();
}

QList<AICard> searchCards(const QList<AICategory>& categories, const QString& query, CardSearchIndex& index)
{
    const QString q = query.toLower().trimmed();
    QList<AICard> exact;
    QList<AICard> contained;
    QList<AICard> inOrder;
    for (const AICategory& category : categories) {
        for (const AICard& card : category.aiCards) {
            const CardSearchIndex::Keys& keys = index.keysOf(card.title);
            if (keys.title == q || keys.pinyin == q)
                exact.append(card);
            else if (keys.title.contains(q) || keys.pinyin.contains(q))
                contained.append(card);
            else if (lettersInOrder(q, keys.title) || lettersInOrder(q, keys.pinyin))
                inOrder.append(card);
        }
    }
    std::reverse(exact.begin(), exact.end());
    QList<AICard> result = std::move(exact);
    result.append(contained);
    result.append(inOrder);
    if (result.isEmpty()) {
        const QString fallback = QString::fromUtf16(kCustomWritingCardTitle);
        for (const AICategory& category : categories)
            for (const AICard& card : category.aiCards)
                if (card.title == fallback)
                    result.append(card);
    }
    return result;
}

} // namespace mofan
