#include "model/KeySort.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "model/HelperThread.h"

namespace {

enum KeyClass : std::uint64_t { kWithContext = 0, kWithoutContext = 1, kSentinelClass = 2 };

void* allocateWithMalloc(std::size_t bytes) { return std::malloc(bytes); }

SortKeyAllocator allocateKeys = allocateWithMalloc;
SortKeyReleaser releaseKeys = std::free;

// Keys stand for precedes only when ranks 1..255 go to distinct bytes, as makeCollation
// always gives; another table falls back to the merge sort.
bool ranksAreDistinct(const CollationTable& collation) {
    bool seen[256] = {};
    for (int value = 1; value < 256; ++value) {
        std::uint8_t rank = collation.rank[value];
        if (rank == 0 || seen[rank]) return false;
        seen[rank] = true;
    }
    return true;
}

// Each byte of an unranked key as it stands in a ranked one: rank - 1, and the zero past
// the end of a source as 255, above every byte.
struct KeyDigits {
    std::uint8_t of[256];
};

KeyDigits keyDigits(const CollationTable& collation) {
    KeyDigits digits;
    digits.of[0] = 0xFF;
    for (int byte = 1; byte < 256; ++byte)
        digits.of[byte] = static_cast<std::uint8_t>(collation.rank[byte] - 1u);
    return digits;
}

SortKey rankedKey(const SortKey& unranked, std::uint32_t index, const KeyDigits& digits) {
    if (unranked.order >> 32 == kSentinelClass) return {~std::uint64_t{0}, unranked.order | index};
    std::uint64_t source = 0;
    for (int shift = 56; shift >= 0; shift -= 8)
        source = source << 8 | digits.of[(unranked.source >> shift) & 0xFF];
    return {source, unranked.order | index};
}

void prefetch(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
    __builtin_prefetch(static_cast<const char*>(address) + 64);
    __builtin_prefetch(static_cast<const char*>(address) + 128);
#else
    (void)address;
#endif
}

// Puts the record that from[k] names at position k, following each cycle of the
// permutation so every record is copied once. The records a few steps further along
// the cycle are fetched ahead, as each copy would otherwise wait on memory.
void applyOrder(std::deque<CharDef>& records, std::uint32_t* from) {
    constexpr int kLookahead = 8;
    for (std::size_t start = 0; start < records.size(); ++start) {
        if (from[start] == start) continue;
        std::size_t ahead = start;
        for (int step = 0; step < kLookahead; ++step) prefetch(&records[ahead = from[ahead]]);
        CharDef saved = records[start];
        std::size_t to = start;
        while (from[to] != start) {
            std::size_t next = from[to];
            prefetch(&records[ahead = from[ahead]]);
            records[to] = records[next];
            from[to] = static_cast<std::uint32_t>(to);
            to = next;
        }
        records[to] = saved;
        from[to] = static_cast<std::uint32_t>(to);
    }
}

void buildKeys(const std::deque<CharDef>& records, SortKey* keys, std::size_t begin,
               std::size_t end, const KeyDigits& digits) {
    for (std::size_t index = begin; index < end; ++index) {
        auto position = static_cast<std::uint32_t>(index);
        keys[index] = rankedKey(unrankedKey(records[index]), position, digits);
    }
}

// Reading every record is the slow part of building the keys, so a second thread, when
// one can be had, builds the second half.
void buildKeysInHalves(const std::deque<CharDef>& records, SortKey* keys,
                       const CollationTable& collation) {
    std::size_t count = records.size();
    const KeyDigits digits = keyDigits(collation);
    HelperThread helper(count, [&] { buildKeys(records, keys, count / 2, count, digits); });
    buildKeys(records, keys, 0, helper.started() ? count / 2 : count, digits);
}

// The radix digits, least significant first: the class, then the source's eight bytes.
constexpr int kDigits = 9;

unsigned digit(const SortKey& key, int which) {
    if (which == 0) return static_cast<unsigned>(key.order >> 32) & 0xFF;
    return static_cast<unsigned>(key.source >> (8 * (which - 1))) & 0xFF;
}

// Least significant digit first radix sort, stable by construction: keys built in index
// order come out in the order of precedes, equivalent records by index (a comparison sort
// spent most of its time on mispredicted branches). Returns the array holding the result.
SortKey* radixSort(SortKey* keys, SortKey* spare, std::size_t count) {
    std::size_t counts[kDigits][256] = {};
    for (std::size_t index = 0; index < count; ++index)
        for (int which = 0; which < kDigits; ++which) ++counts[which][digit(keys[index], which)];
    for (int which = 0; which < kDigits; ++which) {
        std::size_t* bucket = counts[which];
        // A digit that all keys share leaves the order as it is.
        if (bucket[digit(keys[0], which)] == count) continue;
        std::size_t start = 0;
        for (int value = 0; value < 256; ++value) {
            std::size_t size = bucket[value];
            bucket[value] = start;
            start += size;
        }
        for (std::size_t index = 0; index < count; ++index)
            spare[bucket[digit(keys[index], which)]++] = keys[index];
        std::swap(keys, spare);
    }
    return keys;
}

// Sorts count keys by every digit, the result in keys (spare is scratch space).
void radixSortInPlace(SortKey* keys, SortKey* spare, std::size_t count) {
    SortKey* sorted = radixSort(keys, spare, count);
    if (sorted != keys) std::copy(sorted, sorted + count, keys);
}

// For a large table the keys are first dealt out by their most significant digit, then
// each thread sorts one of two runs of whole buckets by every digit. Returns the array
// holding the result, as radixSort does.
SortKey* radixSortInHalves(SortKey* keys, SortKey* spare, std::size_t count) {
    constexpr int kTop = kDigits - 1;
    if (count < kSharedWorkRecords) return radixSort(keys, spare, count);
    std::size_t bucket[256] = {};
    for (std::size_t index = 0; index < count; ++index) ++bucket[digit(keys[index], kTop)];
    std::size_t start = 0, split = 0;
    for (int value = 0; value < 256; ++value) {
        std::size_t size = bucket[value];
        bucket[value] = start;
        start += size;
        // The run boundary goes at the bucket edge nearest the middle.
        if (start <= count / 2 || split == 0) split = start;
    }
    if (split == count) return radixSort(keys, spare, count);
    for (std::size_t index = 0; index < count; ++index)
        spare[bucket[digit(keys[index], kTop)]++] = keys[index];
    HelperThread helper(count, [&] { radixSortInPlace(spare + split, keys + split, count - split); });
    radixSortInPlace(spare, keys, split);
    if (!helper.started()) radixSortInPlace(spare + split, keys + split, count - split);
    return spare;
}

// Sorts keys for the records into block (two key arrays) and returns the array holding
// the result; null when the keys do not stand for precedes under this collation.
SortKey* sortKeys(const std::deque<CharDef>& records, const CollationTable& collation,
                  void* block) {
    SortKey* keys = static_cast<SortKey*>(block);
    buildKeysInHalves(records, keys, collation);
    return radixSortInHalves(keys, keys + records.size(), records.size());
}

constexpr std::size_t kKeyBytesPerRecord = 2 * sizeof(SortKey);

// The key arrays for the records, or null when they cannot be had or the keys would not
// stand for precedes under this collation.
void* allocateKeyArrays(std::size_t count, const CollationTable& collation) {
    if (count == 0 || count > UINT32_MAX || count > SIZE_MAX / kKeyBytesPerRecord ||
        !ranksAreDistinct(collation))
        return nullptr;
    return allocateKeys(count * kKeyBytesPerRecord);
}

}  // namespace

SortKey unrankedKey(const CharDef& record) {
    if (hasSentinelSource(record)) return {~std::uint64_t{0}, kSentinelClass << 32};
    std::uint64_t source = 0;
    std::size_t length = 0;
    for (; length < kFieldCapacity && record.source[length] != '\0'; ++length)
        source = source << 8 | static_cast<unsigned char>(record.source[length]);
    for (; length < kFieldCapacity; ++length) source <<= 8;
    std::uint64_t keyClass = record.hasContext() ? kWithContext : kWithoutContext;
    return {source, keyClass << 32};
}

bool sortByKeys(std::deque<CharDef>& records, const CollationTable& collation) {
    std::size_t count = records.size();
    void* block = allocateKeyArrays(count, collation);
    if (block == nullptr) return false;
    SortKey* sorted = sortKeys(records, collation, block);
    // The bare indexes, four bytes a record in the other array, keep the permutation's
    // lookups in cache.
    SortKey* other = sorted == block ? sorted + count : static_cast<SortKey*>(block);
    auto* indexes = reinterpret_cast<std::uint32_t*>(other);
    for (std::size_t index = 0; index < count; ++index)
        indexes[index] = static_cast<std::uint32_t>(sorted[index].order);
    applyOrder(records, indexes);
    releaseKeys(block);
    return true;
}

std::vector<std::uint32_t> sortUnrankedKeys(std::vector<SortKey>& keys,
                                            const CollationTable& collation) {
    std::size_t count = keys.size();
    std::vector<std::uint32_t> positions(count);
    const KeyDigits digits = keyDigits(collation);
    auto rank = [&](std::size_t begin, std::size_t end) {
        for (std::size_t index = begin; index < end; ++index)
            keys[index] = rankedKey(keys[index], static_cast<std::uint32_t>(index), digits);
    };
    HelperThread helper(count, [&] { rank(count / 2, count); });
    rank(0, helper.started() ? count / 2 : count);
    helper.join();
    void* spare =
        count > 0 && count <= UINT32_MAX ? allocateKeys(count * sizeof(SortKey)) : nullptr;
    const SortKey* sorted = keys.data();
    if (spare != nullptr) {
        sorted = radixSortInHalves(keys.data(), static_cast<SortKey*>(spare), count);
    } else {
        // Without room for the radix passes the keys are sorted where they are; the index
        // in each makes them all distinct, so the order is the stable one.
        std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
            return a.source != b.source ? a.source < b.source : a.order < b.order;
        });
    }
    for (std::size_t index = 0; index < count; ++index)
        positions[index] = static_cast<std::uint32_t>(sorted[index].order);
    if (spare != nullptr) releaseKeys(spare);
    std::vector<SortKey>().swap(keys);
    return positions;
}

void setSortKeyAllocator(SortKeyAllocator allocate, SortKeyReleaser release) {
    allocateKeys = allocate ? allocate : allocateWithMalloc;
    releaseKeys = release ? release : std::free;
}
