/*
 * Reduces either kind of artifact to one text and one title, with the overload chosen by the
 * artifact's type.
 */
#include "instant_creation/actions/models/artifact_article.h"

namespace mofan {

ArtifactArticle artifactArticle(const SourceSynthesisArticle& artifact)
{
    return ArtifactArticle{artifact.synthesis, artifact.name};
}

ArtifactArticle artifactArticle(const WebPageArticle& artifact)
{
    ArtifactArticle article;
    // Best text first: with purified "" and cleaned "abc" the loop stops at "abc" and never looks
    // at raw.
    for (const Nullable<QString>* text : {&artifact.purified, &artifact.cleaned, &artifact.raw}) {
        if (text->hasValue() && !(*text)->isEmpty()) {
            article.text = **text;
            break;
        }
    }
    article.title = artifact.name.valueOr(kWebPageArticleDefaultTitle);
    return article;
}

} // namespace mofan
