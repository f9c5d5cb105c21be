// A build without the movie library: nothing starts, nothing opens, and the
// movie view stays empty.
#ifndef MIROLAN_HAVE_MOVIE

#include "tests/ui/WindowFixture.h"

#include "platform/movie.h"
#include "streaming/datahandler/UQuickTime.h"
#include "streaming/movie/CMovie.h"
#include "streaming/movie/CQuickTimeView.h"

#include <gtest/gtest.h>

namespace {

using NoMovieLibrary = WindowFixture;

// The fixture brings up a window environment without a movie backend, so each call below has to
// fail by its return value and not by a crash or a hang.
TEST_F(NoMovieLibrary, NothingStartsAndTheViewStaysEmpty)
{
    EXPECT_EQ(platform::movie::Backend::None, platform::movie::SelectedBackend());
    platform::movie::SelectBackend(platform::movie::Backend::FFmpeg); // acts as none here
    EXPECT_FALSE(UQuickTime::Init());
    EXPECT_FALSE(UQuickTime::sPresent);
    std::int32_t error = 0;
    // The path exists, so the null result and kNoPlayerErr come from the absent player and not
    // from a failed lookup. The error starts at 0, which means the call itself must write the
    // code.
    EXPECT_EQ(nullptr, CMovie::NewFromFile("/dev/null", error));
    EXPECT_EQ(CMovie::kNoPlayerErr, error);

    auto* window = new CWindow(SRect{100, 100, 300, 300}, kLayerDocument);
    auto* view = new CQuickTimeView(window, SRect{0, 0, 100, 100}, 3, 13);
    // Making the view must not attach a movie to the window's record; that has to wait for an open
    // that succeeds.
    EXPECT_FALSE(UWindow::IsMovieAttached(window->GetRecord()));
    EXPECT_FALSE(view->OpenURL("mirolan://127.0.0.1/a.mov&port=1&refnum=1&tempfile=a.tmp"));
    const char bytes[] = "moov";
    EXPECT_FALSE(view->OpenData(bytes, sizeof bytes, 0x4D6F6F56));
    EXPECT_EQ(nullptr, view->GetTempFile());
    EXPECT_FALSE(view->IsOpen());
    EXPECT_FALSE(view->Play());
}

} // namespace

#endif
