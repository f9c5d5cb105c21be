// A tabbed tree that, while it holds no nodes, shows its window's status in
// the empty area: "Loading...", "0 items in list", a text of its own, or
// nothing.
#pragma once

#include "client/views/CTabbedTreeView.h"
#include "framework/views/UItemsScroll.h"

#include <cstring>
#include <memory>

enum : Int32 {
    kListStatusLoading = 0,
    kListStatusRows = 1,
    kListStatusEmpty = 2,
    kListStatusCustom = 100,
};

template <typename T>
class CMyTreeStatusView : public CTabbedTreeView<T> {
    typedef CTabbedTreeView<T> Base;

public:
    CMyTreeStatusView(CViewHandler* owner, const SRect& bounds)
        : Base(owner, bounds, kTreeCollapsedIcon, kTreeExpandedIcon, false)
    {
        this->SetTabHeight(18);
        this->SetIndent(20);
    }

    void SetStatus(Int32 status)
    {
        if (status == mStatus)
            return;
        const Int32 old = mStatus;
        mStatus = status;
        if (this->GetNodeCount() == 0 && old == kListStatusRows)
            this->SizeToFullHeight();
        this->Refresh(this->GetBounds());
    }
    Int32 GetStatus() const { return mStatus; }

    // A search's match as the only selected row, revealed (0: nothing
    // selected); a match that is already the first selected row stays.
    void SelectMatch(Uint32 node)
    {
        if (node != 0 && node == this->GetFirstSelectedNode())
            return;
        if (node)
            SelectAlone(node);
        else
            this->DeselectAll();
    }
    // The node as the only one selected, revealed.
    void SelectAlone(Uint32 node)
    {
        this->DeselectAll();
        this->SelectItem(node, true);
        this->RevealNode(node, 0x180);
    }
    // The first visible node whose item matches; 0 for none.
    template <class Match>
    Uint32 FirstVisible(Match match) const
    {
        T* item = nullptr;
        Uint32 node = 0;
        while (this->GetNextVisibleItem(&item, &node))
            if (item && match(*item))
                return node;
        return 0;
    }
    // The text of status 100, copied; nil or empty for none.
    void SetStatusText(CPstr text)
    {
        mStatusText.reset();
        if (text && text[0]) {
            mStatusText.reset(new Uint8[text[0] + 1]);
            std::memcpy(mStatusText.get(), text, text[0] + 1);
        }
    }

    Int32 GetFullHeight() override
    {
        if (this->GetHandler() && this->GetNodeCount() == 0) {
            SRect scroller;
            if (UItemsScroll::ScrollerBounds(this->GetHandler(), scroller))
                return scroller.Height() - 2;
        }
        return Base::GetFullHeight();
    }

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override
    {
        SGraphicsContext* ctx = &context;
        UGraphics::SetFont(ctx, SFontFace(0), 0, 9, 0);
        if (this->GetNodeCount() == 0 && mStatus != kListStatusRows) {
            const Uint8* text = nullptr;
            Uint32 length = 0;
            switch (mStatus) {
            case kListStatusLoading: text = reinterpret_cast<const Uint8*>("Loading..."); length = 10; break;
            case kListStatusEmpty: text = reinterpret_cast<const Uint8*>("0 items in list"); length = 15; break;
            case kListStatusCustom:
                if (mStatusText) {
                    text = mStatusText.get() + 1;
                    length = mStatusText[0];
                }
                break;
            }
            if (text) {
                SRect r = this->GetBounds();
                URect::Inset(r, 4, 4);
                r.top += this->GetTabHeight();
                if (r.bottom < r.top)
                    r.bottom = r.top;
                UGraphics::SetColor(ctx, SColor{0x7F7F, 0x7F7F, 0x7F7F});
                UGraphics::DrawTextBox(ctx, r, &update, text, length, 0, 1);
            }
        }
        Base::Draw(context, update, depth);
    }

private:
    Int32 mStatus = kListStatusLoading;
    std::unique_ptr<Uint8[]> mStatusText;
};
