#include "notation/large_buffer.h"

#include <cstdint>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace tvime {

void reserveLarge(Text& text, std::size_t characters) {
    if (text.capacity() >= characters)
        return;
    text.reserve(characters);
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    constexpr std::uintptr_t hugePage = std::uintptr_t{1} << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t end = begin + text.capacity() * sizeof(char16_t);
    // The first megabytes keep small pages: a short working in a large reserved buffer then
    // takes no more memory than it fills, while a long one still faults one huge page per
    // two megabytes beyond them.
    constexpr std::uintptr_t smallPagesFirst = std::uintptr_t{4} << 20;
    const std::uintptr_t first = (begin + smallPagesFirst + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = end & ~(hugePage - 1);
    // Only advice: where huge pages are not to be had, the buffer works as before.
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

} // namespace tvime
