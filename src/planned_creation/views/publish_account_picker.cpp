/*
 * Draws the publish section of the task editor: a header with a switch and, while publishing is
 * on, warnings and a grid of account tiles. One table of platforms decides which accounts are
 * offered, how they are named and which logo or colour stands for them. State comes in through
 * setInputs, which restyles the header and builds the body anew from the inputs it has just
 * stored. A tap changes nothing here by itself: toggle hands it to the owner's callback, and the
 * choice shows once the owner answers with new inputs. A palette change takes the same rebuilding
 * path, because the tiles take their text colours when they are made.
 */
#include "planned_creation/views/publish_account_picker.h"

#include "planned_creation/views/task_editor_parts.h"
#include "planned_creation/views/task_tile_grid.h"

#include "core/config/asset_path.h"
#include "kit/forms/toggle_switch.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/horizontal_divider.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/palettes/planned_creation_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kPublishHeaderIconSize = 18;
constexpr int kPublishHeaderGap = spaceStep::kSm;
constexpr int kPublishBodyGap = spaceStep::kMd;
constexpr int kAccountTileLogoSize = 40;
// Used by PlatformLogo as a ratio to the logo size above, so a logo of another size keeps the same
// proportions.
constexpr int kAccountTileLogoPicture = 24;
constexpr int kAccountTileBadgeSize = 16;
constexpr int kAccountTileTextGap = spaceStep::kXs;
constexpr double kAccountTileRadius = 8;
constexpr double kAccountTileTint = 0.1;
constexpr int kPublishInfoIconSize = 14;

// The colour is a pointer to a palette member rather than a value, so the table can be constant
// while the colour is still looked up in the theme in force at painting.
struct EditorPlatformRow {
    const char* key;
    const char16_t* name;
    QColor PlannedCreationPalette::*ownColour; // the plate of a logo drawn by us
};

// An account whose platform has no row here is left out by groupEditorAccountsByPlatform, so a new
// platform needs a row, a colour in the palette and, to show more than its initial, a picture
// named after its key.
constexpr EditorPlatformRow kEditorPlatformRows[] = {
    {"toutiao", u"今日头条", &PlannedCreationPalette::toutiao},
    {"xiaohongshu", u"小红书", &PlannedCreationPalette::xiaohongshu},
    {"zhihu", u"知乎", &PlannedCreationPalette::zhihu},
    {"baijiahao", u"百家号", &PlannedCreationPalette::baijiahao},
    {"douyin", u"抖音", &PlannedCreationPalette::douyin},
    {"kuaishou", u"快手", &PlannedCreationPalette::kuaishou},
    {"shipinhao", u"视频号", &PlannedCreationPalette::shipinhao},
    {"weibo", u"微博", &PlannedCreationPalette::weibo},
};

// The match is exact, case included. The pointer leads into the constant table and stays valid for
// good; null means the platform is not supported.
const EditorPlatformRow* editorPlatformRow(const QString& key)
{
    for (const EditorPlatformRow& row : kEditorPlatformRows) {
        if (key == QLatin1String(row.key))
            return &row;
    }
    return nullptr;
}

// Returns a pointer into the caller's list, so it must not outlive that list or a change to it.
// Should two accounts share an id, the first one wins.
const PlatformEntity* publishPickerAccount(const QList<PlatformEntity>& accounts, const QString& id)
{
    for (const PlatformEntity& account : accounts) {
        if (account.id == id)
            return &account;
    }
    return nullptr;
}
} // namespace

// The list is built on the first call and shared afterwards, in the order of the table's rows.
const QStringList& editorPlatformKeys()
{
    static const QStringList keys = [] {
        QStringList list;
        for (const EditorPlatformRow& row : kEditorPlatformRows)
            list << QString::fromLatin1(row.key);
        return list;
    }();
    return keys;
}

// An unknown key is its own name, so an empty key gives an empty name; PlatformLogo has to allow
// for that.
QString editorPlatformDisplayName(const QString& key)
{
    const EditorPlatformRow* row = editorPlatformRow(key);
    return row ? QString::fromUtf16(row->name) : key;
}

// The key goes into the path only when the table knows it: "zhihu" gives "zhihu.png" in the logo
// folder, while a key without a row gives "default.png".
QString platformLogoAsset(const QString& key)
{
    const QString file = editorPlatformRow(key) ? key : QStringLiteral("default");
    return QStringLiteral("assets/images/platform_logos/") + file + QStringLiteral(".png");
}

// Groups stand in the order in which their platforms first appear among the accounts, not in the
// table's order, and accounts keep their order within a group. Accounts A (zhihu), B (weibo) and C
// (zhihu) give zhihu with A and C, then weibo with B. A group is made together with its first
// account, so none is empty.
QList<PlatformAccountGroup> groupEditorAccountsByPlatform(const QList<PlatformEntity>& accounts)
{
    QList<PlatformAccountGroup> groups;
    for (const PlatformEntity& account : accounts) {
        if (account.isInvalid || !editorPlatformKeys().contains(account.platform))
            continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const PlatformAccountGroup& g) { return g.platform == account.platform; });
        if (group == groups.end())
            groups.append(PlatformAccountGroup{account.platform, {account}});
        else
            group->accounts.append(account);
    }
    return groups;
}

// Looks only for the two platforms that have a note of their own in the body. Ids that match no
// account are passed over, so a target whose account is gone raises no note.
ChosenPlatforms chosenPlatformsOf(const QStringList& targetAccountIds, const QList<PlatformEntity>& accounts)
{
    ChosenPlatforms chosen;
    for (const QString& id : targetAccountIds) {
        const PlatformEntity* account = publishPickerAccount(accounts, id);
        // An invalid account is not offered, so it is not published to either.
        if (!account || account->isInvalid)
            continue;
        if (account->platform == QLatin1String("xiaohongshu"))
            chosen.hasXiaohongshu = true;
        else if (account->platform == QLatin1String("toutiao"))
            chosen.hasToutiao = true;
    }
    return chosen;
}

PlatformLogo::PlatformLogo(QString platform, int size, QColor plate, QWidget* parent)
    : QWidget(parent), platform_(std::move(platform)), size_(size), plate_(std::move(plate))
{
    setFixedSize(size_, size_);
    // Reads the member, since the parameter of the same meaning has already been moved from.
    // Without a file, or with one that cannot be read, the picture stays null and paintEvent draws
    // the initial instead.
    if (const std::optional<QString> file = bundledAssetFilePath(platformLogoAsset(platform_)))
        picture_ = QPixmap(*file);
}

void PlatformLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    p.setBrush(plate_);
    p.drawEllipse(rect());
    // Multiplies before dividing, as 24 / 40 alone would be 0 in whole numbers. A logo of 40 gets
    // a picture of 40 * 24 / 40 = 24, set in by (40 - 24) / 2 = 8 on each side.
    const int inner = size_ * kAccountTileLogoPicture / kAccountTileLogoSize;
    const QRect box((size_ - inner) / 2, (size_ - inner) / 2, inner, inner);
    if (!picture_.isNull()) {
        QPainterPath clip;
        // The corners scale with the picture: a side of 24 gives a radius of 6.
        clip.addRoundedRect(box, inner / 4.0, inner / 4.0);
        p.setClipPath(clip);
        p.drawPixmap(box, picture_);
        return;
    }
    // Our own mark: the platform's initial on its colour.
    const EditorPlatformRow* row = editorPlatformRow(platform_);
    const AppTheme& theme = themeOf(this);
    // The row is null for a platform outside the table, which then takes the neutral colour.
    p.setBrush(row ? PlannedCreationPalette::of(theme).*row->ownColour : theme.status.neutral);
    p.drawEllipse(box);
    QFont font = p.font();
    // A box of 24 gives letters of 144 / 10 = 14 pixels, rounded down.
    font.setPixelSize(inner * 6 / 10);
    font.setWeight(QFont::Bold);
    p.setFont(font);
    p.setPen(theme.fixedColors.onFill);
    const QString name = editorPlatformDisplayName(platform_);
    p.drawText(box, Qt::AlignCenter, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper());
}

// Lays out the logo, the platform's name and the user name in a box of the grid's tile size; the
// frame, tint and badge come from paintEvent. The colours of the texts and the plate are taken
// from the theme here, so after a theme change the tile has to be made again, as
// PublishAccountPicker::changeEvent does.
AccountTile::AccountTile(PlatformEntity account, bool selected, bool warn, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), account_(std::move(account)), selected_(selected), warn_(warn)
{
    setObjectName(QStringLiteral("accountTile"));
    setCursor(Qt::PointingHandCursor);
    const AppTheme& theme = themeOf(this);
    // The primary colour at an alpha of 40 out of 255, about 16 percent, so the plate stays paler
    // than the frame around the tile.
    const QColor plate = selected_ ? QColor(theme.colorScheme().primary.red(), theme.colorScheme().primary.green(),
                                            theme.colorScheme().primary.blue(), 40)
                                   : theme.colors.divider;
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget;
    box->setFixedSize(TaskTileGrid::kTileWidth, TaskTileGrid::kTileHeight);
    // Lets presses fall through the box and its contents to the tile itself, which is the tap
    // area; otherwise the box covering it would be their target.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(box, 0, Qt::AlignCenter);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(spaceStep::kXs, spaceStep::kSm, spaceStep::kXs, spaceStep::kSm);
    column->setSpacing(kAccountTileTextGap);
    column->addWidget(new PlatformLogo(account_.platform, kAccountTileLogoSize, plate), 0, Qt::AlignHCenter);
    column->addWidget(new GeneralText({.text = editorPlatformDisplayName(account_.platform),
                                       .fontSize = typeStep::kCaption,
                                       .fontWeight = selected_ ? 500 : 400,
                                       .color = selected_ ? accent() : QColor(),
                                       .textAlign = Qt::AlignHCenter,
                                       .maxLines = 1,
                                       .overflow = GeneralText::Overflow::ellipsis}));
    column->addWidget(new GeneralText({.text = account_.platformUsername,
                                       .fontSize = typeStep::kMicro,
                                       .color = theme.colors.hint,
                                       .textAlign = Qt::AlignHCenter,
                                       .maxLines = 1,
                                       .overflow = GeneralText::Overflow::ellipsis}));
    column->addStretch(1);
}

// The one source for the label, frame, tint and badge of a selected tile, so a warning recolours
// them together. An unselected tile does not use it.
QColor AccountTile::accent() const
{
    return warn_ ? taskEditorWarningColor(this) : themeOf(this).colorScheme().primary;
}

// Qt paints a widget before its children, so the tint and the hover plate lie behind the logo and
// the texts. The box is centred across the width because the tile may be wider than its contents.
void AccountTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF((width() - TaskTileGrid::kTileWidth) / 2.0, 0),
                     QSizeF(std::min(width(), TaskTileGrid::kTileWidth), TaskTileGrid::kTileHeight));
    // The inset keeps the 1.5 pixel frame from being cut at the edge and leaves room above it for
    // the badge.
    const QRectF inner = box.adjusted(2, 1, -2, -1);
    if (selected_) {
        QColor tint = accent();
        tint.setAlphaF(kAccountTileTint);
        p.setBrush(tint);
        p.setPen(QPen(accent(), 1.5));
        p.drawRoundedRect(inner, kAccountTileRadius, kAccountTileRadius);
        // The badge overlaps the frame's top right corner: it begins 12 pixels left of the frame's
        // right edge, ends 4 pixels beyond it, and its top lies at the tile's upper edge.
        const QRectF badge(inner.right() - kAccountTileBadgeSize + 4, inner.top() - 1, kAccountTileBadgeSize,
                           kAccountTileBadgeSize);
        p.setPen(Qt::NoPen);
        p.setBrush(accent());
        p.drawEllipse(badge);
        p.setPen(QPen(themeOf(this).fixedColors.onFill, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = badge.center();
        // The tick is given as offsets from the centre, with y growing downwards. In a badge of 16
        // whose centre is (8, 8) it runs from (4.5, 8) down to (7, 10.5) and up to (11.5, 5.5).
        p.drawPolyline(QList<QPointF>{c + QPointF(-3.5, 0), c + QPointF(-1, 2.5), c + QPointF(3.5, -2.5)});
    } else if (isHovered()) {
        p.setPen(Qt::NoPen);
        p.setBrush(themeOf(this).colors.hoverBG1);
        p.drawRoundedRect(inner, kAccountTileRadius, kAccountTileRadius);
    }
}

// Makes the header alone; the body comes with the first setInputs that has publishing on. The
// header is added to the layout first, so a body appended later lies below it.
PublishAccountPicker::PublishAccountPicker(std::function<void(const QString&)> onToggle, QWidget* parent)
    : QWidget(parent), onToggle_(std::move(onToggle))
{
    setObjectName(QStringLiteral("publishAccountPicker"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(kPublishBodyGap);

    header_ = new TapArea([this] { toggle(QString()); });
    header_->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kPublishHeaderGap);
    headerIcon_ = new SvgIcon(QStringLiteral("assets/icons/24x/sidebar-twitter-x.svg"),
                              QSize(kPublishHeaderIconSize, kPublishHeaderIconSize));
    row->addWidget(headerIcon_);
    headerTitle_ = new GeneralText({.text = kTitle, .fontSize = typeStep::kSubtitle});
    row->addWidget(headerTitle_, 1);
    // The switch's new value is ignored, since the state to show comes from the inputs; a tap on
    // it means the same as one on the rest of the header.
    switch_ = new ToggleSwitch(false, [this](bool) { toggle(QString()); });
    row->addWidget(switch_);
    layout_->addWidget(header_);
    restyleHeader();
}

// The header and the switch pass a null id, meaning publishing as a whole, and a tile passes its
// account's id. The callback comes last because its answer may arrive through setInputs at once
// and replace the tile that was tapped.
void PublishAccountPicker::toggle(const QString& id)
{
    // The switch shows the draft; only the editor's answer moves it.
    switch_->setOn(inputs_.shouldPublish);
    if (inputs_.isBusy || !onToggle_)
        return;
    onToggle_(id);
}

// Equal inputs are dropped, so the owner can call this at each of its own updates without the
// tiles being rebuilt. The built_ flag lets the first call through even when its inputs equal the
// defaults. The inputs must be stored before the two calls at the end, which read them.
void PublishAccountPicker::setInputs(const PublishAccountPickerInputs& inputs)
{
    if (built_ && inputs == inputs_)
        return;
    inputs_ = inputs;
    built_ = true;
    switch_->setOn(inputs_.shouldPublish);
    switch_->setEnabled(!inputs_.isBusy);
    header_->setEnabled(!inputs_.isBusy);
    restyleHeader();
    rebuildBody();
}

void PublishAccountPicker::restyleHeader()
{
    const AppTheme& theme = themeOf(this);
    const QColor colour = inputs_.shouldPublish ? theme.colorScheme().primary : theme.colors.text;
    headerIcon_->setColor(colour);
    headerTitle_->setColor(colour);
    headerTitle_->setFontWeight(inputs_.shouldPublish ? 500 : 400);
}

// Null while publishing is off and while there is no account to offer.
TaskTileGrid* PublishAccountPicker::grid() const
{
    return grid_;
}

QList<AccountTile*> PublishAccountPicker::tiles() const
{
    QList<AccountTile*> list;
    if (grid_) {
        // The cast holds because rebuildBody fills the grid with AccountTile objects and nothing
        // else; another kind of tile there would break it.
        for (QWidget* tile : grid_->tiles())
            list << static_cast<AccountTile*>(tile);
    }
    return list;
}

// Replaces the whole body instead of updating it. Both pointers are cleared before the early
// returns, so grid() and tiles() cannot lead to a retired body.
void PublishAccountPicker::rebuildBody()
{
    retireTaskWidget(body_);
    body_ = nullptr;
    grid_ = nullptr;
    if (!inputs_.shouldPublish)
        return;
    const AppTheme& theme = themeOf(this);
    // Built inside the section, so every part takes the window's theme.
    auto* body = new QWidget(this);
    body_ = body;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kPublishBodyGap);
    column->addWidget(new HorizontalDivider);

    auto* choose = new QHBoxLayout;
    choose->setSpacing(spaceStep::kXs);
    choose->addWidget(new GeneralText({.text = kChooseAccounts, .fontSize = typeStep::kBody, .fontWeight = 500}));
    choose->addWidget(new GeneralText({.text = kSupportedNote, .fontSize = typeStep::kCaption, .color = theme.colors.hint}),
                      1);
    column->addLayout(choose);

    const QList<PlatformAccountGroup> groups = groupEditorAccountsByPlatform(inputs_.accounts);
    // Tests the groups and not the accounts, so a list holding just invalid or unsupported
    // accounts ends here too. The warnings are skipped, as there is nothing to choose.
    if (groups.isEmpty()) {
        column->addWidget(new GeneralText({.text = kNoAccounts,
                                           .fontSize = typeStep::kBody,
                                           .color = theme.colors.hint,
                                           .textAlign = Qt::AlignHCenter}));
        layout_->addWidget(body);
        return;
    }
    const ChosenPlatforms chosen = chosenPlatformsOf(inputs_.targetAccountIds, inputs_.accounts);
    if (inputs_.targetAccountIds.isEmpty())
        column->addWidget(taskWarningRow(kChooseOne));
    // The tiles below use the same condition for their warning colour; the two must change
    // together, or the row and the tiles would disagree.
    if (chosen.hasXiaohongshu && !inputs_.imageGenerationEnabled)
        column->addWidget(taskWarningRow(kXiaohongshuNeedsImages));
    if (chosen.hasToutiao) {
        auto* note = new QWidget;
        note->setObjectName(QStringLiteral("toutiaoCoverNote"));
        auto* row = new QHBoxLayout(note);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(spaceStep::kXs);
        row->addWidget(materialIcon(material::kInfo, kPublishInfoIconSize, theme.colors.hint), 0, Qt::AlignTop);
        auto* text = new GeneralText({.text = kToutiaoCoverNote, .fontSize = typeStep::kCaption, .color = theme.colors.hint});
        // Starts from the font the text already has, so only the slant changes and its size stays.
        QFont italic = text->font();
        italic.setItalic(true);
        text->setFont(italic);
        row->addWidget(text, 1);
        column->addWidget(note);
    }
    auto* grid = new TaskTileGrid(body);
    QList<QWidget*> tiles;
    // Flattens the groups into one run of tiles, which puts accounts of the same platform next to
    // each other.
    for (const PlatformAccountGroup& group : groups) {
        for (const PlatformEntity& account : group.accounts) {
            const bool selected = inputs_.targetAccountIds.contains(account.id);
            const bool warn = selected && account.platform == QLatin1String("xiaohongshu") && !inputs_.imageGenerationEnabled;
            // Copied for the lambda, which outlives the local groups that the account belongs to.
            const QString id = account.id;
            auto* tile = new AccountTile(account, selected, warn, [this, id] { toggle(id); }, grid);
            tile->setEnabled(!inputs_.isBusy);
            tiles << tile;
        }
    }
    grid->setTiles(tiles);
    grid_ = grid;
    column->addWidget(grid);
    layout_->addWidget(body);
}

// Builds the tiles again so that they take the new colours, keeping the inputs last given. Before
// the first setInputs there is nothing to redo, as that call styles the header and builds the body
// itself.
void PublishAccountPicker::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && built_) {
        restyleHeader();
        rebuildBody();
    }
}

} // namespace mofan
