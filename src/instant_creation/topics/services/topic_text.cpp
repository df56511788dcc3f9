#include "instant_creation/topics/services/topic_text.h"

#include "core/logging/log.h"

#include <exception>

namespace mofan {

namespace {

const QString kTopicSeparator = QStringLiteral("|||");
const QString kTopicDescriptionSeparator = QStringLiteral(":::");

// An answer is trimmed and its runs of line feeds collapsed before it is
// parsed; the streaming parser applies the same to each part it takes, which
// gives the same texts because neither crosses a separator.
QString topicPart(QStringView part, bool collapse)
{
    QString text = part.trimmed().toString();
    return collapse ? collapseBlankRuns(std::move(text)) : text;
}

void addTopicOfItem(QStringView item, bool collapse, QList<RecommendedTopic>& topics)
{
    if (item.trimmed().isEmpty())
        return;
    const QList<QStringView> parts = item.split(kTopicDescriptionSeparator);
    const QString title = topicPart(parts.front(), collapse);
    if (title.isEmpty())
        return;
    RecommendedTopic topic{title, {}};
    if (parts.size() >= 2) {
        const QString description = topicPart(parts[1], collapse);
        if (!description.isEmpty())
            topic.description = description;
    }
    topics.push_back(std::move(topic));
}

void addTopicsOfItems(QStringView text, bool collapse, QList<RecommendedTopic>& topics)
{
    for (QStringView item : text.split(kTopicSeparator))
        addTopicOfItem(item, collapse, topics);
}

} // namespace

QList<RecommendedTopic> parseTopicText(const QString& text)
{
    if (text.size() < 5)
        return {};
    try {
        QList<RecommendedTopic> topics;
        addTopicsOfItems(text, false, topics);
        return topics;
    } catch (const std::exception& e) {
        logError(QStringLiteral("解析话题文本失败: ") + QString::fromUtf8(e.what()));
        return {};
    }
}

void StreamingTopicParser::append(QStringView piece)
{
    splitter_.append(piece);
    const QString& settled = splitter_.settledAnswer();
    for (qsizetype at = countedTo_; at < settled.size(); ++at) {
        if (!settled.at(at).isSpace())
            ++settledNonBlank_;
    }
    countedTo_ = settled.size();
    qsizetype separator = settled.indexOf(kTopicSeparator, std::max(openItemStart_, separatorSearch_));
    while (separator >= 0) {
        addTopicOfItem(QStringView(settled).mid(openItemStart_, separator - openItemStart_), true, closedTopics_);
        openItemStart_ = separator + kTopicSeparator.size();
        separator = settled.indexOf(kTopicSeparator, openItemStart_);
    }
    // A separator may still be completed by the next piece.
    separatorSearch_ = std::max(openItemStart_, settled.size() - (kTopicSeparator.size() - 1));
}

bool StreamingTopicParser::answerLongEnough() const
{
    // The trimmed, collapsed answer only grows; it has five characters for
    // sure once the settled part has five that are not blank.
    if (settledNonBlank_ >= 5)
        return true;
    return splitter_.answer().size() >= 5;
}

QList<RecommendedTopic> StreamingTopicParser::topics() const
{
    if (!answerLongEnough())
        return {};
    QList<RecommendedTopic> topics = closedTopics_;
    QString open = splitter_.settledAnswer().mid(openItemStart_);
    open += splitter_.pendingAnswer();
    addTopicsOfItems(open, true, topics);
    return topics;
}

} // namespace mofan
