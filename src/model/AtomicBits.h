// A set of bits by place, 64 to a word, whose words passes on several threads may change at once,
// each its own bits: with shared, a load or change of a word is atomic (and relaxed).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zn {

class AtomicBits {
  public:
    using Word = std::uint64_t;
    static constexpr std::size_t wordBits = 64;

    // Words for that many places, every bit set or every bit clear (those past the places too).
    void assign(std::size_t places, bool set) {
        words_.assign((places + wordBits - 1) / wordBits, set ? ~Word{0} : 0);
    }
    std::size_t words() const { return words_.size(); }

    Word load(std::size_t word, bool shared) {
        return shared ? loadShared(words_[word]) : words_[word];
    }
    // Clears the bits of off, then sets those of on.
    void change(std::size_t word, Word off, Word on, bool shared) {
        if (shared) {
            if (off != 0)
                clearShared(words_[word], off);
            if (on != 0)
                setShared(words_[word], on);
        } else {
            words_[word] = (words_[word] & ~off) | on;
        }
    }

    bool test(std::size_t place, bool shared) {
        return (load(place / wordBits, shared) & bit(place)) != 0;
    }
    void set(std::size_t place, bool shared) { change(place / wordBits, 0, bit(place), shared); }
    void reset(std::size_t place, bool shared) { change(place / wordBits, bit(place), 0, shared); }

  private:
    static Word bit(std::size_t place) { return Word{1} << (place % wordBits); }

#if defined(__cpp_lib_atomic_ref)
    static_assert(std::atomic_ref<Word>::required_alignment <= alignof(Word));
    static Word loadShared(Word& word) {
        return std::atomic_ref<Word>(word).load(std::memory_order_relaxed);
    }
    static void setShared(Word& word, Word bits) {
        std::atomic_ref<Word>(word).fetch_or(bits, std::memory_order_relaxed);
    }
    static void clearShared(Word& word, Word bits) {
        std::atomic_ref<Word>(word).fetch_and(~bits, std::memory_order_relaxed);
    }
#else
    // A library without std::atomic_ref (the browser's): the compiler's own atomic operations.
    static Word loadShared(Word& word) {
        return __atomic_load_n(&word, __ATOMIC_RELAXED);
    }
    static void setShared(Word& word, Word bits) {
        __atomic_fetch_or(&word, bits, __ATOMIC_RELAXED);
    }
    static void clearShared(Word& word, Word bits) {
        __atomic_fetch_and(&word, ~bits, __ATOMIC_RELAXED);
    }
#endif

    std::vector<Word> words_;
};

}  // namespace zn
