// The window a client movie view answers to for "Save As...": it keeps the
// copy of the movie's data.
#pragma once

class CMyMovieClient {
public:
    virtual ~CMyMovieClient() = default;
    // False when the copy cannot be saved.
    virtual bool SaveAs() = 0;
};
