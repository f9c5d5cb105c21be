// The scroller around a list or text, as the client core moves it.
#pragma once

class CScrollerView {
public:
    virtual ~CScrollerView() = default;
    virtual void ScrollToBottom() = 0;
    virtual bool IsScrolledToBottom() const = 0;
};
