#pragma once
// The knowledge download's markdown: a header about the task, then every
// artifact newest first with a body written by its type. LF line ends only
// (server texts' CR LF and CR become LF), no byte-order mark. A data object
// that does not fit its type's record throws JsonReadError.
#include <QDateTime>
#include <QList>
#include <QString>

#include "records/maybe.h"

namespace mofan {

struct KnowledgeArtifact;

// "2025年03月07日 09时05分02秒": the date-time's own fields, nothing converted.
QString formatKnowledgeTime(const QDateTime& time);

// The label of a JSON key of a brief or a plan's analysis; other keys get
// their blanks-for-underscores form humanized ("tone_detail" -> "Tone detail").
QString contentBriefLabel(const QString& key);

// The whole document; `exportTime` is written in the header. A title that is
// none or empty reads "未知任务".
QString buildKnowledgeMarkdown(const Nullable<QString>& taskTitle, const QList<KnowledgeArtifact>& artifacts,
                               const QDateTime& exportTime);

// The body of one artifact, ending with a line feed.
QString buildArtifactMarkdown(const KnowledgeArtifact& artifact);

// "知识库数据_" + the time + ".md".
QString knowledgeExportFileName(const QDateTime& time);

} // namespace mofan
