// Forms written in C++. The result is a standard FORMS package, and the variables behind it with their defaults.
//
//     auto& audio = forms.Declare<AudioSettings>();
//     forms.Form(kAudioForm, str::kAudio, [&] {
//         forms.Checkbox(audio.enabled, {str::kAudioEnabled, str::kAudioEnabledHelp}, true).ResetRequired();
//         forms.SuppressIf(Is(audio.enabled, 0), [&] {
//             forms.Numeric(audio.volume, {str::kVolume, str::kVolumeHelp}, 70, {.maximum = 100});
//         });
//     });
//
// A question is tied to its storage by naming a member of a declared struct; its default is written there too.
#pragma once

#include <functional>
#include <initializer_list>

#include "board/forms/form_variable.h"
#include "include/marked_control_kind.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/ifr.h"

namespace ovani::board {

/// The place of a value in a declared variable.
struct Field {
    template <PlainData T>
    requires(!std::is_const_v<T> && !std::is_same_v<T, Field>) Field(T& member) : Field(&member, sizeof member) {}
    Field(void* address, size_t size) : bytes(static_cast<uint8_t*>(address), size) {}

    MutableByteSpan bytes;
};

/// An integer or an enumerator.
struct Number {
    template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
    constexpr Number(T number) : value(static_cast<uint64_t>(number)) {}

    uint64_t value;
};

/// The default of a question that only shows a value, or whose value loading the defaults must leave alone.
inline constexpr std::optional<Number> kNoDefault;

struct Caption {
    StringId prompt = 0;
    StringId help = 0;
};

struct Option {
    StringId text;
    Number value;
};
using Options = std::initializer_list<Option>;

/// Shown with a sign when the minimum is negative.
struct Range {
    int64_t minimum = 0;
    int64_t maximum = 0;
    int64_t step = 1;
    bool hexadecimal = false;
};

/// An opcode, with those in its scope.
struct IfrNode {
    efi::IfrOp op{};
    Bytes fields{};
    bool hasScope = false;
    /// Of a question, where its value lies. Of a test, the same for the question whose id it gets once all are known.
    const uint8_t* value = nullptr;
    std::vector<IfrNode> scope{};
};

/// In postfix order.
using Expression = std::vector<IfrNode>;
Expression Is(Field field, Number value);
Expression IsNot(Field field, Number value);
Expression Exceeds(Field field, Field limit);
Expression Always();
Expression Either(Expression first, const Expression& second);

enum class Route : uint8_t {
    VariableServices,
    /// A buffer store. Only these can be reached in the browser during a callback.
    ConfigAccess,
    NameValue,
};

struct Store {
    /// These three default to the struct's `kName`, `kGuid` and `kAttributes`.
    std::u16string name{};
    Guid guid{};
    uint32_t attributes = 0;

    Keeper keeper = Keeper::Board;
    Route route = Route::VariableServices;
    /// For the variables that the engine knows by their position, or by their id.
    std::optional<uint32_t> index{};
    efi::VarStoreId id = 0;
    /// What the controls under `ForEach` and `Special` of this variable are, or the files that they launch.
    SpecialKind kind = SpecialKind::None;
    std::u16string launchPaths{};
};

/// Adds to the question that was just made. It is good until the next statement.
class Question {
public:
    explicit Question(IfrNode& node) : node_(node) {}

    Question& ResetRequired() { return AddFlag(efi::kIfrQuestionResetRequired); }
    Question& ReadOnly() { return AddFlag(efi::kIfrQuestionReadOnly); }
    /// The id is the one that Config Access is called with. It must be below `FormsetBuilder::kFirstOwnQuestionId`.
    Question& Callback(Number id);
    Question& RefreshEvery(uint8_t seconds);
    Question& RefreshOn(const Guid& eventGroup);
    Question& NoSubmitIf(const Expression& condition, StringId message);
    Question& InconsistentIf(const Expression& condition, StringId message);

private:
    Question& AddFlag(uint8_t flag);

    IfrNode& node_;
};

struct BuiltFormset {
    /// The first mistake in the description; nothing else holds when there is one.
    std::string error;
    Bytes package;
    /// One of each for every declared variable, in order; a name/value store has none.
    std::vector<Store> stores;
    std::vector<FormVariable> variables;
};

class FormsetBuilder {
public:
    using Body = std::function<void()>;

    static constexpr efi::QuestionId kFirstOwnQuestionId = 0x1000;

    FormsetBuilder(const Guid& guid, Caption caption, uint16_t formsetClass = 0, uint16_t subclass = 0);

    /// The variable's defaults, at first zero. Fields without a question may be set directly.
    template <PlainData T>
    T& Declare(Store store = {}) {
        if constexpr (requires { T::kName; }) {
            store.name = T::kName;
            store.guid = T::kGuid;
            store.attributes = T::kAttributes;
        }
        return *static_cast<T*>(AddStore(std::move(store), sizeof(T)));
    }
    /// A value of the name/value store of which `store` is the declared stand-in.
    template <PlainData T>
    T& NamedValue(Field store, StringId name) {
        return *static_cast<T*>(AddNamedValue(store, name, sizeof(T)));
    }

    /// A form that no link leads to is a top page.
    void Form(efi::FormId id, StringId title, const Body& body);
    void FormMap(efi::FormId id, StringId title, const Body& body);
    /// A link, and the form that it leads to.
    void SubPage(efi::FormId id, Caption caption, const Body& body);

    void Subtitle(StringId text);
    void Text(Caption caption, StringId value = 0);
    /// Without a form it stays on its own, for a link that is only there to be activated.
    Question Link(Caption caption, std::optional<efi::FormId> form = std::nullopt);
    Question Action(Caption caption);
    /// Loads the defaults of its form.
    void ResetButton(Caption caption);

    Question Checkbox(Field field, Caption caption, bool standard);
    Question OneOf(Field field, Caption caption, std::optional<Number> standard, std::span<const Option> options);
    Question OneOf(Field field, Caption caption, std::optional<Number> standard, Options options) {
        return OneOf(field, caption, standard, std::span(options.begin(), options.size()));
    }
    Question Numeric(Field field, Caption caption, std::optional<Number> standard, Range range);
    /// The field has room for the terminator. The default is given both as a string and as its English text.
    Question String(Field field, Caption caption, StringId standard, std::u16string_view standardText);
    Question Password(Field field, Caption caption, uint16_t minimumLength);
    /// One byte for each option; the default is their order here.
    Question OrderedList(Field field, Caption caption, Options options);
    /// Of the real-time clock.
    Question Date(Caption caption);
    Question Time(Caption caption);
    /// A question that is never shown, so that conditions can test the field, or defaults restore it. Without a
    /// maximum it offers every value that the field holds.
    Question Hidden(Field field, std::optional<Number> standard = kNoDefault,
                    std::optional<Number> maximum = std::nullopt);

    void SuppressIf(const Expression& condition, const Body& body);
    void GrayOutIf(const Expression& condition, const Body& body);
    /// The control in `body` stands for one control per entry of a list; `count` holds their number.
    void ForEach(Field count, const Body& body);
    /// The link in `body` does what the kind of `selector`'s variable does with this number.
    void Special(Field selector, Number id, const Body& body);

    BuiltFormset Build();

private:
    /// A variable, or a value of a name/value store.
    struct Storage {
        Store store;
        Bytes defaults;
        std::optional<StringId> valueName;
    };

    struct BoundQuestion {
        const uint8_t* field;
        efi::QuestionId id;
    };

    void* AddStore(Store store, size_t size);
    void* AddNamedValue(Field store, StringId name, size_t size);
    const Storage* StorageOf(Field field);

    IfrNode& Add(IfrNode node);
    void AddScope(IfrNode node, const Body& body);
    void AddForm(efi::FormId id, IfrNode node, const Body& body);
    IfrNode& AddQuestion(efi::IfrOp op, Caption caption, std::optional<Field> field, ByteSpan ownFields);
    void AddDefault(IfrNode& question, Field field, std::optional<Number> standard, efi::IfrType type);
    void Refuse(std::string_view mistake, unsigned number);

    IfrNode FormsetNode() const;
    void CollectQuestions(const IfrNode& node, std::vector<BoundQuestion>& questions);
    void Write(const IfrNode& node, std::span<const BoundQuestion> questions, ByteWriter& package);

    Guid guid_;
    Caption caption_;
    uint16_t class_;
    uint16_t subclass_;
    std::vector<Storage> storage_;
    std::vector<IfrNode> forms_;
    std::vector<efi::FormId> formIds_;
    std::vector<efi::FormId> linkTargets_;
    IfrNode* parent_ = nullptr;
    efi::FormId currentForm_ = 0;
    efi::QuestionId nextQuestionId_ = kFirstOwnQuestionId;
    std::string error_;
};

/// The list that the HII database takes: the forms, then `strings`, which are whole packages.
Bytes MakePackageList(const Guid& guid, ByteSpan forms, ByteSpan strings = {});

}  // namespace ovani::board
