// Data that arrives for a preview, kept in a uniquely named file of the
// temporary folder. Every access opens and closes the file; the file goes
// away with the object.
#pragma once

#include "framework/base/SFileRef.h"
#include "framework/base/UMemory.h"
#include "framework/base/UTypes.h"

class CTempFile {
public:
    CTempFile();
    virtual ~CTempFile();
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    // Makes a new empty file, created exclusively with mode 0600 and never
    // through a link; false only for a null or empty source name.
    virtual bool Create(CPstr sourceName, Uint32 type, Uint32 creator, bool useTmpExtension);
    virtual bool Append(const void* data, Uint32 count);
    // From here the file stays open for appends until EndAppending, Delete
    // or any other access to it: a stream of blocks is written without
    // opening the file for each one. False when there is no file.
    bool BeginAppending();
    void EndAppending();
    virtual bool ReadFromStart(void* buffer, Uint32 count);
    virtual bool Read(Uint32 position, void* buffer, Uint32 count);
    virtual SHandle ReadAll(Uint32& outType);
    virtual bool MatchSourceName(CPstr name, Pstr outTempName);
    virtual bool MatchTempName(CPstr name, Pstr outSourceName);
    virtual bool Exists();
    virtual void Delete();
    virtual void MoveToTrash();

    void SetTitle(CPstr title);
    SFileRef* GetFileRef() const { return mFile; }
    bool SaveAs(const SFileRef* initialFolder);
    bool GetTempName(Pstr buffer, Uint32 size) const;
    Uint32 GetType() const { return mType; }
    Uint32 GetCreator() const { return mCreator; }
    Uint32 GetByteSum() const { return mByteSum; }
    Uint32 GetTitle(void* buffer, Uint32 size) const;

    // The extension a file of this type gets when its name has none (".dat" by default).
    static const char* TypeToExtension(Uint32 type);
    // The process-wide name counter (tests start it where they need).
    static void SetNameCounter(Uint16 value);

private:
    void Reset();
    void RemoveFile(bool toTrash);

    SFileRef* mFile = nullptr;
    Uint8 mSourceName[256];
    Uint8 mTempName[20];
    Uint8 mTitle[64];
    Uint32 mType;
    Uint32 mCreator;
    Uint32 mByteSum;
    bool mAppending;
    Uint32 mAppendAt; // the file's size while appending
};
