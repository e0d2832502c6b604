// The type library VelmoraGamesServicesLib, carried as the library's
// resource TYPELIB 1: the enumeration ErrorConstants, the six classes and the
// six dual interfaces with their members, dispatch ids, vtable slots,
// argument names and types and help strings.
#include "platform/com/TypeLibrary.h"
#include "services/module/VlmsvcIds.h"
#include "services/module/VlmsvcTypeLibrary.h"

namespace Vlmsvc {

namespace {

constexpr uint16_t IN = PARAMFLAG_FIN;
// States no direction. GetHighScores and the Item getters describe their arguments this way,
// whereas GetUserContent marks the same kind of argument with IN; a reader of the type information
// sees the difference.
constexpr uint16_t NONE = 0;
// Automation clients see such a parameter as the call's result, not as an argument. It has to be
// the last parameter, as it is in the arrays below.
constexpr uint16_t RETVAL = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
// VT_BYREF adds one pointer level: the method receives a BSTR* to fill, where VT_BSTR alone
// describes a BSTR passed by value.
constexpr VARTYPE OUT_BSTR = VT_BSTR | VT_BYREF;
constexpr VARTYPE OUT_I4 = VT_I4 | VT_BYREF;
constexpr VARTYPE OUT_I8 = VT_I8 | VT_BYREF;
constexpr VARTYPE OUT_BOOL = VT_BOOL | VT_BYREF;
// Says no more than that an IDispatch pointer comes back; the parameter's fourth field names the
// precise interface.
constexpr VARTYPE OUT_DISP = VT_DISPATCH | VT_BYREF;
constexpr VARTYPE OUT_UNK = VT_UNKNOWN | VT_BYREF;

// Works on real arrays alone. Given a pointer it would still compile but divide the pointer's size
// by the element's, and give a wrong count.
#define COUNT(a) static_cast<uint16_t>(sizeof(a) / sizeof((a)[0]))
// The count comes from the params array itself, so adding a parameter to an array updates each
// member that uses it.
#define MEMBER(name, dispid, kind, flags, slot, help, params) \
  { name, dispid, kind, flags, slot, help, params, COUNT(params) }
// For members without parameters: COUNT needs an array, and nullptr has no elements to measure.
#define MEMBER0(name, dispid, kind, flags, slot, help) \
  { name, dispid, kind, flags, slot, help, nullptr, 0 }

// --- IVLHighScoreService ----------------------------------------------------------
const TypeLibParam kGetHighScores[] = {{"certificate", VT_BSTR, NONE, nullptr}, {"game", VT_I4, NONE, nullptr},
                                       {"count", VT_I4, NONE, nullptr},         {"login", VT_BSTR, NONE, nullptr},
                                       {"password", VT_BSTR, NONE, nullptr}};
// Repeats the five arguments of kGetHighScores in the same order, then adds window and message.
// window is 64 bits wide, message 32.
const TypeLibParam kBeginGetHighScores[] = {
    {"certificate", VT_BSTR, NONE, nullptr}, {"game", VT_I4, NONE, nullptr},  {"count", VT_I4, NONE, nullptr},
    {"login", VT_BSTR, NONE, nullptr},       {"password", VT_BSTR, NONE, nullptr}, {"window", VT_I8, NONE, nullptr},
    {"message", VT_I4, NONE, nullptr}};
// score is VT_I8, the same width in which IVLHighScoreItem returns it; gameMode is VT_I4, like
// that interface's Mode.
const TypeLibParam kReportHighScore[] = {
    {"certificate", VT_BSTR, NONE, nullptr}, {"game", VT_I4, NONE, nullptr},
    {"gameMode", VT_I4, NONE, nullptr},      {"name", VT_BSTR, NONE, nullptr},
    {"score", VT_I8, NONE, nullptr},         {"scoreDescription", VT_BSTR, NONE, nullptr},
    {"login", VT_BSTR, NONE, nullptr},       {"password", VT_BSTR, NONE, nullptr}};
// The eight arguments of kReportHighScore followed by window and message, ten in all. The two
// arrays are separate, so a change to the common part has to be made in both.
const TypeLibParam kBeginReportHighScore[] = {
    {"certificate", VT_BSTR, NONE, nullptr}, {"game", VT_I4, NONE, nullptr},
    {"gameMode", VT_I4, NONE, nullptr},      {"name", VT_BSTR, NONE, nullptr},
    {"score", VT_I8, NONE, nullptr},         {"scoreDescription", VT_BSTR, NONE, nullptr},
    {"login", VT_BSTR, NONE, nullptr},       {"password", VT_BSTR, NONE, nullptr},
    {"window", VT_I8, NONE, nullptr},        {"message", VT_I4, NONE, nullptr}};
// Shared by the five score collection methods. The interface id lets a client bind to the members
// of IVLHighScores instead of a bare IDispatch.
const TypeLibParam kScoresOut[] = {{"Item", OUT_DISP, RETVAL, &IID_IVLHighScores}};
// Shared by getters of several interfaces, so renaming the argument here renames it for all of
// them.
const TypeLibParam kBstrValueOut[] = {{"value", OUT_BSTR, RETVAL, nullptr}};
const TypeLibParam kI4ValueOut[] = {{"value", OUT_I4, RETVAL, nullptr}};
// A property put takes its new value as a plain input, not through a pointer as the getter does.
const TypeLibParam kBstrPut[] = {{"", VT_BSTR, IN, nullptr}};
// Marked IN, unlike the arguments of the get and report methods of the same interface.
const TypeLibParam kLoadHighScores[] = {{"value", VT_BSTR, IN, nullptr}, {"game", VT_I4, IN, nullptr}};

// Used by the GameFolder getter of both service interfaces.
const char kGameFolderHelp[] = "Get/set game folder property, ie 'Bakewhirl'";

// Slots begin at 7 because IUnknown takes 0 to 2 and IDispatch 3 to 6. The 20 rows fill 7 to 26
// without a gap, but use just 18 dispatch ids: the get and put of CompanyName share id 10, those
// of GameFolder id 11, and the invoke kind tells them apart. A slot must match the method's place
// in the interface's vtable, or an early-bound call lands in another method.
const TypeLibMember kHighScoreServiceMembers[] = {
    MEMBER("GetHighScores", 1, INVOKE_FUNC, 0, 7, "Download high scores synchrounsly", kGetHighScores),
    MEMBER("BeginGetHighScores", 2, INVOKE_FUNC, 0, 8, "Download high scores asynchrounsly", kBeginGetHighScores),
    MEMBER("ReportHighScore", 3, INVOKE_FUNC, 0, 9, "Report a high score synchrounsly", kReportHighScore),
    MEMBER("BeginReportHighScore", 4, INVOKE_FUNC, 0, 10, "Report a high score asynchrounsly", kBeginReportHighScore),
    MEMBER("AlltimeScores", 5, INVOKE_FUNC, 0, 11, "Get all-time scores collection property", kScoresOut),
    MEMBER("MonthlyScores", 6, INVOKE_FUNC, 0, 12, "Get monthly scores collection property", kScoresOut),
    MEMBER("WeeklyScores", 7, INVOKE_FUNC, 0, 13, "Get weekly scores collection property", kScoresOut),
    MEMBER("DailyScores", 8, INVOKE_FUNC, 0, 14, "Get daily scores collection property", kScoresOut),
    MEMBER("ReportedScores", 9, INVOKE_FUNC, 0, 15, "Get reported scores collection property", kScoresOut),
    MEMBER("CompanyName", 10, INVOKE_PROPERTYGET, 0, 16, "Get/set company name property", kBstrValueOut),
    MEMBER("CompanyName", 10, INVOKE_PROPERTYPUT, FUNCFLAG_FHIDDEN, 17, nullptr, kBstrPut),
    MEMBER("GameFolder", 11, INVOKE_PROPERTYGET, 0, 18, kGameFolderHelp, kBstrValueOut),
    MEMBER("GameFolder", 11, INVOKE_PROPERTYPUT, 0, 19, nullptr, kBstrPut),
    MEMBER("Error", 12, INVOKE_PROPERTYGET, 0, 20, "Get error number", kI4ValueOut),
    MEMBER("ErrorDescription", 13, INVOKE_PROPERTYGET, 0, 21, "Get error description property", kBstrValueOut),
    MEMBER("Version", 14, INVOKE_PROPERTYGET, 0, 22, "Get version property", kBstrValueOut),
    MEMBER("LoadHighScores", 15, INVOKE_FUNC, 0, 23, "Read the high scores file", kLoadHighScores),
    MEMBER0("StopGetHighScores", 16, INVOKE_FUNC, 0, 24, "Stop high score download"),
    MEMBER0("StopReportHighScore", 17, INVOKE_FUNC, 0, 25, "Stop high score report"),
    MEMBER("Parameters", 18, INVOKE_PROPERTYGET, FUNCFLAG_FHIDDEN, 26, "Get parameters property", kBstrValueOut),
};

// --- IVLHighScores / IVLHighScoreItem ---------------------------------------------------
const TypeLibParam kNewEnum[] = {{"retval", OUT_UNK, RETVAL, &IID_IUnknown}};
// Index travels by value, and the result is typed as IVLHighScoreItem so that clients can go on to
// the item's own members.
const TypeLibParam kScoreItemAt[] = {{"Index", VT_I4, NONE, nullptr},
                                     {"value", OUT_DISP, RETVAL, &IID_IVLHighScoreItem}};
// The two reserved ids carry meaning: DISPID_NEWENUM is what a For Each loop asks for, and
// DISPID_VALUE makes Item the default member, so that scores(1) means scores.Item(1). The
// restricted flag keeps _NewEnum out of reach of macro languages.
const TypeLibMember kHighScoresMembers[] = {
    MEMBER("_NewEnum", DISPID_NEWENUM, INVOKE_PROPERTYGET, FUNCFLAG_FRESTRICTED, 7, "Returns an enumerator", kNewEnum),
    MEMBER("Item", DISPID_VALUE, INVOKE_PROPERTYGET, 0, 8, "Returns a collection item", kScoreItemAt),
    MEMBER("count", 1, INVOKE_PROPERTYGET, 0, 9, "Returns the collection count", kI4ValueOut),
};

const TypeLibParam kI8ValueOut[] = {{"value", OUT_I8, RETVAL, nullptr}};
// Getters without a matching put, so the type library describes a score item as read-only. The ids
// 1 to 4 take slots 7 to 10.
const TypeLibMember kHighScoreItemMembers[] = {
    MEMBER("name", 1, INVOKE_PROPERTYGET, 0, 7, "Get score name property", kBstrValueOut),
    MEMBER("score", 2, INVOKE_PROPERTYGET, 0, 8, "Get score value property", kI8ValueOut),
    MEMBER("Mode", 3, INVOKE_PROPERTYGET, 0, 9, "Get score mode property", kI4ValueOut),
    MEMBER("Description", 4, INVOKE_PROPERTYGET, 0, 10, "Get score description property", kBstrValueOut),
};

// --- IVLUserContentService ------------------------------------------------------------
const TypeLibParam kGetUserContent[] = {{"certificate", VT_BSTR, IN, nullptr}, {"game", VT_I4, IN, nullptr},
                                        {"count", VT_I4, IN, nullptr},         {"login", VT_BSTR, IN, nullptr},
                                        {"password", VT_BSTR, IN, nullptr}};
// The five arguments of kGetUserContent in the same order, then the same window and message pair
// as in kBeginGetHighScores.
const TypeLibParam kBeginGetUserContent[] = {
    {"certificate", VT_BSTR, IN, nullptr}, {"game", VT_I4, IN, nullptr},      {"count", VT_I4, IN, nullptr},
    {"login", VT_BSTR, IN, nullptr},       {"password", VT_BSTR, IN, nullptr}, {"window", VT_I8, IN, nullptr},
    {"message", VT_I4, IN, nullptr}};
// Takes neither count nor login and password, unlike kGetUserContent.
const TypeLibParam kLoadUserContent[] = {{"certificate", VT_BSTR, IN, nullptr}, {"game", VT_I4, IN, nullptr}};
// Shared by UserContent, DownloadedContent and AvailableContent, which therefore look alike to a
// client apart from name, id and slot.
const TypeLibParam kContentOut[] = {{"Item", OUT_DISP, RETVAL, &IID_IVLUserContent}};
// Has the same types as kGetUserContent, but the third argument is Number instead of count. Both
// are VT_I4, so a mix-up of the two arrays would show in the argument's name and nowhere else.
const TypeLibParam kDownloadUserContent[] = {{"certificate", VT_BSTR, IN, nullptr}, {"game", VT_I4, IN, nullptr},
                                             {"Number", VT_I4, IN, nullptr},        {"login", VT_BSTR, IN, nullptr},
                                             {"password", VT_BSTR, IN, nullptr}};
const TypeLibParam kBeginDownloadUserContent[] = {
    {"certificate", VT_BSTR, IN, nullptr}, {"game", VT_I4, IN, nullptr},      {"Number", VT_I4, IN, nullptr},
    {"login", VT_BSTR, IN, nullptr},       {"password", VT_BSTR, IN, nullptr}, {"window", VT_I8, IN, nullptr},
    {"message", VT_I4, IN, nullptr}};

// The 15 rows fill slots 7 to 21 with 13 ids, as two properties have a get and a put. Ids belong
// to one interface: Error is 4 here and 12 in IVLHighScoreService, so an id from one must not be
// used on the other.
const TypeLibMember kUserContentServiceMembers[] = {
    MEMBER("GetUserContent", 1, INVOKE_FUNC, 0, 7, "Get user content information", kGetUserContent),
    MEMBER("BeginGetUserContent", 2, INVOKE_FUNC, 0, 8, "Get user content information", kBeginGetUserContent),
    MEMBER("LoadUserContent", 3, INVOKE_FUNC, 0, 9, "Load user content information", kLoadUserContent),
    MEMBER("Error", 4, INVOKE_PROPERTYGET, 0, 10, "Get error number", kI4ValueOut),
    MEMBER("ErrorDescription", 5, INVOKE_PROPERTYGET, 0, 11, "Get error description", kBstrValueOut),
    MEMBER("Version", 6, INVOKE_PROPERTYGET, 0, 12, "Get version property", kBstrValueOut),
    MEMBER("CompanyName", 7, INVOKE_PROPERTYGET, 0, 13, "Get/set company name property", kBstrValueOut),
    MEMBER("CompanyName", 7, INVOKE_PROPERTYPUT, FUNCFLAG_FHIDDEN, 14, nullptr, kBstrPut),
    MEMBER("GameFolder", 8, INVOKE_PROPERTYGET, 0, 15, kGameFolderHelp, kBstrValueOut),
    MEMBER("GameFolder", 8, INVOKE_PROPERTYPUT, 0, 16, nullptr, kBstrPut),
    MEMBER("UserContent", 9, INVOKE_FUNC, 0, 17, "Get user content collection property", kContentOut),
    MEMBER("DownloadedContent", 10, INVOKE_FUNC, 0, 18, "Get downloaded content collection property", kContentOut),
    MEMBER("AvailableContent", 11, INVOKE_FUNC, 0, 19, "Get available content collection property", kContentOut),
    MEMBER("DownloadUserContent", 12, INVOKE_FUNC, 0, 20, "Download user content", kDownloadUserContent),
    MEMBER("BeginDownloadUserContent", 13, INVOKE_FUNC, 0, 21, "Download user content", kBeginDownloadUserContent),
};

// --- IVLUserContent / IVLUserContentItem -----------------------------------------------------
const TypeLibParam kContentItemAt[] = {{"Index", VT_I4, NONE, nullptr},
                                       {"value", OUT_DISP, RETVAL, &IID_IVLUserContentItem}};
// There is no _NewEnum row, so Item and count sit at slots 7 and 8, one lower than in
// kHighScoresMembers. Clients walk this collection by count and Item.
const TypeLibMember kUserContentMembers[] = {
    MEMBER("Item", DISPID_VALUE, INVOKE_PROPERTYGET, 0, 7, "Returns a collection item", kContentItemAt),
    MEMBER("count", 1, INVOKE_PROPERTYGET, 0, 8, "Returns the collection count", kI4ValueOut),
};

// Differs from kBstrValueOut in the argument's name alone; the name is part of the published
// description, so the two are not merged.
const TypeLibParam kBstrValOut[] = {{"pVal", OUT_BSTR, RETVAL, nullptr}};
// The type is VARIANT_BOOL, 16 bits wide with -1 for true, not the C++ bool.
const TypeLibParam kBoolValOut[] = {{"pVal", OUT_BOOL, RETVAL, nullptr}};
const TypeLibParam kI4ValOut[] = {{"pVal", OUT_I4, RETVAL, nullptr}};
// Here the slot is the id plus 6: Remove has id 5 and slot 11. It is the one row that is a method;
// the others are getters.
const TypeLibMember kUserContentItemMembers[] = {
    MEMBER("name", 1, INVOKE_PROPERTYGET, 0, 7, "Get name property", kBstrValOut),
    MEMBER("Logo", 2, INVOKE_PROPERTYGET, 0, 8, "Get logo property", kBstrValOut),
    MEMBER("File", 3, INVOKE_PROPERTYGET, 0, 9, "Get path property", kBstrValOut),
    MEMBER("Description", 4, INVOKE_PROPERTYGET, 0, 10, "Get description property", kBstrValOut),
    MEMBER0("Remove", 5, INVOKE_FUNC, 0, 11, "Remove local file"),
    MEMBER("isDownloaded", 6, INVOKE_PROPERTYGET, 0, 12, "Get downloaded flag property", kBoolValOut),
    MEMBER("isAvailable", 7, INVOKE_PROPERTYGET, 0, 13, "Get available flag property", kBoolValOut),
    MEMBER("Number", 8, INVOKE_PROPERTYGET, 0, 14, "Get number property", kI4ValOut),
};

// Dual means that a member can be reached through its vtable slot or through Invoke. Nonextensible
// promises no members beyond those described, and the automation flag restricts the interface to
// automation types.
constexpr uint16_t kDualFlags = TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION;

// The member array and its count stand side by side in a row and must name the same array, or a
// reader would stop short or run past the end.
const TypeLibInterface kInterfaces[] = {
    {"IVLHighScoreService", &IID_IVLHighScoreService, "Velmora High Score Service Interface", kDualFlags,
     kHighScoreServiceMembers, COUNT(kHighScoreServiceMembers)},
    {"IVLHighScores", &IID_IVLHighScores, "Velmora Scores Interface", kDualFlags, kHighScoresMembers,
     COUNT(kHighScoresMembers)},
    {"IVLHighScoreItem", &IID_IVLHighScoreItem, "Velmora High Score Item Interface", kDualFlags,
     kHighScoreItemMembers, COUNT(kHighScoreItemMembers)},
    {"IVLUserContentService", &IID_IVLUserContentService, "Velmora User Content Service Interface", kDualFlags,
     kUserContentServiceMembers, COUNT(kUserContentServiceMembers)},
    {"IVLUserContent", &IID_IVLUserContent, "Velmora User Content Interface", kDualFlags, kUserContentMembers,
     COUNT(kUserContentMembers)},
    {"IVLUserContentItem", &IID_IVLUserContentItem, "Velmora User Content Item Interface", kDualFlags,
     kUserContentItemMembers, COUNT(kUserContentItemMembers)},
};

// Ties each class to its default interface. The order differs from the class table in
// ServiceModule.cpp, which does no harm because the classes are matched by id, not by position.
const TypeLibClass kClasses[] = {
    {"VLHighScoreService", &CLSID_VLHighScoreService, "Velmora High Score Control", &IID_IVLHighScoreService},
    {"VLHighScores", &CLSID_VLHighScores, "Velmora High Score Collection Control", &IID_IVLHighScores},
    {"VLHighScore", &CLSID_VLHighScore, "Velmora High Score Collection Control", &IID_IVLHighScoreItem},
    {"VLUserContentService", &CLSID_VLUserContentService, "VLUserContentService Class", &IID_IVLUserContentService},
    {"VLUserContent", &CLSID_VLUserContent, "VLUserContent Class", &IID_IVLUserContent},
    {"VLUserContentItem", &CLSID_VLUserContentItem, "VLUserContentItem Class", &IID_IVLUserContentItem},
};

// The values are written out because they are not continuous: 0 to 27 are followed by 50 to 52.
// Clients built against the library keep the numbers, so an existing one must not change.
const TypeLibConstant kErrorConstants[] = {
    {"ErrNone", 0},
    {"Err_SOAPCLIENT_INITIALIZE_ERROR", 1},
    {"Err_SOAPCLIENT_OUTOFMEMORY", 2},
    {"Err_SOAPCLIENT_GENERATE_ERROR", 3},
    {"Err_SOAPCLIENT_CONNECT_ERROR", 4},
    {"Err_SOAPCLIENT_SEND_ERROR", 5},
    {"Err_SOAPCLIENT_SERVER_ERROR", 6},
    {"Err_SOAPCLIENT_SOAPFAULT", 7},
    {"Err_SOAPCLIENT_PARSEFAULT_ERROR", 8},
    {"Err_SOAPCLIENT_READ_ERROR", 9},
    {"Err_SOAPCLIENT_PARSE_ERROR", 10},
    {"ErrBadCertificate", 11},
    {"ErrBadGame", 12},
    {"ErrCompanyNotSet", 13},
    {"ErrGameNotSet", 14},
    {"ErrBadScore", 15},
    {"ErrNoResponse", 16},
    {"ErrUnknown", 17},
    {"ErrBadNumber", 18},
    {"ErrNumberNotFound", 19},
    {"ErrUnableToDownload", 20},
    {"ErrUnableToCreateFolders", 21},
    {"ErrUnableToCopyFiles", 22},
    {"ErrListNotLoaded", 23},
    {"ErrListEmpty", 24},
    {"ErrParseError", 25},
    {"ErrDownloadNotCompletedError", 26},
    {"ErrBadScoreName", 27},
    {"ErrGameNotFound", 50},
    {"ErrBadCredentials", 51},
    {"ErrBadXml", 52},
};

const TypeLibEnum kEnums[] = {{"ErrorConstants", kErrorConstants, COUNT(kErrorConstants)}};

// The version comes from the same constants that UnregisterServer passes to UnRegisterTypeLib, so
// the library is removed under the version it was described with.
const TypeLibDescription kLibrary = {
    "VelmoraGamesServicesLib", &LIBID_VelmoraGamesServicesLib, kTypeLibMajor, kTypeLibMinor, 0x0409, SYS_WIN32,
    "Velmora High Services Library", kEnums, COUNT(kEnums), kClasses, COUNT(kClasses), kInterfaces,
    COUNT(kInterfaces)};

}  // namespace

const TypeLibDescription& VlmsvcTypeLibrary() { return kLibrary; }

// C linkage keeps the symbol's name free of the namespace, so it can be looked up by its plain
// name in the loaded library.
extern "C" __attribute__((visibility("default"))) const TypeLibDescription* ComTypeLibraryResource(int resourceId) {
  // 1 is the id of the one type library carried here; 2, for example, gives null.
  return resourceId == 1 ? &kLibrary : nullptr;
}

}  // namespace Vlmsvc
