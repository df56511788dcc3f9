/*
 * Lays out the Toutiao form and turns edits of its statement and switches into record changes.
 * build() places the title, covers and location through inherited helpers, then calls
 * placeStatement() and placeSettings(). Those two follow one pattern: place() supplies the field,
 * and the current values are then set on it outside the factory. Edits go back through send()
 * under the record's own key names.
 */
#include "publishers/toutiao/toutiao_publish_form.h"

#include "kit/forms/publish_checkbox_group_field.h"
#include "kit/forms/publish_declaration_field.h"
#include "kit/i18n/localization.h"
#include "publishing/forms/publish_search_select_fields.h"
#include "records/json.h"
#include "records/json_read.h"

namespace mofan {

namespace {
constexpr int kToutiaoTitleMax = 30;
constexpr QSize kToutiaoCoverSlot {120, 90};
constexpr int kToutiaoLabelWidth = 72;

// A switch the record keeps as a number: on when it is not 0.
bool toutiaoSwitchOn(const Nullable<std::int64_t>& value)
{
    // The null test comes first so that a missing value reads as off without being dereferenced:
    // null and 0 give false, 1 gives true.
    return value && *value != 0;
}

} // namespace

ToutiaoPublishForm::ToutiaoPublishForm(ToutiaoPublishComponent* component, PublishFormServices services,
                                       PublishFormLookups lookups)
    : TypedPublishForm(component, QStringLiteral("toutiao"), std::move(services), std::move(lookups))
{
    // Called here because virtual calls reach this class's build() only once the base class is
    // constructed.
    start();
}

void ToutiaoPublishForm::build()
{
    const ViewToutiaoEntity& record = shown();
    placeTitle("platform.publish.toutiao.titleHintText", kToutiaoTitleMax, true);
    placeImages({.label = i18n("platform.publish.general.cover"),
                 .slotSize = kToutiaoCoverSlot,
                 .coverTypes = {{CoverType::Single, QStringLiteral("单图")},
                                {CoverType::Triple, QStringLiteral("三图")},
                                {CoverType::None, QStringLiteral("不设置封面")}},
                 .mode = coverTypeFromNumber(record.coverType),
                 .images = recordPictures(record.viewToutiaoMedia)});
    placeLocation(typedComponent()->selectedLocation(), kToutiaoLabelWidth);
    placeStatement();
    placeSettings();
}

void ToutiaoPublishForm::placeStatement()
{
    // Read anew on each call, because the labels depend on the server's configuration and are
    // empty until it has loaded.
    const OrderedMap<QString, QString> labels = typedComponent()->statementLabels();
    const QString value = shown().creationDeclare.valueOr(QString());
    // The factory borrows the locals by reference, which holds only while this method is running.
    // The onChanged closure outlives it and so captures just the form pointer.
    auto* statement = place<PublishDeclarationField>(keyOf("statement"), [&] {
        return new PublishDeclarationField(
            {.options = labels,
             .value = value,
             .onChanged = [this](const QString& chosen) { send(QStringLiteral("creationDeclare"), jsonText(chosen)); },
             .label = i18n("platform.publish.general.creationStatement"),
             .labelWidth = kToutiaoLabelWidth,
             .width = PublishLocationField::kWidth, // as the place above it
             .placeholder = i18n("platform.publish.general.creationStatementSelect")});
    });
    // Set again outside the factory, so that the current labels and value reach the field whether
    // or not this call created it.
    statement->setOptions(labels);
    statement->setValue(value);
}

void ToutiaoPublishForm::placeSettings()
{
    const ViewToutiaoEntity& record = shown();
    // Each key serves twice: it names the record field read for the initial state and the field
    // that send() changes. A new switch needs one row here, with both uses matching.
    const struct {
        const char* key;
        const char* label;
        bool on;
    } switches[] = {
        {"syncWeiToutiao", "platform.publish.toutiao.syncWeiToutiao", toutiaoSwitchOn(record.syncWeiToutiao)},
        {"claimOrigin", "platform.publish.toutiao.claimOrigin", toutiaoSwitchOn(record.claimOrigin)},
        {"claimExclusive", "platform.publish.toutiao.claimExclusive", toutiaoSwitchOn(record.claimExclusive)},
    };
    QList<PublishCheckboxOption> options;
    for (const auto& entry : switches) {
        // The closure needs its own string, since the table entry is gone when the user clicks.
        // Ticking "claimOrigin" sends 1 and unticking sends 0, which toutiaoSwitchOn() reads back
        // as on and off.
        const QString key = QString::fromLatin1(entry.key);
        options.append({.label = i18n(entry.label), .checked = entry.on, .onChanged = [this, key](bool checked) {
                            send(key, checked ? 1 : 0);
                        }});
    }
    // Created without options; the line after the factory fills them in, so there is one place
    // that sets the switches on each call.
    auto* settings = place<PublishCheckboxGroupField>(keyOf("settings"), [] {
        auto* made = new PublishCheckboxGroupField({});
        made->setFixedWidth(kFieldWidth);
        return made;
    });
    settings->setOptions(std::move(options));
}

PublishComponent* makeToutiaoPublishForm(const PublishRecord& record, const ViewEntity& document,
                                         const PublishFormServices& services, const PublishFormLookups& lookups,
                                         QWidget* parent)
{
    // The configs pointer is passed separately as well as inside lookups. platformPublishForms()
    // fills it before any of its closures can run; a direct caller with unset configs passes null.
    return makePlatformPublishForm<ToutiaoPublishComponent, ToutiaoPublishForm, ViewToutiaoEntity>(
        record, document, services, lookups, parent, lookups.configs);
}

} // namespace mofan
