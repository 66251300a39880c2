// The memory and string functions that the compiler and the third-party libraries call.
//
// The loops move 64-bit words: under emulation the string instructions are several times slower.
#include <cstddef>
#include <cstdint>

namespace {

using Word = uint64_t __attribute__((may_alias, aligned(1)));
constexpr size_t kWordsPerRound = 8;
constexpr size_t kRoundSize = kWordsPerRound * sizeof(Word);

/// Safe for overlapping ranges when `to` lies before `from`.
void CopyForward(uint8_t* to, const uint8_t* from, size_t size) {
    for (; size >= kRoundSize; size -= kRoundSize, to += kRoundSize, from += kRoundSize) {
#pragma GCC unroll 8
        for (size_t i = 0; i < kWordsPerRound; ++i)
            reinterpret_cast<Word*>(to)[i] = reinterpret_cast<const Word*>(from)[i];
    }
    for (; size >= sizeof(Word); size -= sizeof(Word), to += sizeof(Word), from += sizeof(Word)) {
        *reinterpret_cast<Word*>(to) = *reinterpret_cast<const Word*>(from);
    }
    for (; size != 0; --size) *to++ = *from++;
}

void CopyBackward(uint8_t* to, const uint8_t* from, size_t size) {
    while (size >= sizeof(Word)) {
        size -= sizeof(Word);
        *reinterpret_cast<Word*>(to + size) = *reinterpret_cast<const Word*>(from + size);
    }
    while (size-- != 0) to[size] = from[size];
}

}  // namespace

extern "C" {

void* memmove(void* to, const void* from, size_t size) {
    const bool forward = reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from) >= size;
    (forward ? CopyForward : CopyBackward)(static_cast<uint8_t*>(to), static_cast<const uint8_t*>(from), size);
    return to;
}

void* memcpy(void* to, const void* from, size_t size) {
    CopyForward(static_cast<uint8_t*>(to), static_cast<const uint8_t*>(from), size);
    return to;
}

void* memset(void* buffer, int value, size_t size) {
    auto* to = static_cast<uint8_t*>(buffer);
    const uint64_t word = static_cast<uint8_t>(value) * 0x0101010101010101u;
    for (; size >= kRoundSize; size -= kRoundSize, to += kRoundSize) {
#pragma GCC unroll 8
        for (size_t i = 0; i < kWordsPerRound; ++i) reinterpret_cast<Word*>(to)[i] = word;
    }
    for (; size >= sizeof(Word); size -= sizeof(Word), to += sizeof(Word)) *reinterpret_cast<Word*>(to) = word;
    for (; size != 0; --size) *to++ = static_cast<uint8_t>(value);
    return buffer;
}

int memcmp(const void* first, const void* second, size_t size) {
    const auto* a = static_cast<const uint8_t*>(first);
    const auto* b = static_cast<const uint8_t*>(second);
    for (size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) return a[i] - b[i];
    }
    return 0;
}

void* memchr(const void* buffer, int value, size_t size) {
    auto* bytes = static_cast<uint8_t*>(const_cast<void*>(buffer));
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == static_cast<uint8_t>(value)) return bytes + i;
    }
    return nullptr;
}

size_t strlen(const char* text) {
    size_t length = 0;
    while (text[length]) ++length;
    return length;
}

int strncmp(const char* a, const char* b, size_t limit) {
    for (size_t i = 0; i < limit && (a[i] || b[i]); ++i) {
        if (a[i] != b[i]) return static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]);
    }
    return 0;
}

int strcmp(const char* a, const char* b) { return strncmp(a, b, SIZE_MAX); }

char* strcpy(char* to, const char* from) { return static_cast<char*>(memcpy(to, from, strlen(from) + 1)); }

char* strstr(const char* text, const char* wanted) {
    const size_t length = strlen(wanted);
    for (;; ++text) {
        if (strncmp(text, wanted, length) == 0) return const_cast<char*>(text);
        if (!*text) return nullptr;
    }
}

/// An insertion sort: the libraries sort only a font's short tables.
void qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
    auto* elements = static_cast<uint8_t*>(base);
    for (size_t i = 1; i < count; ++i) {
        for (uint8_t* right = elements + i * size; right != elements && compare(right - size, right) > 0;
             right -= size) {
            uint8_t* left = right - size;
            for (size_t byte = 0; byte < size; ++byte) {
                const uint8_t kept = left[byte];
                left[byte] = right[byte];
                right[byte] = kept;
            }
        }
    }
}

}  // extern "C"
