#pragma once
// What the "插入爆文" button of a studio task's artifact card reads of the
// artifact. The artifact records belong to the task screens, which hand in
// these values.
#include "records/maybe.h"
#include "records/record.h"

#include <QString>

namespace mofan {

inline const QString kWebPageArticleDefaultTitle = QStringLiteral("网页内容");

// A source synthesis: the synthesised text under the artifact's name.
struct SourceSynthesisArticle {
    QString name;
    QString synthesis;
};
MOFAN_RECORD(SourceSynthesisArticle, name, synthesis)

// A fetched web page: its name and its three texts, each of which may be
// absent.
struct WebPageArticle {
    Nullable<QString> name;
    Nullable<QString> raw;
    Nullable<QString> cleaned;
    Nullable<QString> purified;
};
MOFAN_RECORD(WebPageArticle, name, raw, cleaned, purified)

// The text and the title a new article is made from.
struct ArtifactArticle {
    QString text;
    QString title;
};
MOFAN_RECORD(ArtifactArticle, text, title)

// The synthesis under the artifact's name.
ArtifactArticle artifactArticle(const SourceSynthesisArticle& artifact);
// The purified text, else the cleaned one, else the raw one (an empty text
// counts as none), else empty; the page's name, "网页内容" when it has none
// (an empty name stays empty).
ArtifactArticle artifactArticle(const WebPageArticle& artifact);

} // namespace mofan
