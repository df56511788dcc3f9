#pragma once
// The details of an article template, opened from a card of the template
// picker: its description and whole structure (one TemplateSectionCard per
// section, each with its example and TemplateKeyPointTile per key point).
// From its bar the user copies the template ("复制模版") or, for one of their
// own, deletes it ("删除模版", after a confirmation); "选择此模版" hands it to
// the picker's host. Failures of a copy or delete show in the picker, which
// the holder's error state replaces.
#include "article_templates/models/article_template.h"

#include "kit/dialogs/dialog_surface.h"
#include "records/ref.h"

#include <QList>
#include <QSize>

#include <functional>

namespace mofan {

class GeneralButton;
class GeneralText;
class TemplatePickerPanel;
class TooltipIconButton;

class TemplateKeyPointTile : public QWidget {
    Q_OBJECT
public:
    explicit TemplateKeyPointTile(const TemplateKeyPoint& keyPoint, QWidget* parent = nullptr);

    // "可选" when the point is not required, else nullptr.
    QWidget* optionalTag() const { return optional_; }
    // nullptr without an example.
    QWidget* exampleBox() const { return example_; }
    // One tag per keyword, in order.
    const QList<QWidget*>& keywordTags() const { return keywordTags_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* optional_ = nullptr;
    QWidget* example_ = nullptr;
    QList<QWidget*> keywordTags_;
};

class TemplateSectionCard : public QWidget {
    Q_OBJECT
public:
    explicit TemplateSectionCard(const TemplateSection& section, QWidget* parent = nullptr);

    // The row of the order, title, description and "可选".
    QWidget* headerRow() const { return header_; }
    // "可选" when the section is not required, else nullptr.
    QWidget* optionalChip() const { return optional_; }
    // nullptr without an example.
    QWidget* exampleBox() const { return example_; }
    // nullptr without key points.
    QWidget* keyPointHeading() const { return keyPointHeading_; }
    const QList<TemplateKeyPointTile*>& keyPointTiles() const { return tiles_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* header_ = nullptr;
    QWidget* optional_ = nullptr;
    QWidget* example_ = nullptr;
    QWidget* keyPointHeading_ = nullptr;
    QList<TemplateKeyPointTile*> tiles_;
};

class TemplateDetailsDialog : public DialogSurface {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 800;
    static constexpr int kMaxHeight = 800;

    struct Params {
        Ref<ArticleTemplate> articleTemplate {};
        // The window it opens over; its size limits the dialog's.
        QSize windowSize {};
        std::function<void()> onDelete {};
        std::function<void()> onCopy {};
        std::function<void()> onChoose {};
    };

    explicit TemplateDetailsDialog(Params params, QWidget* parent = nullptr);

    const Ref<ArticleTemplate>& articleTemplate() const { return params_.articleTemplate; }
    GeneralText* title() const { return title_; }
    GeneralButton* closeButton() const { return close_; }
    // nullptr for a system template.
    TooltipIconButton* deleteButton() const { return delete_; }
    TooltipIconButton* copyButton() const { return copy_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* chooseButton() const { return choose_; }
    const QList<TemplateSectionCard*>& sectionCards() const { return sections_; }

private:
    Params params_;
    GeneralText* title_ = nullptr;
    GeneralButton* close_ = nullptr;
    TooltipIconButton* delete_ = nullptr;
    TooltipIconButton* copy_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* choose_ = nullptr;
    QList<TemplateSectionCard*> sections_;
};

// Opens the details of `articleTemplate` over the picker's window, working on
// the picker's template holder.
void showTemplateDetailsDialog(TemplatePickerPanel* picker, const Ref<ArticleTemplate>& articleTemplate);

// Asks "删除模板"; on "删除" sends the delete, closes the details and has the
// picker reload its lists shortly after. "取消" changes nothing.
void confirmDeleteTemplate(TemplateDetailsDialog* details, TemplatePickerPanel* picker,
                           const Ref<ArticleTemplate>& articleTemplate);

} // namespace mofan
