#pragma once
// Tagging the topics of a Xiaohongshu note in its text.
#include "records/json_fwd.h"

#include <QList>
#include <QString>

namespace mofan {

// Every "#name" of a topic in `topics` (entries with a text "name"; others
// are skipped) not followed by a letter or number of any script becomes
// "#name[话题]#", names matched literally. `topics` is sorted in place, longest
// name first (in UTF-16 units), so that a longer name is tagged before a
// shorter one it starts with; the caller sends that same list as the note's
// hashtags. With no topics the text comes back as it was.
QString tagXhsTopics(const QString& text, QList<Json>& topics);

} // namespace mofan
