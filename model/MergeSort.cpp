#include "model/MergeSort.h"

#include <algorithm>
#include <new>

#include "model/KeySort.h"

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

// An appended record behind a table in order goes after every record it does not precede.
void insertLast(std::deque<CharDef>& records, const CollationTable& collation) {
    Iterator last = records.end() - 1;
    Iterator place = std::upper_bound(records.begin(), last, *last, Precedes{collation});
    CharDef moving = *last;
    std::copy_backward(place, last, records.end());
    *place = moving;
}

}  // namespace

void setSortBufferAllocator(SortBufferAllocator allocate, SortBufferReleaser release) {
    allocateBuffer = allocate ? allocate : allocateWithNew;
    releaseBuffer = release ? release : releaseWithDelete;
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
