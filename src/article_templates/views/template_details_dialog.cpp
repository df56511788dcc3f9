/*
 * Shows one article template in full and turns the clicks there into work on the picker.
 * showTemplateDetailsDialog prepares the callbacks, creates the dialog and shows it without
 * waiting; the dialog, its section cards and their key point tiles build their widgets in their
 * constructors, so the content is fixed from then on. The callbacks reach the picker through
 * QPointer and do nothing once it is gone. Deleting takes a longer path: a coroutine waits for the
 * user's answer, checks again what still exists, and only then sends the event, closes the details
 * and asks for a reload.
 */
#include "article_templates/views/template_details_dialog.h"

#include "article_templates/state/ai_article_template_bloc.h"
#include "article_templates/views/copy_template_dialog.h"
#include "article_templates/views/template_picker_panel.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace mofan {

namespace {

const QString kTemplateDetailsCloseIcon = QStringLiteral("assets/icons/32x/close.svg");
const QString kTemplateDetailsDeleteIcon = QStringLiteral("assets/icons/16x/delete.svg");
const QString kTemplateDetailsCopyIcon = QStringLiteral("assets/icons/24x/copy.svg");
constexpr int kTemplateDetailsPadding = spaceStep::k2xl;
constexpr int kTemplateDetailsWindowMargin = spaceStep::k2xl; // kept free around the dialog
constexpr int kTemplateDetailsTitleSize = typeStep::kHeadlineSmall;
constexpr int kTemplateDetailsTitleWeight = 600;
constexpr int kTemplateDetailsActionSize = 24;
constexpr int kTemplateDetailsActionIcon = 16;
constexpr int kTemplateDetailsCloseIconSize = 20;
constexpr int kTemplateDetailsBarGap = spaceStep::kSm;
constexpr int kTemplateDetailsBlockGap = spaceStep::kLg;
constexpr int kTemplateDetailsScrollRoom = spaceStep::kMd; // keeps the cards clear of the scroll bar
constexpr int kTemplateSectionCardPadding = spaceStep::kLg;
constexpr double kTemplateSectionCardRadius = 12;
constexpr int kTemplateSectionCardGap = spaceStep::kMd;
constexpr int kTemplateSectionOrderBox = 24;
constexpr double kTemplateSectionOrderRadius = 6;
constexpr int kTemplateDetailsHeadingWeight = 600;
constexpr QMargins kTemplateDetailsChipPadding(spaceStep::kSm, spaceStep::k2xs, spaceStep::kSm, spaceStep::k2xs);
constexpr double kTemplateDetailsChipRadius = 8;
constexpr int kTemplateExamplePadding = spaceStep::kMd;
constexpr double kTemplateExampleRadius = 8;
constexpr double kTemplateExampleTint = 0.06;
constexpr int kTemplateExampleIcon = 16;
constexpr int kTemplateKeyPointPadding = spaceStep::kMd;
constexpr double kTemplateKeyPointRadius = 8;
constexpr int kTemplateKeyPointGap = spaceStep::kXsSm;
constexpr int kTemplateKeyPointIcon = 16;
constexpr int kTemplateKeywordIcon = 12;
constexpr int kTemplateKeywordGap = spaceStep::kXs;
constexpr QMargins kTemplateKeywordPadding(spaceStep::kXsSm, spaceStep::k2xs, spaceStep::kXsSm, spaceStep::k2xs);

// A small "可选" chip.
QWidget* templateOptionalChip()
{
    auto* text = new GeneralText({.text = QStringLiteral("可选"), .fontSize = typeStep::kCaptionSmall});
    auto* chip = new TintedChip({.padding = kTemplateDetailsChipPadding, .radius = kTemplateDetailsChipRadius},
                                QList<QWidget*>{text});
    chip->setObjectName(QStringLiteral("optional"));
    return chip;
}

// "示例" and the example on a faint primary tint.
class TemplateExampleBox : public QWidget {
public:
    // The box of a section passes withIcon for the light bulb; the one inside a key point tile
    // goes without it.
    TemplateExampleBox(const QString& example, bool withIcon)
    {
        setObjectName(QStringLiteral("example"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kTemplateExamplePadding, kTemplateExamplePadding, kTemplateExamplePadding,
                                   kTemplateExamplePadding);
        column->setSpacing(spaceStep::kXs);
        auto* head = new QHBoxLayout;
        head->setSpacing(spaceStep::kXs);
        if (withIcon)
            head->addWidget(materialIcon(material::kLightbulbOutline, kTemplateExampleIcon), 0, Qt::AlignVCenter);
        head->addWidget(new GeneralText({.text = QStringLiteral("示例"),
                                         .fontSize = typeStep::kCaption,
                                         .fontWeight = kTemplateDetailsHeadingWeight}),
                        0, Qt::AlignVCenter);
        // Takes up the rest of the row, so the icon and the heading stay together on the left.
        head->addStretch(1);
        column->addLayout(head);
        auto* text = new GeneralText({.text = example, .fontSize = typeStep::kBodySmall});
        text->setObjectName(QStringLiteral("exampleText"));
        column->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintTintedChip(p, QRectF(rect()), themeOf(this).colorScheme().primary, kTemplateExampleRadius, kTemplateExampleTint);
    }
};

// The section's order number on a tinted square.
class TemplateSectionOrder : public QLabel {
public:
    explicit TemplateSectionOrder(std::int64_t order) : QLabel(QString::number(order))
    {
        setObjectName(QStringLiteral("sectionOrder"));
        setFixedSize(kTemplateSectionOrderBox, kTemplateSectionOrderBox);
        setAlignment(Qt::AlignCenter);
        // font() gives read-only access, so the change is made on a copy and takes effect with
        // setFont.
        QFont bold = font();
        bold.setPixelSize(typeStep::kCaption);
        bold.setBold(true);
        setFont(bold);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The tint is painted first so that the number lands on top of it. The inner block
            // ends this painter before QLabel::paintEvent opens its own, because Qt allows only
            // one active painter on a widget at a time.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            paintTintedChip(p, QRectF(rect()), themeOf(this).colorScheme().primary, kTemplateSectionOrderRadius);
        }
        QLabel::paintEvent(event);
    }
};

// Makes the bar's small icon buttons, used for both delete and copy. A 16 px icon in a 24 px
// button leaves 4 px free on each side.
TooltipIconButton* templateDetailsAction(const QString& iconPath, const QString& tooltip,
                                         std::function<void()> onPressed)
{
    return new TooltipIconButton(
        {.width = kTemplateDetailsActionSize,
         .height = kTemplateDetailsActionSize,
         .icon = new SvgIcon(iconPath, QSize(kTemplateDetailsActionIcon, kTemplateDetailsActionIcon)),
         .onPressed = std::move(onPressed),
         .tooltip = tooltip});
}

// An absent text and an empty one both count as none. Callers rely on a true result before they
// dereference the value.
bool hasText(const Nullable<QString>& text)
{
    return text && !text->isEmpty();
}

// The parameters are taken by value because the coroutine outlives the call that starts it:
// references to the caller's variables could dangle once it is suspended. The QPointers turn null
// if their widget is destroyed while the question is open.
QCoro::Task<> runDeleteConfirmation(QPointer<TemplateDetailsDialog> details, QPointer<TemplatePickerPanel> picker,
                                    Ref<ArticleTemplate> articleTemplate)
{
    if (!details || !articleTemplate)
        co_return;
    const DecisionDialog::Params question = DecisionDialog::Params::deletion(
        QStringLiteral("删除模板"), QStringLiteral("确定要删除这个模板吗？此操作不可恢复。"));
    // The coroutine is suspended here until the user answers, and the event loop keeps running
    // meanwhile. Whatever was checked above may have changed by the next line.
    const bool confirmed = co_await showDecisionDialog(question, details);
    // Without the picker there is no template holder to send the delete to, so even a confirmed
    // question ends here.
    if (!confirmed || !picker)
        co_return;
    // The local shared_ptr keeps the holder alive during the call. The event carries only the
    // template's id, and it is added before the reload is requested below, so the reload always
    // comes after the delete.
    if (const std::shared_ptr<AIArticleTemplateBloc> templates = picker->params().templates)
        templates->add(AIArticleTemplateEventDeleteTemplate{articleTemplate->id});
    // Checked again because the details may have been closed while the question was open; the
    // delete and the reload do not depend on them.
    if (details)
        closeModalDialog(details);
    picker->reloadTemplatesSoon();
}

} // namespace

// Reads the key point only during construction and keeps nothing but the widgets made from it.
// Each optional part is added only when it has content, so a point with just a title becomes a
// single row without empty gaps below it.
TemplateKeyPointTile::TemplateKeyPointTile(const TemplateKeyPoint& keyPoint, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("keyPointTile"));
    const AppTheme& theme = themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kTemplateKeyPointPadding, kTemplateKeyPointPadding, kTemplateKeyPointPadding,
                               kTemplateKeyPointPadding);
    column->setSpacing(kTemplateKeyPointGap);
    auto* head = new QHBoxLayout;
    head->setSpacing(spaceStep::kXsSm);
    head->addWidget(materialIcon(material::kCheckCircle, kTemplateKeyPointIcon, theme.colorScheme().primary), 0,
                    Qt::AlignVCenter);
    auto* title = new GeneralText({.text = keyPoint.title,
                                   .fontSize = typeStep::kBodySmall,
                                   .fontWeight = kTemplateDetailsHeadingWeight});
    title->setObjectName(QStringLiteral("keyPointTitle"));
    // The stretch of 1 gives the title all the spare width, which pushes the optional chip to the
    // right edge.
    head->addWidget(title, 1, Qt::AlignVCenter);
    if (!keyPoint.isRequired) {
        optional_ = templateOptionalChip();
        head->addWidget(optional_, 0, Qt::AlignVCenter);
    }
    column->addLayout(head);
    if (!keyPoint.description.isEmpty())
        column->addWidget(
            new GeneralText({.text = keyPoint.description, .fontSize = typeStep::kCaption, .color = theme.colors.hint}));
    if (hasText(keyPoint.example)) {
        example_ = new TemplateExampleBox(*keyPoint.example, false);
        column->addWidget(example_);
    }
    if (!keyPoint.keywords.isEmpty()) {
        // The tags get a widget of their own, because they flow in a WrapLayout and start a new
        // line when the width runs out, while the tile itself is a plain column.
        auto* tags = new QWidget;
        tags->setObjectName(QStringLiteral("keywords"));
        auto* wrap = new WrapLayout(kTemplateKeywordGap, kTemplateKeywordGap, tags);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (const QString& keyword : keyPoint.keywords) {
            auto* text = new GeneralText({.text = keyword, .fontSize = typeStep::kCaptionSmall});
            auto* tag = new TintedChip({.padding = kTemplateKeywordPadding, .radius = kTemplateDetailsChipRadius},
                                       QList<QWidget*>{materialIcon(material::kLocalOffer, kTemplateKeywordIcon), text});
            tag->setObjectName(QStringLiteral("keyword"));
            wrap->addWidget(tag);
            keywordTags_.append(tag);
        }
        column->addWidget(tags);
    }
}

void TemplateKeyPointTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(themeOf(this).colors.divider, 1));
    p.setBrush(Qt::NoBrush);
    // A 1 px pen is centred on its path, so the path is moved in by half a pixel. On a tile 100 px
    // wide it runs from 0.5 to 99.5 and the line covers exactly the first and last pixel columns;
    // on the bare rectangle, half of the line would fall outside the widget and be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTemplateKeyPointRadius,
                      kTemplateKeyPointRadius);
}

// Stacks the header row, the example and the key points from top to bottom. As in the tile, the
// section is only read here. The text colours come from the theme at this moment, while the border
// colour is looked up again at each paint.
TemplateSectionCard::TemplateSectionCard(const TemplateSection& section, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("templateSectionCard"));
    const AppTheme& theme = themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kTemplateSectionCardPadding, kTemplateSectionCardPadding,
                               kTemplateSectionCardPadding, kTemplateSectionCardPadding);
    column->setSpacing(kTemplateSectionCardGap);

    header_ = new QWidget;
    header_->setObjectName(QStringLiteral("sectionHeader"));
    auto* head = new QHBoxLayout(header_);
    // The card's own layout already supplies the padding, so the header adds none.
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(spaceStep::kMd);
    // Top alignment keeps the number beside the title when a long description makes the row
    // taller.
    head->addWidget(new TemplateSectionOrder(section.sortOrder), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(spaceStep::k2xs);
    auto* title = new GeneralText({.text = section.title,
                                   .fontSize = typeStep::kBody,
                                   .fontWeight = kTemplateDetailsHeadingWeight});
    title->setObjectName(QStringLiteral("sectionTitle"));
    titles->addWidget(title);
    if (!section.description.isEmpty()) {
        auto* description =
            new GeneralText({.text = section.description, .fontSize = typeStep::kCaption, .color = theme.colors.hint});
        description->setObjectName(QStringLiteral("sectionDescription"));
        titles->addWidget(description);
    }
    head->addLayout(titles, 1);
    if (!section.isRequired) {
        optional_ = templateOptionalChip();
        head->addWidget(optional_, 0, Qt::AlignTop);
    }
    column->addWidget(header_);

    if (hasText(section.example)) {
        example_ = new TemplateExampleBox(*section.example, true);
        column->addWidget(example_);
    }
    // The heading and the tiles come together: a section without points gets neither, and
    // keyPointHeading_ stays null.
    if (!section.points.isEmpty()) {
        auto* heading = new GeneralText({.text = QStringLiteral("关键点"),
                                         .fontSize = typeStep::kBodySmall,
                                         .fontWeight = kTemplateDetailsHeadingWeight});
        heading->setObjectName(QStringLiteral("keyPointHeading"));
        keyPointHeading_ = heading;
        column->addWidget(heading);
        for (const TemplateKeyPoint& point : section.points) {
            auto* tile = new TemplateKeyPointTile(point);
            tiles_.append(tile);
            column->addWidget(tile);
        }
    }
}

void TemplateSectionCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(themeOf(this).colors.divider, 1));
    p.setBrush(Qt::NoBrush);
    // Inset by half a pixel for the same reason as the tile's border.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTemplateSectionCardRadius,
                      kTemplateSectionCardRadius);
}

// Requires a non-null articleTemplate, which is dereferenced at once; showTemplateDetailsDialog
// checks this beforehand. Builds the bar, the scrolling body and the footer, and sets the size
// last, since the height depends on the finished content.
TemplateDetailsDialog::TemplateDetailsDialog(Params params, QWidget* parent)
    : DialogSurface(kDefaultRadius, parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("templateDetailsDialog"));
    // The reference goes through params_, not the constructor's argument, which has already been
    // moved from.
    const ArticleTemplate& t = *params_.articleTemplate;
    const AppTheme& theme = themeOf(this);
    int width = kMaxWidth;
    int maxHeight = kMaxHeight;
    // A default QSize is -1 x -1 and therefore invalid, which leaves only the 800 x 800 limits.
    // Otherwise a margin is kept free on both sides: with a margin of 24, a 700 x 600 window would
    // limit the dialog to 652 x 552, while a 1600 x 1000 one would leave both limits at 800.
    if (params_.windowSize.isValid()) {
        width = std::min(width, params_.windowSize.width() - 2 * kTemplateDetailsWindowMargin);
        maxHeight = std::min(maxHeight, params_.windowSize.height() - 2 * kTemplateDetailsWindowMargin);
    }
    setFixedWidth(width);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kTemplateDetailsPadding, kTemplateDetailsPadding, kTemplateDetailsPadding,
                               kTemplateDetailsPadding);
    column->setSpacing(kTemplateDetailsBlockGap);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(kTemplateDetailsBarGap);
    GeneralButton::Params close;
    close.size = ButtonSize::small;
    close.type = ButtonType::none;
    close.icon = new SvgIcon(kTemplateDetailsCloseIcon, QSize(kTemplateDetailsCloseIconSize, kTemplateDetailsCloseIconSize));
    close.onPressed = [this] { closeModalDialog(this); };
    close_ = new GeneralButton(std::move(close));
    close_->setObjectName(QStringLiteral("close"));
    bar->addWidget(close_, 0, Qt::AlignVCenter);
    title_ = new GeneralText({.text = t.name,
                              .fontSize = kTemplateDetailsTitleSize,
                              .fontWeight = kTemplateDetailsTitleWeight,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis});
    title_->setObjectName(QStringLiteral("dialogTitle"));
    bar->addWidget(title_, 1, Qt::AlignVCenter);
    if (t.isCustom) {
        // Does not close the dialog. The confirmation opens over it, and only a confirmed delete
        // closes it, so cancelling returns the user to the details.
        delete_ = templateDetailsAction(kTemplateDetailsDeleteIcon, QStringLiteral("删除模版"), [this] {
            if (params_.onDelete)
                params_.onDelete();
        });
        delete_->setObjectName(QStringLiteral("deleteTemplate"));
        bar->addWidget(delete_, 0, Qt::AlignVCenter);
    }
    copy_ = templateDetailsAction(kTemplateDetailsCopyIcon, QStringLiteral("复制模版"), [this] {
        // The callback is copied out first, so that nothing is read from params_ after the dialog
        // has been told to close. Closing comes before the call, so the copy dialog does not open
        // on top of this one.
        const auto onCopy = params_.onCopy;
        closeModalDialog(this);
        if (onCopy)
            onCopy();
    });
    copy_->setObjectName(QStringLiteral("copyTemplate"));
    bar->addWidget(copy_, 0, Qt::AlignVCenter);
    column->addLayout(bar);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("templateDetailsBody"));
    auto* bodyColumn = new QVBoxLayout(body);
    // The margin on the right is the only one: the dialog's own layout already pads the outside.
    bodyColumn->setContentsMargins(0, 0, kTemplateDetailsScrollRoom, 0);
    bodyColumn->setSpacing(kTemplateSectionCardGap);
    auto* description = new GeneralText({.text = t.description, .fontSize = typeStep::kBody, .color = theme.colors.hint});
    description->setObjectName(QStringLiteral("templateDescription"));
    bodyColumn->addWidget(description);
    bodyColumn->addSpacing(spaceStep::kXs);
    bodyColumn->addWidget(new GeneralText({.text = QStringLiteral("模版结构"),
                                           .fontSize = typeStep::kSubtitle,
                                           .fontWeight = kTemplateDetailsHeadingWeight}));
    // The cards follow the order of the list. sortOrder is only printed on them and does not sort
    // anything here, so the list has to arrive in the wanted order.
    for (const TemplateSection& section : t.sections) {
        auto* card = new TemplateSectionCard(section);
        sections_.append(card);
        bodyColumn->addWidget(card);
    }
    // Collects any spare height below the last card instead of spreading it between the cards.
    bodyColumn->addStretch(1);
    QScrollArea* scroll = plainScrollArea(body);
    // Makes the body follow the width of the viewport, so long texts wrap to it.
    scroll->setWidgetResizable(true);
    // The stretch gives the scroll area all the height that the bar and the footer leave over.
    column->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(kTemplateDetailsBarGap);
    footer->addStretch(1);
    GeneralButton::Params cancel;
    cancel.type = ButtonType::text;
    cancel.text = QStringLiteral("取消");
    cancel.onPressed = [this] { closeModalDialog(this); };
    cancel_ = new GeneralButton(std::move(cancel));
    cancel_->setObjectName(QStringLiteral("cancel"));
    footer->addWidget(cancel_);
    GeneralButton::Params choose;
    choose.type = ButtonType::primary;
    choose.text = QStringLiteral("选择此模版");
    // Here the order is the reverse of copying: the choice is handed over first and the dialog
    // closes afterwards. onChoose must leave the dialog alive, because it is still used after the
    // call.
    choose.onPressed = [this] {
        const auto onChoose = params_.onChoose;
        if (onChoose)
            onChoose();
        closeModalDialog(this);
    };
    choose_ = new GeneralButton(std::move(choose));
    choose_->setObjectName(QStringLiteral("chooseTemplate"));
    footer->addWidget(choose_);
    column->addLayout(footer);

    // As tall as the structure needs, up to the limit; longer ones scroll.
    const int bodyWidth = width - 2 * kTemplateDetailsPadding;
    // The height around the body: the padding above and below, the two gaps between bar, body and
    // footer, and the rows themselves, measured by the close and cancel buttons. With a padding of
    // 24, gaps of 16 and buttons 32 high, that is 48 + 32 + 64 = 144.
    const int chrome = 2 * kTemplateDetailsPadding + 2 * kTemplateDetailsBlockGap + close_->sizeHint().height()
        + cancel_->sizeHint().height();
    // Texts wrap, so the height of the body is known only for a given width; the layout subtracts
    // its own right margin from that width. With 144 around it, a body of 400 gives a dialog of
    // 544, while one of 900 would need 1044, is held at a limit of 800 and scrolls in the
    // remaining 656.
    setFixedHeight(std::min(maxHeight, chrome + bodyColumn->totalHeightForWidth(bodyWidth)));
}

// Does nothing without a picker or a template. Returns while the dialog is still open; everything
// that follows runs through the callbacks.
void showTemplateDetailsDialog(TemplatePickerPanel* picker, const Ref<ArticleTemplate>& articleTemplate)
{
    if (!picker || !articleTemplate)
        return;
    const QPointer<TemplatePickerPanel> panel(picker);
    // onDelete needs the dialog, but the dialog is created from the params that contain onDelete.
    // The shared QPointer resolves this: the callback holds the still empty box, and the box is
    // filled right after construction. Because it holds a QPointer, it does not keep the dialog
    // alive and turns null when the dialog is destroyed.
    auto details = std::make_shared<QPointer<TemplateDetailsDialog>>();
    TemplateDetailsDialog::Params params;
    params.articleTemplate = articleTemplate;
    // Read once on opening. The dialog sets fixed sizes from it, so resizing the window later does
    // not change them.
    params.windowSize = picker->window()->size();
    params.onDelete = [panel, details, articleTemplate] {
        if (panel && *details)
            confirmDeleteTemplate(*details, panel, articleTemplate);
    };
    // The dialog has already been told to close when this runs, so it uses only the picker and the
    // template it captured.
    params.onCopy = [panel, articleTemplate] {
        if (panel)
            showCopyTemplateDialog(panel, articleTemplate);
    };
    params.onChoose = [panel, articleTemplate] {
        if (panel)
            panel->chooseTemplate(articleTemplate);
    };
    auto* dialog = new TemplateDetailsDialog(std::move(params));
    *details = dialog;
    // The result is not needed, since the buttons act through their callbacks, so the task is left
    // to run on its own.
    runDetached(showModalDialog(dialog, picker));
}

// Wraps the raw pointers before the coroutine starts, so that it can notice when a widget
// disappears during the question. Returns without waiting for the answer, so callers must not take
// the template as deleted afterwards.
void confirmDeleteTemplate(TemplateDetailsDialog* details, TemplatePickerPanel* picker,
                           const Ref<ArticleTemplate>& articleTemplate)
{
    runDetached(runDeleteConfirmation(QPointer<TemplateDetailsDialog>(details), QPointer<TemplatePickerPanel>(picker),
                                      articleTemplate));
}

} // namespace mofan
