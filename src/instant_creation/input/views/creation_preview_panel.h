#pragma once
// The "创作预览" column beside the creation input, 360 pixels wide (under it
// in a narrow page): what the
// next creation will use, read-only, in framed sections that show only when
// they have something to say: "虚拟人" (its animated avatar, name and title),
// "创作领域" (the domain highlighted, then the sub-domain and the track),
// "创作配置" (each chosen option under its field's title, then the switched
// on features when memory or web search is on) and "创作模板" (the
// template's icon, name and description, and its "文章结构": numbered
// sections with their key points).
#include "article_templates/models/article_template.h"
#include "creation_options/models/creation_config_field.h"
#include "virtual_humans/models/virtual_human.h"

#include "records/json.h"
#include "records/maybe.h"
#include "records/ref.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace mofan {

// One framed section of the preview: an icon and a title over its body.
class CreationPreviewSection : public QWidget {
    Q_OBJECT
public:
    CreationPreviewSection(int iconCodePoint, const QString& title, QWidget* body, QWidget* parent = nullptr);
    QString title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};

class CreationPreviewPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static inline const QString kTitle = QStringLiteral("创作预览");
    static inline const QString kVirtualHumanSection = QStringLiteral("虚拟人");
    static inline const QString kDomainSection = QStringLiteral("创作领域");
    static inline const QString kOptionsSection = QStringLiteral("创作配置");
    static inline const QString kTemplateSection = QStringLiteral("创作模板");
    static inline const QString kStructureHeading = QStringLiteral("文章结构");
    static inline const QString kMemoryOn = QStringLiteral("记忆已启用");
    static inline const QString kWebSearchOn = QStringLiteral("联网搜索已启用");
    static inline const QString kImageGenerationOn = QStringLiteral("图片生成已启用");
    static inline const QString kDefaultTemplateIcon = QStringLiteral("📝");

    struct Params {
        QList<CreationConfigField> fields {};
        Nullable<VirtualHuman> virtualHuman {};
        Nullable<CreationDomain> domain {};
        Nullable<CreationSubDomain> subDomain {};
        Nullable<CreationTrack> track {};
        Ref<ArticleTemplate> articleTemplate {};
        Json selectedOptions = Json::object();
        bool memoryEnabled = false;
        bool webSearchEnabled = false;
        bool imageGenerationEnabled = false;
    };

    explicit CreationPreviewPanel(QWidget* parent = nullptr);

    // Shows the params; equal ones change nothing.
    void setParams(Params params);
    const Params& params() const { return params_; }

    // The sections shown, top down, and one of them by title (nullptr when
    // not shown).
    QList<CreationPreviewSection*> sections() const;
    CreationPreviewSection* section(const QString& title) const;
    // The texts a section shows, in reading order.
    static QStringList textsOf(const QWidget* section);

    // Under the input's columns rather than beside them: as wide as it is
    // given and as high as its sections, which no longer scroll on their own.
    void setStacked(bool stacked);
    bool isStacked() const { return stacked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void fitStackedHeight();
    QWidget* virtualHumanBody() const;
    QWidget* domainBody() const;
    QWidget* optionsBody() const;
    QWidget* templateBody() const;

    Params params_;
    bool built_ = false;
    bool stacked_ = false;
    QWidget* header_ = nullptr;
    QVBoxLayout* sections_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace mofan
