// The hidden-commands window: only Execute ends it, by Return in either
// field or on the button, and Escape once Tab has reached the button; the
// texts are handed over as typed, cut at 31 bytes.
#include "SmallDialogFixture.h"

#include "client/windows/secret/CMySecretWin.h"
#include "framework/views/CTextView.h"

#include <functional>
#include <memory>

namespace {

struct SecretWinTest : SmallDialogTest {
    // Sends each byte as both key code and character. The step through Uint8 keeps a byte of 0x80
    // or more from turning into a huge value where char is signed.
    void Type(CWindow* w, const std::string& text)
    {
        for (char c : text)
            driver->Key(w, Uint16(Uint8(c)), char32_t(Uint8(c)));
    }
    // Makes room for the field's stated length, then cuts the string to the count that GetText
    // returns.
    static std::string Field(CTextView* field)
    {
        std::string out(field->GetTextLength(), '\0');
        out.resize(UEditText::GetText(field->GetEngine(), out.data(), Uint32(out.size())));
        return out;
    }
};

TEST_F(SecretWinTest, OnlyExecuteEndsItAndTheTextsAreCutAt31)
{
    auto& d = *driver;
    const std::string forty(40, 'x');
    struct Case {
        const char* what;
        std::function<void(CWindow*)> input;
        std::string first, second;
    } cases[] = {
        {"Return in the first field", [&](CWindow* w) { Type(w, "ab"); d.Key(w, kKeyCodeReturn, '\r'); }, "ab", ""},
        {"keypad Enter in the second field",
         [&](CWindow* w) {
             Type(w, "one");
             d.Key(w, kKeyCodeTab, '\t');
             Type(w, "two");
             d.Key(w, kKeyCodeKeypadEnter, '\r');
         },
         "one", "two"},
        {"Escape in a field does nothing, then Return",
         [&](CWindow* w) {
             Type(w, "keep");
             d.Key(w, kKeyCodeEscape, 0x1B);
             Display().AskToClose(w->GetRecord()->window);
             // Return waits for a later turn, so that Escape and the close request have had their
             // chance to end the window; the serial check guards against their having done so.
             d.loop.loop->Post([&d, w, serial = w->GetSerial()] {
                 if (CWindow::IsLive(w, serial))
                     d.Key(w, kKeyCodeReturn, '\r');
             });
         },
         "keep", ""},
        {"Escape on Execute presses it",
         [&](CWindow* w) {
             // From the first field, one Tab reaches the second and another the Execute button.
             d.Key(w, kKeyCodeTab, '\t');
             d.Key(w, kKeyCodeTab, '\t');
             d.Key(w, kKeyCodeEscape, 0x1B);
         },
         "", ""},
        {"40 characters", [&](CWindow* w) { Type(w, forty); d.Key(w, kKeyCodeReturn, '\r'); }, forty.substr(0, 31),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMySecretWin window;
        window.SetVisible(1);
        // Posted before the wait below, inside which the input runs.
        d.Answer(c.input);
        Uint32 hit = 0;
        // Hits other than 1 are passed over and the wait goes on. If the wait itself ends, hit is
        // not 1 and the next check fails.
        while (hit != 1 && window.WaitForHit())
            hit = window.NextHitID();
        EXPECT_EQ(1u, hit);
        EXPECT_EQ(std::string::npos, Field(window.GetFirstField()).find('\r')) << "no line break typed";
        // A length byte and up to 31 characters. The 0xFF in front shows up a buffer that
        // GetFields left untouched, which would otherwise read as an empty text.
        Uint8 first[32] = {0xFF}, second[32] = {0xFF};
        window.GetFields(first, second);
        EXPECT_EQ(c.first, Str(first));
        EXPECT_EQ(c.second, Str(second));
        // The cut to 31 is made when the texts are handed over, not while typing.
        if (std::string(c.what) == "40 characters") {
            EXPECT_EQ(40u, window.GetFirstField()->GetTextLength()) << "the field holds all it was given";
        }
    }
}

} // namespace
