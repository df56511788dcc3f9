/*
 * Weighs a title one code point at a time and judges it by two rules, first its characters and
 * then its total weight, so a title with a forbidden character is never reported as too short or
 * too long.
 */
#include "publishing/services/publish_validation.h"

#include <QRegularExpression>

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
    // "AI写作" weighs 0.5 + 0.5 + 1 + 1 = 3 and passes, while "abc" weighs 1.5 and is too short;
    // exactly 2 and exactly 30 both pass.
    const double weight = weightedTitleLength(title);
    if (weight < 2)
        return TitleCheckResult::tooShort;
    if (weight > 30)
        return TitleCheckResult::tooLong;
    return TitleCheckResult::valid;
}

} // namespace mofan
