// A private chat window's own chat text at a small limit: bytes 0-1
// (big-endian) give the limit, 1 + their value % 1024; then operations of
// four bytes {op, x, y, n}, each followed by n bytes of data: op % 6 appends
// as the chat windows do (x's bits: grow to full height, drop a leading CR),
// appends through the view alone, inserts, replaces y bytes, sets the text
// or deletes y bytes, at offset x % (length + 2). After each: the text is
// within the limit and its lines are a full lay-out's; an append keeps the
// old text's newest whole lines (or none) and then the new bytes, and says
// so the first time it drops lines only (the chat's way then adds its
// notice); an edit that fits is made, one past the limit fails and leaves
// the text and its selection as they were.
#include "client/app/CMyApplication.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "fuzz/FuzzFixedFonts.h"
#include "fuzz/FuzzReached.h"
#include "tests/support/OffscreenScreen.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Past the limit an edit's growth is refused.
const FuzzMustRun kMustRun{"CTextView::AppendText", "FailMemory"};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

struct World : FuzzFixedFonts {
    OffscreenScreen screen; // before every window
};

std::string Text(CTextView* text)
{
    std::string s(text->GetTextLength(), '\0');
    if (!s.empty())
        UMemory::ReadFromHandle(UEditText::GetTextHandle(text->GetEngine()), 0, s.data(), Uint32(s.size()));
    return s;
}

std::vector<Uint32> Lines(SEditText* e)
{
    UEditText::EnsureLayout(e);
    std::vector<Uint32> v(e->lineCount + 1);
    for (Uint32 i = 0; i <= e->lineCount; i++)
        v[i] = UMemory::ReadLongAt(e->lineStarts, i * 4);
    return v;
}

// The lines as a lay-out of the whole text from nothing gives them.
void CheckLines(SEditText* e)
{
    const std::vector<Uint32> kept = Lines(e);
    e->linesValid = false;
    Check(Lines(e) == kept);
}

// What an append may leave: the old text from a line start on (or none),
// then the newest bytes of the new.
void CheckAppended(const std::string& before, const std::string& added, const std::string& after, Uint32 limit)
{
    if (added.size() >= limit) {
        Check(after == added.substr(added.size() - limit));
        return;
    }
    Check(after.size() >= added.size() && after.compare(after.size() - added.size(), added.size(), added) == 0);
    const std::size_t kept = after.size() - added.size();
    Check(kept <= before.size() && before.compare(before.size() - kept, kept, after, 0, kept) == 0);
    const std::size_t dropped = before.size() - kept;
    Check(dropped == 0 || kept == 0 || before[dropped - 1] == '\r');
    Check(dropped == 0 || before.size() + added.size() > limit);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    static World world;
    if (size < 2 || size > 1 << 16)
        return 0;
    const Uint32 limit = 1 + (Uint32(data[0] << 8 | data[1]) % 1024);
    CMyPrivateChatWin chat(nullptr);
    CTextView* text = chat.GetChatText();
    SEditText* e = text->GetEngine();
    text->SetTextLimit(limit);
    Check(text->GetTextLimit() == limit);
    if (size >= 6)
        FuzzReached();
    bool told = false;
    size_t p = 2;
    while (p + 4 <= size) {
        const Uint8 op = data[p] % 6, x = data[p + 1], y = data[p + 2];
        const size_t n = std::min<size_t>(data[p + 3], size - p - 4);
        const std::string bytes(reinterpret_cast<const char*>(data) + p + 4, n);
        p += 4 + n;
        const std::string before = Text(text);
        const Uint32 at = x % (Uint32(before.size()) + 2);
        Uint32 selStart = 0, selEnd = 0;
        UEditText::GetSelection(e, selStart, selEnd);
        bool failed = false;
        try {
            if (op <= 1) {
                std::string added = bytes;
                if (op == 0) {
                    const bool grow = x & 1, dropCR = x & 2;
                    CMyApplication::AppendChatText(text, chat.GetChatScroller(), bytes.data(), Uint32(n), grow,
                                                   dropCR);
                    if (dropCR && before.empty() && !added.empty() && added[0] == '\r')
                        added.erase(0, 1);
                } else {
                    const bool first = text->AppendText(bytes.data(), Uint32(n));
                    Check(first == (!told && !before.empty() && before.size() + n > limit));
                }
                const std::string after = Text(text);
                const bool drops = !before.empty() && before.size() + added.size() > limit;
                if (added.empty())
                    Check(after == before);
                else if (op == 0 && drops && !told)
                    // the line, then the notice (its newest bytes at a tiny limit)
                    Check(limit < 3 || after.compare(after.size() - 3, 3, ">>>") == 0);
                else
                    CheckAppended(before, added, after, limit);
                told = told || drops;
            } else if (op == 2) {
                text->InsertText(at, bytes.data(), Uint32(n), y & 1);
            } else if (op == 3) {
                UEditText::ReplaceText(e, at, y, bytes.data(), Uint32(n), x & 1);
            } else if (op == 4) {
                text->SetText(bytes.data(), Uint32(n));
            } else {
                text->DeleteText(at, y, x & 1);
            }
        } catch (const SError&) {
            failed = true;
        }
        const std::string after = Text(text);
        Check(after.size() <= limit && after.size() == e->textLength);
        CheckLines(e);
        if (op <= 1) {
            Check(!failed);
            continue;
        }
        // What the edit makes, with the offset and span clamped as the engine clamps them.
        const size_t from = std::min<size_t>(at, before.size());
        const size_t span = op == 3 || op == 5 ? std::min<size_t>(y, before.size() - from) : 0;
        const std::string wanted =
            op == 4 ? bytes : before.substr(0, from) + (op == 5 ? std::string() : bytes) + before.substr(from + span);
        Check(failed == (wanted.size() > limit));
        if (failed) {
            Uint32 s = 0, t = 0;
            UEditText::GetSelection(e, s, t);
            Check(after == before && s == selStart && t == selEnd);
        } else {
            Check(after == wanted);
        }
    }
    return 0;
}
