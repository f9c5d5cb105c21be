// The eight shared fonts the client's windows draw with. Start-up makes and
// locks them, so that no window can change them; quit frees them.
#pragma once

struct SFontDesc;

extern SFontDesc* gAppFont1; // sans serif 9, plain
extern SFontDesc* gAppFont2; // sans serif 9, plain, attribute 2
extern SFontDesc* gAppFont3; // sans serif 9, bold
extern SFontDesc* gAppFont4; // sans serif 9, bold, attribute 2
extern SFontDesc* gAppFont5; // sans serif 9, bold, attribute 3
extern SFontDesc* gAppFont6; // sans serif 10, plain
extern SFontDesc* gAppFont7; // fixed 12, plain
extern SFontDesc* gAppFont8; // Arial 9, bold, attribute 3

namespace MyAppFonts {

void Create();  // nothing when they exist
void Dispose();

} // namespace MyAppFonts
