// A message that carries a value and the object that sent it.
#pragma once

#include "streaming/library/CMessage.h"

#include <type_traits>

namespace Orvix {

template <class V, class O>
class TObjectMessageS : public CMessage {
public:
    using Sender = std::remove_reference_t<O>;

    TObjectMessageS(std::uint32_t code, V value, Sender& sender) : CMessage(code), mValue(value), mSender(&sender) {}

    TObjectMessageS* Clone() const override { return new TObjectMessageS(*this); }

    const V& Value() const { return mValue; }
    Sender& GetSender() const { return *mSender; }

private:
    V mValue;
    Sender* mSender;
};

} // namespace Orvix
