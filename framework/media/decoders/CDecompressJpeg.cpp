#include "framework/media/decoders/CDecompressJpeg.h"

#include "framework/base/UDateTime.h"
#include "framework/base/UError.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

// The library reports fatal errors by calling error_exit, which must not
// return. Ours long-jumps back into Call below; only plain data lives in the
// frames it crosses, and the framework error is thrown after the jump.

struct SJpegSource {
    jpeg_source_mgr pub;
    const Uint8* base;   // the caller's bytes as of the last call
    Uint32 expected;
    Uint32 available;
    Uint64 pendingSkip;  // bytes to skip that had not arrived yet
    bool atEnd;          // the fake end marker has been handed over
};

struct SJpegError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

struct SJpegState {
    jpeg_decompress_struct cinfo;
    SJpegError err;
    SJpegSource src;
    std::vector<JSAMPROW> rows; // every row of the picture, for reading many at once
};

namespace {

const JOCTET kFakeEoi[2] = {0xFF, JPEG_EOI};

void ErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<SJpegError*>(cinfo->err)->jump, 1);
}

void OutputMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}

// Called when the library has used every byte it was given: all that has
// arrived so far. Suspends until the file is complete, then ends it.
boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<SJpegSource*>(cinfo->src);
    if (src->available < src->expected)
        return FALSE;
    if (src->expected == 0)
        ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->pub.next_input_byte = kFakeEoi;
    src->pub.bytes_in_buffer = 2;
    src->atEnd = true;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    auto* src = reinterpret_cast<SJpegSource*>(cinfo->src);
    const auto n = static_cast<std::size_t>(count);
    if (n <= src->pub.bytes_in_buffer) {
        src->pub.next_input_byte += n;
        src->pub.bytes_in_buffer -= n;
        return;
    }
    // the rest is skipped as it arrives
    src->pendingSkip += n - src->pub.bytes_in_buffer;
    src->pub.next_input_byte += src->pub.bytes_in_buffer;
    src->pub.bytes_in_buffer = 0;
}

void TermSource(j_decompress_ptr) {}

// Offset in the caller's bytes of the library's next byte.
Uint64 SourcePosition(const SJpegSource& src)
{
    if (src.atEnd)
        return src.expected;
    if (!src.base || !src.pub.next_input_byte)
        return 0;
    return Uint64(src.pub.next_input_byte - src.base);
}

// Points the library at the caller's new buffer, at the same offset, with
// every byte that has arrived.
void Rebase(SJpegSource& src, const Uint8* data, Uint32 size)
{
    if (src.atEnd)
        return;
    Uint64 pos = SourcePosition(src);
    src.available = size < src.expected ? size : src.expected;
    if (src.pendingSkip && pos < src.available) {
        const Uint64 n = src.pendingSkip < src.available - pos ? src.pendingSkip : src.available - pos;
        pos += n;
        src.pendingSkip -= n;
    }
    if (pos > src.available)
        pos = src.available;
    src.base = data;
    src.pub.next_input_byte = data ? data + pos : nullptr;
    src.pub.bytes_in_buffer = src.pendingSkip ? 0 : src.available - pos;
}

enum class Op { kCreate, kReadHeader, kStartDecompress, kReadScanlines, kConsumeInput, kStartOutput, kFinishOutput,
                kFinishDecompress };

// One library call. False when the library raised its fatal error.
// kReadScanlines reads from row `arg` on as many rows as have arrived and
// sets result to the count.
bool Call(SJpegState* s, Op op, int* result, int arg = 0)
{
    if (setjmp(s->err.jump))
        return false;
    j_decompress_ptr c = &s->cinfo;
    switch (op) {
    case Op::kCreate:
        jpeg_create_decompress(c);
        break;
    case Op::kReadHeader:
        *result = jpeg_read_header(c, TRUE);
        break;
    case Op::kStartDecompress:
        *result = jpeg_start_decompress(c);
        break;
    case Op::kReadScanlines: {
        // the library hands out a few rows per call; one jump target for all
        const JDIMENSION height = JDIMENSION(s->rows.size());
        JDIMENSION next = JDIMENSION(arg);
        while (next < height) {
            const JDIMENSION n = jpeg_read_scanlines(c, s->rows.data() + next, height - next);
            if (n == 0)
                break;
            next += n;
        }
        *result = int(next - JDIMENSION(arg));
        break;
    }
    case Op::kConsumeInput:
        *result = jpeg_consume_input(c);
        break;
    case Op::kStartOutput:
        *result = jpeg_start_output(c, arg);
        break;
    case Op::kFinishOutput:
        *result = jpeg_finish_output(c);
        break;
    case Op::kFinishDecompress:
        *result = jpeg_finish_decompress(c);
        break;
    }
    return true;
}

int Run(SJpegState* s, Op op, int arg = 0)
{
    int result = 0;
    if (!Call(s, op, &result, arg))
        Fail(kErrorClassImage, kErrorImageDecode);
    return result;
}

} // namespace

CDecompressJpeg::CDecompressJpeg(Uint32 expectedSize, bool silentErrors)
    : CDecompressImage(expectedSize, silentErrors, false)
{
    mStartedAt = UDateTime::GetMilliseconds();
    mJpeg = new SJpegState(); // the library's structures start zeroed
    mJpeg->cinfo.err = jpeg_std_error(&mJpeg->err.pub);
    mJpeg->err.pub.error_exit = ErrorExit;
    mJpeg->err.pub.output_message = OutputMessage;
    int unused;
    if (!Call(mJpeg, Op::kCreate, &unused)) {
        delete mJpeg;
        mJpeg = nullptr;
        SError err;
        err.Init(kErrorClassImage, kErrorImageDecode);
        if (silentErrors)
            err.flags |= kErrorFlagSilent;
        throw err;
    }
    SJpegSource& src = mJpeg->src;
    src.pub.init_source = InitSource;
    src.pub.fill_input_buffer = FillInputBuffer;
    src.pub.skip_input_data = SkipInputData;
    src.pub.resync_to_restart = jpeg_resync_to_restart;
    src.pub.term_source = TermSource;
    src.expected = expectedSize;
    mJpeg->cinfo.src = &src.pub;
}

CDecompressJpeg::~CDecompressJpeg()
{
    Destroy();
}

void CDecompressJpeg::Destroy()
{
    if (!mJpeg)
        return;
    jpeg_destroy_decompress(&mJpeg->cinfo);
    delete mJpeg;
    mJpeg = nullptr;
    mState = 5;
}

void CDecompressJpeg::ReleaseWork()
{
    if (mJpeg)
        mReadOffset = SourcePosition(mJpeg->src);
    Destroy();
    mState = 6; // failed: never completes
}

void CDecompressJpeg::StartPicture()
{
    const jpeg_decompress_struct& c = mJpeg->cinfo;
    const Uint32 w = c.output_width, h = c.output_height, n = Uint32(c.output_components);
    mColorSpace = c.out_color_space == JCS_GRAYSCALE ? 1 : 2;
    // Every row is decoded before it is drawn: no clearing pass.
    AllocPixmap(w, h, 8 * n, w * n, EPixels::kWrittenBeforeShown);
    mRowsWritten = 0;
    if (n == 1)
        SetGreyRamp(8);
    mJpeg->rows.resize(h);
    for (Uint32 y = 0; y < h; ++y)
        mJpeg->rows[y] = Row(y);
}

bool CDecompressJpeg::ReadRows()
{
    const Uint32 h = Uint32(mPixmap.height);
    if (mRowsDecoded < h)
        mRowsDecoded += Uint32(Run(mJpeg, Op::kReadScanlines, int(mRowsDecoded)));
    mRowsWritten = std::max(mRowsWritten, mRowsDecoded);
    return mRowsDecoded >= h;
}

bool CDecompressJpeg::StepScans(bool& outputStarted)
{
    jpeg_decompress_struct& c = mJpeg->cinfo;
    switch (mPassState) {
    case 1: {
        // take in everything that has arrived
        while (!mInputComplete) {
            const int r = Run(mJpeg, Op::kConsumeInput);
            if (r == JPEG_SUSPENDED)
                break;
            if (r == JPEG_REACHED_EOI)
                mInputComplete = true;
            else if (r == JPEG_SCAN_COMPLETED)
                mLastCompleteScan = c.input_scan_number;
        }
        if (outputStarted)
            return false;
        if (mInputComplete) {
            mFinalPass = true;
            mTargetScan = c.input_scan_number;
            c.dct_method = JDCT_ISLOW;
        } else if (const Uint32 now = UDateTime::GetMilliseconds();
                   mLastCompleteScan > mShownScan && now - mPassEnd >= kPassSpacing * mPassCost &&
                   (mShownScan > 0 || now - mStartedAt >= kFirstPassWaitMs)) {
            // a coarse pass, while the rest arrives; passes take at most a
            // small share of the time when the bytes come quickly
            mTargetScan = mLastCompleteScan;
            c.dct_method = JDCT_IFAST;
        } else {
            return false;
        }
        mPassState = 2;
        return true;
    }
    case 2:
        mPassStart = UDateTime::GetMilliseconds();
        if (!Run(mJpeg, Op::kStartOutput, mTargetScan))
            return false;
        outputStarted = true;
        mRowsDecoded = 0;
        mPassState = 3;
        return true;
    case 3:
        if (!ReadRows())
            return false;
        mRedrawAll = true;
        mShownScan = mTargetScan;
        mPassEnd = UDateTime::GetMilliseconds();
        mPassCost = mPassEnd - mPassStart;
        mPassState = 4;
        return true;
    default:
        if (!Run(mJpeg, Op::kFinishOutput))
            return false;
        if (mFinalPass)
            mState = 4;
        mPassState = 1;
        return true;
    }
}

bool CDecompressJpeg::Step()
{
    const Uint32 before = mRowsDecoded;
    if (mJpeg)
        Rebase(mJpeg->src, mInput, mAvailable);
    bool outputStarted = false;
    bool going = true;
    while (going) {
        switch (mState) {
        case 1: {
            // wait for the markers ahead of the first scan
            const Uint32 want = mExpectedSize < 7168 ? 0 : mExpectedSize < 12288 ? 7168 : 12288;
            if (mAvailable < want) {
                going = false;
                break;
            }
            if (Run(mJpeg, Op::kReadHeader) == JPEG_SUSPENDED) {
                going = false;
                break;
            }
            jpeg_decompress_struct& c = mJpeg->cinfo;
            if (c.out_color_space != JCS_GRAYSCALE && c.out_color_space != JCS_RGB)
                Fail(kErrorClassImage, kErrorImageUnsupported);
            CheckSize(c.image_width, c.image_height);
            mMultiScan = jpeg_has_multiple_scans(&c);
            c.buffered_image = mMultiScan;
            mState = 2;
            break;
        }
        case 2:
            if (!Run(mJpeg, Op::kStartDecompress)) {
                going = false;
                break;
            }
            StartPicture();
            mState = 3;
            mPassState = 1;
            break;
        case 3:
            if (mMultiScan)
                going = StepScans(outputStarted);
            else if (ReadRows())
                mState = 4;
            else
                going = false;
            break;
        case 4:
            if (!Run(mJpeg, Op::kFinishDecompress)) {
                going = false;
                break;
            }
            mReadOffset = SourcePosition(mJpeg->src);
            Destroy();
            break;
        case 5:
            mComplete = true;
            return mRowsDecoded > before;
        default:
            return false;
        }
    }
    if (mJpeg)
        mReadOffset = SourcePosition(mJpeg->src);
    return mRowsDecoded > before;
}
