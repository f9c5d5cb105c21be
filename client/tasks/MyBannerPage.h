// Reading a banner's web page: the first picture, the link around it and its
// alternative text; and making a link absolute against the page's address.
// Texts are length-prefixed strings of at most 255 characters.
#pragma once

#include "framework/base/UTypes.h"

namespace MyBannerPage {

// True when a picture address was found; the three outputs are emptied first.
bool Scan(const Uint8* page, Uint32 length, const Uint8* currentUrl, Uint8 (&pictureUrl)[256], Uint8 (&linkUrl)[256],
          Uint8 (&linkText)[256]);
// Makes linkUrl absolute against currentUrl (an http:// page), or empties it.
void ResolveLink(Uint8 (&linkUrl)[256], const Uint8* currentUrl);

} // namespace MyBannerPage
