#include "publishers/platform_publish_form.h"

#include "kit/scroll/plain_scroll_area.h"
#include "kit/theme/spacing_steps.h"
#include "publishing/forms/publish_components.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/state/publish_platform_keys.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kPublishFormFieldGap = spaceStep::kLg;
constexpr QMargins kPublishFormMargins(PlatformPublishForm::kSideMargin, spaceStep::kLg,
                                       PlatformPublishForm::kSideMargin + PlatformPublishForm::kScrollBarRoom,
                                       spaceStep::k2xl);

// Which field shows a form key, by the word of its key; "event" is Channels'
// activity and Zhihu's question, "cover" Zhihu's picture. A form key of a new
// field goes here too, or its refused value stays shown.
struct PublishFormKeyField {
    const char* formKey;
    const char* word;
};
constexpr PublishFormKeyField kPublishFormKeyFields[] = {
    {"name", "title"},
    {"cover_type", "images"},
    {"cover", "cover"},
    {"immediatelyPublish", "time"},
    {"delayAt", "time"},
    {"location", "location"},
    {"collection", "collection"},
    {"event", "event"},
    {"event", "question"},
    {"videoDesc", "desc"},
    {"publishContent", "desc"},
    {"categorys", "muldropdown"},
    {"individualize", "individualize"},
    {"bindTopics", "topics"},
    {"creationDeclare", "statement"},
    {"creationStatement", "statement"},
    {"syncWeiToutiao", "settings"},
    {"claimOrigin", "settings"},
    {"claimExclusive", "settings"},
};
} // namespace

PlatformPublishForm::PlatformPublishForm(PublishComponent* component, QString platform, PublishFormServices services,
                                         PublishFormLookups lookups)
    : QWidget(component),
      component_(component),
      platform_(std::move(platform)),
      services_(std::move(services)),
      lookups_(std::move(lookups))
{
    setObjectName(platform_ + QStringLiteral("PublishForm"));
    column_ = new QWidget;
    column_->setObjectName(QStringLiteral("publishFormColumn"));
    columnLayout_ = new QVBoxLayout(column_);
    columnLayout_->setContentsMargins(kPublishFormMargins);
    columnLayout_->setSpacing(kPublishFormFieldGap);
    columnLayout_->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // In a tall window the fields stay together at the top: a stretch below
    // them takes the rest.
    columnLayout_->addStretch(1);
    scroll_ = plainScrollArea(column_);
    scroll_->setParent(this);

    auto* own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(scroll_, 1);
}

PlatformPublishForm::~PlatformPublishForm() = default;

void PlatformPublishForm::start()
{
    auto* host = new QVBoxLayout(component_);
    host->setContentsMargins(0, 0, 0, 0);
    host->addWidget(this);
    connect(component_, &PublishComponent::refreshed, this, &PlatformPublishForm::rebuild);
    // The component reads its pickers' items from the record when it is handed it.
    follow(record(), true);
    if (services_.bloc) {
        stateSubscription_ = services_.bloc->listen([this](const PublishIIState& state) { onState(state); });
        refusalSubscription_ =
            services_.bloc->listenEditRefusals([this](const PublishEditRefusal& refusal) { onEditsRefused(refusal); });
        // The state as it is now may hold the record changed already.
        const PublishIIState now = services_.bloc->state();
        onState(now);
    }
    if (builds_ == 0)
        rebuild();
}

void PlatformPublishForm::onState(const PublishIIState& state)
{
    const QList<PublishRecord> records = boundAccountsOf(state, platform_);
    const std::int64_t index = state.openIndexPerPlatform.value(platform_, 0);
    if (index < 0 || index >= records.size())
        return;
    follow(records[qsizetype(index)], false);
}

void PlatformPublishForm::onEditsRefused(const PublishEditRefusal& refusal)
{
    if (refusal.recordId != record().id() || building_)
        return;
    for (const PublishFormKeyField& entry : kPublishFormKeyFields)
        if (refusal.keys.contains(QLatin1String(entry.formKey)))
            anew_.append(keyOf(entry.word));
    if (anew_.isEmpty())
        return;
    // The component holds the record as the state holder does; handed to it
    // again, it asks for the build.
    follow(record(), true);
    anew_.clear();
}

void PlatformPublishForm::rebuild()
{
    if (building_)
        return;
    building_ = true;
    placing_.clear();
    build();
    // What the last build placed and this one did not goes.
    for (auto& [key, widget] : fields_) {
        if (widget) {
            columnLayout_->removeWidget(widget);
            delete widget.data();
        }
    }
    for (const auto& [key, widget] : placing_)
        columnLayout_->removeWidget(widget);
    fields_ = std::move(placing_);
    placing_.clear();
    for (const auto& [key, widget] : fields_) {
        if (!widget)
            continue;
        columnLayout_->insertWidget(columnLayout_->count() - 1, widget, 0, Qt::AlignLeft);
        widget->show();
    }
    ++builds_;
    building_ = false;
}

QWidget* PlatformPublishForm::takeKept(const QString& key)
{
    // Left among the last build's fields, it goes once this build is done.
    if (anew_.contains(key))
        return nullptr;
    for (auto at = fields_.begin(); at != fields_.end(); ++at) {
        if (at->first != key)
            continue;
        QWidget* kept = at->second;
        fields_.erase(at);
        return kept;
    }
    return nullptr;
}

void PlatformPublishForm::placeWidget(const QString& key, QWidget* field)
{
    if (field->parentWidget() != column_)
        field->setParent(column_);
    field->setObjectName(key);
    placing_.emplace_back(key, field);
}

QWidget* PlatformPublishForm::field(const QString& key) const
{
    for (const auto& [placed, widget] : fields_)
        if (placed == key)
            return widget;
    return nullptr;
}

QStringList PlatformPublishForm::fieldKeys() const
{
    QStringList keys;
    for (const auto& [key, widget] : fields_)
        keys << key;
    return keys;
}

QString PlatformPublishForm::keyOf(const char* word) const
{
    return QString::fromLatin1(word) + record().id();
}

const ViewEntity& PlatformPublishForm::document() const
{
    return component_->document();
}

void PlatformPublishForm::send(const QString& key, Json value) const
{
    OrderedMap<QString, Json> data;
    data.insert(key, std::move(value));
    send(std::move(data));
}

void PlatformPublishForm::send(OrderedMap<QString, Json> data) const
{
    if (services_.bloc)
        services_.bloc->add(PublishIIEventUpdateViewGeneric{record(), std::move(data)});
}

} // namespace mofan
