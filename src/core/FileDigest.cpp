// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileDigest.h"

#include "core/FaultInjection.h"
#include "core/FilePath.h"
#include "core/FileResult.h"
#include "core/VocabRecord.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// Reduces file bytes to one keyed 64-bit sum per 126-byte record and checks a path, an open
// descriptor or a buffer against sums kept earlier. digestsOf() sends whole records through the
// AVX2 or the plain loop and a shorter rest through partRecord(). take() and of() store the sums,
// noteRecord() replaces one after a write, and the comparisons compute them afresh. Data must
// arrive in blocks that begin on a record boundary, or the sums no longer line up with their
// records.
constexpr qint64 kRecord = static_cast<qint64>(VocabRecord::Size);
constexpr std::uint64_t K1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t K3 = 0x165667B19E3779F9ULL;

// A 32-bit key for each 4-byte word of a record, from a fixed sequence.
constexpr std::size_t kBlocks = 8;
struct alignas(16) Keys {
    std::uint32_t word[4 * kBlocks];
};
// Steps a 64-bit counter from K1, mixes each value by shifts and multiplications and keeps its low
// 32 bits. The result depends on nothing outside, so kKeys is worked out at compile time.
constexpr Keys keys() {
    Keys out{};
    std::uint64_t x = K1;
    for (std::uint32_t& m : out.word) {
        x += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        m = static_cast<std::uint32_t>(z ^ (z >> 31));
    }
    return out;
}
constexpr Keys kKeys = keys();

// Blocks 0 to 6 start at 0, 16, up to 96. Block 7 starts at 110, since at 112 it would read two
// bytes past the record's 126.
constexpr std::size_t blockOffset(std::size_t b) {
    return b + 1 < kBlocks ? 16 * b : VocabRecord::Size - 16;
}

// Over one 16-byte block: its four 4-byte words, each plus its key (modulo 2^32), multiplied in
// pairs to two 64-bit products, summed.
std::uint64_t pairSum(const char* block, const std::uint32_t* k) {
    // Copied, not read through a cast pointer: records are 126 bytes apart, so a block need not
    // lie on a 4-byte boundary.
    std::uint32_t v[4];
    std::memcpy(v, block, sizeof v);
    std::uint64_t h = 0;
    // Each sum wraps at 32 bits before the multiplication, so a product always fits in 64 bits.
    for (std::size_t w = 0; w < 4; w += 2)
        h += static_cast<std::uint64_t>(static_cast<std::uint32_t>(v[w] + k[w])) *
             static_cast<std::uint32_t>(v[w + 1] + k[w + 1]);
    return h;
}

// A change to one word changes its pair's product unless its partner plus key is 0 modulo 2^32,
// one value in four billion. One multiplication per 8 bytes, several to a vector instruction,
// keeps the digest of a file at about the cost of reading it. A whole record is eight 16-byte
// blocks, the last one ending with its last byte (two bytes count twice).
std::uint64_t wholeRecordPlain(const char* data) {
    std::uint64_t h = K3 ^ VocabRecord::Size;
    for (std::size_t b = 0; b < kBlocks; ++b) h += pairSum(data + blockOffset(b), kKeys.word + 4 * b);
    return h;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same sums, four products to an instruction, on processors that have AVX2.
__attribute__((target("avx2"))) void wholeRecordsAvx2(const char* data, std::size_t count, std::uint64_t* out) {
    const __m256i k0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(kKeys.word));
    const __m256i k1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(kKeys.word + 8));
    const __m256i k2 = _mm256_load_si256(reinterpret_cast<const __m256i*>(kKeys.word + 16));
    const __m256i k3 = _mm256_load_si256(reinterpret_cast<const __m256i*>(kKeys.word + 24));
    for (std::size_t r = 0; r < count; ++r, data += VocabRecord::Size) {
        // Blocks 0-1, 2-3, 4-5, and 6-7 (at 96 and 110).
        const __m256i last = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 96))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + blockOffset(7))), 1);
        const __m256i s0 = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data)), k0);
        const __m256i s1 = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32)), k1);
        const __m256i s2 = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 64)), k2);
        const __m256i s3 = _mm256_add_epi32(last, k3);
        // The multiplication takes only the low 32 bits of each 64-bit lane. The shift brings the
        // odd word down beside its even partner, which gives the same pairs as pairSum().
        const __m256i sum = _mm256_add_epi64(_mm256_add_epi64(_mm256_mul_epu32(s0, _mm256_srli_epi64(s0, 32)),
                                                              _mm256_mul_epu32(s1, _mm256_srli_epi64(s1, 32))),
                                             _mm256_add_epi64(_mm256_mul_epu32(s2, _mm256_srli_epi64(s2, 32)),
                                                              _mm256_mul_epu32(s3, _mm256_srli_epi64(s3, 32))));
        // Folds four lanes to two and then to one; addition modulo 2^64 gives the same total in
        // whatever order it is done.
        const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
        out[r] = (K3 ^ VocabRecord::Size) + static_cast<std::uint64_t>(_mm_cvtsi128_si64(half)) +
                 static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(half, half)));
    }
}
#endif

void wholeRecordsPlain(const char* data, std::size_t count, std::uint64_t* out) {
    for (std::size_t r = 0; r < count; ++r, data += VocabRecord::Size) out[r] = wholeRecordPlain(data);
}

using WholeRecords = void (*)(const char*, std::size_t, std::uint64_t*);

// Chosen once: every digest of a run is made the same way, so they compare.
WholeRecords wholeRecords() {
#if defined(__x86_64__) && defined(__GNUC__)
    // The processor is asked at the first call only; running the AVX2 loop on one without these
    // instructions would end the program.
    static const WholeRecords chosen = __builtin_cpu_supports("avx2") ? wholeRecordsAvx2 : wholeRecordsPlain;
#else
    static const WholeRecords chosen = wholeRecordsPlain;
#endif
    return chosen;
}

// Short data is padded with zeros to 128 bytes, so here the blocks lie at plain multiples of 16.
// The length goes into the starting value: without it, five bytes and the same five followed by a
// zero would give one digest.
std::uint64_t partRecord(const char* data, std::size_t length) {
    char padded[16 * kBlocks] = {};
    std::memcpy(padded, data, std::min(length, sizeof padded));
    std::uint64_t h = K3 ^ length;
    for (std::size_t b = 0; b < kBlocks; ++b) h += pairSum(padded + 16 * b, kKeys.word + 4 * b);
    return h;
}

// The digests of the records in `length` bytes of `data`, into `out`.
void digestsOf(const char* data, qint64 length, std::uint64_t* out) {
    // 300 bytes make 2 whole records and a rest of 48, so `out` needs room for 3 digests.
    const auto whole = static_cast<std::size_t>(length / kRecord);
    wholeRecords()(data, whole, out);
    if (const qint64 rest = length % kRecord; rest > 0)
        out[whole] = partRecord(data + whole * kRecord, static_cast<std::size_t>(rest));
}

}  // namespace

// A whole record takes the same route as in digestsOf(), so a digest noted after a write equals
// one computed from the file. partRecord() would place the last block at 112 instead of 110 and
// give another value.
std::uint64_t FileDigest::ofRecord(const char* data, std::size_t length) {
    std::uint64_t h;
    if (length == VocabRecord::Size)
        wholeRecords()(data, 1, &h);
    else
        h = partRecord(data, length);
    return h;
}

// Rounds up, so a part record gets an entry: 252 bytes give 2, 300 give 3. A negative length
// counts as an empty file, which is known, unlike a default-made digest. The entries are 0 until
// take() fills them.
FileDigest::FileDigest(qint64 length)
    : length_(std::max<qint64>(0, length)), records_(static_cast<std::size_t>((length_ + kRecord - 1) / kRecord)) {}

// Nothing is checked here: the block must lie within the length given to the constructor, and an
// offset inside a record would be rounded down to that record's entry.
void FileDigest::take(qint64 offset, const char* data, qint64 length) {
    digestsOf(data, length, records_.data() + offset / kRecord);
}

FileDigest FileDigest::of(const char* data, qint64 length) {
    FileDigest d(length);
    d.take(0, data, d.length_);
    return d;
}

void FileDigest::noteRecord(qint64 n, const char* bytes) {
    if (!known() || n < 1)
        return;
    // Only the sum of the part record is kept, not its bytes, so its new digest cannot be derived.
    // Once unknown, the next comparison reports Changed.
    if (length_ % kRecord != 0) {
        *this = FileDigest();
        return;
    }
    const auto index = static_cast<std::size_t>(n - 1);
    if (records_.size() <= index) {
        static const std::uint64_t zero = [] {
            const std::array<char, VocabRecord::Size> zeros{};
            return ofRecord(zeros.data(), zeros.size());
        }();
        // With 2 records known and n = 5, the list grows to 5 entries and the length to 630;
        // entries 2 and 3 keep the digest of 126 zeros, and entry 4 is set below.
        records_.resize(index + 1, zero);
        length_ = n * kRecord;
    }
    records_[index] = ofRecord(bytes, VocabRecord::Size);
}

namespace FileCheck {

Result compare(const QString& path, const FileDigest& known) {
    const FilePath::Status info = FilePath::status(path);
    if (!info.exists)
        return {Verdict::Missing, {}};
    if (info.folder)
        return {Verdict::NotReadable, FileReason::folder()};
    if (!info.file)
        return {Verdict::NotReadable, FileReason::notOrdinary()};
    if (!known.known() || info.size != known.length())
        return {Verdict::Changed, {}};
    // O_NONBLOCK keeps the open from waiting for a writer if a pipe has taken the file's place
    // since status(). The descriptor version then tests the type and length again on what was
    // really opened.
    const int fd = ::open(FilePath::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {Verdict::NotReadable, FileReason::system(errno)};
    const Result r = compare(fd, known);
    ::close(fd);
    return r;
}

std::optional<QByteArray> bytesIfSame(const QString& path, const FileDigest& known) {
    if (!known.known() || !FilePath::status(path).file)
        return std::nullopt;
    const int fd = ::open(FilePath::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // The one byte extra shows a file that has grown: it makes the length differ, and the
    // comparison fails.
    QByteArray bytes(known.length() + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<std::size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    // The digest is taken from this very buffer, so the bytes returned are the ones compared,
    // whatever happens to the file afterwards.
    if (compare(bytes, known).verdict != Verdict::Same)
        return std::nullopt;
    return bytes;
}

Result compare(int fd, const FileDigest& known) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {Verdict::NotReadable, FileReason::system(errno)};
    if (!S_ISREG(st.st_mode))
        return {Verdict::NotReadable, FileReason::notOrdinary()};
    if (QString reason; VdbFile::FaultInjection::strikes(VdbFile::Step::Check, reason))
        return {Verdict::NotReadable, reason};
    if (!known.known() || st.st_size != known.length())
        return {Verdict::Changed, {}};
    // Whole records at a time, compared as they come: a change near the start costs little.
    constexpr qint64 Chunk = 512 * kRecord;
    static thread_local std::array<char, Chunk> buffer;
    static thread_local std::array<std::uint64_t, Chunk / kRecord> digests;
    qint64 offset = 0;
    std::size_t index = 0;
    for (;;) {
        qint64 got = 0;
        // pread() may return less than asked for. The chunk is filled up until the file ends,
        // because a short chunk in the middle would be digested as if it ended in a part record.
        while (got < Chunk) {
            const ssize_t n = ::pread(fd, buffer.data() + got, static_cast<std::size_t>(Chunk - got),
                                      static_cast<off_t>(offset + got));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return {Verdict::NotReadable, FileReason::system(errno)};
            }
            if (n == 0)
                break;
            got += n;
        }
        const auto records = static_cast<std::size_t>((got + kRecord - 1) / kRecord);
        // The file can grow after fstat(), so this keeps the comparison below from running past
        // the known digests.
        if (index + records > known.records().size())
            return {Verdict::Changed, {}};
        digestsOf(buffer.data(), got, digests.data());
        if (!std::equal(digests.begin(), digests.begin() + static_cast<std::ptrdiff_t>(records),
                        known.records().begin() + static_cast<std::ptrdiff_t>(index)))
            return {Verdict::Changed, {}};
        index += records;
        offset += got;
        // Only the end of the file leaves a chunk short. A file of exactly 512 records needs a
        // second round, which reads 0 bytes, compares nothing and stops here.
        if (got < Chunk)
            break;
    }
    // Grown or shrunk while being read.
    if (offset != known.length() || index != known.records().size())
        return {Verdict::Changed, {}};
    return {Verdict::Same, {}};
}

Result compare(const QByteArray& bytes, const FileDigest& known) {
    if (!known.known() || bytes.size() != known.length())
        return {Verdict::Changed, {}};
    return {FileDigest::of(bytes.constData(), bytes.size()) == known ? Verdict::Same : Verdict::Changed, {}};
}

}  // namespace FileCheck

// Both values go into one arg() call, so a "%2" within the path is not taken for the place of the
// length.
QString FileCheck::partRecordRefusal(const QString& path, qint64 length) {
    return QStringLiteral(
               "%1 is %2 bytes long, not a whole number of 126-byte records: its last bytes are not part of "
               "any entry, and a write could cover them. Nothing was written.")
        .arg(FilePath::shown(path), QString::number(length));
}
