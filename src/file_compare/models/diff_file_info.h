#pragma once
// One file offered to file compare: its name (files are told apart by it),
// the text compared, the language naming its kind and when it was last
// changed. Shared between the page, the selection panel and the file list as
// a Ref<DiffFileInfo> and never changed; the panel follows the page's records
// by identity, while two records with one name count as the same file.
#include "records/record.h"

#include <QDateTime>
#include <QString>

namespace mofan {

struct DiffFileInfo {
    QString name;
    QString content;
    QString language;
    QDateTime modifiedTime;

    // All four fields; the printed form shows only name and language.
    friend bool operator==(const DiffFileInfo& a, const DiffFileInfo& b)
    {
        return a.name == b.name && a.content == b.content && a.language == b.language
            && a.modifiedTime == b.modifiedTime;
    }
    std::size_t hashCode() const;
};

// "DiffFileInfo(name: 草稿 1, language: markdown)": the content, however short,
// and the modified time stay out of logs.
MOFAN_PRINTED(DiffFileInfo, name, language)

// The same file: the names are equal (exact text). False when either is empty.
bool isSameDiffFile(const Ref<DiffFileInfo>& a, const Ref<DiffFileInfo>& b);

} // namespace mofan
