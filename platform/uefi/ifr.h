// The Internal Forms Representation: the opcodes of a FORMS package, as the UEFI standard lays them out.
//
// Opcodes follow each other without padding. A structure holds an opcode's fixed fields; a comment names whatever
// follows them.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

namespace efi {

enum class IfrOp : uint8_t {
    Form = 0x01,
    Subtitle = 0x02,
    Text = 0x03,
    Image = 0x04,
    OneOf = 0x05,
    Checkbox = 0x06,
    Numeric = 0x07,
    Password = 0x08,
    OneOfOption = 0x09,
    SuppressIf = 0x0A,
    Locked = 0x0B,
    Action = 0x0C,
    ResetButton = 0x0D,
    FormSet = 0x0E,
    Ref = 0x0F,
    NoSubmitIf = 0x10,
    InconsistentIf = 0x11,
    EqIdVal = 0x12,
    EqIdId = 0x13,
    EqIdValList = 0x14,
    And = 0x15,
    Or = 0x16,
    Not = 0x17,
    Rule = 0x18,
    GrayOutIf = 0x19,
    Date = 0x1A,
    Time = 0x1B,
    String = 0x1C,
    Refresh = 0x1D,
    DisableIf = 0x1E,
    Animation = 0x1F,
    ToLower = 0x20,
    ToUpper = 0x21,
    Map = 0x22,
    OrderedList = 0x23,
    Varstore = 0x24,
    VarstoreNameValue = 0x25,
    VarstoreEfi = 0x26,
    VarstoreDevice = 0x27,
    Version = 0x28,
    End = 0x29,
    Match = 0x2A,
    Get = 0x2B,
    Set = 0x2C,
    Read = 0x2D,
    Write = 0x2E,
    Equal = 0x2F,
    NotEqual = 0x30,
    GreaterThan = 0x31,
    GreaterEqual = 0x32,
    LessThan = 0x33,
    LessEqual = 0x34,
    BitwiseAnd = 0x35,
    BitwiseOr = 0x36,
    BitwiseNot = 0x37,
    ShiftLeft = 0x38,
    ShiftRight = 0x39,
    Add = 0x3A,
    Subtract = 0x3B,
    Multiply = 0x3C,
    Divide = 0x3D,
    Modulo = 0x3E,
    RuleRef = 0x3F,
    QuestionRef1 = 0x40,
    QuestionRef2 = 0x41,
    Uint8 = 0x42,
    Uint16 = 0x43,
    Uint32 = 0x44,
    Uint64 = 0x45,
    True = 0x46,
    False = 0x47,
    ToUint = 0x48,
    ToString = 0x49,
    ToBoolean = 0x4A,
    Mid = 0x4B,
    Find = 0x4C,
    Token = 0x4D,
    StringRef1 = 0x4E,
    StringRef2 = 0x4F,
    Conditional = 0x50,
    QuestionRef3 = 0x51,
    Zero = 0x52,
    One = 0x53,
    Ones = 0x54,
    Undefined = 0x55,
    Length = 0x56,
    Dup = 0x57,
    This = 0x58,
    Span = 0x59,
    Value = 0x5A,
    Default = 0x5B,
    DefaultStore = 0x5C,
    FormMap = 0x5D,
    Catenate = 0x5E,
    Guid = 0x5F,
    Security = 0x60,
    ModalTag = 0x61,
    RefreshId = 0x62,
    WarningIf = 0x63,
    Match2 = 0x64,
};

enum class IfrType : uint8_t {
    Uint8 = 0x00,
    Uint16 = 0x01,
    Uint32 = 0x02,
    Uint64 = 0x03,
    Boolean = 0x04,
    Time = 0x05,
    Date = 0x06,
    String = 0x07,
    Other = 0x08,
    Undefined = 0x09,
    Action = 0x0A,
    Buffer = 0x0B,
    Ref = 0x0C,
};

inline constexpr uint8_t kIfrLengthMask = 0x7F;
inline constexpr uint8_t kIfrScopeBit = 0x80;

// IfrQuestion::flags
inline constexpr uint8_t kIfrQuestionReadOnly = 0x01;
inline constexpr uint8_t kIfrQuestionCallback = 0x04;
inline constexpr uint8_t kIfrQuestionResetRequired = 0x10;

// IfrNumeric::flags
inline constexpr uint8_t kIfrNumericSizeMask = 0x03;  // the value takes 1 << size bytes
inline constexpr uint8_t kIfrDisplayMask = 0x30;
inline constexpr uint8_t kIfrDisplaySigned = 0x00;
inline constexpr uint8_t kIfrDisplayUnsigned = 0x10;
inline constexpr uint8_t kIfrDisplayHex = 0x20;

// IfrCheckbox::flags
inline constexpr uint8_t kIfrCheckboxDefault = 0x01;
inline constexpr uint8_t kIfrCheckboxDefaultManufacturing = 0x02;

// IfrOneOfOption::flags
inline constexpr uint8_t kIfrOptionDefault = 0x10;
inline constexpr uint8_t kIfrOptionDefaultManufacturing = 0x20;

// IfrDateTime::flags
inline constexpr uint8_t kIfrStorageMask = 0x30;
inline constexpr uint8_t kIfrStorageNormal = 0x00;
inline constexpr uint8_t kIfrStorageClock = 0x10;
inline constexpr uint8_t kIfrStorageWakeup = 0x20;

// IfrFormSet::flags
inline constexpr uint8_t kIfrClassGuidCountMask = 0x03;

inline constexpr Guid kPlatformSetupClassGuid = MakeGuid("93039971-8545-4B04-B45E-32EB8326040E");
inline constexpr Guid kDriverHealthFormsetGuid = MakeGuid("F22FC20C-8CF4-45EB-8E06-AD4E50B95DD3");
inline constexpr Guid kUserCredentialFormsetGuid = MakeGuid("337F4407-5AEE-4B83-B2A7-4EADCA3088CD");
inline constexpr Guid kStandardFormMapMethodGuid = MakeGuid("3BD2F4EC-E524-46E4-A9D8-510117425562");

/// The GUID opcode under which form compilers put labels and a form set's class and subclass.
inline constexpr Guid kIfrExtensionGuid = MakeGuid("0F0B1735-87A0-4193-B266-538C38AF48CE");
enum class IfrExtensionOp : uint8_t { Label = 0, Banner = 1, Timeout = 2, Class = 3, Subclass = 4 };

struct IfrHeader {
    IfrOp op;
    uint8_t lengthAndScope;
} __attribute__((packed));
static_assert(sizeof(IfrHeader) == 2);

struct IfrTimeValue {
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
} __attribute__((packed));
static_assert(sizeof(IfrTimeValue) == 3);

struct IfrDateValue {
    uint16_t year;
    uint8_t month;
    uint8_t day;
} __attribute__((packed));
static_assert(sizeof(IfrDateValue) == 4);

struct IfrRefValue {
    uint16_t questionId;
    uint16_t formId;
    Guid formsetGuid;
    uint16_t devicePath;
} __attribute__((packed));
static_assert(sizeof(IfrRefValue) == 22);

struct IfrFormSet {
    IfrHeader header;
    Guid guid;
    uint16_t title;
    uint16_t help;
    uint8_t flags;
    // up to three class GUIDs
} __attribute__((packed));
static_assert(sizeof(IfrFormSet) == 23);

struct IfrForm {
    IfrHeader header;
    uint16_t formId;
    uint16_t title;
} __attribute__((packed));
static_assert(sizeof(IfrForm) == 6);

struct IfrFormMap {
    IfrHeader header;
    uint16_t formId;
    // one or more IfrFormMapMethod
} __attribute__((packed));
static_assert(sizeof(IfrFormMap) == 4);

struct IfrFormMapMethod {
    uint16_t title;
    Guid method;
} __attribute__((packed));
static_assert(sizeof(IfrFormMapMethod) == 18);

struct IfrVarstore {
    IfrHeader header;
    Guid guid;
    uint16_t varstoreId;
    uint16_t size;
    // the name in ASCII
} __attribute__((packed));
static_assert(sizeof(IfrVarstore) == 22);

struct IfrVarstoreNameValue {
    IfrHeader header;
    uint16_t varstoreId;
    Guid guid;
} __attribute__((packed));
static_assert(sizeof(IfrVarstoreNameValue) == 20);

struct IfrVarstoreEfi {
    IfrHeader header;
    uint16_t varstoreId;
    Guid guid;
    uint32_t attributes;
    uint16_t size;
    // the name in ASCII
} __attribute__((packed));
static_assert(sizeof(IfrVarstoreEfi) == 26);

struct IfrVarstoreDevice {
    IfrHeader header;
    uint16_t devicePath;
} __attribute__((packed));
static_assert(sizeof(IfrVarstoreDevice) == 4);

struct IfrDefaultStore {
    IfrHeader header;
    uint16_t name;
    uint16_t defaultId;
} __attribute__((packed));
static_assert(sizeof(IfrDefaultStore) == 6);

/// How every statement and question begins.
struct IfrStatement {
    IfrHeader header;
    uint16_t prompt;
    uint16_t help;
} __attribute__((packed));
static_assert(sizeof(IfrStatement) == 6);

struct IfrSubtitle {
    IfrHeader header;
    uint16_t prompt;
    uint16_t help;
    uint8_t flags;
} __attribute__((packed));
static_assert(sizeof(IfrSubtitle) == 7);

struct IfrText {
    IfrHeader header;
    uint16_t prompt;
    uint16_t help;
    uint16_t textTwo;
} __attribute__((packed));
static_assert(sizeof(IfrText) == 8);

struct IfrResetButton {
    IfrHeader header;
    uint16_t prompt;
    uint16_t help;
    uint16_t defaultId;
} __attribute__((packed));
static_assert(sizeof(IfrResetButton) == 8);

/// How every question begins. varstoreInfo is an offset, or in a name/value store the string id of the name.
struct IfrQuestion {
    IfrHeader header;
    uint16_t prompt;
    uint16_t help;
    uint16_t questionId;
    uint16_t varstoreId;
    uint16_t varstoreInfo;
    uint8_t flags;
} __attribute__((packed));
static_assert(sizeof(IfrQuestion) == 13);

/// NUMERIC and ONE_OF.
struct IfrNumeric {
    IfrQuestion question;
    uint8_t flags;
    // minimum, maximum and step, each of the size that the flags give
} __attribute__((packed));
static_assert(sizeof(IfrNumeric) == 14);

struct IfrCheckbox {
    IfrQuestion question;
    uint8_t flags;
} __attribute__((packed));
static_assert(sizeof(IfrCheckbox) == 14);

/// DATE and TIME.
struct IfrDateTime {
    IfrQuestion question;
    uint8_t flags;
} __attribute__((packed));
static_assert(sizeof(IfrDateTime) == 14);

struct IfrString {
    IfrQuestion question;
    uint8_t minSize;
    uint8_t maxSize;
    uint8_t flags;
} __attribute__((packed));
static_assert(sizeof(IfrString) == 16);

struct IfrPassword {
    IfrQuestion question;
    uint16_t minSize;
    uint16_t maxSize;
} __attribute__((packed));
static_assert(sizeof(IfrPassword) == 17);

struct IfrOrderedList {
    IfrQuestion question;
    uint8_t maxContainers;
    uint8_t flags;
} __attribute__((packed));
static_assert(sizeof(IfrOrderedList) == 15);

/// The short form ends before questionConfig.
struct IfrAction {
    IfrQuestion question;
    uint16_t questionConfig;
} __attribute__((packed));
static_assert(sizeof(IfrAction) == 15);

/// The five forms of REF differ only in how many of these fields they have.
struct IfrRef {
    IfrQuestion question;
    uint16_t formId;
    uint16_t targetQuestionId;
    Guid formsetGuid;
    uint16_t devicePath;
} __attribute__((packed));
static_assert(sizeof(IfrRef) == 35);

inline constexpr uint8_t kIfrRefLength = 15;
inline constexpr uint8_t kIfrRef2Length = 17;
inline constexpr uint8_t kIfrRef3Length = 33;
inline constexpr uint8_t kIfrRef4Length = 35;
inline constexpr uint8_t kIfrRef5Length = 13;

struct IfrOneOfOption {
    IfrHeader header;
    uint16_t text;
    uint8_t flags;
    IfrType type;
    // the value
} __attribute__((packed));
static_assert(sizeof(IfrOneOfOption) == 6);

struct IfrDefault {
    IfrHeader header;
    uint16_t defaultId;
    IfrType type;
    // the value, unless an expression in the scope gives it
} __attribute__((packed));
static_assert(sizeof(IfrDefault) == 5);

struct IfrRefresh {
    IfrHeader header;
    uint8_t seconds;
} __attribute__((packed));
static_assert(sizeof(IfrRefresh) == 3);

struct IfrRefreshId {
    IfrHeader header;
    Guid eventGroup;
} __attribute__((packed));
static_assert(sizeof(IfrRefreshId) == 18);

/// RULE and RULE_REF.
struct IfrRule {
    IfrHeader header;
    uint8_t ruleId;
} __attribute__((packed));
static_assert(sizeof(IfrRule) == 3);

/// INCONSISTENT_IF and NO_SUBMIT_IF.
struct IfrErrorIf {
    IfrHeader header;
    uint16_t error;
} __attribute__((packed));
static_assert(sizeof(IfrErrorIf) == 4);

struct IfrEqIdVal {
    IfrHeader header;
    uint16_t questionId;
    uint16_t value;
} __attribute__((packed));
static_assert(sizeof(IfrEqIdVal) == 6);

struct IfrEqIdId {
    IfrHeader header;
    uint16_t questionId1;
    uint16_t questionId2;
} __attribute__((packed));
static_assert(sizeof(IfrEqIdId) == 6);

struct IfrEqIdValList {
    IfrHeader header;
    uint16_t questionId;
    uint16_t count;
    // count 16-bit values
} __attribute__((packed));
static_assert(sizeof(IfrEqIdValList) == 6);

/// GET and SET.
struct IfrGetSet {
    IfrHeader header;
    uint16_t varstoreId;
    uint16_t varstoreInfo;
    IfrType type;
} __attribute__((packed));
static_assert(sizeof(IfrGetSet) == 7);

struct IfrQuestionRef1 {
    IfrHeader header;
    uint16_t questionId;
} __attribute__((packed));
static_assert(sizeof(IfrQuestionRef1) == 4);

/// Either field may be missing.
struct IfrQuestionRef3 {
    IfrHeader header;
    uint16_t devicePath;
    Guid formsetGuid;
} __attribute__((packed));
static_assert(sizeof(IfrQuestionRef3) == 20);

struct IfrStringRef1 {
    IfrHeader header;
    uint16_t stringId;
} __attribute__((packed));
static_assert(sizeof(IfrStringRef1) == 4);

struct IfrGuid {
    IfrHeader header;
    Guid guid;
    // data that the GUID gives a meaning
} __attribute__((packed));
static_assert(sizeof(IfrGuid) == 18);

/// A GUID opcode with kIfrExtensionGuid.
struct IfrExtension {
    IfrHeader header;
    Guid guid;
    IfrExtensionOp op;
    uint16_t value;
} __attribute__((packed));
static_assert(sizeof(IfrExtension) == 21);

}  // namespace efi
