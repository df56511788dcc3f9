#pragma once
// The few Material icons the application draws, by their code point in the
// Material Icons font: drawn from their outlines (no icon font is shipped), so
// they tint and scale like the SVG icons. An unknown code point draws nothing.
#include <QColor>

class QImage;
class QWidget;

namespace mofan {

class SvgIcon;

namespace material {
inline constexpr int kArrowBackIosNew = 61059;
inline constexpr int kArrowForwardIos = 61068;
inline constexpr int kExpandMore = 61757;
inline constexpr int kChevronRight = 63533;
inline constexpr int kArrowDropDown = 0xE098;
// arrow_forward_ios under its older code point, as the user menu names it.
inline constexpr int kMenuChevron = 57500;
inline constexpr int kEdit = 0xE21A;
inline constexpr int kDelete = 0xE872;
inline constexpr int kVisibility = 0xE8F4;
inline constexpr int kClose = 0xE5CD;
inline constexpr int kAdd = 0xE145;
inline constexpr int kCloudUpload = 0xE2C3;
inline constexpr int kCloudDownload = 0xE2C0;
inline constexpr int kUploadFile = 0xE9FC;
inline constexpr int kTextFields = 0xE262;
inline constexpr int kInfo = 0xE88E;
inline constexpr int kCheckCircle = 0xE86C;
inline constexpr int kStars = 0xE8D0;
// File kinds.
inline constexpr int kPictureAsPdf = 0xE415;
inline constexpr int kDescription = 0xE873;
inline constexpr int kArticle = 0xEF42;
inline constexpr int kGridOn = 0xE3EC;
inline constexpr int kTableChart = 0xE265;
inline constexpr int kInsertDriveFile = 0xE24D;
// The notification centre.
inline constexpr int kNotificationsNone = 59381;
inline constexpr int kRefresh = 58837;
inline constexpr int kDoneAll = 59511;
inline constexpr int kMoreHoriz = 58835;
inline constexpr int kNewReleases = 57393;
inline constexpr int kSync = 58919;
inline constexpr int kAssignment = 59485;
inline constexpr int kAssignmentInd = 59486;
inline constexpr int kError = 57344;
inline constexpr int kAlarm = 59477;
inline constexpr int kPlayCircle = 57796;
// The media cards of a creation: the play mark (the filled play circle under
// its newer code point), the video header and the notice of missing pictures.
inline constexpr int kPlayCircleFilled = 0xE4CD;
inline constexpr int kVideoLibrary = 0xE04A;
inline constexpr int kBrokenImage = 0xE3AD;
// The publish dialog's video slot.
inline constexpr int kPlayArrow = 0xE4CB;
inline constexpr int kPause = 0xE47C;
inline constexpr int kPauseCircle = 57762;
inline constexpr int kCancel = 58825;
inline constexpr int kPersonAdd = 59390;
inline constexpr int kPersonRemove = 61286;
inline constexpr int kAddBusiness = 59177;
inline constexpr int kWarning = 57346;
inline constexpr int kBolt = 59915;
inline constexpr int kBusiness = 57519;
// The scheduled task runner's stop button.
inline constexpr int kStop = 0xE047;
// The editor: the image count of the statistics, and the find bar's replace
// and replace-all buttons.
inline constexpr int kImage = 0xE3F4;
inline constexpr int kFindBarReplace = 0xF074;
inline constexpr int kFindBarReplaceAll = 0xEF3F;
// File compare: its header, slots, sides, swap, tip and list.
inline constexpr int kCompareArrows = 0xF65D;
inline constexpr int kFileUploadArrow = 0xF6E3;
inline constexpr int kSideArrowLeft = 0xF57B;
inline constexpr int kSideArrowRight = 0xF57D;
inline constexpr int kCloseRounded = 0xF647;
inline constexpr int kSwapHoriz = 0xF01FC;
inline constexpr int kLightbulbOutline = 0xF854;
inline constexpr int kTouchApp = 0xF0245;
inline constexpr int kFolderOpen = 0xEE93;
// File compare: file kinds by language.
inline constexpr int kCode = 0xF653;
inline constexpr int kScriptFile = 0xF033C;
inline constexpr int kDataObject = 0xF02FF;
inline constexpr int kMarkdownFile = 0xF580;
inline constexpr int kWebPage = 0xF0334;
inline constexpr int kStyleTag = 0xF02F4;
inline constexpr int kPlainFile = 0xF81B;
// Article templates: a section's drag handle and a key point's keywords.
inline constexpr int kDragIndicator = 0xE945;
inline constexpr int kLocalOffer = 0xE54E;
// The emoji picker's category tabs.
inline constexpr int kEmojiSearch = 0xE567;
inline constexpr int kEmojiRecent = 0xE03A;
inline constexpr int kEmojiSmileys = 0xE641;
inline constexpr int kEmojiAnimals = 0xE4A1;
inline constexpr int kEmojiFoods = 0xE25A;
inline constexpr int kEmojiActivities = 0xE1DC;
inline constexpr int kEmojiTravel = 0xE3A8;
inline constexpr int kEmojiObjects = 0xE37C;
inline constexpr int kEmojiSymbols = 0xE232;
inline constexpr int kEmojiFlags = 0xE28E;
// The publish history: its search field, and the close and failure marks of
// its detail panel under their older code points.
inline constexpr int kSearch = 0xE8B6;
inline constexpr int kHistoryPanelClose = 0xE16A;
inline constexpr int kHistoryResultError = 0xE237;
// The image-generation settings: its header, modes, engine, check marks and
// count buttons.
inline constexpr int kSettings = 0xE8B8;
inline constexpr int kViewAgenda = 0xE8E9;
inline constexpr int kPhotoLibrary = 0xE413;
inline constexpr int kWhatshot = 0xE80E;
inline constexpr int kCheck = 0xE5CA;
inline constexpr int kRemove = 0xE15B;
// The AI assistant's operations (the menus and the block's badge); edit and
// lightbulb_outline under their older code points.
inline constexpr int kAutoFixHigh = 0xE663;
inline constexpr int kSpellcheck = 0xE8CE;
inline constexpr int kShortText = 0xE261;
inline constexpr int kNotes = 0xE26C;
inline constexpr int kStyle = 0xE41D;
inline constexpr int kEditNote = 0xE745;
inline constexpr int kSummarize = 0xF071;
inline constexpr int kTranslate = 0xE8E2;
inline constexpr int kLightbulbOutlineLegacy = 0xE90F;
inline constexpr int kEditLegacy = 0xE3C9;
inline constexpr int kPsychology = 0xEA4A;
inline constexpr int kFormatListBulleted = 0xE241;
inline constexpr int kMenuBook = 0xEA19;
inline constexpr int kRecordVoiceOver = 0xE91F;
inline constexpr int kCampaign = 0xEF49;
inline constexpr int kHistoryEdu = 0xEA3E;
inline constexpr int kAutoStories = 0xE666;
inline constexpr int kTheaterComedy = 0xEA66;
inline constexpr int kGroups = 0xF233;
inline constexpr int kChecklist = 0xE6B1;
inline constexpr int kEmojiEmotions = 0xEA22;
inline constexpr int kEventBusy = 0xE615;
inline constexpr int kDraw = 0xE746;
// The AI prompt's send button.
inline constexpr int kArrowForward = 0xE5C8;
// The editor's fixed toolbar: the inline formats, the alignments, the code
// block, divider and table entries, and its expand and collapse toggle
// (collapse: kExpandLess below).
inline constexpr int kFormatUnderlined = 0xE249;
inline constexpr int kFormatBold = 0xE238;
inline constexpr int kFormatItalic = 0xE23F;
inline constexpr int kStrikethroughS = 0xE257;
inline constexpr int kFormatAlignLeft = 0xE236;
inline constexpr int kFormatAlignCenter = 0xE234;
// align_horizontal_right: format_align_right shares its code point with the
// history's older error mark.
inline constexpr int kAlignHorizontalRight = 0xE010;
inline constexpr int kCodeLegacy = 0xE86F;
inline constexpr int kHorizontalRule = 0xF108;
inline constexpr int kExpandMoreLegacy = 0xE5CF;
// The chart panels of a creation.
inline constexpr int kBarChart = 0xE0CC;
// The creation input card and its topic assistant: web search, the send
// button, the assistant's title and its back and fold arrows.
inline constexpr int kLanguage = 0xE894;
inline constexpr int kSend = 0xE163;
inline constexpr int kAutoAwesome = 0xE65F;
inline constexpr int kArrowBack = 0xE5C4;
inline constexpr int kExpandLess = 0xE5CE;
// The AI image block's 火山引擎 chip (drawn as a landscape).
inline constexpr int kImageEngineHuoshan = 0xE392;
// The re-editor's undo and redo buttons.
inline constexpr int kUndo = 0xE166;
inline constexpr int kRedo = 0xE15A;
// The planned-creation calendar and its guide.
inline constexpr int kToday = 0xE8DF;
inline constexpr int kEvent = 0xE878;
inline constexpr int kChevronLeft = 0xE5CB;
inline constexpr int kDashboard = 0xE871;
inline constexpr int kFlag = 0xE153;
// A creation's source cards.
inline constexpr int kLink = 0xE157;
// The creation preview's virtual human.
inline constexpr int kPerson = 0xE7FD;
// The studio task enumerations' icons under the code points they name, and
// the task page's filter marks.
inline constexpr int kTaskEdit = 0xE21A;
inline constexpr int kTaskAnalytics = 0xE083;
inline constexpr int kTaskDesign = 0xE46B;
inline constexpr int kTaskResearch = 0xE567;
inline constexpr int kTaskCode = 0xE176;
inline constexpr int kTaskCampaign = 0xE138;
inline constexpr int kTaskMore = 0xE402;
inline constexpr int kTaskAssigned = 0xE0A5;
inline constexpr int kTaskStarted = 0xE4CB;
inline constexpr int kTaskInProgress = 0xE4CC;
inline constexpr int kTaskPaused = 0xE47D;
inline constexpr int kTaskCompleted = 0xE159;
inline constexpr int kTaskFailed = 0xE237;
inline constexpr int kTaskCancelled = 0xE139;
inline constexpr int kFilterList = 0xE152;
inline constexpr int kClearAll = 0xE0B8;
inline constexpr int kTune = 0xE429;
// The studio feature guide's previous page.
inline constexpr int kArrowBackRounded = 0xF570;
// The studio home: its title badge, the two segments and the member count.
inline constexpr int kStudioHub = 0xF596;
inline constexpr int kStudioWorkspaces = 0xF5F8;
inline constexpr int kStudioTasks = 0xF85D;
inline constexpr int kStudioPeople = 0xF005E;
// The soft-capability screens: the selection mark, the prompt chip, the
// status buttons, the card's menu button and its edit, copy and delete
// entries, and the delete question's tile.
inline constexpr int kCapabilityCheck = 0xF636;
inline constexpr int kCapabilityPrompt = 0xF630;
inline constexpr int kCapabilityDisable = 0xF5BE;
inline constexpr int kCapabilityEnable = 0xF00A0;
inline constexpr int kCapabilityEnableAlt = 0xF00A3;
inline constexpr int kCapabilityMenu = 0xF8D9;
inline constexpr int kCapabilityEdit = 0xF6FB;
inline constexpr int kCapabilityCopy = 0xF66C;
inline constexpr int kCapabilityDelete = 0xF697;
inline constexpr int kCapabilityDeleteOutline = 0xF695;
} // namespace material

// An icon of size x size, tinted with `color` (the foreground colour around it
// when invalid). Its code point is kept as the property "materialCodePoint".
SvgIcon* materialIcon(int codePoint, int size, QColor color = {}, QWidget* parent = nullptr);

// The icon as a picture of size x size (device pixels: times `dpr`) in
// `color`, for views that paint their icons themselves.
QImage materialIconImage(int codePoint, int size, const QColor& color, qreal dpr = 1.0);

} // namespace mofan
