/*
 * Finds the market's cards for a typed query by comparing it with each card's lower-cased title
 * and pinyin. searchCards gets the keys from the index, rules out most non-matches with a bit
 * test, then sorts the rest into exact, containing and in-order matches. The index keeps keys by
 * title and also as a flat list in walk order, so both walks over the categories must go the same
 * way.
 */
#include "agents_market/state/card_search.h"

#include "platform/pinyin/pinyin.h"

#include <string_view>
#include <vector>

namespace mofan {

QString titlePinyin(const QString& title)
{
    return toPinyin(title, title);
}

// Taking the first place where each character fits is enough, as it leaves the most text for the
// rest. In "yinhang", "yh" matches at 0 and 3, while "hy" finds no y after the h.
bool lettersInOrder(QStringView query, QStringView text)
{
    if (query.size() > text.size())
        return false;
    const char16_t* wanted = query.utf16();
    const char16_t* const wantedEnd = wanted + query.size();
    for (const char16_t *at = text.utf16(), *end = at + text.size(); at != end && wanted != wantedEnd; ++at)
        if (*at == *wanted)
            ++wanted;
    return wanted == wantedEnd;
}

std::uint64_t charactersPresent(QStringView text)
{
    std::uint64_t present = 0;
    // Different characters can share a bit, such as "(" (40) and "h" (104), so a set bit proves
    // nothing; only a missing one rules a character out.
    for (const char16_t c : std::u16string_view(text.utf16(), std::size_t(text.size())))
        present |= std::uint64_t(1) << (c % 64);
    return present;
}

// The reference points into the hash and may not outlive the next insertion, so cardKeys copies
// the keys at once.
const CardSearchIndex::Keys& CardSearchIndex::keysOf(const QString& title)
{
    auto found = keys_.constFind(title);
    if (found == keys_.constEnd()) {
        Keys keys;
        keys.title = title.toLower();
        keys.pinyin = titlePinyin(title).toLower();
        keys.titleCharacters = charactersPresent(keys.title);
        keys.pinyinCharacters = charactersPresent(keys.pinyin);
        found = keys_.insert(title, std::move(keys));
    }
    return found.value();
}

namespace {

// A plain search: titles are short, where Qt's search for longer needles
// spends more on its skip table than on the text.
bool cardKeyContains(const QString& text, const QString& part)
{
    const std::u16string_view haystack(QStringView(text).utf16(), std::size_t(text.size()));
    const std::u16string_view needle(QStringView(part).utf16(), std::size_t(part.size()));
    return haystack.find(needle) != std::u16string_view::npos;
}

} // namespace

const std::vector<CardSearchIndex::Keys>& CardSearchIndex::cardKeys(const QList<AICategory>& categories)
{
    // Holding the list keeps its storage, so equal storage is the same list.
    if (keyed_ && keyedCategories_.constData() == categories.constData()
        && keyedCategories_.size() == categories.size())
        return cardKeys_;
    keyedCategories_ = categories;
    keyed_ = true;
    cardKeys_.clear();
    for (const AICategory& category : categories)
        for (const AICard& card : category.aiCards)
            cardKeys_.push_back(keysOf(card.title));
    return cardKeys_;
}

QList<AICard> searchCards(const QList<AICategory>& categories, const QString& query, CardSearchIndex& index)
{
    // A blank query becomes empty, which every title contains, so all cards are listed.
    const QString q = query.toLower().trimmed();
    // Cards are copied once, into the result; the passes collect pointers.
    std::vector<const AICard*> exact;
    std::vector<const AICard*> contained;
    std::vector<const AICard*> inOrder;
    const std::uint64_t wanted = charactersPresent(q);
    const std::vector<CardSearchIndex::Keys>& cardKeys = index.cardKeys(categories);
    std::size_t at = 0;
    for (const AICategory& category : categories) {
        for (const AICard& card : category.aiCards) {
            const CardSearchIndex::Keys& keys = cardKeys[at++];
            // Skips a card only when both keys lack some character. For "yh" the title 银行 lacks
            // the bits, but its pinyin "yinhang" has them, so the card goes on and ends up in
            // inOrder.
            if ((wanted & ~keys.titleCharacters) && (wanted & ~keys.pinyinCharacters))
                continue;
            if (keys.title == q || keys.pinyin == q)
                exact.push_back(&card);
            else if (cardKeyContains(keys.title, q) || cardKeyContains(keys.pinyin, q))
                contained.push_back(&card);
            else if (lettersInOrder(q, keys.title) || lettersInOrder(q, keys.pinyin))
                inOrder.push_back(&card);
        }
    }
    QList<AICard> result;
    result.reserve(qsizetype(exact.size() + contained.size() + inOrder.size()));
    // Walked backwards: exact matches met as A, then B come out as B, A.
    for (auto card = exact.rbegin(); card != exact.rend(); ++card)
        result.append(**card);
    for (const AICard* card : contained)
        result.append(*card);
    for (const AICard* card : inOrder)
        result.append(*card);
    if (result.isEmpty()) {
        // Compared with the title as written, not with the lower-cased key. Without such a card
        // the result stays empty.
        const QString fallback = QString::fromUtf16(kCustomWritingCardTitle);
        for (const AICategory& category : categories)
            for (const AICard& card : category.aiCards)
                if (card.title == fallback)
                    result.append(card);
    }
    return result;
}

} // namespace mofan
