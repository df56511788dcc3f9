#pragma once
// The cards of the template picker's strips. TemplateCard shows one template:
// its icon, name, section count and description, for the user's own ones the
// times it was used and the "编辑模版" button, the "模版详情" button, and at the
// bottom "选择" or, on the chosen card, "取消选择". A click anywhere on it
// chooses it as those buttons do; the picker's host decides what that means.
// NewTemplateCard is the "新建模版" card at the end of the user's strip.
#include "article_templates/models/article_template.h"

#include "kit/hover/tap_area.h"
#include "records/ref.h"

#include <functional>

namespace mofan {

class GeneralButton;
class GeneralText;
class TooltipIconButton;

class TemplateCard : public TapArea {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 230;

    struct Params {
        Ref<ArticleTemplate> articleTemplate {};
        bool selected = false;
        std::function<void()> onChoose {};
        std::function<void()> onEdit {};
        std::function<void()> onDetails {};
    };

    explicit TemplateCard(Params params, QWidget* parent = nullptr);

    const Ref<ArticleTemplate>& articleTemplate() const { return params_.articleTemplate; }
    bool isSelected() const { return params_.selected; }
    GeneralText* nameText() const { return name_; }
    GeneralText* sectionCountText() const { return sectionCount_; }
    GeneralText* descriptionText() const { return description_; }
    // nullptr unless the user's own template was used.
    GeneralText* creationCountText() const { return creationCount_; }
    // nullptr for a system template.
    TooltipIconButton* editButton() const { return edit_; }
    TooltipIconButton* detailsButton() const { return details_; }
    // "选择", or "取消选择" on the chosen card.
    GeneralButton* chooseButton() const { return choose_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Params params_;
    GeneralText* name_ = nullptr;
    GeneralText* sectionCount_ = nullptr;
    GeneralText* description_ = nullptr;
    GeneralText* creationCount_ = nullptr;
    TooltipIconButton* edit_ = nullptr;
    TooltipIconButton* details_ = nullptr;
    GeneralButton* choose_ = nullptr;
};

class NewTemplateCard : public TapArea {
    Q_OBJECT
public:
    explicit NewTemplateCard(std::function<void()> onCreate, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A template's icon text on a tinted rounded square, 40 x 40.
class TemplateIconSquare : public QWidget {
    Q_OBJECT
public:
    explicit TemplateIconSquare(QString icon, QWidget* parent = nullptr);

    QString text() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
};

// "N 个章节".
QString templateSectionCountText(const ArticleTemplate& articleTemplate);

// The template's icon box, as the cards and the picker's summary show it.
QWidget* templateIconBox(const ArticleTemplate& articleTemplate);

} // namespace mofan
