#pragma once
// "插入爆文" on a studio task's artifact card: the artifact's text becomes a
// new article, opened in the documents page, and the view that shows the
// card closes. The task screens show the button and hand in what it reads of
// the artifact (models/artifact_article.h) and the card's font scale.
#include "instant_creation/actions/models/artifact_article.h"
#include "instant_creation/actions/views/output_action_host.h"

#include "kit/hover/tap_area.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <variant>

class QLabel;

namespace mofan {

class SvgIcon;

inline const QString kInsertArticleText = QStringLiteral("插入爆文");
inline const QString kNoArtifactTextMessage = QStringLiteral("没有可用的内容进行创建");

// The card's side of an insert: the view that lists the artifacts, which
// outlives the card, and where the new article goes.
struct ArtifactInsertHost {
    QPointer<QWidget> listingContext;
    NewArticleServices services;
};

// An empty text shows "没有可用的内容进行创建" and nothing else. Otherwise,
// under the loading dialog, the text (placeholders removed, nothing
// appended) becomes an editor document; while the card is shown the view
// list gets it as a new article with the title, the grid flag is cleared, the
// dialog that shows the card closes and "/creationII" opens. A failure shows
// "创建新爆文失败，请稍后重试！". The loading dialog is closed also when the
// card went away meanwhile.
QCoro::Task<> insertArtifactArticle(ArtifactInsertHost host, QWidget* card, ArtifactArticle article);
QCoro::Task<> insertArticleFromSynthesis(ArtifactInsertHost host, QWidget* card, SourceSynthesisArticle artifact);
QCoro::Task<> insertArticleFromWebPage(ArtifactInsertHost host, QWidget* card, WebPageArticle artifact);

using InsertableArtifact = std::variant<SourceSynthesisArticle, WebPageArticle>;

// The tappable row: an icon, 8 apart the text, padded 12 by 8, in a rounded
// box with a half-transparent fill and a thin border; sizes follow the card's
// font scale (0.9 in a narrow window, 1.1 in a wide one).
class InsertArticleButton : public TapArea {
    Q_OBJECT
public:
    InsertArticleButton(ArtifactInsertHost host, InsertableArtifact artifact, double fontScale = 1.0,
                        QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    SvgIcon* icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void tap() override;

private:
    void applyColors();

    ArtifactInsertHost host_;
    InsertableArtifact artifact_;
    SvgIcon* icon_ = nullptr;
    QLabel* label_ = nullptr;
};

} // namespace mofan
