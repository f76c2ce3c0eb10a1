#include "model/Collation.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "model/HelperThread.h"

namespace {

CollationTable identityCollation() {
    CollationTable table;
    for (int value = 0; value < 256; ++value) table.rank[value] = static_cast<std::uint8_t>(value);
    return table;
}

CollationTable& sharedCollation() {
    static CollationTable table = identityCollation();
    return table;
}

}  // namespace

CollationTable makeCollation(const char* abc) {
    if (abc == nullptr || *abc == '\0') return identityCollation();
    CollationTable table{};
    int next = 1;
    for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(abc); *byte; ++byte)
        if (table.rank[*byte] == 0) table.rank[*byte] = static_cast<std::uint8_t>(next++);
    for (int value = 1; value < 256; ++value)
        if (table.rank[value] == 0) table.rank[value] = static_cast<std::uint8_t>(next++);
    return table;
}

const CollationTable& programCollation() { return sharedCollation(); }

void buildCollation(const std::optional<std::string>& abc) {
    sharedCollation() = makeCollation(abc ? abc->c_str() : nullptr);
}

namespace {

// The sort compares often; most sources do not even begin like the sentinel.
bool hasSentinelSource(const CharDef& record) {
    return record.source[0] == kSentinelSource[0] && isSentinel(record.source);
}

}  // namespace

bool precedes(const CharDef& a, const CharDef& b, const CollationTable& collation) {
    if (hasSentinelSource(b)) return !hasSentinelSource(a);
    if (hasSentinelSource(a)) return false;
    const auto* x = reinterpret_cast<const unsigned char*>(a.source);
    const auto* y = reinterpret_cast<const unsigned char*>(b.source);
    // The end of a source ranks above every byte, so a longer source comes before its prefix.
    for (;; ++x, ++y) {
        if (*x == 0) {
            if (*y != 0) return false;
            break;
        }
        if (*y == 0) return true;
        if (*x != *y) return collation.rank[*x] < collation.rank[*y];
    }
    return a.hasContext() && !b.hasContext();
}

bool precedes(const CharDef& a, const CharDef& b) { return precedes(a, b, programCollation()); }

// ---- Stable merge sort -------------------------------------------------------------

namespace {

constexpr std::size_t kInsertionRun = 7;

CharDef staticSortBuffer[kStaticSortBufferRecords];

CharDef* allocateWithNew(std::size_t count) { return new (std::nothrow) CharDef[count]; }
void releaseWithDelete(CharDef* buffer) { delete[] buffer; }

SortBufferAllocator allocateBuffer = allocateWithNew;
SortBufferReleaser releaseBuffer = releaseWithDelete;

using Iterator = std::deque<CharDef>::iterator;

struct Precedes {
    const CollationTable& collation;
    bool operator()(const CharDef& a, const CharDef& b) const { return precedes(a, b, collation); }
};

// Merge sort over the table that adapts to the buffer it got: a merge whose shorter run
// fits the buffer goes through it, a longer one is split and rotated into two smaller
// merges, so any buffer size, even the static one, sorts correctly.
class MergeSorter {
public:
    MergeSorter(const CollationTable& collation, CharDef* buffer, std::size_t capacity)
        : less_{collation}, buffer_(buffer), capacity_(capacity) {}

    void sort(Iterator first, Iterator last) {
        std::ptrdiff_t length = last - first;
        if (length <= static_cast<std::ptrdiff_t>(kInsertionRun)) {
            insertionSort(first, last);
            return;
        }
        Iterator middle = first + length / 2;
        sort(first, middle);
        sort(middle, last);
        if (less(*middle, *(middle - 1)))
            merge(first, middle, last, middle - first, last - middle);
    }

private:
    bool less(const CharDef& a, const CharDef& b) const { return less_(a, b); }
    bool fits(std::ptrdiff_t count) const {
        return count <= static_cast<std::ptrdiff_t>(capacity_);
    }

    void insertionSort(Iterator first, Iterator last) {
        if (first == last) return;
        for (Iterator next = first + 1; next != last; ++next) {
            if (!less(*next, *(next - 1))) continue;
            CharDef moving = *next;
            Iterator hole = next;
            do {
                *hole = *(hole - 1);
                --hole;
            } while (hole != first && less(moving, *(hole - 1)));
            *hole = moving;
        }
    }

    void merge(Iterator first, Iterator middle, Iterator last, std::ptrdiff_t length1,
               std::ptrdiff_t length2) {
        if (length1 == 0 || length2 == 0) return;
        if (length1 <= length2 && fits(length1)) return mergeForward(first, middle, last);
        if (fits(length2)) return mergeBackward(first, middle, last);

        // Split the longer run in half and find where its middle record belongs in the
        // other run; equal records stay on the side they came from.
        Iterator cut1, cut2;
        if (length1 > length2) {
            cut1 = first + length1 / 2;
            cut2 = std::lower_bound(middle, last, *cut1, less_);
        } else {
            cut2 = middle + length2 / 2;
            cut1 = std::upper_bound(first, middle, *cut2, less_);
        }
        std::ptrdiff_t left1 = cut1 - first, left2 = cut2 - middle;
        Iterator newMiddle = rotate(cut1, middle, cut2, length1 - left1, left2);
        merge(first, cut1, newMiddle, left1, left2);
        merge(newMiddle, cut2, last, length1 - left1, length2 - left2);
    }

    // The first run goes to the buffer; merging from the front never overtakes it.
    void mergeForward(Iterator first, Iterator middle, Iterator last) {
        CharDef* run = buffer_;
        CharDef* runEnd = std::copy(first, middle, buffer_);
        Iterator out = first;
        while (run != runEnd && middle != last) *out++ = less(*middle, *run) ? *middle++ : *run++;
        std::copy(run, runEnd, out);
    }

    // The second run goes to the buffer; merging from the back, equal records take the
    // second run's first so the order of equals is kept.
    void mergeBackward(Iterator first, Iterator middle, Iterator last) {
        CharDef* runEnd = std::copy(middle, last, buffer_);
        CharDef* run = runEnd;
        Iterator out = last;
        while (run != buffer_ && middle != first) {
            if (less(*(run - 1), *(middle - 1)))
                *--out = *--middle;
            else
                *--out = *--run;
        }
        std::copy_backward(buffer_, run, out);
    }

    Iterator rotate(Iterator first, Iterator middle, Iterator last, std::ptrdiff_t length1,
                    std::ptrdiff_t length2) {
        if (length2 <= length1 && fits(length2)) {
            CharDef* end = std::copy(middle, last, buffer_);
            std::copy_backward(first, middle, last);
            return std::copy(buffer_, end, first);
        }
        if (fits(length1)) {
            CharDef* end = std::copy(first, middle, buffer_);
            Iterator out = std::copy(middle, last, first);
            std::copy(buffer_, end, out);
            return out;
        }
        return std::rotate(first, middle, last);
    }

    Precedes less_;
    CharDef* buffer_;
    std::size_t capacity_;
};

}  // namespace

// ---- Sort by keys ----------------------------------------------------------------------

namespace {

// One record's place in the order: its source as eight ranked bytes (rank - 1, the end of
// the source as 255, above every byte), then its class, then its index for stability.
struct SortKey {
    std::uint64_t source;
    std::uint64_t order;  // class << 32 | index
};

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

SortKey makeKey(const CharDef& record, std::uint32_t index, const CollationTable& collation) {
    if (hasSentinelSource(record)) return {~std::uint64_t{0}, kSentinelClass << 32 | index};
    std::uint64_t source = 0;
    std::size_t length = 0;
    for (; length < kFieldCapacity && record.source[length] != '\0'; ++length)
        source = source << 8 | (collation.rank[static_cast<unsigned char>(record.source[length])] - 1u);
    for (; length < kFieldCapacity; ++length) source = source << 8 | 0xFF;
    std::uint64_t keyClass = record.hasContext() ? kWithContext : kWithoutContext;
    return {source, keyClass << 32 | index};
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
               std::size_t end, const CollationTable& collation) {
    for (std::size_t index = begin; index < end; ++index)
        keys[index] = makeKey(records[index], static_cast<std::uint32_t>(index), collation);
}

// Reading every record is the slow part of building the keys, so a second thread, when
// one can be had, builds the second half.
void buildKeysInHalves(const std::deque<CharDef>& records, SortKey* keys,
                       const CollationTable& collation) {
    std::size_t count = records.size();
    HelperThread helper(count, [&] { buildKeys(records, keys, count / 2, count, collation); });
    buildKeys(records, keys, 0, helper.started() ? count / 2 : count, collation);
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

// False when the key array cannot be had; the caller then merges the records themselves.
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

void mergeSortDefinitions(std::deque<CharDef>& records, const CollationTable& collation) {
    std::size_t request = records.size();
    CharDef* obtained = nullptr;
    while (request > kStaticSortBufferRecords && obtained == nullptr) {
        obtained = allocateBuffer(request);
        if (obtained == nullptr) request /= 2;
    }
    CharDef* buffer = obtained ? obtained : staticSortBuffer;
    std::size_t capacity = obtained ? request : kStaticSortBufferRecords;

    MergeSorter(collation, buffer, capacity).sort(records.begin(), records.end());
    if (obtained) releaseBuffer(obtained);
}

// The position of the first record that precedes the one before it; the size when the
// table is in order.
std::size_t firstDescent(const std::deque<CharDef>& records, const CollationTable& collation) {
    for (std::size_t index = 1; index < records.size(); ++index)
        if (precedes(records[index], records[index - 1], collation)) return index;
    return records.size();
}

// An appended record behind a table in order goes after every record it does not precede.
void insertLast(std::deque<CharDef>& records, const CollationTable& collation) {
    Iterator last = records.end() - 1;
    Iterator place = std::upper_bound(records.begin(), last, *last, Precedes{collation});
    CharDef moving = *last;
    std::copy_backward(place, last, records.end());
    *place = moving;
}

}  // namespace

std::vector<std::uint32_t> sortedPositions(const std::deque<CharDef>& records,
                                           const CollationTable& collation) {
    std::vector<std::uint32_t> positions;
    if (records.size() <= kStaticSortBufferRecords ||
        firstDescent(records, collation) == records.size())
        return positions;
    void* block = allocateKeyArrays(records.size(), collation);
    if (block == nullptr) return positions;
    try {
        positions.resize(records.size());
        const SortKey* sorted = sortKeys(records, collation, block);
        for (std::size_t index = 0; index < records.size(); ++index)
            positions[index] = static_cast<std::uint32_t>(sorted[index].order);
    } catch (const std::bad_alloc&) {
        positions.clear();
    }
    releaseKeys(block);
    return positions;
}

void setSortBufferAllocator(SortBufferAllocator allocate, SortBufferReleaser release) {
    allocateBuffer = allocate ? allocate : allocateWithNew;
    releaseBuffer = release ? release : releaseWithDelete;
}

void setSortKeyAllocator(SortKeyAllocator allocate, SortKeyReleaser release) {
    allocateKeys = allocate ? allocate : allocateWithMalloc;
    releaseKeys = release ? release : std::free;
}

// The editor sorts after every Add, Duplicate and Remove, which leave the table in order
// or with one record appended; those cost a scan and a shift, not a sort.
void stableSortDefinitions(std::deque<CharDef>& records, const CollationTable& collation) {
    std::size_t descent = firstDescent(records, collation);
    if (descent == records.size()) return;
    if (descent == records.size() - 1) return insertLast(records, collation);
    if (records.size() > kStaticSortBufferRecords && sortByKeys(records, collation)) return;
    mergeSortDefinitions(records, collation);
}
