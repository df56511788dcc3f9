/*
 * Keeps a template's draft in two places: the section list, and a hash of text fields holding what
 * is typed for each section. The list operations bring the fields into step where needed, set sort
 * orders to match positions and then emit changed(). Key-point edits build a new section and go
 * through updateTemplateSectionAt, sharing its bounds check, field sync and signal.
 * buildTemplate() joins both halves, letting field text win over the list's text, and save()
 * passes the result to the callback.
 */
#include "article_templates/views/template_editor_controller.h"

#include "core/clock/clock.h"
#include "core/logging/log.h"
#include "kit/inputs/text_controller.h"

#include <exception>

namespace mofan {

namespace {

QString currentMillisecondsText()
{
    return QString::number(Clock::instance().nowMs());
}

// The text a section's example field shows: empty when it has none.
QString sectionExampleText(const TemplateSection& section)
{
    return section.example.valueOr(QString());
}

// Takes over nothing from a former point but the id passed in, since new points and replacements
// are built the same way.
TemplateKeyPoint keyPointFromEditValues(const QString& id, const KeyPointEditValues& values)
{
    TemplateKeyPoint point;
    point.id = id;
    point.title = values.title;
    point.description = values.description;
    point.example = values.example;
    point.keywords = values.keywords;
    point.isRequired = true;
    point.sortOrder = 0;
    return point;
}

TemplateSection sectionWithPoints(const TemplateSection& section, QList<TemplateKeyPoint> points)
{
    TemplateSectionChanges changes;
    changes.points = std::move(points);
    return copyTemplateSection(section, changes);
}

// A field's trimmed text; none when the field is missing, so the section keeps its value.
Nullable<QString> trimmedFieldText(const TextController* field)
{
    if (!field)
        return {};
    return field->text().trimmed();
}

} // namespace

// sections_ must be filled before rebuildSectionFields(), which walks it. The fields have this
// object as parent, so Qt deletes them along with it.
TemplateEditorController::TemplateEditorController(Params params, QObject* parent)
    : QObject(parent), params_(std::move(params))
{
    const ArticleTemplate* edited = params_.editedTemplate.get();
    name_ = new TextController(edited ? edited->name : QString(), this);
    description_ = new TextController(edited ? edited->description : QString(), this);
    icon_ = new TextController(edited ? edited->icon : QString::fromUtf8(kDefaultIcon), this);
    if (edited)
        sections_ = edited->sections;
    rebuildSectionFields();
}

TemplateEditorController::~TemplateEditorController() = default;

// An existing field comes back with its own text and `text` is ignored, so a late call cannot
// overwrite what was typed.
TextController* TemplateEditorController::ensureSectionField(const QString& key, const QString& text)
{
    if (TextController* field = sectionFields_.value(key))
        return field;
    auto* field = new TextController(text, this);
    sectionFields_.insert(key, field);
    return field;
}

void TemplateEditorController::disposeSectionField(const QString& key)
{
    // Later, not now: a card may still be showing the field while it hears of the change.
    if (TextController* field = sectionFields_.take(key))
        field->deleteLater();
}

// The new fields start from sections_, so text that was typed but not stored there is dropped. No
// signal is emitted.
void TemplateEditorController::rebuildSectionFields()
{
    for (TextController* field : std::as_const(sectionFields_))
        field->deleteLater();
    sectionFields_.clear();
    for (const TemplateSection& section : std::as_const(sections_)) {
        sectionFields_.insert(titleKey(section.id), new TextController(section.title, this));
        sectionFields_.insert(descriptionKey(section.id), new TextController(section.description, this));
        sectionFields_.insert(exampleKey(section.id), new TextController(sectionExampleText(section), this));
    }
}

void TemplateEditorController::addTemplateSection()
{
    const int count = int(sections_.size());
    TemplateSection section;
    // With two sections present the id ends in "_2". The count tells apart two adds within one
    // millisecond, because the first has already lengthened the list.
    section.id = QStringLiteral("temp_") + currentMillisecondsText() + QLatin1Char('_') + QString::number(count);
    section.isRequired = true;
    section.sortOrder = count;
    sections_.append(section);
    // The fields go into the table before changed() is emitted, so a listener that builds a card
    // for the new section finds them there.
    ensureSectionField(titleKey(section.id), QString());
    ensureSectionField(descriptionKey(section.id), QString());
    ensureSectionField(exampleKey(section.id), QString());
    Q_EMIT changed();
}

void TemplateEditorController::moveTemplateSection(int from, int to)
{
    if (from < 0)
        return;
    // `to` counts positions before the section is taken out, so a move downwards loses one. With
    // four sections, from 0 to 4 gives target 3, the end of the three that remain; from 3 to 0
    // stays 0.
    const int target = from < to ? to - 1 : to;
    if (target < 0 || from >= sections_.size() || target >= sections_.size())
        return;
    TemplateSection moved = sections_.takeAt(from);
    sections_.insert(target, std::move(moved));
    renumberSections();
    Q_EMIT changed();
}

void TemplateEditorController::removeTemplateSectionAt(int index)
{
    if (index < 0 || index >= sections_.size())
        return;
    // The id is needed after the section has left the list, since it is the only way to the three
    // field keys.
    const QString id = sections_.takeAt(index).id;
    disposeSectionField(titleKey(id));
    disposeSectionField(descriptionKey(id));
    disposeSectionField(exampleKey(id));
    renumberSections();
    Q_EMIT changed();
}

// Restores the rule that a section's sort order equals its position, which taking out or inserting
// a section breaks for those behind it.
void TemplateEditorController::renumberSections()
{
    for (qsizetype i = 0; i < sections_.size(); ++i) {
        TemplateSectionChanges changes;
        changes.sortOrder = std::int64_t(i);
        sections_[i] = copyTemplateSection(sections_.at(i), changes);
    }
}

// The given section replaces the stored one whole, except that its sort order is forced to
// `index`. Fields are synced before the signal, so listeners see list and fields agree.
void TemplateEditorController::updateTemplateSectionAt(int index, const TemplateSection& section)
{
    if (index < 0 || index >= sections_.size())
        return;
    TemplateSectionChanges changes;
    changes.sortOrder = std::int64_t(index);
    sections_[index] = copyTemplateSection(section, changes);
    const TemplateSection& stored = sections_.at(index);
    const std::pair<QString, QString> fieldTexts[] = {
        {titleKey(stored.id), stored.title},
        {descriptionKey(stored.id), stored.description},
        {exampleKey(stored.id), sectionExampleText(stored)},
    };
    for (const auto& [key, text] : fieldTexts) {
        TextController* field = sectionFields_.value(key);
        // A field that already has the text is not set again, so an edit that began in that field
        // does not come back to it as a second setText.
        if (field && field->text() != text)
            field->setText(text);
    }
    Q_EMIT changed();
}

// Builds on the caller's `section`, not on the one stored at `index`, so the caller's other values
// are stored together with the new point.
void TemplateEditorController::addKeyPointToSection(int index, const TemplateSection& section,
                                                    const KeyPointEditValues& values)
{
    QList<TemplateKeyPoint> points = section.points;
    points.append(keyPointFromEditValues(currentMillisecondsText(), values));
    updateTemplateSectionAt(index, sectionWithPoints(section, std::move(points)));
}

// When no point has the id, the points stay as they are, but the section is still stored and
// changed() is still emitted.
void TemplateEditorController::replaceKeyPointOfSection(int index, const TemplateSection& section,
                                                        const QString& keyPointId, const KeyPointEditValues& values)
{
    const TemplateKeyPoint replacement = keyPointFromEditValues(keyPointId, values);
    QList<TemplateKeyPoint> points;
    points.reserve(section.points.size());
    for (const TemplateKeyPoint& point : section.points)
        points.append(point.id == keyPointId ? replacement : point);
    updateTemplateSectionAt(index, sectionWithPoints(section, std::move(points)));
}

void TemplateEditorController::removeKeyPointOfSection(int index, const TemplateSection& section,
                                                       const QString& keyPointId)
{
    QList<TemplateKeyPoint> points;
    for (const TemplateKeyPoint& point : section.points)
        if (point.id != keyPointId)
            points.append(point);
    updateTemplateSectionAt(index, sectionWithPoints(section, std::move(points)));
}

// Changes neither the list nor the fields, so it can be called while editing goes on.
ArticleTemplate TemplateEditorController::buildTemplate() const
{
    QList<TemplateSection> sections;
    sections.reserve(sections_.size());
    for (qsizetype i = 0; i < sections_.size(); ++i) {
        const TemplateSection& section = sections_.at(i);
        TemplateSectionChanges changes;
        // Typed text lives in the fields and may be newer than the list, so it is read from there.
        // A section without a field keeps its stored text.
        changes.title = trimmedFieldText(sectionField(titleKey(section.id)));
        changes.description = trimmedFieldText(sectionField(descriptionKey(section.id)));
        changes.example = trimmedFieldText(sectionField(exampleKey(section.id)));
        changes.sortOrder = std::int64_t(i);
        sections.append(copyTemplateSection(section, changes));
    }

    const ArticleTemplate* edited = params_.editedTemplate.get();
    // Read once, so that createdAt and updatedAt are exactly equal.
    const QDateTime now = Clock::instance().now();
    ArticleTemplate built;
    built.id = edited ? edited->id : QString::fromLatin1(ArticleTemplate::kNewId);
    built.name = name_->text().trimmed();
    built.description = description_->text().trimmed();
    built.icon = icon_->text().trimmed();
    built.domainId = params_.domainId;
    built.subDomainId = QStringLiteral("0");
    built.trackId = QStringLiteral("0");
    built.isCustom = true;
    built.isEnabled = true;
    built.userId = edited ? edited->userId : QString();
    built.originalId = edited ? edited->originalId : QString();
    built.sortOrder = edited ? edited->sortOrder : 0;
    built.creationCount = 0;
    built.createdAt = now;
    built.updatedAt = now;
    built.sections = std::move(sections);
    return built;
}

// The try block covers the callback as well as the building, so an exception thrown by onSave ends
// here in the log. Without a callback the template is built and dropped.
void TemplateEditorController::save()
{
    try {
        const ArticleTemplate built = buildTemplate();
        if (params_.onSave)
            params_.onSave(built);
    } catch (...) {
        logWarning(QStringLiteral("保存失败: ") + describeException(std::current_exception()));
    }
}

} // namespace mofan
