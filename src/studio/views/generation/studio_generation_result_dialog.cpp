/*
 * Shows what a one-click generation built and runs the flow that leads there. The constructor lays
 * the result out once as a header, a scrolling body of cards and a footer; the cards for members
 * and soft capabilities exist only when their lists have entries. sizeHint() measures the body so
 * the dialog fits its content up to the maximum height, and paintEvent() draws the panel and the
 * dividing lines. openStudioGenerationDialog() awaits the form, then branches on its outcome,
 * holding the page through a QPointer because it may go while a dialog is open.
 */
#include "studio/views/generation/studio_generation_result_dialog.h"

#include "studio/views/generation/auto_generate_studio_dialog.h"
#include "studio/views/letter_avatar.h"
#include "studio/views/studio_text.h"
#include "kit/theme/palettes/studio_palette.h"

#include "studio/state/ai_studio_cubit.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/icons/material_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kResultRadius = 20;
// Handed to showModalDialog as the side margin; the dialog's own layout does not use it.
constexpr int kResultSide = 32;
// Serves as the margin on all four sides of the body and the footer, and on all but the bottom of
// the header.
constexpr int kResultVertical = 24;
// An upper bound for the fact chips, which may be narrower, but the exact width of the soft
// capability tiles, so those line up in columns.
constexpr int kResultTileWidth = 220;
constexpr int kResultCardRadius = 14;
constexpr int kResultAvatar = 60;
constexpr int kResultAvatarRadius = 16;
constexpr int kResultDoneRadius = 14;

class ResultCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette colours = StudioPalette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colours.border, 1));
        p.setBrush(colours.cardRaised);
        // A 1 px pen is centred on the path, so the half-pixel inset keeps the whole stroke inside
        // the widget: at a width of 220 the path runs from 0.5 to 219.5 and the stroke covers 0 to
        // 220.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kResultCardRadius, kResultCardRadius);
    }
};

// Returns a layout that has no owner yet, so the caller must add it to the layout of `parent`, the
// widget that already owns the icon and the title.
QHBoxLayout* sectionHead(int icon, const QString& title, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(spaceStep::kSm);
    row->addWidget(materialIcon(icon, spaceStep::kXl, StudioPalette::of(parent).accent, parent));
    row->addWidget(studioText(title, typeStep::kSubtitle, 700, &StudioPalette::text, parent), 1);
    return row;
}

// buildResultInfoChip: an icon, the label and the value below.
QWidget* resultInfoChip(int icon, const QString& label, const QString& value, int valueLines, QWidget* parent)
{
    auto* tile = new ResultCard(parent);
    tile->setMaximumWidth(kResultTileWidth);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(spaceStep::kMd, spaceStep::kSmMd, spaceStep::kMd, spaceStep::kSmMd);
    row->setSpacing(spaceStep::kSm);
    // Aligned to the top so that the icon stays beside the label when the value wraps to a second
    // line.
    row->addWidget(materialIcon(icon, spaceStep::kLgXl, StudioPalette::of(tile).accent, tile), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(spaceStep::k2xs);
    texts->addWidget(studioText(label, typeStep::kCaption, 400, &StudioPalette::secondaryText, tile));
    texts->addWidget(studioText(value, typeStep::kBody, 600, &StudioPalette::text, tile, valueLines));
    row->addLayout(texts, 1);
    return tile;
}

} // namespace

QString generatedMemberName(const AIStudioMember& member)
{
    if (member.nickname)
        return *member.nickname;
    if (member.virtualHuman)
        return member.virtualHuman->name;
    return QStringLiteral("未命名成员");
}

// Only a null role falls back to the default; an empty one is shown as it stands, as with the
// nickname.
QString generatedMemberRole(const AIStudioMember& member)
{
    return member.customRole ? *member.customRole : QStringLiteral("AI 助手");
}

StudioGenerationResultDialog::StudioGenerationResultDialog(AutoGenerateStudioResult result, std::function<void()> onDone,
                                                           QWidget* parent)
    : QWidget(parent), result_(std::move(result)), onDone_(std::move(onDone))
{
    // The arguments have been moved from by now, so everything below reads result_ and onDone_
    // instead.
    setMaximumSize(kMaxWidth, kMaxHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // buildStudioGenerationResult.
    auto* header = new QWidget(this);
    auto* headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(kResultVertical, kResultVertical, kResultVertical, spaceStep::kLg);
    headRow->setSpacing(spaceStep::kMd);
    headRow->addWidget(
        materialIcon(material::kCheckCircle, spaceStep::k4xl, StudioPalette::of(header).success, header));
    auto* heads = new QVBoxLayout;
    heads->addWidget(studioText(QStringLiteral("工作室生成成功"), typeStep::kTitle, 700, &StudioPalette::text, header));
    heads->addWidget(studioText(QStringLiteral("AI 已为您构建专属工作室与团队配置"), typeStep::kBodySmall, 400,
                                &StudioPalette::secondaryText, header));
    headRow->addLayout(heads, 1);
    column->addWidget(header);
    auto* rule = new QWidget(this);
    // The name is how paintEvent() finds this widget: it only reserves the 1 px row, and the
    // dialog paints the line there. Renaming it here alone would make the line vanish without an
    // error.
    rule->setObjectName(QStringLiteral("resultRule"));
    rule->setFixedHeight(1);
    column->addWidget(rule);

    body_ = new QWidget;
    auto* parts = new QVBoxLayout(body_);
    parts->setContentsMargins(kResultVertical, kResultVertical, kResultVertical, kResultVertical);
    parts->setSpacing(spaceStep::k2xl);

    // buildGeneratedStudioSummary.
    auto* summary = new ResultCard(body_);
    auto* summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(spaceStep::kLg, spaceStep::kLg, spaceStep::kLg, spaceStep::kLg);
    summaryColumn->setSpacing(spaceStep::kMd);
    auto* who = new QHBoxLayout;
    who->setSpacing(spaceStep::kMd);
    who->addWidget(new LetterAvatar(result_.studio.name, kResultAvatar, kResultAvatarRadius, summary), 0, Qt::AlignTop);
    auto* naming = new QVBoxLayout;
    naming->setSpacing(spaceStep::kXs);
    naming->addWidget(studioText(result_.studio.name, typeStep::kHeadlineSmall, 700, &StudioPalette::text, summary, 2));
    naming->addWidget(studioText(result_.studio.description, typeStep::kBodySmall, 400, &StudioPalette::secondaryText,
                                 summary, 4));
    naming->addStretch(1);
    who->addLayout(naming, 1);
    summaryColumn->addLayout(who);
    auto* facts = new QWidget(summary);
    auto* factLayout = new WrapLayout(spaceStep::kSm, spaceStep::kSm, facts);
    factLayout->setContentsMargins(0, 0, 0, 0);
    factLayout->addWidget(resultInfoChip(material::kGroups, QStringLiteral("成员数量"),
                                         QString::number(result_.studio.members.size()) + QStringLiteral(" 人"), 1,
                                         facts));
    factLayout->addWidget(resultInfoChip(material::kAutoAwesome, QStringLiteral("协作模式"), QStringLiteral("智能协作"),
                                         1, facts));
    // These come from the plan, not from the studio that was built, and the chip is left out when
    // the plan suggests none.
    const QStringList suggested = result_.plan.studio.systemCapabilities;
    if (!suggested.isEmpty())
        factLayout->addWidget(resultInfoChip(material::kBolt, QStringLiteral("系统能力建议"),
                                             suggested.join(QStringLiteral("、")), 2, facts));
    summaryColumn->addWidget(facts);
    parts->addWidget(summary);

    // buildGeneratedMembers.
    if (!result_.studio.members.empty()) {
        // Assigned only here, so membersCard() returns null for a studio without members.
        members_ = new ResultCard(body_);
        auto* list = new QVBoxLayout(members_);
        list->setContentsMargins(spaceStep::kLg, spaceStep::kLg, spaceStep::kLg, spaceStep::kLg);
        list->setSpacing(spaceStep::kMd);
        list->addLayout(sectionHead(material::kGroups, QStringLiteral("团队成员"), members_));
        for (const AIStudioMember& member : result_.studio.members) {
            auto* row = new QHBoxLayout;
            row->setSpacing(spaceStep::kMd);
            row->addWidget(
                materialIcon(material::kPerson, spaceStep::k2xl, StudioPalette::of(members_).accent, members_));
            auto* texts = new QVBoxLayout;
            texts->setSpacing(spaceStep::k2xs);
            texts->addWidget(studioText(generatedMemberName(member), typeStep::kBody, 600, &StudioPalette::text, members_));
            texts->addWidget(studioText(generatedMemberRole(member), typeStep::kCaption, 400,
                                        &StudioPalette::secondaryText, members_));
            row->addLayout(texts, 1);
            // With 3 capabilities mounted out of 5 this reads "3 / 5 能力".
            row->addWidget(studioText(QString::number(member.mountedCapabilities) + QStringLiteral(" / ")
                                          + QString::number(member.totalCapabilities) + QStringLiteral(" 能力"),
                                      typeStep::kCaption, 600, &StudioPalette::accent, members_));
            list->addLayout(row);
        }
        parts->addWidget(members_);
    }

    // buildGeneratedSoftCapabilities.
    if (!result_.softCapabilities.isEmpty()) {
        // Stays null without soft capabilities, so callers of softCapabilitiesCard() must expect
        // that.
        soft_ = new ResultCard(body_);
        auto* column2 = new QVBoxLayout(soft_);
        column2->setContentsMargins(spaceStep::kLg, spaceStep::kLg, spaceStep::kLg, spaceStep::kLg);
        column2->setSpacing(spaceStep::kMd);
        column2->addLayout(sectionHead(material::kAutoAwesome, QStringLiteral("启用的软能力"), soft_));
        auto* tiles = new QWidget(soft_);
        auto* tileLayout = new WrapLayout(spaceStep::kSm, spaceStep::kSm, tiles);
        tileLayout->setContentsMargins(0, 0, 0, 0);
        for (const StudioSoftCapability& entry : result_.softCapabilities) {
            // An entry may lack its soft capability altogether, hence the null test before each
            // access. Unlike a member's nickname, an empty name also gets the default text, and an
            // empty description adds no label.
            const QString name = entry.softCapability && !entry.softCapability->name.isEmpty()
                                     ? entry.softCapability->name
                                     : QStringLiteral("软能力");
            auto* tile = new QWidget(tiles);
            tile->setFixedWidth(kResultTileWidth);
            auto* texts = new QVBoxLayout(tile);
            texts->setContentsMargins(0, 0, 0, 0);
            texts->setSpacing(spaceStep::k2xs);
            texts->addWidget(studioText(name, typeStep::kBody, 600, &StudioPalette::text, tile));
            if (entry.softCapability && !entry.softCapability->description.isEmpty())
                texts->addWidget(studioText(entry.softCapability->description, typeStep::kCaption, 400,
                                            &StudioPalette::secondaryText, tile, 2));
            tileLayout->addWidget(tile);
        }
        column2->addWidget(tiles);
        parts->addWidget(soft_);
    }
    // Takes up spare height, so the cards keep their natural size at the top when the body is
    // taller than they are.
    parts->addStretch(1);
    QScrollArea* scroll = plainScrollArea(body_);
    // Parented before the footer is created, which keeps the child order equal to the reading
    // order that shownTexts() relies on.
    scroll->setParent(this);
    column->addWidget(scroll, 1);

    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("resultFooter"));
    auto* foot = new QHBoxLayout(footer);
    foot->setContentsMargins(kResultVertical, kResultVertical, kResultVertical, kResultVertical);
    GeneralButton::Params done;
    done.type = ButtonType::primary;
    done.text = QStringLiteral("完成");
    done.backgroundColor = StudioPalette::of(this).accent;
    done.textColor = StudioPalette::of(this).onAccent;
    done.mainAxisSizeMin = false;
    done.onPressed = [this] {
        // The callback is copied to a local first, because closing may destroy the dialog and with
        // it onDone_. After closeModalDialog() nothing here may touch a member.
        const std::function<void()> onDone = onDone_;
        closeModalDialog(this);
        if (onDone)
            onDone();
    };
    done_ = new GeneralButton(std::move(done), footer);
    foot->addWidget(done_);
    column->addWidget(footer);
}

QSize StudioGenerationResultDialog::sizeHint() const
{
    // The body at the dialog's width (its tiles wrap), between the header and the footer.
    QLayout* parts = body_->layout();
    // Wrapping tiles and texts make the height depend on the width, so a plain size hint could be
    // wrong for 520 px. It is used only when no part of the body has such a dependency.
    const int body = parts->hasHeightForWidth() ? parts->heightForWidth(kMaxWidth) : body_->sizeHint().height();
    int chrome = 0;
    // Adds up the header, the rule and the footer; the scroll area is skipped because its content
    // was measured above. The rule has no layout, so its size hint height is -1 in spite of its
    // fixed height.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QScrollArea*>(child))
            chrome += child->sizeHint().height();
    // The 2 px make up for the rule: -1 + 2 gives the 1 px it really takes. A body and chrome of
    // 500 px together stay as they are, while 900 px are cut to 620 and the body scrolls.
    return {kMaxWidth, std::min(kMaxHeight, body + chrome + 2)};
}

QStringList StudioGenerationResultDialog::shownTexts() const
{
    // findChildren() walks the object tree depth first in child order, not by position on screen.
    // The order is right only as long as the constructor creates its widgets in the order they are
    // read.
    QStringList texts;
    for (const GeneralText* text : findChildren<GeneralText*>())
        texts << text->text();
    return texts;
}

void StudioGenerationResultDialog::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours.border, 1));
    p.setBrush(colours.card);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kResultRadius, kResultRadius);
    // Both widgets are direct children of the dialog, so x() and y() are already in the painter's
    // coordinates. The footer's line is its top pixel row; the rule is that one row and nothing
    // more.
    for (const char* line : {"resultRule", "resultFooter"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(line)))
            p.fillRect(QRect(w->x(), w->y(), w->width(), 1), colours.border);
}

QCoro::Task<> showStudioGenerationResult(QWidget* context, AutoGenerateStudioResult result,
                                         std::function<void()> onDone)
{
    // Created without a parent and handed to showModalDialog(). With dismissal left to the owner,
    // the dialog closes through code such as the handler of the "完成" button.
    auto* dialog = new StudioGenerationResultDialog(std::move(result), std::move(onDone));
    // Named before the await (GCC 12 frees temporaries of an awaited call early).
    const QColor themeBarrier;
    const std::optional<int> sideMargin(kResultSide);
    co_await showModalDialog(dialog, context, nullptr, ModalDismissal::byOwnerOnly, themeBarrier, sideMargin);
}

QCoro::Task<> openStudioGenerationDialog(QWidget* context, std::shared_ptr<AIStudioCubit> cubit, StudioMakers makers)
{
    // Both awaits below can last as long as a user leaves a dialog open, so the page is tested
    // after each of them before it is used.
    const QPointer<QWidget> page(context);
    // The callbacks capture this shared pointer by value, so a refresh works even when the page or
    // `cubit` is gone. `cubit` itself must not be null.
    const std::shared_ptr<StudioListCubit> list = cubit->listCubit();
    std::function<void(const AIStudio&)> onCreated = [list](const AIStudio&) {
        runDetached(list->refreshStudioList());
    };
    std::function<void()> onFinished = [] {};
    auto shown = showAutoGenerateStudioDialog(context, std::move(makers), onCreated, onFinished);
    const std::optional<AutoGenerateStudioDialogResult> outcome = co_await std::move(shown);
    if (!page || !outcome)
        co_return;
    if (outcome->status == AutoGenerateStudioDialogStatus::timeout) {
        // "关闭并刷新列表": a studio the server finished meanwhile shows at once.
        runDetached(list->refreshStudioList());
        showWarningToast(page, QStringLiteral("请求超时，稍后在工作室列表中查看最新状态"));
        co_return;
    }
    // A success that carries no result also ends here, since there would be nothing to show.
    if (outcome->status != AutoGenerateStudioDialogStatus::success || !outcome->result)
        co_return;
    // Refreshes the list a second time, after onCreated did so for the new studio, once the user
    // leaves the result.
    std::function<void()> onDone = [list] { runDetached(list->refreshStudioList()); };
    auto result = showStudioGenerationResult(page, *outcome->result, onDone);
    co_await std::move(result);
    if (page)
        showSuccessToast(page, QStringLiteral("工作室生成成功"));
}

} // namespace mofan
