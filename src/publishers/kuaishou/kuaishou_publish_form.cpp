/*
 * Lays out the Kuaishou fields, adding two of its own to the shared ones: a domain tree that sends
 * nothing and a group of three switches. The individualize field holds the switch values and the
 * toggles mirror it: a toggle writes to the field, and on the field's switchesChanged signal all
 * toggles are set from it and the three values are sent as one JSON text. Toggles are found again
 * by object name, so names and keys must stay in step.
 */
#include "publishers/kuaishou/kuaishou_publish_form.h"

#include "kit/forms/toggle_switch.h"
#include "kit/i18n/localization.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "media/views/publish_category_field.h"
#include "publishing/forms/kuaishou_individualize_field.h"
#include "publishing/forms/publish_field_parts.h"
#include "records/json.h"
#include "records/json_read.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kKuaishouLabelWidth = 100;
constexpr int kKuaishouDomainWidth = 300;
constexpr int kKuaishouFirstCollectionCursor = 0;
constexpr int kKuaishouSwitchRowHeight = 32;
constexpr int kKuaishouSwitchGap = spaceStep::kXs;
constexpr double kKuaishouSwitchFontSize = typeStep::kBody;

struct KuaishouSwitchText {
    const char* key;
    const char* label;
};
// The rows appear in this order. A key serves three ends: it reads and writes the field's value,
// names the toggle, and so must be one the field knows; the label is a translation key.
constexpr KuaishouSwitchText kKuaishouSwitchTexts[] = {
    {"downloadType", "platform.publish.kuaishou.downloadType"},
    {"disableNearbyShow", "platform.publish.kuaishou.disableNearbyShow"},
    {"allowSameFrame", "platform.publish.kuaishou.allowSameFrame"},
};

// Gives a toggle the object name by which it is found later: "downloadType" becomes
// "switch-downloadType". individualSwitch() puts the same prefix together by itself, so both must
// change at once.
QString kuaishouSwitchName(const char* key)
{
    return QStringLiteral("switch-") + QString::fromLatin1(key);
}

} // namespace

QString kuaishouIndividualizeText(const KuaishouIndividualizeField& field)
{
    Json switches = Json::object();
    // Every key is written, also those that are off, so the text is the full state of the switches
    // and not just the change.
    for (const char* key : KuaishouIndividualizeField::kSwitchKeys)
        switches[key] = field.isOn(QString::fromLatin1(key));
    return jsonToText(switches);
}

KuaishouPublishForm::KuaishouPublishForm(KuaishouPublishComponent* component, PublishFormServices services,
                                         PublishFormLookups lookups)
    : TypedPublishForm(component, QStringLiteral("kuaishou"), std::move(services), std::move(lookups))
{
    // By now collectionCursor_ is initialised too, which matters because build() hands out its
    // address.
    start();
}

void KuaishouPublishForm::build()
{
    const ViewKuaishouEntity& record = shown();
    placeDescription(
        [record](PublishContentFieldParams params, PublishContentFieldServices services) -> PublishContentField* {
            return new KuaishouContentField(record, std::move(params), std::move(services));
        },
        {.labelKey = QStringLiteral("name"),
         .subtitleKey = QStringLiteral("viewCount"),
         .trailingText = i18n("platform.publish.xhs.topicTrailing2")},
        {.labelKey = QStringLiteral("userName"), .avatarKey = QStringLiteral("headUrl")});
    placeVideoCover(kuaishouCoverMediaPaths(), recordVideoPath(record.viewKuaishouMedia),
                    recordCover(record.viewKuaishouMedia));
    placeLocation(typedComponent()->selectedLocation(), kKuaishouLabelWidth);
    // The cursor is a member and not a local of build(), since the paging callbacks keep its
    // address for as long as the field is kept.
    placeCollection(typedComponent()->selectedCollection(), &collectionCursor_, kKuaishouFirstCollectionCursor);
    placeDomain();
    placeIndividualize();
    placeTime(record.immediatelyPublish, record.delayAt);
}

void KuaishouPublishForm::placeDomain()
{
    // How a chosen domain is stored is not known: the field offers the tree
    // the lookup gives and sends nothing.
    place<PublishCategoryField>(keyOf("domain"), [this] {
        PublishCategoryField::Params params;
        params.label = QStringLiteral("领域");
        params.labelWidth = kKuaishouLabelWidth;
        params.width = kKuaishouDomainWidth;
        // The loader holds copies of the lookup and the record and does not reach back into the
        // form. A field kept through a rebuild goes on asking with the record it was made for.
        params.loadOptions = [tree = lookups().categories, record = record()] { return lookUpOptions(tree, record); };
        return new PublishCategoryField(std::move(params));
    });
}

void KuaishouPublishForm::placeIndividualize()
{
    // Runs only when no group is kept under this record's key. A kept group stays with its own
    // switch values; after a refused edit of "individualize" its key is barred from being kept,
    // and the group is made again from the record.
    place<KuaishouIndividualizeField>(keyOf("individualize"), [this] {
        auto* made = new KuaishouIndividualizeField(shown());
        made->setFixedWidth(kFieldWidth);
        auto* column = new QVBoxLayout(made);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kKuaishouSwitchGap);
        column->addWidget(publishFieldLabel(i18n("platform.publish.kuaishou.individualize"), kFieldWidth));
        for (const KuaishouSwitchText& text : kKuaishouSwitchTexts) {
            const QString key = QString::fromLatin1(text.key);
            auto* row = new QWidget(made);
            row->setFixedHeight(kKuaishouSwitchRowHeight);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(new GeneralText({.text = i18n(text.label), .fontSize = kKuaishouSwitchFontSize, .maxLines = 1}),
                            1, Qt::AlignVCenter);
            // The toggle only writes to the field and sends nothing itself. It may hold the bare
            // pointer because its row is a child of the field and goes with it.
            auto* toggle = new ToggleSwitch(made->isOn(key), [made, key](bool on) { made->setSwitch(key, on); }, row);
            toggle->setObjectName(kuaishouSwitchName(text.key));
            line->addWidget(toggle, 0, Qt::AlignVCenter);
            column->addWidget(row);
        }
        // With the field as context the connection ends when the field does. All toggles are set
        // again whichever switch changed, so they agree with the text sent after.
        QObject::connect(made, &KuaishouIndividualizeField::switchesChanged, made, [this, made] {
            for (const KuaishouSwitchText& text : kKuaishouSwitchTexts)
                if (auto* toggle = made->findChild<ToggleSwitch*>(kuaishouSwitchName(text.key)))
                    toggle->setOn(made->isOn(QString::fromLatin1(text.key)));
            send(QStringLiteral("individualize"), jsonText(kuaishouIndividualizeText(*made)));
        });
        return made;
    });
}

ToggleSwitch* KuaishouPublishForm::individualSwitch(const QString& key) const
{
    QWidget* individualize = field(keyOf("individualize"));
    // The toggles sit one level down in their rows, which findChild reaches as it searches all
    // levels. The result is also nullptr before the first build and for a key without a toggle.
    return individualize ? individualize->findChild<ToggleSwitch*>(QStringLiteral("switch-") + key) : nullptr;
}

// The form becomes a child of the component, so the caller has only the component to look after,
// and nothing is made when the record is of another type.
PublishComponent* makeKuaishouPublishForm(const PublishRecord& record, const ViewEntity& document,
                                          const PublishFormServices& services, const PublishFormLookups& lookups,
                                          QWidget* parent)
{
    return makePlatformPublishForm<KuaishouPublishComponent, KuaishouPublishForm, ViewKuaishouEntity>(
        record, document, services, lookups, parent);
}

} // namespace mofan
