// The readers of the studio, capability, studio-task and knowledge replies on
// any reply body: the envelope is opened as the API client opens it and its
// data handed on as the services hand it (a body that is no envelope is read
// as the data itself). Read are the studios and their members, the capability
// pages, enables and catalogue, the one-click generation result, the task
// pages and tasks, and a task's artifacts, each artifact's data by every
// type's record and the markdown download written from them. Each reader gives
// a record or throws its documented error; a record with a written form reads
// back from it to a record written the same, and to the same record where the
// form holds every field (a studio's form leaves its enabled system
// capabilities out and a virtual human's its owner, size, sex and age, so
// records holding either do not).
#include "core/api/api_envelope.h"
#include "core/config/app_settings.h"
#include "records/json_parse.h"
#include "records/json_read.h"
#include "studio/models/capability_records.h"
#include "studio/models/capability_requests.h"
#include "studio/models/studio_generation.h"
#include "studio/models/studio_records.h"
#include "studio/models/studio_requests.h"
#include "studio_tasks/models/artifact_data.h"
#include "studio_tasks/models/knowledge_markdown.h"
#include "studio_tasks/models/task_records.h"
#include "support/fuzz_check.h"

#include <QDateTime>

#include <optional>

using namespace mofan;

namespace {

template <class Record>
void checkRecord(const Record& record)
{
    FUZZ_CHECK(record == record);
    (void)toString(record);
    (void)hashValue(record);
}

enum class WrittenForm { whole, partial };

// Read, print, and read back what it writes.
template <class Record>
void readWriteRead(const Json& value, WrittenForm form = WrittenForm::whole)
{
    try {
        const Record record = Record::fromJson(value);
        checkRecord(record);
        const Json written = record.toJson();
        const Record again = Record::fromJson(written);
        FUZZ_CHECK(again.toJson() == written);
        if (form == WrittenForm::whole)
            FUZZ_CHECK(again == record);
    } catch (const JsonReadError&) {
    }
}

// The records read from a data object and never written back.
template <class Record>
void readOnly(const Json& value)
{
    try {
        checkRecord(Record::fromJson(value));
    } catch (const JsonReadError&) {
    }
}

// The one-click generation: its result is the data, or the data's own "data"
// object when it has one.
void readGeneration(const Json& value)
{
    const Json* inner = value.is_object() ? findMember(value, "data") : nullptr;
    const Json& result = inner && inner->is_object() ? *inner : value;
    try {
        const AutoGenerateStudioResult read = AutoGenerateStudioResult::fromJson(result);
        checkRecord(read);
        const Json written = read.toJson();
        FUZZ_CHECK(AutoGenerateStudioResult::fromJson(written).toJson() == written);
    } catch (const JsonReadError&) {
    } catch (const StudioFormatError&) {
    }
    (void)plannedNames(result);
}

// A list reply: the data itself, or the list under one of the keys the
// capability enables and pages are found by. Its items are members, enables
// or studios.
void readListItems(const Json& value)
{
    const Json* list = value.is_array() ? &value : nullptr;
    if (!list && value.is_object())
        for (const char* key : {"enables", "items", "data", "records", "capabilities"})
            if (const Json* member = findMember(value, key); member && member->is_array()) {
                list = member;
                break;
            }
    if (!list)
        return;
    for (const Json& item : *list) {
        readWriteRead<AIStudioMember>(item, WrittenForm::partial);
        readWriteRead<StudioSoftCapability>(item);
        readWriteRead<StudioSystemCapability>(item);
    }
    // A bare list of soft capabilities is read as one page of them.
    if (value.is_array())
        readWriteRead<VirtualHumanSoftCapabilitiesResponse>(Json{{"capabilities", value},
                                                                 {"total_count", value.size()},
                                                                 {"page", 1},
                                                                 {"page_size", 20},
                                                                 {"has_more", false}});
}

// What the knowledge page and the download do with a task's artifacts.
void readArtifacts(const QList<KnowledgeArtifact>& artifacts)
{
    for (const KnowledgeArtifact& artifact : artifacts) {
        checkRecord(artifact);
        readOnly<TaskLogData>(artifact.data);
        readOnly<WebPageContentData>(artifact.data);
        readOnly<ArticleDraftData>(artifact.data);
        readOnly<SourceSynthesisData>(artifact.data);
        readOnly<WebSearchData>(artifact.data);
        readOnly<CollaborationPlanData>(artifact.data);
        readOnly<ContentBriefData>(artifact.data);
        if (artifact.data.is_object())
            for (const auto& [key, member] : artifact.data.items())
                (void)contentBriefLabel(QString::fromStdString(key));
        try {
            const QString body = buildArtifactMarkdown(artifact);
            FUZZ_CHECK(!body.contains(QLatin1Char('\r')));
        } catch (const JsonReadError&) {
        }
    }
    const QList<KnowledgeArtifact> ordered = newestFirst(artifacts);
    FUZZ_CHECK(ordered.size() == artifacts.size());
    try {
        const QString document = buildKnowledgeMarkdown(QStringLiteral("任务"), artifacts,
                                                        QDateTime(QDate(2025, 3, 7), QTime(9, 5, 2)));
        FUZZ_CHECK(!document.contains(QLatin1Char('\r')));
        FUZZ_CHECK(!document.startsWith(QChar(0xfeff)));
    } catch (const JsonReadError&) {
    }
}

void readData(const Json& value)
{
    readWriteRead<AIStudio>(value, WrittenForm::partial);
    readWriteRead<AIStudioMember>(value, WrittenForm::partial);
    readWriteRead<StudioSettings>(value);
    readWriteRead<MemberPermissions>(value);
    readWriteRead<MemberVirtualHuman>(value);
    readOnly<StudioListPage>(value);
    readWriteRead<AvailableVirtualHumanPage>(value, WrittenForm::partial);
    readWriteRead<SystemCapability>(value);
    readWriteRead<StudioSystemCapability>(value);
    readWriteRead<SoftCapability>(value);
    readWriteRead<StudioSoftCapability>(value);
    readWriteRead<SystemCapabilityCatalog>(value);
    readWriteRead<VirtualHumanSoftCapabilitiesResponse>(value);
    readGeneration(value);
    readListItems(value);

    readWriteRead<GlobalTaskPage>(value, WrittenForm::partial);
    readWriteRead<GlobalTask>(value, WrittenForm::partial);
    readWriteRead<TaskAssignment>(value, WrittenForm::partial);
    readWriteRead<KnowledgeCore>(value);
    readWriteRead<KnowledgeArtifact>(value);
    try {
        readArtifacts({KnowledgeArtifact::fromJson(value)});
    } catch (const JsonReadError&) {
    }
    try {
        readArtifacts(knowledgeArtifactsFromJson(value));
    } catch (const JsonReadError&) {
    }
}

// The reply as the API client takes it: an accepted envelope, whose data (if
// any) the services read, or else none.
std::optional<ApiResult> acceptedEnvelope(const std::uint8_t* data, std::size_t size)
{
    HttpReply reply;
    reply.status = 200;
    reply.contentType = "application/json";
    reply.body = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    reply.url = QUrl(QStringLiteral("http://127.0.0.1/api/v1/ai/studio-v2/studios"));
    Result<ApiResult> result = parseApiEnvelope(reply);
    if (result.isLeft())
        return std::nullopt;
    return result.value();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietQtMessages();
    static const bool quiet = [] {
        AppSettings::instance().setLogServerHost(QString());
        return true;
    }();
    (void)quiet;
    if (const std::optional<ApiResult> accepted = acceptedEnvelope(data, size)) {
        if (accepted->data)
            readData(*accepted->data);
        return 0;
    }
    if (const auto parsed = parseJson(fuzz::text(data, size)))
        readData(*parsed);
    return 0;
}
