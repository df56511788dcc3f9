/*
 * Replaces Chinese text by toneless pinyin in one pass from left to right. Both toPinyin overloads
 * go through convertToPinyin, which at each position tries the listed phrases first and the
 * reading of the single character second. The tables behind both are built on first use, from a
 * text of readings and the phrase list, and do not change afterwards. They hold views of that
 * static text rather than copies, and the readings handed out are such views too.
 */
#include "platform/pinyin/pinyin.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mofan::pinyin_detail {
// Each line holds a syllable, a tab and then, in UTF-8, the characters read that way; a line
// without a tab is skipped.
extern const std::string_view kMandarinReadingsText;
} // namespace mofan::pinyin_detail

namespace mofan {

namespace {

// Words whose characters read otherwise in them than alone. The table gives
// each character one reading (长 zhang, 行 xing, 乐 le ...), so the common
// words with the other reading are listed here.
struct PinyinPhrase {
    // At least two UTF-16 units long, since the lookup tries nothing shorter.
    const char16_t* text;
    const char* reading;
};
constexpr PinyinPhrase kPinyinPhrases[] = {
    {u"长度", "changdu"},     {u"长期", "changqi"},     {u"长短", "changduan"},   {u"长文", "changwen"},
    {u"长篇", "changpian"},   {u"长图", "changtu"},     {u"长城", "changcheng"},  {u"长江", "changjiang"},
    {u"长久", "changjiu"},    {u"长远", "changyuan"},   {u"很长", "henchang"},    {u"擅长", "shanchang"},
    {u"特长", "techang"},     {u"延长", "yanchang"},    {u"漫长", "manchang"},    {u"银行", "yinhang"},
    {u"行业", "hangye"},      {u"行情", "hangqing"},    {u"排行", "paihang"},     {u"同行", "tonghang"},
    {u"内行", "neihang"},     {u"外行", "waihang"},     {u"音乐", "yinyue"},      {u"乐器", "yueqi"},
    {u"乐队", "yuedui"},      {u"重复", "chongfu"},     {u"重新", "chongxin"},    {u"重写", "chongxie"},
    {u"重庆", "chongqing"},   {u"重启", "chongqi"},     {u"重组", "chongzu"},     {u"还原", "huanyuan"},
    {u"归还", "guihuan"},     {u"偿还", "changhuan"},   {u"了解", "liaojie"},     {u"睡觉", "shuijiao"},
    {u"调整", "tiaozheng"},   {u"调节", "tiaojie"},     {u"调试", "tiaoshi"},     {u"调和", "tiaohe"},
    {u"空调", "kongtiao"},    {u"协调", "xietiao"},     {u"便宜", "pianyi"},      {u"传记", "zhuanji"},
    {u"自传", "zizhuan"},     {u"角色", "juese"},       {u"主角", "zhujue"},      {u"朝阳", "zhaoyang"},
    {u"朝气", "zhaoqi"},      {u"地方", "difang"},      {u"地区", "diqu"},        {u"地址", "dizhi"},
    {u"地点", "didian"},      {u"地图", "ditu"},        {u"地球", "diqiu"},       {u"地理", "dili"},
    {u"地产", "dichan"},      {u"土地", "tudi"},        {u"本地", "bendi"},       {u"当地", "dangdi"},
    {u"各地", "gedi"},        {u"目的", "mudi"},        {u"的确", "dique"},       {u"着急", "zhaoji"},
    {u"似乎", "sihu"},        {u"相似", "xiangsi"},     {u"类似", "leisi"},       {u"近似", "jinsi"},
    {u"出差", "chuchai"},     {u"参差", "cenci"},       {u"会计", "kuaiji"},      {u"说服", "shuofu"},
    {u"效率", "xiaolv"},      {u"概率", "gailv"},       {u"率领", "shuailing"},   {u"佛教", "fojiao"},
    {u"佛像", "foxiang"},     {u"占卜", "zhanbu"},      {u"西藏", "xizang"},      {u"人参", "renshen"},
    {u"反省", "fanxing"},     {u"首都", "shoudu"},      {u"都市", "dushi"},       {u"成都", "chengdu"},
    {u"大夫", "daifu"},       {u"数据", "shuju"},       {u"种类", "zhonglei"},    {u"种子", "zhongzi"},
    {u"差不多", "chabuduo"},  {u"董事长", "dongshizhang"}, {u"自行车", "zixingche"}, {u"一行", "yihang"},
};

// One slot for each value of a UTF-16 unit, so a unit can be used as an index without a range
// check.
constexpr std::size_t kPinyinBmpSize = 0x10000;
// Marks an empty slot, so the number of syllables has to stay below this value.
constexpr std::uint16_t kPinyinNoReading = 0xFFFF;

struct PinyinTables {
    // Views into the readings text, in the order of its lines.
    std::vector<QLatin1StringView> syllables;
    // Index into `syllables` by code point; kPinyinNoReading where none.
    std::unique_ptr<std::array<std::uint16_t, kPinyinBmpSize>> readingOf;
    // Keyed by views of the static texts of kPinyinPhrases.
    std::unordered_map<std::u16string_view, QLatin1StringView> phrases;
    // First units of the phrases. One bit test here spares the hash lookups at a position where no
    // phrase can begin.
    std::bitset<kPinyinBmpSize> phraseStarts;
    // In UTF-16 units; 3 with the present list, from words such as 差不多. It bounds the lengths
    // tried at each position.
    qsizetype longestPhrase = 0;
};

PinyinTables buildPinyinTables()
{
    PinyinTables tables;
    // 65536 entries of two bytes are 128 KiB, which is why the array lives on the heap and moves
    // as a pointer.
    tables.readingOf = std::make_unique<std::array<std::uint16_t, kPinyinBmpSize>>();
    tables.readingOf->fill(kPinyinNoReading);
    const std::string_view text = pinyin_detail::kMandarinReadingsText;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        // The last line may end without a line feed.
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        // Taken before the syllable is appended, so it equals the position the syllable is about
        // to get.
        const auto index = static_cast<std::uint16_t>(tables.syllables.size());
        tables.syllables.emplace_back(line.data(), qsizetype(tab));
        const QString characters = QString::fromUtf8(line.data() + tab + 1, qsizetype(line.size() - tab - 1));
        // A character listed under two syllables keeps the later one. Surrogates are halves of
        // characters beyond this table and are passed over.
        for (QChar c : characters)
            if (!c.isSurrogate())
                (*tables.readingOf)[c.unicode()] = index;
    }
    for (const PinyinPhrase& phrase : kPinyinPhrases) {
        const std::u16string_view word(phrase.text);
        // The first entry wins if a word is listed twice.
        tables.phrases.emplace(word, QLatin1StringView(phrase.reading));
        tables.phraseStarts.set(word.front());
        tables.longestPhrase = std::max(tables.longestPhrase, qsizetype(word.size()));
    }
    return tables;
}

const PinyinTables& pinyinTables()
{
    // A function's static is initialised once even if several threads arrive together, and the
    // others wait until the tables are complete.
    static const PinyinTables tables = buildPinyinTables();
    return tables;
}

} // namespace

QLatin1StringView mandarinReading(char32_t character)
{
    // Larger code points have no slot, so this test also keeps the index below within the array.
    if (character >= kPinyinBmpSize)
        return {};
    const PinyinTables& tables = pinyinTables();
    const std::uint16_t index = (*tables.readingOf)[character];
    return index == kPinyinNoReading ? QLatin1StringView() : tables.syllables[index];
}

bool isHanCharacter(char32_t character)
{
    return QChar::script(character) == QChar::Script_Han;
}

namespace {

// `unreadable` null keeps a Han character without a reading as it is.
QString convertToPinyin(QStringView text, const QStringView* unreadable)
{
    const PinyinTables& tables = pinyinTables();
    QString out;
    // A guess at the length of the result; the string still grows if the readings need more.
    out.reserve(text.size() * 4);
    qsizetype i = 0;
    while (i < text.size()) {
        if (tables.phraseStarts.test(text[i].unicode())) {
            bool matched = false;
            // Tries the longest length first, cut to what is left of the text. For 差不多 the length
            // 3 matches, gives "chabuduo" and moves on by three. In 银行业 no phrase of three
            // matches, so 银行 is taken and 业 is then read alone; the overlapping 行业 is not
            // considered.
            for (qsizetype length = std::min(tables.longestPhrase, text.size() - i); length >= 2; --length) {
                const auto found = tables.phrases.find(std::u16string_view(text.utf16() + i, std::size_t(length)));
                if (found != tables.phrases.end()) {
                    out += found->second;
                    i += length;
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
        }
        char32_t character = text[i].unicode();
        qsizetype width = 1;
        // A complete pair is handled as one character of width 2. A lone surrogate keeps width 1,
        // has no reading and is copied as it stands.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        const QLatin1StringView reading = mandarinReading(character);
        if (!reading.isEmpty())
            out += reading;
        else if (unreadable && isHanCharacter(character))
            out += *unreadable;
        else
            out += text.sliced(i, width);
        i += width;
    }
    return out;
}

} // namespace

QString toPinyin(QStringView text, QStringView unreadable)
{
    // The pointer is never null here, so even an empty `unreadable` counts as given and drops such
    // characters from the result.
    return convertToPinyin(text, &unreadable);
}

QString toPinyin(QStringView text)
{
    return convertToPinyin(text, nullptr);
}

} // namespace mofan
