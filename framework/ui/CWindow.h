// The window object: one top-level window record of the window layer tied to
// one view, usually a container of the window's controls. The window layer's
// messages become the virtual operations below, whose defaults hand the event
// to the view. As the view's owner the window invalidates, captures the mouse
// and delivers hits: to the application as message 31, or into its own queue
// while a modal wait runs. The class keeps the one list of all windows.
// CWindow.cpp: construction, the list, the view's owner and the messages;
// CWindowHits.cpp: hit delivery, the hit queue and the modal wait.
#pragma once

#include "framework/base/CPtrList.h"
#include "framework/base/UTypes.h"
#include "framework/ui/CViewContainer.h"
#include "framework/ui/SHitRecord.h"
#include "framework/ui/UWindow.h"

#include <deque>
#include <vector>

struct STimer;

// The names the client core has always used for the layers.
enum {
    kWindowLayerPopup = kLayerPopup,
    kWindowLayerModal = kLayerModal,
    kWindowLayerFloating = kLayerFloating,
    kWindowLayerDocument = kLayerDocument,
};

// Id and tag of the close box's hit.
inline constexpr Uint32 kCloseHitID = 0x77696E64; // 'wind'

class CWindow : public CSingleViewContainer {
public:
    // Content bounds in screen coordinates. The window starts hidden and
    // without a view; the caller builds the view and shows the window.
    CWindow(const SRect& content, Uint16 layer, Uint16 options = 0, Int16 style = 0, CWindow* parent = nullptr);
    // A hidden 1 x 1 document window, for windows that place themselves later.
    CWindow();
    ~CWindow() override;

    // The view's owner.
    void InstallView(CView* view) override;
    void RemoveView(CView* view) override;
    void RefreshView(CView* view, const SRect& rect) override;
    void HandleViewHit(CView* view, const SHitRecord* hit) override;
    void GetViewOrigin(CView* view, Int32& h, Int32& v) override;
    void GetViewVisibleBounds(CView* view, SRect& out) override;
    void CaptureMouse(CView* view) override;
    void ReleaseMouse(CView* view) override;
    CView* GetMouseCaptureView() override;
    CWindow* GetHostWindow() override;

    // What the window messages turn into; client windows override some.
    virtual void SetWindowBounds(const SRect& content);
    virtual void HandleCaptureLost();
    virtual void Draw(const SRect& update);
    virtual void HandleMouseDown(const SMouseEvent& event);
    virtual void HandleMouseUp(const SMouseEvent& event);
    virtual void HandleMouseEnter(const SMouseEvent& event);
    virtual void HandleMouseMove(const SMouseEvent& event);
    virtual void HandleMouseLeave(const SMouseEvent& event);
    virtual bool HandleKeyDown(const SKeyEvent& event);
    virtual void HandleKeyUp(const SKeyEvent& event);
    virtual void HandleKeyRepeat(const SKeyEvent& event);
    virtual void HandleDragEnter(const SMouseEvent& event);
    virtual void HandleDragMove(const SMouseEvent& event);
    virtual void HandleDragLeave(const SMouseEvent& event);
    virtual bool HandleDrop(const SMouseEvent& event);
    virtual void HandleMovieEvent(const void* event);
    virtual void Timer(STimer* timer);
    virtual void HandleClose();
    virtual void HandleZoom();
    virtual void HandleBoundsChanged();
    virtual void HandleStateChanged();
    // Queues the hit while a modal wait runs, else posts it to the application.
    virtual void Hit(const SHitRecord& hit);
    virtual void HandleMessage(void* ref, Uint32 id, const void* data, Uint32 size);

    // The window layer's calls on the record, as the client core makes them.
    void SetTitle(CPstr title);
    // 0 hides, 1 shows and activates, 2 shows without activating.
    void SetVisible(Uint8 mode);
    bool IsVisible() const;
    // Minimised.
    bool IsCollapsed() const;
    void Restore();
    void BringToFront(bool activate);
    Uint16 GetLayer() const;
    // 0 disposed .. 4 in front.
    Uint16 GetState() const;
    // Both may be replaced by a window that records or refines them.
    virtual void SetAutoBounds(Uint16 placement, Uint16 option);
    // The 'ICON' resource shown in the title bar.
    virtual void SetIcon(Int16 iconID);

    void MoveTo(const SPoint& topLeft);
    // False for a null window.
    bool SendBehind(CWindow* other, bool activate);
    bool GetOwnedWindows(CPtrList& list);
    void GetBounds(SRect& outContent) const;

    // Runs the loop until a hit of this window is queued (true), or until the
    // program quits or the window is destroyed (false; nothing of a dead
    // window is touched). While any wait runs, the window's hits are queued.
    bool WaitForHit();
    // The first queued hit with at most maxData data bytes, its length set to
    // what was copied; false (the record untouched) when the queue is empty.
    bool GetNextHit(SHitRecord& out, Uint32 maxData = kHitDataMax);
    // The first queued hit's id, the rest dropped; 0 when none is queued.
    Uint32 NextHitID();
    Uint32 CountQueuedHits() const { return Uint32(mHits.size()); }
    bool IsWaiting() const { return mWaiting > 0; }

    SWindowRecord* GetRecord() const { return mRecord; }
    // The window object of a record, or null.
    static CWindow* FromRecord(SWindowRecord* record);

    // Every window gets a serial number never used again. Whoever keeps a
    // window across messages keeps its serial too and asks IsLive: a new
    // window at a freed address is never taken for the old one.
    Uint64 GetSerial() const { return mSerial; }
    static bool IsLive(const CWindow* window, Uint64 serial);

    // Called with each window as its destruction begins (its own class is
    // gone by then, its CWindow part not yet), so that every holder forgets it.
    using TGoneProc = void (*)(void* object, CWindow* window);
    static void AddGoneProc(TGoneProc proc, void* object);
    static void RemoveGoneProc(TGoneProc proc, void* object);

    // The list of all windows, in order of construction.
    static CWindow* GetFirstWindow();
    CWindow* GetNextWindow() const;
    static const CPtrList& GetAllWindows();
    // The first window of the layer (0 and above 3 mean 4), or null.
    static CWindow* GetFront(Uint16 layer);
    static void DeleteAll();
    static void SetSnapOptions(bool enabled, Uint32 snapSound, Uint32 unsnapSound);

    static void MessageProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size);
    // What client windows give UTimer::StartNew with themselves as the object.
    static void TimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size);
    // Receives message 31 and hands the hit to the application object.
    static void ApplicationHitProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size);

private:
    // A hit as it travels and waits: the view's serial beside the record, so
    // a view that died meanwhile (or a new one at its address) arrives as null.
    struct SQueuedHit {
        Uint64 viewSerial = 0;
        std::vector<Uint8> record; // the header and the data bytes in use
    };
    static void Post(Uint32 id, const SHitRecord& hit, Uint64 serial, TMessageProc proc, void* object,
                     SWindowRecord* ref);
    static bool Unpack(const void* data, Uint32 size, SHitRecord& out);
    void HitArrived(const void* data, Uint32 size);
    void ViewFillsContent();

    SWindowRecord* mRecord = nullptr;
    std::deque<SQueuedHit> mHits;
    Uint32 mWaiting = 0;
    bool mCaptured = false;
    Uint64 mSerial = 0;
};
