// "ChatLog.xml" in "Data": chat lines and private messages while "Log
// Messages" is on. The file stays open while logging and is a well-formed
// UTF-8 document between entries: each entry overwrites the closing tag and
// writes it again behind itself.
//
//   <?xml version="1.0" encoding="UTF-8"?>CR LF <ChatLog>CR LF
//   <Kind at='time' from='sender'>CR LF text CR LF </Kind>CR LF CR LF
//   ... </ChatLog>
//
// Positions are 64 bits, so a log grows as far as the file system lets it.
// Blanks after the closing tag are allowed: an existing log is continued in
// front of its tag past up to kMaxTrailingBlanks of them (more: the open fails
// and the file is left as it is). A write that fails puts the file back as it
// was, closed by its tag; the error reaches the caller once, and later lines
// that cannot be written are dropped quietly until one can. An open that
// fails leaves the file as it was (one it made is removed), and a close that
// fails leaves the tag where it was; both errors reach the caller.
#pragma once

#include "framework/base/SFileRef.h"
#include "framework/base/UTypes.h"

#include <string>

class CMyChatLog {
public:
    static const char* const kFileName;
    static const char kHeader[];
    static constexpr Uint32 kHeaderSize = 61;
    static constexpr Uint32 kTagSize = 10; // "</ChatLog>"
    static constexpr Uint32 kMaxTextBytes = 960;
    static constexpr Uint32 kMaxSenderPrefix = 63;
    static constexpr Uint32 kMaxTrailingBlanks = 1 << 20;

    // The time text of an entry: at most size bytes, the count written.
    typedef Uint32 (*TTimeTextProc)(void* buffer, Uint32 size);

    CMyChatLog() = default;
    ~CMyChatLog();
    CMyChatLog(const CMyChatLog&) = delete;
    CMyChatLog& operator=(const CMyChatLog&) = delete;

    // Opens or closes the file when the setting changes. Errors of opening
    // and of closing reach the caller; either way logging is off after them.
    void SetEnabled(bool on);
    bool IsEnabled() const { return mEnabled; }

    // kind: "Chat", "PrivChat" or "PrivMsg". Without a sender, one of 1 to 63
    // characters before a colon in the text is taken as the sender.
    void AddEntry(CPstr kind, CPstr sender, const void* text, Uint32 length);

    void Open();
    void Close();

    // The position where entries go in a file of fileSize bytes whose last
    // tailLength bytes are tail: the final "</ChatLog>" (blanks after it
    // allowed), or the end when the file does not end with it (outHasTag false).
    static Uint64 FindInsertPosition(const Uint8* tail, Uint32 tailLength, Uint64 fileSize, bool& outHasTag);
    // The entry bytes as written (without the closing tag of the document).
    static std::string FormatEntry(CPstr kind, CPstr sender, const void* text, Uint32 length, const char* time,
                                   Uint32 timeLength);
    static void SetTimeTextProc(TTimeTextProc proc);

private:
    SFileRef* mFile = nullptr;
    bool mEnabled = false;
    bool mFailing = false; // the last write failed and the caller was told
    bool mTagLost = false; // and its put-back could not write the tag again
    Uint64 mInsert = 0;
};
